/*
 * Stands in for whoever sits at the wheel, so a hit on a vehicle's occupant has an entity to land
 * on. Init copies health, defence and faction from the NPC or the player and notes which of them
 * drives; OnHit and OnDie branch on that, so it must run anew for each driver.
 */
#include "population/npc/driver_status.h"

#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

void DriverStatus::Init(SceneObject& driverObject, bool vulnerable) {
  Initialization(true);
  // A reused proxy can still carry the last driver's death, and OnDie would then return at once.
  Dead = false;
  InArmoredVehicle = !vulnerable;
  IsPlayer = false;
  playerScript = nullptr;
  auto takeOver = [this](const HitEntity& from) {
    Health.Max = from.Health.Max;
    Health.Current = from.Health.Current;
    defence.Set(from.defence);
    faction = from.faction;
  };
  dummyDriver = driverObject.Get<DummyDriver>();
  if (DummyDriver* driver = dummyDriver.Get()) {
    // A dummy without an NPC, or whose NPC has no humanoid status, keeps the health that
    // Initialization gave.
    const SceneObject* npc = driver->DriverNPC.Get();
    if (const HitEntity* status = npc ? npc->Get<HumanoidStatusNPC>() : nullptr) takeOver(*status);
  } else if (Player* player = driverObject.Get<Player>()) {
    takeOver(*player);
    playerScript = player;
    IsPlayer = true;
  }
}

void DriverStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                         const Vec3& hitVector, float defenceReduction) {
  Player* player = IsPlayer ? playerScript.Get() : nullptr;
  // A robot's armour is its own, whatever the vehicle.
  if (damageType != DamageType::Instant && InArmoredVehicle && !(player && player->IsTransformer)) return;
  // A car that blows up with nobody to blame passes no owner: that is no attack by the player.
  if (owner && owner->faction == Faction::Player)
    if (FactionsManager* factions = FactionsManager::TryInstance()) factions->PlayerAttackHuman(*this);
  // The player keeps his own health: the proxy only carries the hit to him.
  if (player) {
    player->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    return;
  }
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() {
  if (Dead) return;
  Ref<DriverStatus> self(this);
  HitEntity::OnDie();
  if (!self) return;
  if (IsPlayer) {
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) interactions->DieInCar();
  } else if (DummyDriver* driver = dummyDriver.Get()) {
    driver->DriverDie();
  }
  // Ending the driver may already have removed this object, so it is tested a second time before
  // its owner is used.
  if (!self) return;
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

}  // namespace bay
