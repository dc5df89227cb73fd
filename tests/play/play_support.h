#pragma once

#include <gtest/gtest.h>
/// What playthrough tests share: the active scene, what the screen shows, and a player's hands on the keys.

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "app/game_driver.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "content/city/city_respawners.h"
#include "content/missions/island_missions.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_power_up.h"
#include "economy/shop/shop_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest_start.h"
#include "player/managers/player_manager.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/utils/camera_math.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play/shot_path.h"
#include "population/traffic/prefab_distribution.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/garage/garage_manager.h"

namespace bay::play {

/// Whether `npc` is one of the people who stand by the benches, brought out by a bench post, rather than one of the
/// traffic's walkers. A finder that wants somebody walking the sidewalk passes him by: he stands still in the strip of
/// lamps and benches, a seat at his back, where a run, a clear line or room around him is seldom found.
inline bool StandsAtABench(const Component& npc) {
  for (const SceneObject* o = npc.Owner().Parent(); o; o = o->Parent())
    if (o->name == kStreetPeopleHolder) return true;
  return false;
}

/// Puts the hero beside his garage's bay and waits for its sector to wake, as the bay puts his car out only then;
/// returns the car, or nullptr when none came.
inline SceneObject* ComeHomeToTheGarage(GameDriver& driver) {
  GarageManager* garage = GarageManager::Instance();
  ControlableObjectRespawner* bay = garage ? garage->MainRespawner.Get() : nullptr;
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  if (!bay || !hero) return nullptr;
  const Transform& at = bay->GetTransform();
  hero->GetTransform().SetPosition(at.Position() - at.Right() * 4.0f + Vec3(0, 0.3f, 0));
  driver.WaitUntil([&] { return bay->GetControlledObject() && bay->GetControlledObject()->ActiveInHierarchy(); }, 12);
  return bay->GetControlledObject();
}

/// Walking into a mission's start opens its dialog, which stops the game: a test that puts the hero somewhere keeps
/// clear of them.
inline bool NearAMissionStart(const Vec3& at) {
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>())
    if (start->Owner().ActiveInHierarchy() && Length(start->GetTransform().Position() - at) < 12) return true;
  return false;
}

/// The city's own template in its pedestrian mix whose name starts with `prefix` ("Civilian", "GangStreetMember"):
/// the pools know a template by its name, so a test spawns from the city's template, never from a second one built
/// under the same name.
inline SceneObject* CityMixTemplate(std::string_view prefix) {
  SceneObject* markers = TrafficManager::Instance().CiviliansWeightPoints.Get();
  if (!markers) return nullptr;
  for (int i = 0; i < markers->ChildCount(); ++i)
    if (auto* mix = markers->Child(i)->Get<CivilianWeightObject>())
      for (const PrefabDistribution::Chance& chance : mix->Distribution.Chances)
        if (SceneObject* prefab = chance.Prefab.Get(); prefab && prefab->name.starts_with(prefix)) return prefab;
  return nullptr;
}

inline std::string ActiveScene() {
  Scene* s = SceneManager::Active();
  return s ? s->Name() : "";
}

/// A visible widget by object name or text.
inline bool Shows(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(nameOrText) : std::nullopt;
  return w && w->reachable;
}

/// A widget laid out on screen by object name or text, whether or not it takes a finger (a label, a title).
inline bool OnScreen(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  return ui && ui->FindWidget(nameOrText).has_value();
}

/// The words of the named object's text, or "<none>" when there is no such text.
inline std::string TextOf(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  Text* t = o ? o->Get<Text>() : nullptr;
  return t ? t->text : "<none>";
}

/// Taps a control by object name or text, failing the test with the reason when it cannot be tapped.
inline void TapOrFail(GameDriver& driver, std::string_view what) {
  std::string why;
  ASSERT_TRUE(driver.Tap(what, &why)) << what << ": " << why;
}

/// A finger on the middle of a control, for one that has no name of its own or shares it with others.
inline void TapOn(GameDriver& driver, SceneObject& control) {
  Vec2 at = control.Get<RectTransform>()->ScreenRect().Center();
  driver.Touch(7, InputEvent::Kind::FingerDown, at);
  driver.Step();
  driver.Touch(7, InputEvent::Kind::FingerUp, at);
  driver.Step(2);
}

