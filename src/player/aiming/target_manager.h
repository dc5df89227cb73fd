#pragma once
/// The scene's crosshair, auto-aim search and every hit-scan ray of the game: what a shot from the camera, or from a
/// point along a direction, strikes, where, and whether that is an enemy of the shooter.

#include <string_view>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/math/ray.h"

namespace bay {

class Camera;
class HitEntity;
class Image;
class Player;
class RangedWeapon;
class RectTransform;
class SceneObject;
class Toggle;
class Transform;

/// The kind of thing a hit-scan struck.
enum class TargetType : int { Enemy = 0, Default = 1, UseObject = 2, None = 3 };

/// What the last cast struck; one per `TargetManager`, overwritten by every cast.
struct CastResult {
  Ref<SceneObject> TargetObject;  ///< The struck collider's object; none without a hit.
  Vec3 HitPosition{0};            ///< Without a hit: origin + direction × range.
  bay::TargetType TargetType = bay::TargetType::None;
  Ref<bay::HitEntity> HitEntity;  ///< For a struck vehicle with a character behind it, that character.
  Vec3 HitVector{0};              ///< The ray's direction.
  float RayLength = 0;            ///< To the struck point, else the range (m).
};

class TargetManager : public Component {
 public:
  static constexpr float VehiclePierceRange = 4.0f;  ///< How far behind a struck vehicle a driver is found (m).
  static constexpr float kBodyDepth = 1.0f;  ///< How far past a body's outer collider its parts are looked for (m).
  static constexpr std::string_view AutoAimKey = "AutoAim";
  static constexpr Vec4 kTargetColor{1, 0, 0, 1};
  static constexpr float kDefaultFarClip = 1000;  ///< Ray length without a camera (m).

  int32_t AimingLayerMask = ~0;    ///< Layers the auto-aim ray can hit; all until authored.
  int32_t ShootingLayerMask = ~0;  ///< Layers hit-scan rays can hit; all until authored.
  bool HideCrosshair = false;      ///< Set by the motor while the crosshair must not show.
  Ref<Image> CrosshairImage;
  Vec4 CrosshairColor{1, 1, 1, 1};
  Ref<RectTransform> CrosshairStart;  ///< The crosshair's home on screen.
  float autoAimPositioningSpeed = 1;  ///< Share of the way the crosshair slides per second.
  float aimingUpdateRate = 0.5f;      ///< Period of the auto-aim search (s).
  Vec3 crosshairImagePosition{0};     ///< Where the crosshair should be (screen pixels).
  bool UseAutoAim = false;
  Ref<Toggle> AutoAimToggle;                 ///< Optional settings switch mirroring `UseAutoAim`.
  bool MoveCrosshair = true;                 ///< The crosshair may slide onto the target.
  bool ColorCrosshair = true;                ///< The crosshair may turn red on a target.
  Ref<SceneObject> AutoAimTarget;            ///< The object whose transform is the auto-aim target.
  Ref<bay::Camera> Camera;                   ///< The rig's camera when unset.
  Vec3 HumanoidWeaponHoldPosition{0, 1, 0};  ///< Shoulder offset of humanoid shooters (m, world axes).

  static TargetManager* Instance() { return instance.Get(); }
  static int CharacterLayerNumber() { return chatacterLayerNumber; }

  void OnCreate();
  void OnStart();
  void OnFrame();
  void OnDestroy();

  /// The camera shot with the weapon's own range, not as a humanoid.
  const CastResult& ShootFromCamera(HitEntity* owner, const Vec3& scatterVector, RangedWeapon* customWeapon);
  /// The full camera shot from the weapon's muzzle (the player's current ranged weapon when none is given)
  /// towards the point under the crosshair; `shotDirVector` receives the final direction when given.
  const CastResult& ShootFromCamera(HitEntity* owner, const Vec3& scatterVector, Vec3* shotDirVector,
                                    float maxShotDistance, RangedWeapon* customWeapon, bool humanoidShoot);
  /// From the owner's position plus `HumanoidWeaponHoldPosition` (world axes).
  const CastResult& ShootAt(HitEntity* owner, const Vec3& direction, float maxShootDistance);
  const CastResult& ShootFromAt(HitEntity* owner, const Vec3& fromPos, const Vec3& direction, float maxShootDistance);
  /// Range 0 or less means the camera's far clip.
  const CastResult& CastWithRay(HitEntity* owner, const Ray& ray, float maxDistance);

  Ray GetCameraScreenPointToRay() const;
  /// The target's shoot-point offset turned into world axes; zero without a target.
  Vec3 TargetLocalOffset() const;
  Vec3 RopeAimPosition() const { return ropeAimPosition; }
  Vec3 CurrCrosshairPosition() const;
  /// Whether the crosshair means anything now: the hero stands with a gun in hand or wears the rope, or sits in a
  /// vehicle whose guns aim through it (the tank, the helicopter, a mech). Driving anything else, riding, on the
  /// train, on his way into a seat or out of it, lying or dead, or at a shop's counter, he aims nothing, and swimming
  /// only the rope. A scene without a hero always aims.
  bool AimInUse() const;

  void LoadAutoAim();
  void SaveAutoAim();
  void ChangeAutoAim();
  /// The repeated auto-aim search; public so the period can be driven by name.
  void SlowUpdate();

 private:
  bay::Camera* ViewCamera() const;
  float FarClip() const;
  Vec3 CrosshairHome() const;
  RangedWeapon* PlayerRangedWeapon() const;
  void UpdateCrosshair();
  void PierceVehicle(const Vec3& from, const Vec3& direction);

  static inline Ref<TargetManager> instance;
  static inline int chatacterLayerNumber = -1;
  CastResult castResult;
  Vec3 ropeAimPosition{0};
  Ref<bay::Player> player;
  Vec3 autoAimOffset{0};  ///< The target's shoot-point offset in the target's own axes.
};

}  // namespace bay
