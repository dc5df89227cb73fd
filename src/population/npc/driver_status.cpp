#include "population/npc/driver_status.h"

#include "platform/core/scene_object.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

void DriverStatus::Init(SceneObject& driverObject, bool vulnerable) {
  Initialization(true);
  Dead = false;
  InArmoredVehicle = !vulnerable;
  IsPlayer = false;
  dummyDriver = driverObject.Get<DummyDriver>();
  if (DummyDriver* driver = dummyDriver.Get()) {
    const SceneObject* npc = driver->DriverNPC.Get();
    if (const HitEntity* status = npc ? npc->Get<HumanoidStatusNPC>() : nullptr) {
      Health.Max = status->Health.Max;
      Health.Current = status->Health.Current;
      defence.Set(status->defence);
      faction = status->faction;
    }
  }
}

void DriverStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                         const Vec3& hitVector, float defenceReduction) {
  if (damageType != DamageType::Instant && InArmoredVehicle) return;
  // A car that blows up with nobody to blame passes no owner: that is no attack by the player.
  if (owner && owner->faction == Faction::Player)
    if (FactionsManager* factions = FactionsManager::TryInstance()) factions->PlayerAttackHuman(*this);
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() {
  if (Dead) return;
  Ref<DriverStatus> self(this);
  HitEntity::OnDie();
  if (!self) return;
  if (DummyDriver* driver = dummyDriver.Get()) driver->DriverDie();
  if (!self) return;
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

}  // namespace bay