/// Taps away what holds the game, as a player would: a full-screen ad (its cross), the timed ad break (its loading
/// cover and the notice go by themselves, its card takes "Continue"), the reward card of an achievement, the lines
/// of a mission giver he walked up to, the request for a rating (and the thanks after one). Keys held are let go
/// first. A question the game asks (yes or no) is left for the caller to answer, and so, with `cardsToo` false, are
/// the lines being spoken and a finished job's (or achievement's) card, for a caller who looks at them.
inline void TapAwayWhatHoldsTheGame(GameDriver& driver, bool cardsToo = true) {
  for (int taps = 0; taps < 20; ++taps) {
    if (Shows("AdLoadingPanel") || Shows("AdBreakNotice")) {
      driver.WaitUntil([] { return !Shows("AdLoadingPanel") && !Shows("AdBreakNotice"); }, 5);
      continue;
    }
    const char* holder = nullptr;
    if (Shows("FullScreenAd")) {
      holder = "Close";
      driver.WaitUntil([] { return Shows("Close") || !Shows("FullScreenAd"); }, 6);
    } else if (Shows("ThankYouPanel")) {
      holder = "CloseButton";
    }
    for (std::string_view h : {"ContinueButton", "CompleteOkButton", "DialogPanel", "Later"}) {
      const bool card = h == "CompleteOkButton" || h == "DialogPanel";
      if (!holder && Shows(h) && (cardsToo || !card)) holder = h.data();
    }
    if (!holder) return;
    driver.SetKey(Key::X, false);
    driver.Tap(holder);
    driver.Step(2);
  }
}

/// From the menu: the levels list, its first level, and a few frames of the game scene it opens.
inline void PlayTheFirstLevelFromTheList(GameDriver& driver) {
  std::string why;
  ASSERT_TRUE(driver.Tap("LevelsButton", &why)) << why;
  driver.Step();
  ASSERT_TRUE(driver.Tap("1", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 5));
  driver.Step(3);
}

/// The camera demo booted, with its rig settled: the rig, or null if the demo never came up.
inline CameraManager* BootTheCameraDemo(GameDriver& driver, float settle = 1.2f) {
  if (!driver.Boot()) return nullptr;
  driver.Wait(settle);
  return CameraManager::Instance();
}

/// A boot into the camera demo with its rig settled, and its two stand-ins: "Hero", the one chosen at the start, and
/// "Hero2".
class CameraDemoScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    rig = BootTheCameraDemo(driver);
    ASSERT_NE(rig, nullptr);
    hero = SceneObject::Find("Hero");
    other = SceneObject::Find("Hero2");
    ASSERT_TRUE(hero && other);
  }

  GameDriver driver{{.scene = "CameraDemo"}};
  CameraManager* rig = nullptr;
  SceneObject* hero = nullptr;
  SceneObject* other = nullptr;
};

/// The options of a boot straight into `scene` on `profile` (empty: a fresh one). Other tests register scenes of
/// their own first in a shared run, so each boot names its scene.
inline DriverOptions At(std::string scene, std::string profile = {}) {
  RegisterScenes();
  DriverOptions o;
  o.scene = std::move(scene);
  o.profileDir = std::move(profile);
  return o;
}

/// A window's size in pixels.
struct ScreenSize {
  int w, h;
};

/// The screen shapes the HUD is laid out for: 16:9 small and large, a wide phone, 4:3 and upright.
inline const auto kHudScreens = ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                                  ScreenSize{2400, 1080}, ScreenSize{1024, 768}, ScreenSize{720, 1280});

