#pragma once
/// `DriverStatus` is the damage proxy of whoever sits at a wheel: for a seated NPC driver it takes the hits itself
/// (with the driver's health, defence and faction) and, on death, slumps the driver at the wheel; for the player it
/// passes every hit on to the player.

#include "platform/core/ref.h"
#include "player/damage/hit_entity.h"

namespace bay {

class DummyDriver;
class Player;
class SceneObject;

class DriverStatus : public HitEntity {
 public:
  Ref<DummyDriver> dummyDriver;
  Ref<Player> playerScript;  ///< The player's character when the proxy stands for the player.
  bool IsPlayer = false;
  bool InArmoredVehicle = false;

  /// Takes over the values of the driver on `driverObject` (an NPC driver or the player); `vulnerable` false means
  /// the vehicle shields the driver from all but instant hits.
  void Init(SceneObject& driverObject, bool vulnerable);
  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnDie() override;
};

}  // namespace bay
