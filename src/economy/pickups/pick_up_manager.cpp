/*
 * Places pick-ups in the city and keeps track of them. OnCreate sorts the assigned templates by
 * kind; each Generate call picks one, places a pooled copy and registers it as a drop, or throws
 * if no template fits. Drops are listed oldest first and limited to MaxPlacedPickups, while a set
 * of ids remembers which were taken. A take reports back through OnTakedPickup, and a respawner's
 * pick-up through OnSpotPlaced, which keeps it out of the drops.
 */
#include "economy/pickups/pick_up_manager.h"
#include "economy/pickups/quest_pick_up.h"

#include <algorithm>
#include <stdexcept>

#include "missions/collections/collection_pick_ups_manager.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {
namespace {

std::string_view HealthName(PickUpManager::HealthPackType type) {
  switch (type) {
    case PickUpManager::HealthPackType::Random:
      return "Random";
    case PickUpManager::HealthPackType::Small:
      return "Small";
    case PickUpManager::HealthPackType::Medium:
      return "Medium";
    case PickUpManager::HealthPackType::Large:
      return "Large";
  }
  return "";
}

}  // namespace

// Uses the cached manager, then one found in the scene, and creates one only as a last resort. A
// created one has no templates from the scene, so asking it for drops throws.
PickUpManager& PickUpManager::Instance() {
  if (PickUpManager* p = instance.Get()) return *p;
  if (auto* found = SceneObject::FindOfType<PickUpManager>()) return *(instance = found);
  return SceneObject::Create("PickUpManager").Add<PickUpManager>();
}

void PickUpManager::OnCreate() {
  instance = this;
  SortTemplates();
}

void PickUpManager::OnDestroy() {
  // Cleared only if it still points here, so destroying a second manager does not cut off the one
  // in use.
  if (instance.Get() == this) instance = nullptr;
}

// An empty reference fails each cast and is skipped. Entries are appended without clearing the
// lists, so a second call would list each template twice.
void PickUpManager::SortTemplates() {
  for (const Ref<PickUp>& ref : Pickups) {
    PickUp* p = ref.Get();
    if (auto* b = dynamic_cast<BulletsPickup*>(p)) bulletsPickupPrefabs.push_back(b);
    if (auto* h = dynamic_cast<HealthPickup*>(p)) healthPackPrefabs.push_back(h);
    if (auto* m = dynamic_cast<MoneyPickup*>(p)) moneyPickupPrefabs.push_back(m);
    if (auto* e = dynamic_cast<EnergyPickup*>(p)) energyPackPrefabs.push_back(e);
    if (auto* w = dynamic_cast<WeaponPickup*>(p)) weaponPackPrefabs.push_back(w);
    if (auto* c = dynamic_cast<CollectionPickup*>(p)) CollectionPackPrefabs.push_back(c);
  }
}

Vec3 PickUpManager::DropPointBeside(const Vec3& from, const Vec3& aside) {
  const int32_t walls =
      LayerMask::Of(LayerNames::NameToLayer("Terrain"), LayerNames::NameToLayer("SimpleStaticObject"));
  // Both ends are raised equally, so the raised line is as long as the way on the ground and its
  // hit distance can be used there unchanged.
  const Vec3 lift(0, kDropCastHeight, 0);
  RaycastHit hit;
  Vec3 at = aside;
  if (Physics::Linecast(from + lift, aside + lift, &hit, walls, TriggerQuery::Ignore)) {
    const Vec3 way = aside - from;
    const float reach = Length(way);
    // Stops short of the wall: with a reach of 2, a hit at 1.5 and a clearance of 0.3, the drop
    // lands 1.2 / 2 = 0.6 of the way. The max keeps a wall closer than the clearance from pushing
    // it behind the start, and the reach test avoids dividing by zero.
    at = reach <= 0 ? from : from + way * (std::max(0.0f, hit.distance - kDropWallClearance) / reach);
  }
  // The body stood on a kerb or beside one: the drop lies on what is under it, not sunk in the kerb or over the road.
  if (Physics::Linecast(at + lift, at - Vec3(0, kDropGroundReach, 0), &hit, walls, TriggerQuery::Ignore))
    at.y = hit.point.y;
  // When no ground is met within kDropGroundReach below, the point keeps its height.
  return at;
}

void PickUpManager::GenerateMoneyOnPoint(const Vec3& position) {
  if (moneyPickupPrefabs.empty() || !moneyPickupPrefabs.front()) throw std::runtime_error("Pickup Money not assigned!");
  PlacePickupPrefab(*moneyPickupPrefabs.front(), position);
}

