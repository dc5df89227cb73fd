/*
 * Runs metro travel from walking up to a station to coming out at another one. The physics step
 * makes a station within reach the current one and shows the get-in button. GetInMetro then sets
 * InMetro, plays the station's entry cutscene if it has one, and opens the panel, which pauses the
 * game while it is enabled. Taps on the map choose TerminusMetro, and a second tap on the same
 * station closes the panel and calls that station's ExitFromMetro. This moves the player, makes
 * the station current and, through ExitMetroCallback, clears InMetro so that stations on foot are
 * looked for again.
 */
#include "runtime/metro/metro_manager.h"

#include "hud/marks/metro_mark_for_mini_map.h"

#include <algorithm>
#include <stdexcept>

#include "hud/game/ui_game.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "runtime/ticks/slow_update_proc.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
Image* MarkImage(Metro& m) {
  SceneObject* mark = m.MetroMark.Get();
  return mark ? mark->Get<Image>() : nullptr;
}

/// The station's mark on the city map, which takes the metro map's roles while that shows.
MetroMarkForMiniMap* MapMark(Metro& m) { return m.Owner().GetInChildren<MetroMarkForMiniMap>(true); }
}  // namespace

// ---- Metro ----

void Metro::OnStart() {
  MetroManager::Instance().RegisterMetro(*this);
  // A mark that is already set is kept. Otherwise the first child whose name starts with
  // "MetroMark" is taken, so the order of the children matters when several match.
  if (!MetroMark)
    for (Transform* child : Owner().transform.Children())
      if (child->Owner().name.starts_with("MetroMark")) {
        MetroMark = &child->Owner();
        break;
      }
}

// Without an entry cutscene, onComplete runs inside this call, so the caller must have its state
// ready beforehand. A cutscene that is cut short skips onComplete and only ends the ride through
// ExitMetroCallback, so the panel does not open.
void Metro::EnterInMetro(std::function<void()> onComplete) {
  MetroManager& manager = MetroManager::Instance();
  manager.CurrentMetro = this;
  Ref<Metro> self(this);
  auto cutShort = [self] {
    if (Metro* m = self.Get()) m->ExitMetroCallback();
  };
  if (MainEnterCutsceneManager)
    MainEnterCutsceneManager(std::move(onComplete), cutShort);
  else if (onComplete)
    onComplete();
}

void Metro::ExitFromMetro() {
  MetroManager& manager = MetroManager::Instance();
  // The station the player comes out at becomes the start of the next trip. Clearing the terminus
  // keeps the old choice from being tinted, pulsed or ridden to on a single tap when the panel
  // next opens.
  manager.CurrentMetro = this;
  manager.TerminusMetro = nullptr;
  if (SceneObject* p = manager.player.Get()) {
    SceneObject* at = EnterPoint ? EnterPoint.Get() : &Owner();
    // A player with a rigidbody is moved through the body, and one without is moved by the
    // transform.
    if (Rigidbody* body = p->Get<Rigidbody>())
      body->Teleport(at->transform.Position(), at->transform.Rotation(), true);
    else
      p->transform.SetPositionAndRotation(at->transform.Position(), at->transform.Rotation());
  }
  Ref<Metro> self(this);
  auto done = [self] {
    if (Metro* m = self.Get()) m->ExitMetroCallback();
  };
  // Finishing and being cut short share one callback: the player has already been moved, so either
  // way only InMetro is left to clear.
  if (MainExitCutsceneManager)
    MainExitCutsceneManager(done, done);
  else
    done();
}

void Metro::ExitMetroCallback() {
  // Instance() throws when there is no manager, and a cutscene may call back after the manager has
  // gone, hence the check first.
  if (MetroManager::InstanceExists()) MetroManager::Instance().InMetro = false;
}

// Works in two passes: it first gathers the bodies in the box, then destroys the vehicles among
// them, so nothing is destroyed while the query's results are being walked.
void Metro::RemoveObstructive() {
  m_ObstructiveRigids.clear();
  Vec3 center = Owner().transform.TransformPoint(DeathBoxCenter);
  for (Collider* c : Physics::OverlapBox(center, DeathBoxHalfSize, Owner().transform.Rotation())) {
    Rigidbody* body = c ? c->AttachedRigidbody() : nullptr;
    if (!body) continue;
    // Several colliders can belong to one body. A vehicle that overlaps with three colliders turns
    // up three times here but is listed once, so DestroyVehicle is called once for it.
    bool known = std::any_of(m_ObstructiveRigids.begin(), m_ObstructiveRigids.end(),
                             [body](const Ref<Rigidbody>& r) { return r.Get() == body; });
    if (!known) m_ObstructiveRigids.push_back(body);
  }
  for (const Ref<Rigidbody>& r : m_ObstructiveRigids)
    if (Rigidbody* body = r.Get())
      if (DrivableVehicle* vehicle = body->Owner().Get<DrivableVehicle>()) vehicle->DestroyVehicle();
}

// ---- MetroManager ----

