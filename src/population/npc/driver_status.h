#pragma once
/// `DriverStatus` is the damage proxy of whoever sits at a wheel: for a seated NPC driver it takes the hits itself
/// (with the driver's health, defence and faction) and, on death, slumps the driver at the wheel.

#include "platform/core/ref.h"
#include "player/damage/hit_entity.h"

namespace bay {

class DummyDriver;
class SceneObject;

class DriverStatus : public HitEntity {
 public:
  Ref<DummyDriver> dummyDriver;
  bool IsPlayer = false;
  bool InArmoredVehicle = false;

  /// Takes over the driver's values; `vulnerable` false means the vehicle shields the driver from all but
  /// instant hits.
  void Init(SceneObject& driverObject, bool vulnerable);
  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnDie() override;
};

}  // namespace bay
