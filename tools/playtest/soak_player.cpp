#include "soak_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>

#include <malloc.h>
#include <unistd.h>

#include <fmt/format.h>

#include "app/player_hands.h"
#include "content/scenes/flow_scenes.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_element.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/boat/boat.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/transformer/transformer.h"

namespace bay {
namespace {

double Megabytes(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

std::string ActiveSceneName() {
  Scene* s = SceneManager::Active();
  return s ? s->Name() : "";
}

bool Shown(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(nameOrText) : std::nullopt;
  return w && w->reachable;
}

// The sine of the view's angle above the horizon.
float ViewPitchUp() {
  SceneObject* cam = SceneObject::FindWithTag("MainCamera");
  return cam ? cam->transform.Forward().y : 0;
}

/// A point on the screen given as shares of its width and height (pixels from the bottom left).
Vec2 OnScreen(Vec2 share) {
  Ui* ui = Ui::Current();
  const IVec2 size = ui ? ui->ScreenSize() : IVec2(1280, 720);
  return {share.x * static_cast<float>(size.x), share.y * static_cast<float>(size.y)};
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const char* KindName(VehicleType type) {
  switch (type) {
    case VehicleType::Car: return "car";
    case VehicleType::Motorbike: return "motorbike";
    case VehicleType::Bicycle: return "bicycle";
    case VehicleType::Tank: return "tank";
    case VehicleType::Copter: return "helicopter";
    case VehicleType::Boat: return "boat";
    case VehicleType::Plane: return "plane";
    case VehicleType::Mech: return "mech";
    default: return "vehicle";
  }
}

// The water scooter rides as a motorbike but is a kind of its own to a player.
std::string KindName(const DrivableVehicle* vehicle) {
  if (!vehicle) return "vehicle";
  if (vehicle->Owner().Get<Boat>()) return "water scooter";
  // The horse boards as a motorbike does, but is a kind of its own to a player.
  if (dynamic_cast<const DrivableAnimal*>(vehicle)) return "horse";
  return KindName(vehicle->GetVehicleType());
}

/// Whatever may stand between a player and play, in the order a player would close it.
constexpr std::array kDismissals = {"CloseDialog", "ClosePowerDialog", "RaceResultsClose", "CloseShopButton", "CloseMapButton",
                                    "CloseWheel",  "CloseRemoveAds",   "CancelExchange",  "LaterButton",
                                    "Cancel", "No", "OK", "ContinueButton", "CompleteOkButton", "DialogPanel", "Later",   "Continue",        "CloseButton",
                                    "Close",       "ResumeButton",     "Back"};

}  // namespace

SoakPlayer::SoakPlayer(GameDriver& driver, uint64_t seed, bool menuTrips)
    : driver(driver), rng(seed), menuTrips(menuTrips) {}

// Whoever is in control: the hero, or the character a suit put in his place while the hero is put away.
SceneObject* SoakPlayer::Hero() const {
  if (const PlayerManager* players = PlayerManager::Instance())
    if (Player* current = players->GetPlayer(); current && current->Owner().ActiveInHierarchy()) return &current->Owner();
  return SceneObject::Find("Hero");
}

// Seated or on the way in or out. The game's own driving flag follows the view, and a view such as the weapon
// booth's reads as driving on foot.
bool SoakPlayer::InVehicle() {
  const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions && interactions->inVehicle;
}

// The weapon wheel stops time but leaves the pause button showing: a stopped game is not play.
bool SoakPlayer::InPlay() const {
  return ActiveSceneName() == kGameScene && Hero() && Shown("PauseButton") && Time::Scale() > 0;
}

bool SoakPlayer::TapIfShown(const char* nameOrText) {
  if (!Shown(nameOrText) || !driver.Tap(nameOrText)) return false;
  return Frames(2);
}

bool SoakPlayer::Check() {
  if (!fault.empty()) return false;
  const double now = Time::RealNow();
  if (driver.Errors() > 0) fault = fmt::format("an error was logged: {}", driver.LastError());
  if (SceneObject* hero = Hero(); hero && fault.empty()) {
    Vec3 p = hero->transform.Position();
    if (!Finite(p)) {
      fault = "the hero's position is not a number";
    } else if (p.y < kUnderTheWorld) {
      fault = fmt::format("the hero fell under the world at ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
    } else if (triedToMove && !InVehicle()) {
      if (Distance(p, lastHeroPosition) > 0.3f) {
        lastHeroPosition = p;
        stuckWalking = 0;
      } else {
        stuckWalking += now - lastCheck;
      }
      if (stuckWalking > kStuckSeconds)
        fault = fmt::format("the hero has not moved for {:.0f} s of walking, at ({:.1f}, {:.1f}, {:.1f})",
                            stuckWalking, p.x, p.y, p.z);
    } else {
      // Carried, seated or teleported meanwhile: the next walk starts from where he is now.
      lastHeroPosition = p;
    }
  }
  lastCheck = now;
  if (const bay::Scene* s = SceneManager::Active(); s && s->Serial() != sceneSerial)
    sceneSerial = s->Serial(), sceneSince = now;
  if (SceneObject* cam = SceneObject::FindWithTag("MainCamera"); cam && fault.empty())
    if (!Finite(cam->transform.Position()) || !Finite(cam->transform.Forward())) fault = "the view's pose is not a number";
  // A death opens the revive offer, whether he then takes it or not.
  if (GameManager::playerDeathRewardedPanel && !reviveOffered) Did("deaths");
  reviveOffered = GameManager::playerDeathRewardedPanel;
  // A city that runs on with its HUD up but no hero to play (put away and never brought back) holds the player as
  // surely as a stopped clock does.
  const bool heroGone = ActiveSceneName() == kGameScene && Time::Scale() > 0 && Shown("PauseButton") && !Hero();
  if (!heroGone) {
    heroGoneSince = -1;
  } else if (heroGoneSince < 0) {
    heroGoneSince = now;
  } else if (fault.empty() && now - heroGoneSince > kStuckSeconds) {
    fault = fmt::format("the city ran on for {:.0f} s with no hero to play", now - heroGoneSince);
  }
  if (Time::Now() != lastGameTime) lastGameTime = Time::Now(), lastProgress = now;
  if (fault.empty() && now - lastProgress > kStuckSeconds)
    fault = fmt::format("game time stood still for {:.0f} s in scene \"{}\"", now - lastProgress, ActiveSceneName());
  return fault.empty();
}

bool SoakPlayer::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    driver.Step();
    if (!Check()) return false;
  }
  return true;
}

bool SoakPlayer::Dismiss() {
  if (Shown("NoReviveButton") || Shown("ReviveButton")) {
    Did("revive offers answered");
    const bool revive = Pick(2) == 0 && Shown("ReviveButton");
    if (!TapIfShown(revive ? "ReviveButton" : "NoReviveButton")) return false;
    if (!revive) return true;
    if (WatchVideo() && !GameManager::playerDeathRewardedPanel) Did("revives");
    return fault.empty();
  }
  if (Shown("LeaveGunButton")) {
    Did("gun stands");
    const bool take = Pick(2) == 0;
    if (!TapIfShown(take ? "TakeGunButton" : "LeaveGunButton")) return false;
    return !take || WatchVideo();
  }
  for (const char* name : kDismissals)
    if (TapIfShown(name)) return true;
  return false;
}

bool SoakPlayer::WatchVideo() {
  const int longest = static_cast<int>(kVideoSeconds / GameApp::kVirtualStep);
  for (int frame = 0; frame < longest && Shown("FullScreenAd"); ++frame)
    if (!Frames(1)) return false;
  return fault.empty();
}

bool SoakPlayer::Start() {
  lastCheck = lastProgress = Time::RealNow();
  if (!driver.WaitUntil([] { return ActiveSceneName() == kMenuScene; }, 60)) {
    fault = fmt::format("the menu never came; scene \"{}\"", ActiveSceneName());
    return false;
  }
  // Through consent, the profile card and whatever the menu offers, into play.
  const double giveUp = Time::RealNow() + 120;
  while (!InPlay() && Time::RealNow() < giveUp) {
    if (!TapIfShown("I agree") && !TapIfShown("Next") && !TapIfShown("SaveProfileButton") && !TapIfShown("Play") &&
        !Dismiss())
      if (!Frames(10)) return false;
  }
  if (!InPlay()) {
    fault = fmt::format("play never started; scene \"{}\"", ActiveSceneName());
    return false;
  }
  Did("launches");
  return Check();
}

bool SoakPlayer::Play(float minutes) {
  if (!Start()) return false;
  const double end = Time::RealNow() + minutes * 60.0;
  while (fault.empty() && Time::RealNow() < end) Act();
  return fault.empty();
}

void SoakPlayer::ReadVitals(bool fresh) {
  Reading r;
  r.fresh = fresh;
  r.minute = static_cast<int>(std::lround(Time::RealNow() / 60));
  r.objects = ObjectRegistry::LiveCount();
  r.meshes = Mesh::Live();
  r.textures = Texture::Live();
  const PoolManager* pools = PoolManager::TryInstance();
  if (pools) {
    r.pooled = pools->InstanceCount();
    r.pooledInUse = pools->ItemInUseCount;
    r.fillRequests = pools->FillRequests().size();
  }
  r.sinceLoad = (Time::RealNow() - sceneSince) / 60;
  r.city = sceneSerial;
  for (SceneObject* t : Engine::Current().TemplateScene().Roots()) ++r.byName["template " + t->Name()];
  // Root objects by name; a pooled one out in the city counts with its pool.
  SceneObject::ForEachLoaded(true, [&](SceneObject& o) {
    if (!o.Parent() && !(pools && pools->IsInUse(o))) ++r.byName[o.Name()];
    return false;
  });
  // A pool is counted whole, vacant and in use, so one that keeps making instances shows by name and one whose
  // instances only go out and come back does not.
  if (pools)
    for (const Transform* holder : pools->Owner().transform.Children()) {
      const std::string& name = holder->Owner().Name();
      if (!name.ends_with(PoolManager::kHolderSuffix)) continue;
      const std::string pool = name.substr(0, name.size() - PoolManager::kHolderSuffix.size());
      const PoolManager::PoolConfig* config = pools->GetConfig(pool);
      r.byName["pool " + pool] = pools->VacantCount(pool) + (config ? config->ItemsInUse : 0);
    }
  // Resident pages, the second figure of the process's memory line.
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    long size = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &size, &resident) == 2)
      r.residentMb = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::fclose(f);
  }
  const struct mallinfo2 heap = mallinfo2();
  r.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  vitals.push_back(r);
}