MetroManager& MetroManager::Instance() {
  if (MetroManager* m = instance.Get()) return *m;
  throw std::runtime_error("Metro Manager not find");
}

void MetroManager::OnCreate() {
  // The first manager created keeps the slot. A later one does not displace it, and OnDestroy
  // empties the slot only for the manager that holds it.
  if (!instance) instance = this;
}

void MetroManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void MetroManager::OnStart() {
  // The object that carries PlayerInteractionsManager stands in as the player unless one was
  // already set.
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    if (!player) player = &interactions->Owner();
  slowUpdate = std::make_shared<SlowUpdateProc>([this] { CheckButtonDistance(); }, SlowUpdateProcTime);
}

void MetroManager::OnPhysicsStep() {
  // This comes before the early returns below, so the button's distance check goes on during a
  // ride or a drive as well.
  if (slowUpdate) slowUpdate->ProceedOnFixedUpdate();
  // Reaching a station on foot makes it current and offers the way down.
  SceneObject* p = player.Get();
  if (!p || InMetro) return;
  // A driver cannot walk down: the way down offered on foot goes as he gets into a vehicle.
  if (InAVehicle()) {
    if (SceneObject* b = getInButton.Get(); b && b->ActiveSelf()) b->SetActive(false);
    return;
  }
  // The first registered station within kStationReach wins, not the nearest one. Walking out of
  // reach changes nothing here: CurrentMetro stays, and the button stays until CheckButtonDistance
  // hides it.
  for (const Ref<Metro>& m : Metros) {
    Metro* station = m.Get();
    if (!station) continue;
    SceneObject* at = station->EnterPoint ? station->EnterPoint.Get() : &station->Owner();
    if (Distance(at->transform.Position(), p->transform.Position()) > kStationReach) continue;
    CurrentMetro = station;
    if (SceneObject* b = getInButton.Get(); b && !b->ActiveSelf()) b->SetActive(true);
    break;
  }
}

// Hides the button at a larger distance than the one that shows it, so it does not flicker at the
// edge of a station. With show at 4 and hide beyond 7, a player 5 away keeps a button he already
// has but is not given a new one. The distance is taken from the station object itself, not from
// its EnterPoint.
void MetroManager::CheckButtonDistance() {
  SceneObject* p = player.Get();
  Metro* station = CurrentMetro.Get();
  if (!p || !station) return;
  if (Distance(p->transform.Position(), station->Owner().transform.Position()) > DistanceToDisableButton)
    if (SceneObject* b = getInButton.Get()) b->SetActive(false);
}

void MetroManager::RegisterMetro(Metro& metro) {
  // A station that registers twice is kept once, so loops over Metros visit it a single time.
  for (const Ref<Metro>& m : Metros)
    if (m.Get() == &metro) return;
  Metros.push_back(&metro);
}

void MetroManager::DropPoliceAttention() {
  FactionsManager* factions = FactionsManager::TryInstance();
  if (!factions) return;
  float value = factions->GetPlayerRelationsValue(Faction::Police);
  // Two points of relation make one star, whatever the sign: a value of -4 gives 4 * 0.5 = 2 stars
  // and passes, while -6 gives 3 and leaves the police as they are.
  int stars = FloatToInt(std::abs(value) * 0.5f);
  if (stars < 1 || stars > MaxCopStarsToLostAttention) return;
  factions->ChangePlayerRelations(Faction::Police, 2.0f);
  factions->ChangePlayerRelations(Faction::Police, 2.0f);
}

bool MetroManager::InAVehicle() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions && interactions->inVehicle;
}

void MetroManager::GetInMetro() {
  Metro* station = CurrentMetro.Get();
  if (InMetro || !station || InAVehicle()) return;
  if (SceneObject* b = getInButton.Get()) b->SetActive(false);
  Ref<MetroManager> self(this);
  // Set before EnterInMetro because that call can finish at once. Set afterwards, it would
  // overwrite the false written by a cutscene that was cut short immediately.
  InMetro = true;
  station->EnterInMetro([self] {
    if (!self) return;
    DropPoliceAttention();
    if (MetroPanel* panel = self->Panel.Get()) panel->Open();
  });
}

void MetroManager::SetTerminus(Metro* metro) { TerminusMetro = metro; }

void MetroManager::TakeTheSubway() {
  // Fetched up front because ExitFromMetro clears TerminusMetro. The panel is hidden before the
  // exit, so its OnDisable can resume the game for the cutscene and the move.
  Metro* destination = TerminusMetro.Get();
  if (!CurrentMetro || !destination) return;
  if (MetroPanel* panel = Panel.Get()) panel->Owner().SetActive(false);
  destination->ExitFromMetro();
}

// Leaves without travelling: the player comes out at the station he went down at, and any chosen
// terminus is dropped.
void MetroManager::ExitMetro() {
  Metro* station = CurrentMetro.Get();
  if (!station) return;
  if (MetroPanel* panel = Panel.Get()) panel->Owner().SetActive(false);
  station->ExitFromMetro();
}

