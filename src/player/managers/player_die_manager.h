#pragma once
/// The player's final death: the death screen, the clearing of enemies around the body and the respawn at the
/// hospital, the police point or the nearest port, by the cause of death, with death and resurrection notices.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "player/damage/damage_types.h"

namespace bay {

class Animator;
class Image;
class MenuPanelManager;
class Player;
class SceneObject;
class Text;

class PlayerDieManager : public Component {
 public:
  static constexpr float kEnemyClearRadius = 160;  ///< NPCs, vehicles and ragdolls this near are pooled (m).
  static constexpr float kFirstWait = 2;           ///< The death is seen under the veil this long (s).
  static constexpr float kFadeInWait = 1;          ///< With the fade-in image shown, before the clearing (s).
  static constexpr float kRespawnWait = 2;         ///< After the respawn (s).

  struct UILinks {
    Ref<MenuPanelManager> MenuManager;
    Ref<SceneObject> DeadPanel;  ///< The death panel (an object with an animator).
    Ref<Image> BlackScreen;      ///< Full-screen image of the fade.
    Ref<Text> DeadMessageText;
  };

  struct RagdolChanger {
    DamageType LastHitDamageType = DamageType::Instant;
    Ref<SceneObject> ChangedRagdoll;  ///< Ragdoll template for that cause.
  };

  /// Where a death brings the hero back: the port after drowning, the police point after a police kill, else the
  /// hospital.
  enum class RespawnPlace { Hospital, Police, Port };

  UILinks Links;
  float BlackScreenLevel = 1;       ///< The fade's target opacity, in (0, 1].
  float FadeSpeed = 0.1f;           ///< Opacity added per frame.
  bool LostWeaponAfterDead = true;  ///< Drowning and police deaths cost the current weapon.
  Ref<SceneObject> HospitalRessurectPoint;
  Ref<SceneObject> PoliceRessurectPoint;
  std::vector<Ref<SceneObject>> Ports;  ///< Respawn points after drowning.
  bool dieInCar = false;                ///< Set by the vehicle death before it calls `OnPlayerDie`.
  std::vector<RagdolChanger> RagdolChangers;

  Event<float> PlayerDiedEvent;       ///< Argument: the game time of the death (s).
  Event<float> PlayerResurrectEvent;  ///< Argument: the game time of the respawn (s).

  /// The cached instance, else the scene's, cached; may be nullptr.
  static PlayerDieManager* Instance();
  bay::Player* player() const;

  void OnCreate();
  void OnDestroy();

  void OnPlayerDie();
  SceneObject* GetSpecificRagdoll(DamageType lastDamageType) const;
  void ResetPanel();
  void RessurectPlayer();
  bool DeathSequenceRunning() const { return deadEventTriggered; }
  static RespawnPlace PlaceFor(const bay::Player& p);
  /// The death panel's line: where he will come round.
  static const char* DeadMessage(RespawnPlace place);

 private:
  Routine DeathRoutine();
  SceneObject* RespawnPoint(bay::Player& p);
  void SendCauseEvents(const bay::Player& p) const;

  static inline Ref<PlayerDieManager> instance;
  bool deadEventTriggered = false;
  Ref<SceneObject> rememberedPanel;
};

}  // namespace bay