std::string SoakPlayer::Vitals() const {
  std::string out;
  for (const Reading& r : vitals)
    // A sanitizer's allocator keeps no such count, and the heap then reads as nothing.
    out += fmt::format("vitals minute {} memory {:.0f} MB{} meshes {} ({:.0f} MB) textures {} ({:.0f} MB) objects {} "
                       "pooled {} ({} in use, {} refills queued), {:.0f} min since load{}\n",
                       r.minute, r.residentMb, r.heapMb > 0 ? fmt::format(" heap {:.0f} MB", r.heapMb) : "",
                       r.meshes.count, Megabytes(r.meshes.bytes), r.textures.count, Megabytes(r.textures.bytes),
                       r.objects, r.pooled, r.pooledInUse, r.fillRequests, r.sinceLoad, r.fresh ? " (a fresh load)" : "");
  // Readings in play and readings just after a fresh load are compared each with their own kind, both after the
  // run's first ten minutes. A city's pools fill as it is played and go with it, so readings in play are compared
  // only within one city, once it has been played for as long: the one played longest after that. Fresh loads are
  // all alike and compared across the run.
  for (bool fresh : {false, true}) {
    const Reading *base = nullptr, *last = nullptr;
    std::map<uint64_t, std::pair<const Reading*, const Reading*>> spans;
    for (const Reading& r : vitals) {
      if (r.fresh != fresh || r.minute < kFillMinutes || (!fresh && std::lround(r.sinceLoad) < kFillMinutes)) continue;
      auto& [first, end] = spans[fresh ? 0 : r.city];
      if (!first) first = &r;
      end = &r;
    }
    for (const auto& [city, span] : spans)
      if (!base || span.second->minute - span.first->minute > last->minute - base->minute)
        std::tie(base, last) = span;
    if (!base || last == base) {
      if (!fresh)
        out += fmt::format("growth in one city: no city was read twice from {:.0f} min after its load\n", kFillMinutes);
      continue;
    }
    // A city's first minutes fill its pools, so the line says how old the city was.
    const std::string where = fresh ? "over fresh loads"
                                    : fmt::format("in one city, {:.0f} to {:.0f} min after its load,", base->sinceLoad,
                                                  last->sinceLoad);
    out += fmt::format("growth {} from minute {} to {}: memory {:+.0f} MB, heap {:+.0f} MB, meshes {:+d} ({:+.0f} MB), "
                       "textures {:+d} ({:+.0f} MB), objects {:+d}\n",
                       where, base->minute, last->minute, last->residentMb - base->residentMb,
                       last->heapMb - base->heapMb, last->meshes.count - base->meshes.count,
                       Megabytes(last->meshes.bytes - base->meshes.bytes), last->textures.count - base->textures.count,
                       Megabytes(last->textures.bytes - base->textures.bytes),
                       static_cast<long long>(last->objects) - static_cast<long long>(base->objects));
    // The names that gained most, for finding what piles up.
    std::vector<std::pair<int, std::string>> gains;
    for (const auto& [name, count] : last->byName) {
      auto it = base->byName.find(name);
      int gain = count - (it == base->byName.end() ? 0 : it->second);
      if (gain > 0) gains.emplace_back(-gain, name);
    }
    std::sort(gains.begin(), gains.end());
    for (size_t i = 0; i < gains.size() && i < 5; ++i)
      out += fmt::format("  grew: \"{}\" {:+d}\n", gains[i].second, -gains[i].first);
  }
  return out;
}

