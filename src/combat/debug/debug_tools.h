#pragma once
/// Tools for developers and testers: a cheat panel (money, gems, health, stamina, the next mission step, a jump
/// to the map's mark), a damage dummy that reports the damage per second it takes, and a frame-rate readout.

#include <string>

#include "player/damage/hit_entity.h"

namespace bay {

class MiniMap;
class Player;
class Text;

class CheatManager : public Component {
 public:
#ifdef NDEBUG
  static inline bool DebugBuild = false;  ///< Debug scenes switch it on for themselves.
#else
  static inline bool DebugBuild = true;
#endif
  static constexpr float kTeleportHeight = 1000;  ///< The jump's ray starts this far above the mark (m).

  Ref<SceneObject> cheatPanel;
  int healthForAdd = 1000000;
  int moneyForAdd = 1000000;
  int GemsForAdd = 10000;
  Ref<bay::Player> player;
  Ref<MiniMap> miniMap;

  void OnCreate();
  void OnStart();
  void AddHealth();
  void ResetStamina();
  void AddMoney();
  void AddGems();
  void GetWeapon() { AddMoney(); }
  void AddExperience() {}
  void CompleteTask();
  void Teleport();
};

/// A dummy that never loses health and reports, every `time` seconds from its first hit, what it took.
class DPSMeter : public HitEntity {
 public:
  float time = 10;  ///< The reporting window (s).
  float curDmg = 0;
  float timer = 0;
  bool TimerStarted = false;
  float lastDps = 0;  ///< The last report's damage per second.

  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnPhysicsStep();
};

class FPS_Scaler : public Component {
 public:
  float _samplingIntervalInSeconds = 0.25f;
  int _countFrames = 0;
  float _lastMeasureAt = 0;  ///< Real time.
  Ref<Text> _FPSMeasureText;
  std::string _cachedCurrentDisplayStringFps;

  void OnStart();
  void OnFrame();
};

}  // namespace bay
