/*
 * Turns game events into progress for each kind of achievement. The simple kinds raise or set
 * achiveCounter and call AchievComplite at the target, while the taxi kind counts frame time down
 * between getting in and getting out or dying. The car and death kinds keep a list under a second
 * storage key beside the base record, so their save and load handle both. The collection kind
 * takes its counts from the pick-ups manager and must unsubscribe from it before it goes.
 */
#include "missions/achievements/achievement_kinds.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "runtime/hub/game_manager.h"
#include "runtime/profile/base_profile.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

void KillAchievement::NpcKilledEvent(const Vec3& /*position*/, Faction /*npcFaction*/, HitEntity* victim,
                                     HitEntity* killer) {
  // The casts give null for a null pointer, so a kill without a known killer does not count.
  // Destroyed vehicles do not count either, even when the player is the killer.
  if (dynamic_cast<VehicleStatus*>(victim) || !dynamic_cast<Player*>(killer)) return;
  if (++achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

// Counting comes first, so the death or level-up that reaches the target earns the achievement.
void DieAchievment::PlayerDeadEvent(DethType /*type*/) {
  ++achiveParams.achiveCounter;
  if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void GetLevellAchievement::GetLevelEvent(int level) {
  // The level replaces the counter instead of adding to it: reaching level 7 shows 7 of 20, and
  // hearing of the same level twice changes nothing.
  achiveParams.achiveCounter = level;
  if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void GetStoreAchievement::GetShopEvent() {
  if (++achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

// ---- Taxi ----

void TaxiDriverAchievement::Init() {
  timeLeft = StartTime;
  achiveParams = {false, 0, static_cast<int>(StartTime)};
}

void TaxiDriverAchievement::SaveAchiev() {
  // The record holds whole seconds driven, not seconds left: with 450 s left the counter is 600 -
  // 450 = 150.
  achiveParams.achiveCounter = static_cast<int>(StartTime) - FloatToInt(timeLeft);
  Achievement::SaveAchiev();
}

void TaxiDriverAchievement::LoadAchiev() {
  // Reverses the sum made when saving: a counter of 150 gives 450 s left. After a failed read,
  // Init has already put timeLeft back to the full time.
  if (ReadOrStartAgain(true)) timeLeft = StartTime - static_cast<float>(achiveParams.achiveCounter);
}

void TaxiDriverAchievement::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
  if (vehicle && vehicle->ModelName() == VehicleList::Taxi) isTimerOn = true;
}

void TaxiDriverAchievement::OnLateFrame() {
  // The timer is started by entering a taxi and stopped by getting out or dying, so time spent in
  // other vehicles or on foot is not counted.
  if (!isTimerOn || achiveParams.isDone) return;
  timeLeft -= Time::Delta();
  // The achievements panel reads the counter: it follows the ride as the other kinds' counters follow theirs,
  // rather than standing still until the next save.
  achiveParams.achiveCounter = static_cast<int>(StartTime) - FloatToInt(timeLeft);
  if (timeLeft <= 0) {
    isTimerOn = false;
    AchievComplite();
  }
}

// ---- Tank ----

void DrownTankAchievement::VehicleDrawingEvent(DrivableVehicle* vehicle) {
  // A null or other vehicle fails the cast. The first tank is enough, so this kind counts nothing
  // and keeps the base target of 0, which shows no progress bar.
  if (dynamic_cast<DrivableTank*>(vehicle)) AchievComplite();
}

// ---- Car thief ----

namespace {
std::string CarsListKey(const std::string& name) { return name + "CarsList"; }
}  // namespace

void CarThiefAchievement::Init() {
  vehicleList = carsYouNeed;
  achiveParams = {false, 0, static_cast<int>(carsYouNeed.size())};
}

void CarThiefAchievement::SaveAchiev() {
  Achievement::SaveAchiev();
  // What is stored is the list of models still to be entered, which LoadAchiev puts in place of
  // the authored one.
  BaseProfile::StoreArray(carsYouNeed, CarsListKey(achievementName));
}

void CarThiefAchievement::LoadAchiev() {
  ReadOrStartAgain(GameManager::ShowDebugs);
  if (achiveParams.isDone) return;
  if (auto stored = BaseProfile::ResolveArray<VehicleList>(CarsListKey(achievementName))) carsYouNeed = *stored;
}

void CarThiefAchievement::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
  if (!vehicle) return;
  VehicleList model = vehicle->ModelName();
  auto it = std::find(carsYouNeed.begin(), carsYouNeed.end(), model);
  if (it == carsYouNeed.end()) return;
  if (GameManager::ShowDebugs) Log::Info("Dude, You stole my {}", EnumName(model));
  // Only the entry found is erased, so entering the same model again is ignored unless the list
  // names it twice. With three models listed, the first match leaves two and a counter of 1.
  carsYouNeed.erase(it);
  ++achiveParams.achiveCounter;
  if (carsYouNeed.empty()) AchievComplite();
}

// ---- Deaths of every kind ----

namespace {
std::string DeathListKey(const std::string& name) { return name + "DeathList"; }
}  // namespace

void SuicideAchievment::Init() {
  DeathList.clear();
  achiveParams = {false, 0, static_cast<int>(deathYouNeed.size())};
}

void SuicideAchievment::SaveAchiev() {
  // The record and the list of ways met go into one save, so the stored counter cannot part from
  // the list it counts.
  BaseProfile::SaveTogether oneSave;
  Achievement::SaveAchiev();
  std::vector<int32_t> met;
  for (DethType type : DeathList) met.push_back(static_cast<int32_t>(type));
  BaseProfile::StoreArray(met, DeathListKey(achievementName));
}

void SuicideAchievment::LoadAchiev() {
  ReadOrStartAgain(GameManager::ShowDebugs);
  if (achiveParams.isDone) return;
  DeathList.clear();
  // Only the ways still asked for count: a stored way that the list no longer names, or a number out of range, is
  // dropped.
  if (auto stored = BaseProfile::ResolveArray<int32_t>(DeathListKey(achievementName)))
    for (int32_t v : *stored) {
      auto type = static_cast<DethType>(v);
      if (std::find(deathYouNeed.begin(), deathYouNeed.end(), type) != deathYouNeed.end() &&
          std::find(DeathList.begin(), DeathList.end(), type) == DeathList.end())
        DeathList.push_back(type);
    }
  // Recounted from the filtered list, not taken from the record: if 3 ways were stored and one is
  // no longer asked for, the counter becomes 2. The target likewise follows the current
  // deathYouNeed.
  achiveParams.achiveCounter = static_cast<int>(DeathList.size());
  achiveParams.achiveTarget = static_cast<int>(deathYouNeed.size());
}

void SuicideAchievment::PlayerDeadEvent(DethType type) {
  if (std::find(deathYouNeed.begin(), deathYouNeed.end(), type) == deathYouNeed.end() ||
      std::find(DeathList.begin(), DeathList.end(), type) != DeathList.end())
    return;
  DeathList.push_back(type);
  achiveParams.achiveCounter = static_cast<int>(DeathList.size());
  // Comparing sizes is enough because DeathList holds only asked-for ways, each once. It relies on
  // deathYouNeed naming each way once too; a repeated entry would put the target out of reach.
  if (DeathList.size() >= deathYouNeed.size()) AchievComplite();
}

// ---- Collections ----

namespace {
constexpr int kManagerInitTag = 1;
}

void CollectionAchievement::Init() {
  Achievement::Init();
  CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
  if (!collections) return;
  // Removing before adding keeps one subscription however often Init runs, as it also does after a
  // failed read. A second subscription would count each element twice. The tag names the lambda so
  // that it can be removed.
  collections->OnManagerInitAction.Remove(this, kManagerInitTag);
  collections->OnManagerInitAction.Add(this, kManagerInitTag, [this] { OnManagerInit(); });
  collections->OnElementTakenEvent.Remove(this, &CollectionAchievement::OnElementTaken);
  collections->OnElementTakenEvent.Add(this, &CollectionAchievement::OnElementTaken);
}

void CollectionAchievement::OnManagerInit() {
  CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
  if (!collections) return;
  // The manager's own totals replace whatever the record held, so the counter matches the elements
  // actually taken.
  achiveParams.achiveTarget = collections->TotalAmount(collectionType);
  achiveParams.achiveCounter = collections->TakenAmount(collectionType);
}

void CollectionAchievement::OnElementTaken(CollectionTypes type) {
  // Only moves the counter; completion waits for PickUpCollectionEvent with this set's name.
  if (type == collectionType) ++achiveParams.achiveCounter;
}

void CollectionAchievement::PickUpCollectionEvent(const std::string& collectionName) {
  if (collectionName == CollectionPickUpsManager::Name(collectionType)) AchievComplite();
}

void CollectionAchievement::OnDestroy() {
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance()) {
    // The manager's callbacks hold this object's pointer and would call into a destroyed
    // achievement if they stayed.
    collections->OnManagerInitAction.RemoveAll(this);
    collections->OnElementTakenEvent.RemoveAll(this);
  }
  Achievement::OnDestroy();
}

}  // namespace bay