void SoakPlayer::Act() {
  // Counted in play only: the menu holds a different set of objects.
  if (InPlay() && Time::RealNow() >= nextVitals) {
    ReadVitals();
    nextVitals = (std::floor(Time::RealNow() / (kVitalsMinutes * 60)) + 1) * kVitalsMinutes * 60;
  }
  if (!InPlay()) {
    triedToMove = false;
    if (!Dismiss() && !(ActiveSceneName() == kMenuScene && TapIfShown("Play"))) Frames(30);
    return;
  }
  static constexpr std::array<int, 13> kWeights = {21, 10, 8, 15, 12, 6, 5, 8, 3, 3, 2, 2, 5};
  int roll = Pick(100), choice = 0;
  while (choice < 12 && roll >= kWeights[choice]) roll -= kWeights[choice++];
  switch (choice) {
    case 0: return Walk(false);
    case 1: return Walk(true);
    case 2: return Jump();
    case 3: return Fight();
    case 4: return Drive();
    case 5: return Fly();
    case 6: return Shop();
    case 7: return OpenPanel();
    case 8: return menuTrips ? ToTheMenuAndBack() : Look();
    case 9: return Travel();
    case 10: return FallFromHigh();
    case 11: return RideTrain();
    default: return Look();
  }
}

void SoakPlayer::Walk(bool sprint) {
  // Ahead, ahead and to one side, or back; never ahead and back at once, which stands still.
  static constexpr std::array<std::pair<Key, Key>, 4> kWays = {
      {{Key::W, Key::None}, {Key::W, Key::A}, {Key::W, Key::D}, {Key::S, Key::None}}};
  const auto [ahead, side] = kWays[static_cast<size_t>(Pick(4))];
  SceneObject* hero = Hero();
  const Vec3 from = hero->transform.Position();
  triedToMove = true;
  driver.SetKey(ahead, true);
  if (side != Key::None) driver.SetKey(side, true);
  if (sprint) driver.SetKey(Key::LeftShift, true);
  Frames(static_cast<int>(Uniform(1.5f, 5) * 60));
  driver.SetKey(ahead, false);
  if (side != Key::None) driver.SetKey(side, false);
  if (sprint) driver.SetKey(Key::LeftShift, false);
  triedToMove = false;
  if ((hero = Hero())) did["metres on foot"] += static_cast<int>(Distance(hero->transform.Position(), from));
  Did(sprint ? "sprints" : "walks");
}

