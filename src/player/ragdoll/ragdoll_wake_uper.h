#pragma once
/// Lets a knocked-down character's ragdoll stand up: once the ragdoll lies still it blends the bones from the
/// lying pose into a get-up animation (from the back or from the chest), then hands control back to the character.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

class Animator;
class Human;
class HumanoidStatusNPC;
class Rigidbody;

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

class RagdollWakeUper : public Component {
 public:
  static constexpr float kSettleTime = 0.05f;  ///< The root is placed during this start of the blend (s).
  static constexpr float kCheckPeriod = 1;     ///< How often a lying ragdoll is checked for stillness (s).
  /// Without a living status to watch its main bones, every bone slower than this: the ragdoll lies still (m/s).
  static constexpr float kStillSpeed = 0.5f;
  static constexpr float kGroundProbeRise = 0.2f;
  static constexpr float kStuckTime = 8;  ///< A player's ragdoll still moving this long after the fall is stuck (s).
  static constexpr float kStuckPushRadius = 10;  ///< Vehicles this near a stuck ragdoll are pushed away (m).
  static constexpr float kStuckPushForce = 500;  ///< At the ragdoll, falling off to nothing at the radius (N).
  static constexpr float kStuckDamage = 10;      ///< What each check of a stuck ragdoll costs it.
  static constexpr float kResistPeriod = 2.5f;   ///< The limbs are eased towards rest at most this often (s).

  float BlendTime = 0.5f;  ///< Ragdoll pose to animation (s).
  int32_t RayLayerMask = LayerMask::kNone;
  std::string GetUpFromBackParameter = "GetUpFromBack";
  std::string GetUpFromChestParameter = "GetUpFromChest";
  float WakeUpFromChestAnimLength = 2.2f;  ///< (s).
  float WakeUpFromBackAnimationLength = 2.2f;
  RagdollState CurrentState = RagdollState::Ragdolled;

  struct BodyPart {
    Ref<SceneObject> transform;
    Vec3 StoredPosition{0};
    Quat StoredRotation = kQuatIdentity;
  };

  void Init(Human& character);
  /// For a townsperson's ragdoll: its living-ragdoll status watches the bones and asks for the get-up; when the
  /// get-up has played, the status stands the body up where the ragdoll stands.
  void Init(HumanoidStatusNPC& npc);
  void SetRagdollWakeUpStatus(bool wakeUp);
  /// A check that found the player's ragdoll still moving: past 8 s it is taken for stuck, is moved out of any
  /// static geometry it lies in, pushes vehicles away, costs the body 10 and, now and then, eases the limbs towards
  /// rest.
  void TryWakeup();
  /// Ends the ragdoll: the character stands where the ragdoll got up (or at its hips when dead or instant). The
  /// component then stays idle on the ragdoll for its next fall; a second call does nothing.
  void DeInitRagdoll(bool mainObjectDead, bool instantly);
  void OnLateFrame();
  bool IsPlayer() const;
  /// Back to lying loose with nothing pending, for a ragdoll that ends some other way (its owner died or went home).
  void Stop();

 private:
  void CheckStill();
  void Prepare();
  Transform* RootTransform() const;
  Transform* Bone(std::string_view name) const;

  Ref<Animator> anim;
  Ref<Human> mainHuman;
  Ref<HumanoidStatusNPC> humanoidNPC;
  std::vector<BodyPart> bodyParts;
  std::vector<Ref<Rigidbody>> bodies;
  double rdEndTime = -100;
  double knockdownTime = 0;
  double resistTime = 0;
  Vec3 rdHipPosition{0}, rdHeadPosition{0}, rdFeetPosition{0};
  float currentReplaceTime = 0;
  bool rootPlaced = false;
};

}  // namespace bay