void PickUpManager::GenerateBulletsOnPoint(const Vec3& position, AmmoTypes bulletsType) {
  // The first template with this ammunition type wins, so a second one of the same type is not
  // used.
  for (const Ref<BulletsPickup>& b : bulletsPickupPrefabs)
    if (b && b->BulletType == bulletsType) {
      PlacePickupPrefab(*b, position);
      return;
    }
  throw std::runtime_error("Pickup bullets for weapon " + std::string(EnumName(bulletsType)) + " not assigned!");
}

void PickUpManager::GenerateEnergyOnPoint(const Vec3& position) {
  // Energy uses the last template assigned, whereas money uses the first; with several of a kind,
  // their order in Pickups matters.
  if (energyPackPrefabs.empty() || !energyPackPrefabs.back()) throw std::runtime_error("Energy prefab not assigned!");
  PlacePickupPrefab(*energyPackPrefabs.back(), position);
}

void PickUpManager::GenerateHealthPackOnPoint(const Vec3& position, HealthPackType healthPackType) {
  HealthPackType type = healthPackType;
  if (type == HealthPackType::Random) type = static_cast<HealthPackType>(Random::Shared().Range(0, 3));
  for (const Ref<HealthPickup>& h : healthPackPrefabs)
    if (h && h->HealthPackType == type) {
      PlacePickupPrefab(*h, position);
      return;
    }
  // Names the type that was asked for and not the one drawn, so a failed random request reads
  // "Random".
  throw std::runtime_error("Pickup for Helathpack type of " + std::string(HealthName(healthPackType)) +
                           " not assigned!");
}

PickUp* PickUpManager::PlacePickupPrefab(const PickUp& prefab, const Vec3& position) {
  PickUp* placed = PoolManager::Instance().GetFromPool<PickUp>(prefab, position, kQuatIdentity);
  // The pool may give nothing; then nothing is registered and the caller gets null.
  if (placed) RegisterPickup(*placed);
  return placed;
}

void PickUpManager::RegisterPickup(PickUp& pickUp) {
  // A pooled object comes back as a fresh drop; its old entry must not count against the cap twice.
  std::erase_if(dropedPickup, [&](const Ref<PickUp>& p) { return p.Get() == &pickUp; });
  std::erase_if(dropedPickup, [](const Ref<PickUp>& p) { return !p; });
  // Makes room before adding: with a limit of 3 and drops A, B, C, a new D sends A back and leaves
  // B, C, D. Dead references were erased above, so the front one can be used. The limit must be at
  // least 1, or front would be read from an empty list.
  if (static_cast<int>(dropedPickup.size()) >= MaxPlacedPickups) {
    PickUp* oldest = dropedPickup.front().Get();
    dropedPickup.erase(dropedPickup.begin());
    // A drop pushed out by the limit is recorded as taken, just like one picked up.
    takedPickup.insert(oldest->Id());
    ReturnToPoolOrDestroy(oldest->Owner());
  }
  dropedPickup.push_back(&pickUp);
  // A reused object may still have its id in the set from an earlier take, which would make this
  // new drop count as taken.
  takedPickup.erase(pickUp.Id());
}

void PickUpManager::OnTakedPickup(PickUp& pickUp) {
  PickupSound(pickUp);
  takedPickup.insert(pickUp.Id());
  std::erase_if(dropedPickup, [&](const Ref<PickUp>& p) { return p.Get() == &pickUp; });
}

void PickUpManager::OnSpotPlaced(const PickUp& pickUp) {
  // The pooled object may have been a drop before. Left in the list, it would count against the
  // limit and CheckStreaming would remove it from its spot.
  std::erase_if(dropedPickup, [&](const Ref<PickUp>& p) { return p.Get() == &pickUp; });
  takedPickup.erase(pickUp.Id());
}

// Kinds not tested here get no clip and stay silent at this point; weapon and collection pick-ups
// start their own sound in TakePickUp.
void PickUpManager::PickupSound(PickUp& pickUp) {
  std::shared_ptr<AudioClip> clip;
  if (dynamic_cast<MoneyPickup*>(&pickUp)) clip = MoneyPickupSound;
  if (dynamic_cast<BulletsPickup*>(&pickUp)) clip = BulletsPickupSound;
  if (dynamic_cast<HealthPickup*>(&pickUp)) clip = HealthPackPickupSound;
  if (dynamic_cast<QuestPickUp*>(&pickUp)) clip = QuestItemPickupSound;
  // Through the point-sound player, so that the take sounds follow the game-sound volume like every other effect.
  if (!clip) return;
  if (PointSoundManager* sounds = PointSoundManager::Instance())
    sounds->PlayCustomClipAtPoint(pickUp.Owner().transform.Position(), std::move(clip), nullptr);
}

void PickUpManager::ListPooledParts(std::vector<PooledPart>& parts) const {
  for (const Ref<PickUp>& p : Pickups)
    if (p) parts.push_back({&p->Owner()});
}

}  // namespace bay
