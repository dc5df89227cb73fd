#pragma once

#include <memory>
#include <optional>

#include "combat/ammo/ammo_manager.h"
#include "missions/events/i_event.h"
#include "platform/core/component.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class AudioClip;
class BaseTask;
class GameItemWeapon;

/// A small spinning pooled object of the city that the hero takes by touching it on foot or by driving the
/// player's vehicle through it.
class PickUp : public Component {
 public:
  static constexpr float kStreamCheckPeriod = 2;  ///< Seconds between the active-sector checks.
  static constexpr float kSpinPerFrame = 1;       ///< Degrees per frame, so it spins while paused too.

  Ref<SceneObject> RotateCenter;

  /// The kind's effect, then the take: sound, bookkeeping, back to the pool.
  virtual void TakePickUp();
  /// A contact of the trigger: only the player's sensor or a player vehicle takes it.
  void OnTouched(SceneObject& other);
  static bool IsTaker(const SceneObject& other);

  void OnCreate();
  void OnFrame();
  void OnPhysicsStep();
  void OnTriggerEnter(Collider& other);

 protected:
  void BaseTake();
  void ReturnSelf();

 private:
  void CheckStreaming();
  std::optional<SlowUpdateProc> slowUpdateProc;
};

class MoneyPickup : public PickUp {
 public:
  void TakePickUp() override;
};

class BulletsPickup : public PickUp {
 public:
  AmmoTypes BulletType = AmmoTypes::None;
  void TakePickUp() override;
};

class EnergyPickup : public PickUp {
 public:
  float enegryCountInPickUp = 35;  ///< Stamina added.
  void TakePickUp() override;
};

class WeaponPickup : public PickUp {
 public:
  int GameItemWeaponId = 0;
  Ref<GameItemWeapon> WeaponItem;  ///< Resolved when taken.
  void TakePickUp() override;
};

}  // namespace bay