/// A test's name for the screen it runs on, as "1280x720".
inline std::string ScreenName(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

/// The options of a boot straight into `scene` on a fresh profile, in a window of that size.
inline DriverOptions At(std::string scene, ScreenSize size) {
  DriverOptions o = At(std::move(scene));
  o.width = size.w;
  o.height = size.h;
  return o;
}

// A player's hands on the keys (ViewForward, Press, Hold, HeldKeys, WalkTo) come from app/player_hands.h.
using bay::Hold;
using bay::Press;
using bay::ViewForward;
using bay::WalkTo;

/// A finger put down at `from` on the look pad, drawn by `by` pixels over `steps` frames and lifted.
inline void DragOnTheLookPad(GameDriver& driver, Vec2 from, Vec2 by, int steps) {
  driver.Touch(7, InputEvent::Kind::FingerDown, from);
  driver.Step(1);
  Vec2 p = from;
  for (int i = 0; i < steps; ++i) {
    p += by / static_cast<float>(steps);
    driver.Touch(7, InputEvent::Kind::FingerMove, p);
    driver.Step(1);
  }
  driver.Touch(7, InputEvent::Kind::FingerUp, p);
  driver.Step(1);
}

/// Walks `who` to Marco's light, which stands on the spawn's sidewalk short of the pickup across the street: straight
/// up the sidewalk from the spawn, as a player coming from it does, or from the far side of the street first up his
/// own sidewalk to some way short of it and then over: true once his lines play. From the spawn it is a walk of about
/// twenty seconds.
inline bool WalkIntoTheFirstJobsLight(GameDriver& driver, SceneObject& who, float seconds) {
  constexpr float kShortOfTheLight = 15;  // m
  const Vec3 light = missions::FirstWheelsStart();
  auto talking = [] { return DialogManager::Instance().Playing(); };
  auto flat = [&](const Vec3& p) { return Distance(who.transform.Position() * Vec3(1, 0, 1), p * Vec3(1, 0, 1)); };
  // On the far side of the street, he keeps to his sidewalk, clear of the cars parked along it, until near.
  if (std::fabs(who.transform.Position().z - light.z) > CityPlan::kSidewalkWidth + CityPlan::RoadHalfWidth(1)) {
    const Vec3 abreast(light.x - kShortOfTheLight, who.transform.Position().y, who.transform.Position().z);
    WalkTo(driver, who, [&] { return abreast; }, [&] { return talking() || flat(abreast) < 1; }, seconds);
  }
  return WalkTo(driver, who, [&] { return light; }, talking, seconds);
}

/// Drags a finger over the look pad until the view looks along `direction` (flattened).
inline void TurnViewTowards(GameDriver& driver, const Vec3& direction) {
  IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  Vec2 at{screen.x * 0.62f, screen.y * 0.55f};
  for (int attempt = 0; attempt < 4; ++attempt) {
    Vec3 f = ViewForward();
    float error = Math::WrapPi(std::atan2(direction.x, direction.z) - std::atan2(f.x, f.z));
    if (std::fabs(error) < 0.03f) return;
    DragOnTheLookPad(driver, at, Vec2(error * pixelsPerRadian, 0), 20);
    driver.Step(1);
  }
}

/// Sets the hero down on the spawn's sidewalk a few steps past Marco's light, facing on up it as he faced it from
/// `standingAt`, with the view behind him: a walk from the spawn that is after something else goes on from there.
/// Held W from the spawn goes straight up the sidewalk into the first job's lines, and the other way, a few steps
/// behind the spawn, the centre race asks whether to start.
inline void StepPastTheFirstJobsLight(GameDriver& driver, const Vec3& standingAt) {
  constexpr float kPastTheLight = 6;  // m, clear of its ring and of Marco beside it
  const Vec3 light = missions::FirstWheelsStart();
  const Vec3 on = glm::normalize(Vec3(light.x - standingAt.x, 0, light.z - standingAt.z));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + on * kPastTheLight + Vec3(0, 0.1f, 0),
                                                                  LookRotation(on, kVec3Up));
  driver.Step(3);
  TurnViewTowards(driver, on);
}