void SoakPlayer::Jump() {
  Press(driver, Key::Space);
  Frames(50);
  Did("jumps");
}

void SoakPlayer::Look() {
  const Vec2 delta(Uniform(-20, 20), Uniform(-6, 6));
  for (int i = 0; i < 20 && fault.empty(); ++i) {
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.delta = delta;
    driver.App().GetInput()->Inject(move);
    Frames(1);
  }
  Did("looks round");
}

void SoakPlayer::Fight() {
  SceneObject* hero = Hero();
  HumanoidStatusNPC* victim = nullptr;
  float best = 40;
  for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
    if (npc->Dead) continue;
    float d = Distance(npc->GetTransform().Position(), hero->transform.Position());
    if (d < best) best = d, victim = npc;
  }
  if (!victim) return Look();
  Ref<HumanoidStatusNPC> target(victim);
  auto at = [&] { return target ? target->GetTransform().Position() : Hero()->transform.Position(); };
  // A suit that runs out mid-walk puts the robot away and the hero back: the walk ends with the one it steered.
  const Ref<SceneObject> self(hero);
  auto check = [&] { return Check() && self.Get() == Hero(); };
  // Heading straight for somebody (or for a car, below), a wall or the sea's bank in the line holds him up: that is
  // the path's doing, not a stuck hero, so only the random walks, where a way back is always among the choices,
  // count towards one.
  triedToMove = false;
  WalkTo(driver, *hero, at, [&] { return !target || !InPlay() || Distance(at(), Hero()->transform.Position()) < 1.2f; },
         12, 0.15f, check);
  if (!target || !InPlay() || self.Get() != Hero()) return;
  driver.SetKey(Key::X, true);
  WalkTo(driver, *hero, at, [&] { return !target || target->Dead || !InPlay(); }, 6, 0.6f, check);
  driver.SetKey(Key::X, false);
  Did("fights");
  if (!target || !target->Dead) return;
  Did("passers-by knocked down");
  const auto& drops = PickUpManager::Instance().DroppedPickups();
  if (drops.empty() || !drops.back() || !InPlay()) return;
  const Vec3 note = drops.back()->Owner().transform.Position();
  const int before = PlayerInfoManager::Money();
  if (WalkTo(driver, *Hero(), [&] { return note; }, [&] { return PlayerInfoManager::Money() > before || !InPlay(); },
             6, 0.15f, check) &&
      PlayerInfoManager::Money() > before)
    Did("money picked up");
}