// With B chosen, a tap on C only moves the choice to C, and another tap on C rides there. After a
// ride the closing CheckSelected finds the panel inactive and returns.
void MetroManager::StationTapped(Metro& metro) {
  if (!InMetro) return;
  if (TerminusMetro.Get() == &metro)
    TakeTheSubway();
  else
    SetTerminus(&metro);
  if (MetroPanel* panel = Panel.Get()) panel->CheckSelected();
}

// ---- MetroPanel ----

void MetroPanel::OnCreate() {
  if (!instance) instance = this;
}

void MetroPanel::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

bool MetroPanel::Shows() const { return Owner().ActiveInHierarchy(); }

void MetroPanel::Open() {
  PlayerManager* pm = PlayerManager::Instance();
  Player* p = pm ? pm->Player.Get() : nullptr;
  // A player who died during the entry cutscene does not get the map, and the game is not paused
  // for him.
  if (p && p->Dead) return;
  Owner().SetActive(true);
}

void MetroPanel::OnEnable() {
  if (UIGame* game = UIGame::Instance()) {
    game->Pause();
    // Remembers that this panel made the pause, so OnDisable resumes only what OnEnable paused.
    paused = true;
  }
  CheckSelected();
}

void MetroPanel::OnDisable() {
  if (paused)
    if (UIGame* game = UIGame::Instance()) game->Resume();
  paused = false;
  // Closing can catch the mark in mid-pulse, so its scale is put back or it would stay enlarged.
  if (Metro* m = animatedMetro.Get())
    if (SceneObject* mark = m->MetroMark.Get()) mark->transform.SetLocalScale(Vec3(NormalScale));
  animatedMetro = nullptr;
  timer = 0;
  // Back on the city map the stations wear the map key's colour again, not the roles of the ride just chosen.
  if (MetroManager::InstanceExists())
    for (const Ref<Metro>& r : MetroManager::Instance().Metros)
      if (Metro* m = r.Get())
        if (MetroMarkForMiniMap* mapMark = MapMark(*m)) mapMark->SetNormalSprite(nullptr);
}

void MetroPanel::CheckSelected() {
  // An inactive panel must not tint: that would put the ride's roles back on the city map marks
  // after OnDisable has reset them.
  if (!Owner().ActiveInHierarchy() || !MetroManager::InstanceExists()) return;
  MetroManager& manager = MetroManager::Instance();
  for (const Ref<Metro>& r : manager.Metros) {
    Metro* m = r.Get();
    // The station's mark on the map takes the same roles.
    if (MetroMarkForMiniMap* mapMark = m ? MapMark(*m) : nullptr) {
      // Current is tested before terminus, so a station that is both shows as current. The tints
      // below follow the same order.
      if (m == manager.CurrentMetro.Get())
        mapMark->SetCurrent();
      else if (m == manager.TerminusMetro.Get())
        mapMark->Select();
      else
        mapMark->DisableSelected();
    }
    Image* image = m ? MarkImage(*m) : nullptr;
    if (!image) continue;
    if (m == manager.CurrentMetro.Get())
      image->color = kCurrentTint;
    else if (m == manager.TerminusMetro.Get())
      image->color = kSelectedTint;
    else
      image->color = kIdleTint;
  }
}

void MetroPanel::OnFrame() { AnimateMetro(); }

// Changing the pulsing mark takes separate frames: one restores the old mark's scale and lets it
// go, the next adopts the new destination, and the pulse starts on the frame after that.
void MetroPanel::AnimateMetro() {
  if (!MetroManager::InstanceExists()) return;
  Metro* destination = MetroManager::Instance().TerminusMetro.Get();
  if (!destination) return;
  Metro* pulsing = animatedMetro.Get();
  if (!pulsing) {
    animatedMetro = destination;
    return;
  }
  SceneObject* mark = pulsing->MetroMark.Get();
  if (pulsing != destination) {
    if (mark) mark->transform.SetLocalScale(Vec3(NormalScale));
    animatedMetro = nullptr;
    return;
  }
  // The fixed step, so the pulse runs while the game is paused.
  float step = Time::FixedDelta();
  timer += step;
  const AnimationSetup& a = AnimationSettings;
  bool firstHalf = timer < a.timePerFrame * 0.5f;
  // Each frame covers a fixed share of what is left to the goal, which gives an eased motion. A
  // step of 0.02 gives 0.16 for colour and 0.04 for scale, so a scale of 1 heading for 2 goes to
  // 1.04, then 1.0784. The clamp to 1 stops a long step from overshooting.
  float colourPart = Clamp(step * 8, 0.0f, 1.0f), scalePart = Clamp(step * 2, 0.0f, 1.0f);
  if (mark) {
    if (Image* image = mark->Get<Image>())
      image->color += ((firstHalf ? a.StartColor : a.EndColor) - image->color) * colourPart;
    float goal = firstHalf ? NormalScale * a.Scale : NormalScale;
    float now = mark->transform.LocalScale().x;
    mark->transform.SetLocalScale(Vec3(now + (goal - now) * scalePart));
  }
  if (timer > a.timePerFrame) timer = 0;
}

}  // namespace bay