/// Drags a finger over the look pad until the middle of the view, where the crosshair is, lies on the point that
/// `point` gives, read anew before each drag and led by as far as it moved during the last one: a player keeps the
/// crosshair on a runner, not on where he was. The view turns and tilts. The tilt's sense on the pad is read from how
/// the view answered a clear tilt; a small one tells nothing, for a gun's kick and its settling move the view as much.
/// A turn that brought the crosshair no nearer (a view held up by something) is made again with a firmer hand, as a
/// player pushes harder at a view that will not come round. Gives the number of drags made: 0 when the view already
/// lay on the point.
inline int AimAt(GameDriver& driver, const std::function<Vec3()>& point) {
  constexpr float kClearTilt = 0.08f;  // rad: a tilt asked for that the view's own sway cannot hide
  constexpr float kOnTarget = 0.01f;   // rad off the point, either way, that is on it
  constexpr float kNoNearer = 0.8f;    // share of the last turn left to make after a drag that did not take
  constexpr float kMostFirmness = 8;   // times the plain drag
  IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  const Vec2 at{screen.x * 0.62f, screen.y * 0.55f};
  float tiltSense = 1;
  bool senseRead = false;
  float askedTilt = 0, pitchBefore = 0;
  Vec3 lastPoint = point();
  float firmness = 1, lastYaw = 0;
  int attempt = 0;
  for (; attempt < 6; ++attempt) {
    SceneObject* cam = SceneObject::FindWithTag("MainCamera");
    if (!cam) return attempt;
    const Vec3 now = point();
    const Vec3 led = now + (now - lastPoint);
    lastPoint = now;
    Vec3 f = cam->transform.Forward();
    Vec3 d = Normalize(led - cam->transform.Position());
    const float pitch = std::asin(std::clamp(f.y, -1.0f, 1.0f));
    float yawError = Math::WrapPi(std::atan2(d.x, d.z) - std::atan2(f.x, f.z));
    float pitchError = std::asin(std::clamp(d.y, -1.0f, 1.0f)) - pitch;
    if (!senseRead && std::fabs(askedTilt) >= kClearTilt) {
      senseRead = true;
      // Answered the wrong way, and by more than the sway: the pad tilts the other way round.
      if ((pitch - pitchBefore) * askedTilt < 0 && std::fabs(pitch - pitchBefore) > 0.5f * std::fabs(askedTilt))
        tiltSense = -tiltSense;
    }
    if (std::fabs(yawError) < kOnTarget && std::fabs(pitchError) < kOnTarget) return attempt;
    const bool stuck = attempt > 0 && std::fabs(yawError) >= kOnTarget && std::fabs(yawError) > kNoNearer * lastYaw;
    firmness = stuck ? std::min(firmness * 2, kMostFirmness) : 1;
    lastYaw = std::fabs(yawError);
    askedTilt = pitchError;
    pitchBefore = pitch;
    DragOnTheLookPad(driver, at, Vec2(yawError * firmness, tiltSense * pitchError) * pixelsPerRadian, 10);
  }
  return attempt;
}
inline int AimAt(GameDriver& driver, const Vec3& point) {
  return AimAt(driver, [point] { return point; });
}

/// The gameplay scene booted straight into play, a second settled, with the hero at hand; no error may be logged.
class HeroInTheCity : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    interactions = PlayerInteractionsManager::Instance();
    ASSERT_NE(interactions, nullptr);
    hero = interactions->CurrentPlayer();
    ASSERT_NE(hero, nullptr);
  }
  void TearDown() override { EXPECT_EQ(driver.Errors(), 0) << driver.LastError(); }

  GameDriver driver{{.scene = "Game"}};
  PlayerInteractionsManager* interactions = nullptr;
  Player* hero = nullptr;
};

/// Opens the weapon wheel with Tab, unless it is open already (Tab would shut it), and taps the slot.
inline bool PickOnTheWheel(GameDriver& driver, int slot, std::string* why = nullptr) {
  const std::string button = "WeaponSlot" + std::to_string(slot);
  if (!Shows(button)) {
    driver.SetKey(Key::Tab, true);
    driver.Step(2);
    driver.SetKey(Key::Tab, false);
    driver.Step(2);
  }
  return driver.Tap(button, why);
}

inline constexpr float kFacingDot = 0.5f;  ///< Cosine of the widest angle off his facing at which he swings.
/// Frames a target may stay off his facing before he stops swinging to turn: a swing's own twist, or a dodge,
/// must not cut a combo short.
inline constexpr int kAwryFrames = 30;