void SoakPlayer::Drive() {
  SceneObject* hero = Hero();
  if (hero->Get<Transformer>() && !InVehicle() && Pick(2) == 0) return FoldIntoCar();
  DrivableVehicle* choice = nullptr;
  float best = kVehicleSearch;
  bool choiceNew = false;
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>()) {
    if (VehicleStatus* status = v->Owner().Get<VehicleStatus>(); status && status->IsDead()) continue;
    float d = Distance(v->Owner().transform.Position(), hero->transform.Position());
    // A kind not driven yet wins over a nearer one already driven.
    bool isNew = !did.contains(fmt::format("drove a {}", KindName(v)));
    if (d < kVehicleSearch && ((isNew && !choiceNew) || (isNew == choiceNew && d < best)))
      best = d, choice = v, choiceNew = isNew;
  }
  if (!choice) return Walk(false);
  Ref<DrivableVehicle> vehicle(choice);
  auto at = [&] { return vehicle ? vehicle->Owner().transform.Position() : Hero()->transform.Position(); };
  triedToMove = false;
  driver.SetKey(Key::LeftShift, true);
  const Ref<SceneObject> self(hero);
  WalkTo(driver, *hero, at, [&] { return !vehicle || !InPlay() || Distance(at(), Hero()->transform.Position()) < 3; },
         30, 0.3f, [&] { return Check() && self.Get() == Hero(); });
  driver.SetKey(Key::LeftShift, false);
  if (!vehicle || !InPlay() || self.Get() != Hero()) return;
  Press(driver, Key::F);
  if (!driver.WaitUntil(InVehicle, 4) || !Check()) return;
  Did(fmt::format("drove a {}", KindName(vehicle.Get())));
  driver.SetKey(Key::W, true);
  const Key steer = Pick(2) ? Key::A : Key::D;
  const int frames = static_cast<int>(Uniform(3, 8) * 60);
  for (int i = 0; i < frames && fault.empty(); i += 30) {
    driver.SetKey(steer, Pick(3) == 0);
    Frames(30);
  }
  driver.SetKey(Key::W, false);
  driver.SetKey(steer, false);
  Frames(90);  // let it slow down before stepping out
  for (int tries = 0; tries < 3 && InVehicle() && fault.empty(); ++tries) {
    Press(driver, Key::F);
    driver.WaitUntil([] { return !InVehicle(); }, 4);
  }
  // Out of it, he is his own man again within a few seconds: moving under his own control, his body with him.
  if (!InVehicle() && fault.empty()) {
    // One who died with his car, or was thrown out and lies as a ragdoll, is the revive's or the wake-up's to free.
    auto free = [this] {
      SceneObject* h = Hero();
      const Player* p = h ? h->Get<Player>() : nullptr;
      if (!p || p->Dead || p->CurrentRagdoll()) return true;
      // A question that stopped the game (a race start he drove into) is the stood-still check's to watch.
      if (Time::Scale() == 0) return true;
      const PlayerInteractionsManager* im = PlayerInteractionsManager::Instance();
      return p->Enabled() && !im->inVehicle && !(p->animController && p->animController->IsGettingInOrOut()) &&
             !h->Parent();
    };
    if (!driver.WaitUntil(free, 5))
      fault = fmt::format("the hero got out of the {} but is still held", KindName(vehicle.Get()));
  }
  Check();
}

void SoakPlayer::FoldIntoCar() {
  triedToMove = false;
  Ref<Transformer> robot(Hero()->Get<Transformer>());
  Press(driver, Key::T);
  if (!driver.WaitUntil(InVehicle, kFoldSeconds) || !Check()) return;
  Did("drove a robot car");
  driver.SetKey(Key::W, true);
  Frames(static_cast<int>(Uniform(2, 6) * 60));
  driver.SetKey(Key::W, false);
  Frames(90);
  // Folded back up, he stands as the robot again within the unfolding's time; the suit may have run out meanwhile,
  // and then the hero is back instead.
  if (!robot || !InVehicle() || !InPlay()) return;
  // With no room above the robot (a bridge, or the lip of the sand shelf the car tipped off into the sea) an attempt
  // only sounds its fail; as a player does, he tries again after the pause between attempts while the car moves on.
  const float pause = robot->transformationTryCD;
  auto started = [&] { return !robot || !InVehicle() || robot->transformating; };
  for (int tries = 0; tries < kUnfoldTries && !started() && fault.empty() && InPlay(); ++tries) {
    Press(driver, Key::T);
    driver.WaitUntil(started, pause + kRetryMargin);
  }
  auto standing = [&] { return !robot || (!InVehicle() && !robot->transformating); };
  if (!driver.WaitUntil(standing, kFoldSeconds) && fault.empty() && InPlay())
    fault = "the robot never stood up out of its car form";
  Check();
}

void SoakPlayer::Fly() {
  Press(driver, Key::V);
  triedToMove = false;
  driver.SetKey(Key::W, true);
  bool flew = false;
  const int frames = static_cast<int>(Uniform(2, 5) * 60);
  for (int i = 0; i < frames && fault.empty(); ++i) {
    Frames(1);
    SceneObject* hero = Hero();
    const Player* p = hero ? hero->Get<Player>() : nullptr;
    flew = flew || (p && p->animController && p->animController->IsSuperFlying);
  }
  driver.SetKey(Key::W, false);
  Press(driver, Key::V);
  Frames(120);
  // Without the power bought and worn, the key does nothing.
  Did(flew ? "flights" : "tries to fly without the power");
}

void SoakPlayer::FallFromHigh() {
  // Only the flight power takes him high enough; without it he tries an ordinary flight.
  if (InVehicle() || !Shown("Fly")) return Fly();
  SceneObject* hero = Hero();
  auto flying = [this] {
    SceneObject* h = Hero();
    const Player* p = h ? h->Get<Player>() : nullptr;
    return p && p->animController && p->animController->IsSuperFlying;
  };
  const float takeOff = hero->transform.Position().y;
  Press(driver, Key::V);
  if (!driver.WaitUntil(flying, 1) || !Check()) return;
  // Sprinting, the flight follows the view: he looks up and speeds on until he is high enough.
  triedToMove = false;
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  const double giveUp = Time::Now() + kClimbSeconds;
  float height = 0;
  // Once the flight's controls show, a finger swipes up their look pad, stroke after stroke, until the view
  // points well up; it lifts at the end of each stroke and before he lets go of the flight.
  int stroke = -kLookDelay;
  // A death on the way up stops the game's clock with the revive offer: that ends the climb too.
  for (; fault.empty() && InPlay() && flying() && (hero = Hero()) && Time::Now() < giveUp; Frames(1)) {
    height = hero->transform.Position().y - takeOff;
    if (height >= kFatalClimb) break;
    const Vec2 at = OnScreen(kLookFrom + Vec2(0, kClimbLook * static_cast<float>(std::clamp(stroke, 0, kLookFrames))));
    if (stroke == 0 && ViewPitchUp() >= kClimbPitch) continue;
    if (stroke == 0) driver.Touch(kLookFinger, InputEvent::Kind::FingerDown, at);
    if (stroke > 0)
      driver.Touch(kLookFinger, stroke <= kLookFrames ? InputEvent::Kind::FingerMove : InputEvent::Kind::FingerUp, at);
    stroke = stroke > kLookFrames ? 0 : stroke + 1;
  }
  if (stroke > 0) driver.Touch(kLookFinger, InputEvent::Kind::FingerUp, OnScreen(kLookFrom));
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
  if (!fault.empty() || !InPlay()) return;
  if (height < kFatalClimb) {
    Did("climbs too low for a fall");
    return;
  }
  Press(driver, Key::V);
  Did("long falls");
  // He drops on until he meets the ground; the death panel that follows is Dismiss's.
  driver.WaitUntil([this] { return GameManager::playerDeathRewardedPanel || !InPlay(); }, kFallSeconds);
  if (Check() && GameManager::playerDeathRewardedPanel) Did("deaths from a long fall");
}

void SoakPlayer::Travel() {
  if (InVehicle()) return Drive();
  // Berths by kind, so a kind parked in several places is not picked more often than one parked once.
  std::map<std::string, std::vector<SceneObject*>> berths;
  for (ObjectRespawner* berth : SceneObject::FindAllOfType<ObjectRespawner>(true)) {
    SceneObject* prefab = berth->ObjectPrefab.Get();
    const DrivableVehicle* vehicle = prefab ? prefab->Get<DrivableVehicle>() : nullptr;
    if (vehicle && !berth->homeVehicle && !did.contains(fmt::format("drove a {}", KindName(vehicle))))
      berths[KindName(vehicle)].push_back(&berth->Owner());
  }
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (berths.empty() || !interactions) return Drive();
  auto [kind, places] = *std::next(berths.begin(), Pick(static_cast<int>(berths.size())));
  SceneObject* berth = places[static_cast<size_t>(Pick(static_cast<int>(places.size())))];
  // A few metres off the berth on the side of the island's middle, where the ground is, facing the vehicle.
  const Vec3 at = berth->transform.Position();
  Vec3 inland = Normalize(Vec3(-at.x, 0, -at.z));
  const Vec3 stand = at + inland * kTravelOffset + Vec3(0, 0.3f, 0);
  if (!interactions->TeleportPlayerToPosition(stand, LookRotation(-inland, kVec3Up))) return Drive();
  Did(fmt::format("trips to a parked {}", kind));
  // The berth's sector wakes when the hero comes near and puts the vehicle out.
  Frames(120);
  if (fault.empty() && InPlay()) Drive();
}

void SoakPlayer::RideTrain() {
  if (InVehicle()) return Drive();
  GameManager* hub = GameManager::Instance();
  SceneObject* train = SceneObject::Find("RailTrain", true);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!hub || !train || !interactions || hub->getInTrain) return Walk(false);
  triedToMove = false;
  const Transform& t = train->transform;
  const Vec3 stand = t.Position() - t.Right() * kTrainSide.x - t.Forward() * kTrainSide.y + Vec3(0, 0.3f, 0);
  if (!interactions->TeleportPlayerToPosition(stand, LookRotation(t.Right(), kVec3Up))) return Walk(false);
  Did("trips to the train");
  if (!driver.WaitUntil([] { return Shown("TrainButton"); }, 3) || !Check() || !TapIfShown("TrainButton")) return;
  if (!hub->getInTrain) return;
  Did("drove a train");
  // The panel's buttons are modes, not pedals: one tap of the accelerator and the train speeds up until braked.
  if (!driver.WaitUntil([] { return Shown("TrainAccelerator"); }, 3) || !Check()) return;
  const Ref<SceneObject> rail(train);
  const Vec3 from = t.Position();
  Press(driver, Key::W);
  Frames(static_cast<int>(Uniform(4, 12) * 60));
  if (Pick(2) == 0) Press(driver, Key::H);
  Press(driver, Key::S);
  Frames(120);
  if (rail) did["metres by train"] += static_cast<int>(Distance(rail->transform.Position(), from));
  // Leaving stops the train dead and sets him down beside the track, on his own feet again.
  hub = GameManager::Instance();
  if (hub && hub->getInTrain && InPlay() && driver.WaitUntil([] { return Shown("TrainButton"); }, 3)) TapIfShown("TrainButton");
  if (!fault.empty() || !InPlay()) return;
  auto free = [] {
    const GameManager* hub = GameManager::Instance();
    SceneObject* h = SceneObject::Find("Hero");
    const Player* p = h ? h->Get<Player>() : nullptr;
    if (!p || p->Dead || p->CurrentRagdoll() || Time::Scale() == 0) return true;
    return hub && !hub->getInTrain && p->Enabled() && !h->Parent();
  };
  if (!driver.WaitUntil(free, 5)) fault = "the hero left the train but is still held";
  Check();
}