/// Strikes `npc` until it is down: runs after it along the way it took, sprinting while it is out of reach and well
/// ahead in the view (a struck passer-by runs for his life, round corners and lamps; flat out with the goal to one
/// side the hero would circle it), and holds the attack button while it is within `reach` and before him, as a player
/// would. One at his side or his back he turns to first: a blow lands where he faces, and while he swings he cannot
/// turn, so a runner who keeps pace at his side would never be hit. A swing under way goes on through a short turn.
/// `eachFrame` runs after every frame. With `letGoBeyond` set (m), a runner who gets that far ahead is let go, as a
/// player lets go one who has outrun him rather than chase him while the police close in. True once it is dead.
template <class Npc>
bool StrikeDown(GameDriver& driver, SceneObject& heroObject, Npc* npc, float seconds, float reach = 1.1f,
                const std::function<void()>& eachFrame = {}, float letGoBeyond = 0) {
  Ref<Npc> ref(npc);
  Ref<SceneObject> hero(&heroObject);
  bool attacking = false, sprinting = false;
  int frame = 0, awry = 0;
  std::deque<Vec3> trail;  // where it ran, oldest first
  auto goal = [&] {
    if (!ref || !hero) return hero ? hero->transform.Position() : Vec3(0);
    return trail.empty() ? ref->GetTransform().Position() : trail.front();
  };
  WalkTo(driver, heroObject, goal, [&] { return !ref || ref->Dead; }, seconds, 0.3f, [&] {
    if (!ref || !hero || ref->Dead) return false;  // what his fall brings up is the caller's to see
    TapAwayWhatHoldsTheGame(driver);
    const Vec3 at = hero->transform.Position(), him = ref->GetTransform().Position();
    const float apart = Length(Vec3(him.x - at.x, 0, him.z - at.z));
    if (letGoBeyond > 0 && apart > letGoBeyond) return false;
    const bool close = apart < reach;
    if (++frame % 6 == 0 && (trail.empty() || Distance(trail.back(), him) > 0.7f)) trail.push_back(him);
    auto flat = [&](const Vec3& p) { return Length(Vec3(p.x - at.x, 0, p.z - at.z)); };
    while (!trail.empty() && (flat(trail.front()) < 1.5f || close)) trail.pop_front();
    const Vec3 g = goal() - at, f = ViewForward();
    const bool ahead = Dot(g, f) > 2 * std::fabs(Dot(g, Vec3(f.z, 0, -f.x)));
    const bool facing =
        apart > 0 && Dot(hero->transform.Forward(), Vec3(him.x - at.x, 0, him.z - at.z)) > kFacingDot * apart;
    awry = close && !facing ? awry + 1 : 0;
    // What holds the game lets the keys go: press again whatever is wanted.
    driver.SetKey(Key::X, attacking = close && (attacking ? awry < kAwryFrames : facing));
    if ((!close && ahead) != sprinting) driver.SetKey(Key::LeftShift, sprinting = !close && ahead);
    if (eachFrame) eachFrame();
    return true;
  });
  driver.SetKey(Key::X, false);
  driver.SetKey(Key::LeftShift, false);
  return !ref || ref->Dead;
}

/// Puts on the robot suit the shop sells, as if bought and worn, and returns whoever is in control a second later
/// (the robot); nullptr when the shop has no robot suit.
inline Player* WearTheRobotSuit(GameDriver& driver) {
  GameItemPlayerChanger* suit = nullptr;
  for (GameItemPlayerChanger* item : SceneObject::FindAllOfType<GameItemPlayerChanger>())
    if (item->ID == content::item_ids::kRobotSuit) suit = item;
  if (!suit) return nullptr;
  ShopManager::Give(suit, true);
  ShopManager::Equip(suit, false);
  driver.Wait(1);
  return PlayerManager::Instance()->GetPlayer();
}

/// Dies by the debug kill key, declines the revive and waits until `who` has come round after the fade.
inline bool DieAndComeRound(GameDriver& driver, const Player& who) {
  driver.SetKey(Key::KeypadMinus, true);
  driver.Step();
  driver.SetKey(Key::KeypadMinus, false);
  return driver.WaitUntil([] { return Shows("NoReviveButton"); }, 3) && driver.Tap("NoReviveButton") &&
         driver.WaitUntil([&] { return who.Dead; }, 1) && driver.WaitUntil([&] { return !who.Dead; }, 10);
}

}  // namespace bay::play