void SoakPlayer::Shop() {
  triedToMove = false;
  // Money first, from a video, as a player short of it does: the offer asks, the video plays, the wallet fills.
  // Until he wears the flight power he saves up for it: every offer taken, nothing else bought.
  const bool savingUp = !did.contains("powers worn");
  const int before = PlayerInfoManager::Money();
  if ((savingUp || Pick(2) == 0) && TapIfShown("FreeMoneyButton") && TapIfShown("YesButton")) {
    WatchVideo();
    Frames(30);
    if (PlayerInfoManager::Money() > before) Did("free money taken");
  }
  if (!TapIfShown("ShopButton") || !driver.WaitUntil([] { return Shown("CloseShopButton"); }, 3)) return;
  Did("shop visits");
  static constexpr std::array kBrowse = {"Weapons", "Pistol", "BuyButton", "Slot2", "Ammo", "9mm Rounds", "BuyButton"};
  // Flight stands further down the powers' shelf: scrolled to, bought, then worn in the first active slot, as the
  // power's card asks. What is not on show is never bought in its place.
  static constexpr std::array kWearFlight = {"BuyButton", "EquipButton", "ActiveSlot1"};
  if ((savingUp || Pick(3) == 0) && TapIfShown("Powers")) {
    Frames(20);
    if (ScrollShelfTo("Flight") && TapIfShown("Flight")) {
      Frames(20);
      for (const char* what : kWearFlight) {
        if (TapIfShown(what) && std::string_view(what) == "ActiveSlot1") Did("powers worn");
        Frames(20);
      }
    }
  }
  // The suit, too, is tried at every visit until it has been worn once: it may be too dear yet, or the hero may
  // stand where there is no room to change, and a player who wants its car form comes back for it.
  const bool suit = !savingUp && (Pick(3) == 0 || !did.contains("suits worn")) && WearTheRobotSuit();
  for (const char* what : kBrowse) {
    if (Pick(3) == 0 || (savingUp && std::string_view(what) == "BuyButton")) continue;
    if (TapIfShown(what) && std::string_view(what) == "BuyButton") Did("buy taps");
    Frames(20);
  }
  TapIfShown("CloseShopButton");
  Frames(30);
  // The suit is on for a short while only: its car form is tried out at once.
  if (suit && InPlay() && Hero()->Get<Transformer>()) FoldIntoCar();
}

bool SoakPlayer::WearTheRobotSuit() {
  if (!TapIfShown("Boosts")) return false;
  Frames(20);
  if (!ScrollShelfTo("Robot Suit") || !TapIfShown("Robot Suit")) return false;
  Frames(20);
  if (TapIfShown("BuyButton")) Did("buy taps");
  Frames(20);
  const bool worn = TapIfShown("EquipButton");
  if (worn) Did("suits worn");
  Frames(20);
  return worn;
}

bool SoakPlayer::ScrollShelfTo(const char* item) {
  ShopManager* shop = ShopManager::Instance();
  SceneObject* shelf = shop && shop->activeCategory ? shop->activeCategory->Container.Get() : nullptr;
  auto* scroll = shelf ? shelf->GetInChildren<ScrollRect>() : nullptr;
  for (float at : {1.0f, 0.66f, 0.33f, 0.0f}) {
    if (scroll) scroll->SetNormalizedPosition({0, at});
    Frames(15);
    if (Shown(item)) return true;
  }
  return false;
}

void SoakPlayer::OpenPanel() {
  triedToMove = false;
  static constexpr std::array<Key, 3> kPanels = {Key::M, Key::Tab, Key::U};
  const Key key = kPanels[Pick(3)];
  Press(driver, key);
  Frames(60);
  if (key == Key::Tab && TapIfShown(fmt::format("WeaponSlot{}", Pick(5)).c_str())) Did("weapons chosen");
  Did("panels opened");
  for (int i = 0; i < 4 && !InPlay() && fault.empty(); ++i) {
    if (!Dismiss()) Press(driver, Key::Escape);
    Frames(20);
  }
}

void SoakPlayer::ToTheMenuAndBack() {
  triedToMove = false;
  if (!TapIfShown("PauseButton") || !TapIfShown("HomeButton")) return;
  if (!driver.WaitUntil([] { return ActiveSceneName() == kMenuScene; }, 10) || !Check()) return;
  Frames(60);
  for (int i = 0; i < 60 && ActiveSceneName() != kGameScene && fault.empty(); ++i)
    if (!TapIfShown("Play") && !Dismiss()) Frames(10);
  if (driver.WaitUntil([&] { return InPlay(); }, 20)) {
    Did("returns from the menu");
    ReadVitals(true);
  }
  Check();
}

void SoakPlayer::Did(const std::string& what) {
  ++did[what];
  recent.push_back(fmt::format("{} at {:.0f} s", what, Time::Now()));
  if (recent.size() > 12) recent.pop_front();
}

std::string SoakPlayer::Scene() const {
  std::string out = fmt::format("time scale {}, in play {}, pause button {}", Time::Scale(), InPlay(),
                                Shown("PauseButton") ? "shown" : "not shown");
  if (SceneObject* hero = Hero()) {
    const Vec3 p = hero->transform.Position();
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    out += fmt::format("; hero at ({:.1f}, {:.1f}, {:.1f}) under \"{}\"{}{}", p.x, p.y, p.z,
                       hero->Parent() ? hero->Parent()->Name() : "", interactions && interactions->inVehicle ? ", in a vehicle" : "",
                       interactions && interactions->MovePlayerToVehicle ? ", moving to a vehicle" : "");
    if (const Player* p = hero->Get<Player>()) {
      if (p->MoveToCar) out += fmt::format(", walking to a door at \"{}\"", p->CarToMove ? p->CarToMove->Name() : "none");
      if (p->rootModel && !p->rootModel->ActiveInHierarchy()) out += ", his model hidden";
      if (p->Dead) out += ", dead";
      if (SceneObject* body = p->CurrentRagdoll()) {
        const Vec3 b = body->transform.Position();
        out += fmt::format(", down as a ragdoll{} at ({:.1f}, {:.1f}, {:.1f})", body->ActiveInHierarchy() ? "" : " (inactive)", b.x, b.y, b.z);
      }
      if (SceneObject* model = p->rootModel.Get(); model && !model->transform.FindDeep("metarig"))
        out += ", his skeleton out of his model";
      out += fmt::format("; player {}, move axes ({:.2f}, {:.2f})", p->Enabled() ? "on" : "off",
                         VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical"));
      if (const AnimationController* motor = p->animController.Get()) {
        out += fmt::format(", motor {} state {} forward {:.2f} on ground {}{}{}", motor->Enabled() ? "on" : "off",
                           static_cast<int>(motor->CurAnimState()), motor->forwardAmount, motor->AnimOnGround,
                           motor->IsGettingInOrOut() ? ", getting in or out" : "", motor->tweakStart ? ", tweaking" : "");
        if (const Animator* animator = motor->MainAnimator.Get())
          out += fmt::format(", animator {} in \"{}\"", animator->Enabled() ? "on" : "off",
                             animator->GetCurrentStateInfo(0).name);
        if (const Rigidbody* body = motor->Body()) {
          const Vec3 v = body->Velocity();
          out += fmt::format(", body {} moving ({:.2f}, {:.2f}, {:.2f})", body->IsKinematic() ? "kinematic" : "dynamic",
                             v.x, v.y, v.z);
        }
        if (const Collider* capsule = motor->Capsule()) out += capsule->Enabled() ? ", capsule on" : ", capsule off";
        if (const SceneObject* model = motor->CharacterModel.Get())
          out += fmt::format(", model at ({:.1f}, {:.1f}, {:.1f})", model->transform.Position().x,
                             model->transform.Position().y, model->transform.Position().z);
      }
    }
    for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>()) {
      const Vec3 at = v->Owner().transform.Position();
      if (Distance(at, p) < 4)
        out += fmt::format("; a {} \"{}\" {:.1f} m off", KindName(v), v->Owner().Name(), Distance(at, p));
    }
    if (PlayerManager* players = PlayerManager::Instance())
      if (SceneObject* body = players->PlayerRagdoll(); body && body->ActiveInHierarchy()) {
        const Vec3 b = body->transform.Position();
        out += fmt::format("; lying as a ragdoll at ({:.1f}, {:.1f}, {:.1f})", b.x, b.y, b.z);
      }
  }
  for (const std::string& r : recent) out += "; " + r;
  if (Ui* ui = Ui::Current())
    for (const char* name : kDismissals)
      if (auto w = ui->FindWidget(name))
        out += fmt::format("; {} {}{}", name, w->reachable ? "reachable" : "covered",
                           w->interactable ? "" : " (not interactable)");
  return out;
}

std::string SoakPlayer::Summary() const {
  std::string out;
  for (const auto& [what, count] : did) out += fmt::format("{} {}\n", what, count);
  if (PlayerInfoManager::Instance()) out += fmt::format("money at the end {}\n", PlayerInfoManager::Money());
  return out;
}

uint64_t SoakPlayer::Hash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](int64_t v) {
    for (int i = 0; i < 8; ++i) h = (h ^ static_cast<uint8_t>(v >> (8 * i))) * 1099511628211ull;
  };
  mix(Time::FrameCount());
  mix(PlayerInfoManager::Money());
  if (SceneObject* hero = Hero()) {
    Vec3 p = hero->transform.Position();
    mix(std::lround(p.x * 10)), mix(std::lround(p.y * 10)), mix(std::lround(p.z * 10));
  }
  for (const auto& [what, count] : did) {
    for (char c : what) mix(c);
    mix(count);
  }
  return h;
}

}  // namespace bay
