// The view against the city's walls, frame by frame: the hero on foot with his back to a building and beside it,
// and at the wheel backing up to one and driving along it, getting out there too. At no frame is the eye inside
// anything solid (the driven vehicle's body included), behind something solid, or under the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/rig/view_lens.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "platform/animation/skeleton.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "play/view_check.h"
#include "player/interaction/player_interactions_manager.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/transformer/transformer.h"

namespace bay {
namespace {

/// A point on open ground `gap` metres out from the middle of a building's face, and the face's outward normal.
struct WallSpot {
  Vec3 at;
  Vec3 out;
};

/// About `most` such spots, spread over the whole city: every face of the buildings of 3 m and more whose spot
/// lies inland, clear of the other buildings.
std::vector<WallSpot> SpotsByTheWalls(float gap, size_t most) {
  constexpr float kInland = 6;     // m from the coast: the sea wall's own edge is not a street front
  constexpr float kOthers = 0.5f;  // m clear of any other building
  const CityPlan& plan = SharedCityPlan();
  std::vector<WallSpot> all;
  for (const Lot& lot : plan.lots) {
    if (lot.height < 3) continue;
    const GroundRect walls = lot.Footprint();
    for (Vec2 n : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
      const Vec2 p = walls.Center() + n * (glm::dot(glm::abs(n), walls.Size() * 0.5f) + gap);
      if (!plan.OnIsland(p, kInland)) continue;
      bool clear = true;
      for (const Lot& other : plan.lots) {
        GroundRect r = other.Footprint();
        r.min -= Vec2(kOthers);
        r.max += Vec2(kOthers);
        if (r.Contains(p)) clear = false;
      }
      if (clear) all.push_back({Vec3(p.x, CityPlan::kGroundHeight, p.y), Vec3(n.x, 0, n.y)});
    }
  }
  std::vector<WallSpot> picked;
  const size_t stride = std::max<size_t>(1, all.size() / most);
  for (size_t i = 0; i < all.size(); i += stride) picked.push_back(all[i]);
  return picked;
}

Vec3 Along(const Vec3& out) { return Vec3(-out.z, 0, out.x); }

class PlayCameraWalls : public play::HeroInTheCity {
 protected:
  /// Runs `frames` frames, noting the first fault of the view and how many frames had one.
  void Watch(int frames, const char* what, const WallSpot& spot) {
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      std::string why = play::ViewFault();
      if (why.empty()) continue;
      if (faults++ == 0) first = fmt::format("{} at ({:.0f}, {:.0f}): {}", what, spot.at.x, spot.at.z, why);
    }
  }
  int faults = 0;
  std::string first;
};

TEST_F(PlayCameraWalls, OnFootWithHisBackToAWallOrBesideItTheViewStaysOutOfIt) {
  constexpr float kGap = 0.6f;  // m from his feet to the wall: a step off it
  const auto spots = SpotsByTheWalls(kGap, 60);
  ASSERT_GT(spots.size(), 40u);
  for (const WallSpot& s : spots) {
    for (const Vec3& facing : {s.out, Along(s.out)}) {
      interactions->TeleportPlayerToPosition(s.at + Vec3(0, CityPlan::kKerbHeight + 0.2f, 0), LookRotation(facing));
      driver.Step(3);
      play::TurnViewTowards(driver, facing);
      Watch(70, "on foot", s);
    }
    play::TapAwayWhatHoldsTheGame(driver);
  }
  EXPECT_EQ(faults, 0) << first;
}

// Right up against a wall, his back to it, the player turns the view to look out past him, straight and
// aslant, so that the view is to stand between his back and the wall. At every frame the eye stays out of the wall and
// out of his head: it keeps a set distance from the middle of his head, and his head stays in the picture, and the
// view looks down over his shoulder at the street before him, never straight down on his head. Held there, the view
// stands still; turned on to look along the wall, the view draws back out smoothly.
TEST_F(PlayCameraWalls, WithHisBackRightUpAgainstAWallTheViewKeepsOutOfHisHeadAndHoldsStill) {
  constexpr float kHeadClear = 0.45f;  // m from the middle of his head to the eye: his head no longer fills the view
  constexpr float kHeadCentre = 0.1f;  // m from the head bone up to the middle of the head
  constexpr float kStill = 0.02f;      // m the eye may move in a frame while nothing moves
  constexpr float kSteepest = 50;      // degrees down the view may look: the street before him stays in sight
  struct Case {
    float gap;   // m from the middle of his feet to the wall
    float turn;  // rad from straight out from the wall
  };
  const Case cases[] = {{0.35f, 0}, {0.35f, 0.6f}, {0.35f, -0.6f}, {0.55f, 0}, {0.55f, 0.9f}, {0.8f, -0.3f}};
  const Transform* head = FindBone(hero->GetTransform(), "head");
  ASSERT_NE(head, nullptr);
  constexpr float kSpotGap = 0.8f;  // m: the spots lie this far out, clear of the other buildings
  const auto spots = SpotsByTheWalls(kSpotGap, 8);
  ASSERT_GE(spots.size(), 6u);
  constexpr float kLeap = 0.25f;  // m the eye may draw back from the look-at point in a frame
  float nearest = 1e9f, jump = 0, leap = 0, steepest = 0;
  std::string where, steepWhere;
  for (const WallSpot& s : spots) {
    for (const Case& c : cases) {
      const Vec3 out = s.out, along = Along(s.out);
      const Vec3 look = out * std::cos(c.turn) + along * std::sin(c.turn);
      interactions->TeleportPlayerToPosition(s.at + out * (c.gap - kSpotGap) + Vec3(0, CityPlan::kKerbHeight + 0.2f, 0),
                                             LookRotation(out));
      driver.Wait(1.2f);
      play::TapAwayWhatHoldsTheGame(driver);
      auto check = [&](const char* what) {
        SceneObject& cam = CameraManager::Instance()->Camera();
        const Vec3 eye = cam.transform.Position() + ViewLens::Of(cam).drawOffset;
        const Vec3 middle = head->Position() + head->Up() * kHeadCentre;
        const std::string label =
            fmt::format("{} at ({:.0f}, {:.0f}), {:.2f} m off, turned {:.1f}", what, s.at.x, s.at.z, c.gap, c.turn);
        if (const float d = Distance(eye, middle); d < nearest) nearest = d, where = label;
        if (const float down = -std::asin(std::clamp(cam.transform.Forward().y, -1.0f, 1.0f)) * kRad2Deg; down > steepest)
          steepest = down, steepWhere = label;
        if (!CameraManager::Instance()->IsInCameraFrustrum(middle) && faults++ == 0)
          first = label + ": his head is out of the picture";
        if (std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = label + ": " + why;
        return eye;
      };
      IVec2 screen = Camera::ScreenSize();
      const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
      const Vec3 f = play::ViewForward();
      const float error = Math::WrapPi(std::atan2(look.x, look.z) - std::atan2(f.x, f.z));
      // The turn, by one finger's drag, checked at every frame of it.
      const Vec2 at{screen.x * 0.62f, screen.y * 0.55f};
      driver.Touch(7, InputEvent::Kind::FingerDown, at);
      driver.Step();
      for (int i = 1; i <= 20; ++i) {
        driver.Touch(7, InputEvent::Kind::FingerMove, at + Vec2(error * pixelsPerRadian * i / 20.0f, 0));
        driver.Step();
        check("turning");
      }
      // Held there, with the finger resting, for the second before the view would swing back: once it has settled,
      // nothing moves, so neither does the eye.
      for (int i = 0; i < 30; ++i) {
        driver.Step();
        check("settling");
      }
      Vec3 last = check("held");
      for (int i = 0; i < 25; ++i) {
        driver.Step();
        const Vec3 eye = check("held");
        jump = std::max(jump, Distance(eye, last));
        last = eye;
      }
      // On round to look along the wall: the way behind him clears, and the eye eases back out, never leaping.
      float back = Distance(last, CameraManager::Instance()->GetCurrentCameraMode()->CameraTargetPoint());
      const Vec2 held = at + Vec2(error * pixelsPerRadian, 0);
      const float away = (c.turn < 0 ? -1.0f : 1.0f) * 1.3f * pixelsPerRadian;
      for (int i = 1; i <= 40; ++i) {
        driver.Touch(7, InputEvent::Kind::FingerMove, held + Vec2(away * std::min(i, 20) / 20.0f, 0));
        driver.Step();
        const Vec3 eye = check("turning away");
        const float now = Distance(eye, CameraManager::Instance()->GetCurrentCameraMode()->CameraTargetPoint());
        leap = std::max(leap, now - back);
        back = now;
      }
      driver.Touch(7, InputEvent::Kind::FingerUp, at);
      driver.Step();
      play::TapAwayWhatHoldsTheGame(driver);
    }
  }
  EXPECT_EQ(faults, 0) << first;
  EXPECT_GE(nearest, kHeadClear) << "the eye came within " << nearest << " m of the middle of his head: " << where;
  EXPECT_LE(steepest, kSteepest) << "the view looked " << steepest << " degrees down: " << steepWhere;
  EXPECT_LT(jump, kStill) << "the eye moved while the view was held still";
  EXPECT_LT(leap, kLeap) << "the eye leapt back out once the way behind him cleared";
}

// A step off a building with his back to it, or at a block's corner with his back to its edge or to a face beside
// it, the view turned to stand behind him: the view keeps well off his head, which no longer fills the picture, and
// looks out over it, not down on it.
TEST_F(PlayCameraWalls, ABuildingOrACornerAtHisBackKeepsTheViewWellOffHisHead) {
  constexpr float kHeadClear = 0.65f;  // m from the middle of his head to the eye
  constexpr float kHeadCentre = 0.1f;  // m from the head bone up to the middle of the head
  constexpr float kSteepest = 50;      // degrees down the view may look
  const CityPlan& plan = SharedCityPlan();
  struct Stand {
    Vec2 at, out;  // where he stands, and the way out into the street
    float turn;    // rad the view is turned off looking straight out
  };
  std::vector<Stand> stands;
  for (const WallSpot& s : SpotsByTheWalls(1.2f, 6))
    for (float turn : {0.0f, 0.5f}) stands.push_back({Vec2(s.at.x, s.at.z), Vec2(s.out.x, s.out.z), turn});
  std::vector<Stand> corners;
  for (const Lot& lot : plan.lots) {
    if (lot.height < 6) continue;
    const GroundRect r = lot.Footprint();
    for (Vec2 sgn : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
      const Vec2 c(sgn.x > 0 ? r.max.x : r.min.x, sgn.y > 0 ? r.max.y : r.min.y);
      if (!plan.OnIsland(c + sgn * 2.5f, 6)) continue;
      bool clear = true;
      for (const Lot& other : plan.lots) {
        GroundRect o = other.Footprint();
        o.min -= Vec2(4);
        o.max += Vec2(4);
        if (&other != &lot && o.Contains(c)) clear = false;
      }
      if (!clear) continue;
      // Just off the edge, and beside it with his back to one face, the view turned either way.
      const Vec2 diag = glm::normalize(sgn), across(-diag.y, diag.x);
      for (const auto& [at, turn] : {std::pair{c + diag * 0.8f, 0.0f}, std::pair{c + diag * 0.8f, 0.5f},
                                     std::pair{c + diag * 0.8f, -0.5f}, std::pair{c + diag * 0.6f + across * 0.6f, 0.3f},
                                     std::pair{c + diag * 0.6f - across * 0.6f, -0.3f}})
        corners.push_back({at, diag, turn});
    }
  }
  ASSERT_GE(stands.size(), 8u);
  ASSERT_GE(corners.size(), 40u);
  for (size_t k = 0; k < corners.size(); k += corners.size() / 40) stands.push_back(corners[k]);
  const Transform* head = FindBone(hero->GetTransform(), "head");
  ASSERT_NE(head, nullptr);
  float nearest = 1e9f, steepest = 0;
  std::string where, steepWhere;
  auto down = [] {
    const Vec3 f = CameraManager::Instance()->Camera().transform.Forward();
    return -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
  };
  for (const Stand& st : stands) {
    const Vec3 out(st.out.x, 0, st.out.y), across(-st.out.y, 0, st.out.x);
    interactions->TeleportPlayerToPosition(Vec3(st.at.x, CityPlan::kKerbHeight + 0.2f, st.at.y), LookRotation(out));
    driver.Wait(1.2f);
    play::TapAwayWhatHoldsTheGame(driver);
    play::TurnViewTowards(driver, out * std::cos(st.turn) + across * std::sin(st.turn));
    const std::string label = fmt::format("at ({:.1f}, {:.1f}), the view turned {:.1f}", st.at.x, st.at.y, st.turn);
    for (int i = 0; i < 40; ++i) {
      driver.Step();
      SceneObject& cam = CameraManager::Instance()->Camera();
      const Vec3 eye = cam.transform.Position() + ViewLens::Of(cam).drawOffset;
      if (const float d = Distance(eye, head->Position() + head->Up() * kHeadCentre); d < nearest)
        nearest = d, where = label;
      if (const float d = down(); d > steepest) steepest = d, steepWhere = label;
      if (std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = label + ": " + why;
    }
    play::TapAwayWhatHoldsTheGame(driver);
  }
  EXPECT_EQ(faults, 0) << first;
  EXPECT_GE(nearest, kHeadClear) << "the eye came within " << nearest << " m of the middle of his head: " << where;
  EXPECT_LE(steepest, kSteepest) << "the view looked " << steepest << " degrees down: " << steepWhere;
}

// With his back to a building, a step off it, he walks along it sideways, left and right, the view looking out from
// the wall: the wall raises the view over him, and the raised view turns along with him to look out over his head at
// the street, with his head low in the picture, where it stood over his head looking down at the pavement round his
// feet, the more so walking right. His head stays in the picture throughout, and the eye out of the wall. Each walk
// starts from a view settled behind him, not one still swinging round.
TEST_F(PlayCameraWalls, WalkingSidewaysAlongAWallAtHisBackTheRaisedViewKeepsTheStreetInSight) {
  constexpr float kGap = 0.6f;         // m from the middle of his feet to the wall
  constexpr float kSpotGap = 0.8f;     // m: the spots lie this far out, clear of the other buildings
  constexpr float kHeadCentre = 0.1f;  // m from the head bone up to the middle of the head
  constexpr float kMeanDown = 36;      // degrees down the view may look on average while he walks either way
  constexpr int kSettle = 30;          // frames from the first step before the view is judged
  constexpr float kAside = 0.25f;      // rad the view is turned off him before it settles back behind him
  const Transform* head = FindBone(hero->GetTransform(), "head");
  ASSERT_NE(head, nullptr);
  const auto spots = SpotsByTheWalls(kSpotGap, 6);
  ASSERT_GE(spots.size(), 5u);
  for (Key sideways : {Key::A, Key::D}) {
    const char* way = sideways == Key::A ? "left" : "right";
    float down = 0;
    int frames = 0;
    for (const WallSpot& s : spots) {
      interactions->TeleportPlayerToPosition(s.at + s.out * (kGap - kSpotGap) + Vec3(0, CityPlan::kKerbHeight + 0.2f, 0),
                                             LookRotation(s.out));
      driver.Wait(1.2f);
      play::TapAwayWhatHoldsTheGame(driver);
      play::TurnViewTowards(driver, s.out * std::cos(kAside) + Along(s.out) * std::sin(kAside));
      driver.Wait(1.6f);
      play::TapAwayWhatHoldsTheGame(driver);
      const std::string label = fmt::format("at ({:.0f}, {:.0f}), walking {}", s.at.x, s.at.z, way);
      driver.SetKey(sideways, true);
      for (int i = 0; i < 150; ++i) {
        driver.Step();
        const SceneObject& cam = CameraManager::Instance()->Camera();
        if (i >= kSettle) {
          down -= std::asin(std::clamp(cam.transform.Forward().y, -1.0f, 1.0f)) * kRad2Deg;
          ++frames;
        }
        if (!CameraManager::Instance()->IsInCameraFrustrum(head->Position() + head->Up() * kHeadCentre) && faults++ == 0)
          first = label + ": his head is out of the picture";
        if (std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = label + ": " + why;
      }
      driver.SetKey(sideways, false);
      play::TapAwayWhatHoldsTheGame(driver);
    }
    EXPECT_LE(down / static_cast<float>(frames), kMeanDown) << "walking " << way << " the view looked down on average";
  }
  EXPECT_EQ(faults, 0) << first;
}

// Facing a wall right up against it, the player turns the view round in one quick drag to look out past him, with
// the view at its usual tilt and tilted up to the tops of the buildings: the view comes over his head to stand
// between his back and the wall, and at no frame of the turn or after it is the eye in his head. Though the eye
// stands right over his head, the view looks out over it at the ground before him, not straight down.
TEST_F(PlayCameraWalls, TurningRoundWithHisFaceToAWallTheViewComesOverHisHeadNotThroughIt) {
  constexpr float kGap = 0.35f;        // m from the middle of his feet to the wall
  constexpr float kSpotGap = 0.8f;     // m: the spots lie this far out, clear of the other buildings
  constexpr float kHeadClear = 0.45f;  // m from the middle of his head to the eye
  constexpr float kHeadCentre = 0.1f;  // m from the head bone up to the middle of the head
  constexpr float kLookedUp = 0.4f;    // upward share of the view's direction once tilted up
  constexpr float kSteepest = 62;      // degrees down the view may look
  const float tilts[] = {0, 1.2f};     // radians of yaw that the drag up before the turn would turn
  const Transform* head = FindBone(hero->GetTransform(), "head");
  ASSERT_NE(head, nullptr);
  const auto spots = SpotsByTheWalls(kSpotGap, 6);
  ASSERT_GE(spots.size(), 4u);
  const IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  const Vec2 at{screen.x * 0.62f, screen.y * 0.55f};
  float nearest = 1e9f, steepest = 0;
  std::string where, steepWhere;
  for (const WallSpot& s : spots) {
    for (const float tilt : tilts) {
      interactions->TeleportPlayerToPosition(s.at + s.out * (kGap - kSpotGap) + Vec3(0, CityPlan::kKerbHeight + 0.2f, 0),
                                             LookRotation(-s.out));
      driver.Step(3);
      play::TurnViewTowards(driver, -s.out);
      driver.Wait(1.2f);
      play::TapAwayWhatHoldsTheGame(driver);
      const std::string label = fmt::format("at ({:.0f}, {:.0f}), tilted up {:.1f}", s.at.x, s.at.z, tilt);
      if (tilt > 0) {
        play::DragOnTheLookPad(driver, at, Vec2(0, tilt * pixelsPerRadian), 10);
        ASSERT_GT(CameraManager::Instance()->Camera().transform.Forward().y, kLookedUp)
            << label << ": the drag did not tilt the view up";
      }
      // Round to look straight out from the wall, in one drag of a third of a second, then a second held there.
      const Vec3 f = play::ViewForward();
      const float error = Math::WrapPi(std::atan2(s.out.x, s.out.z) - std::atan2(f.x, f.z));
      driver.Touch(7, InputEvent::Kind::FingerDown, at);
      driver.Step();
      for (int i = 1; i <= 80; ++i) {
        if (i <= 20) driver.Touch(7, InputEvent::Kind::FingerMove, at + Vec2(error * pixelsPerRadian * i / 20.0f, 0));
        driver.Step();
        SceneObject& cam = CameraManager::Instance()->Camera();
        const Vec3 eye = cam.transform.Position() + ViewLens::Of(cam).drawOffset;
        if (const float d = Distance(eye, head->Position() + head->Up() * kHeadCentre); d < nearest)
          nearest = d, where = fmt::format("{}, frame {} of the turn", label, i);
        if (const float down = -std::asin(std::clamp(cam.transform.Forward().y, -1.0f, 1.0f)) * kRad2Deg; down > steepest)
          steepest = down, steepWhere = fmt::format("{}, frame {} of the turn", label, i);
        if (std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = label + ": " + why;
      }
      driver.Touch(7, InputEvent::Kind::FingerUp, at);
      driver.Step();
    }
  }
  EXPECT_EQ(faults, 0) << first;
  EXPECT_GE(nearest, kHeadClear) << "the eye came within " << nearest << " m of the middle of his head: " << where;
  EXPECT_LE(steepest, kSteepest) << "the view looked " << steepest << " degrees down: " << steepWhere;
}

// Aiming with his back right up against a wall, looking out past him: the view stands over his head, as it does
// without the aim, but its sights stay on the line the player set, at every frame of the hold, and still clear of
// the wall and of his head.
TEST_F(PlayCameraWalls, AimingWithHisBackToAWallKeepsTheSightsWhereThePlayerPutThem) {
  constexpr float kGap = 0.35f;        // m from the middle of his feet to the wall
  constexpr float kSpotGap = 0.8f;     // m: the spots lie this far out, clear of the other buildings
  constexpr float kHeadClear = 0.45f;  // m from the middle of his head to the eye
  constexpr float kSights = 0.5f;      // degrees the view may lie off the player's line while he aims
  const Transform* head = FindBone(hero->GetTransform(), "head");
  ASSERT_NE(head, nullptr);
  auto* mode = dynamic_cast<ThirdPersonCameraMode*>(CameraManager::Instance()->GetCurrentCameraMode());
  ASSERT_NE(mode, nullptr);
  auto elevation = [] {
    const Vec3 f = CameraManager::Instance()->Camera().transform.Forward();
    return std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRad2Deg;
  };
  Input* input = Input::Current();
  ASSERT_NE(input, nullptr);
  const Vec2 centre = Vec2(input->ScreenSize()) * 0.5f;
  const auto spots = SpotsByTheWalls(kSpotGap, 4);
  ASSERT_GE(spots.size(), 3u);
  float climbed = 0, off = 0, nearest = 1e9f;
  for (const WallSpot& s : spots) {
    interactions->TeleportPlayerToPosition(s.at + s.out * (kGap - kSpotGap) + Vec3(0, CityPlan::kKerbHeight + 0.2f, 0),
                                           LookRotation(s.out));
    driver.Wait(1.2f);
    play::TapAwayWhatHoldsTheGame(driver);
    play::TurnViewTowards(driver, s.out);
    driver.Step(20);
    climbed = std::max(climbed, mode->Pitch() * kRad2Deg - elevation());
    input->InjectMouse(InputEvent::Kind::MouseDown, centre, MouseButton::Right);
    driver.Step(15);  // the sights come up to his line
    for (int i = 0; i < 60; ++i) {
      driver.Step();
      off = std::max(off, std::fabs(mode->Pitch() * kRad2Deg - elevation()));
      SceneObject& cam = CameraManager::Instance()->Camera();
      const Vec3 eye = cam.transform.Position() + ViewLens::Of(cam).drawOffset;
      nearest = std::min(nearest, Distance(eye, head->Position() + head->Up() * 0.1f));
      if (std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = why;
    }
    input->InjectMouse(InputEvent::Kind::MouseUp, centre, MouseButton::Right);
    driver.Step(10);
  }
  ASSERT_GT(climbed, 5.0f) << "without the aim, the view climbs the wall and looks down over him";
  EXPECT_LT(off, kSights) << "the aimed view tilted off the player's line";
  EXPECT_GE(nearest, kHeadClear);
  EXPECT_EQ(faults, 0) << first;
}

// Out from the start along the street, sprinting and walking and turning: past the weapon booth's posts and the
// corners of the blocks the view stays out, never leaping in at a post it passes or a corner its line runs close
// by. Only a wall on the line pulls it in, and a corner that the line swings onto as he sidesteps draws the eye in
// beforehand. The run is started a few frames apart, so that the corners come onto the line at other moments.
TEST_F(PlayCameraWalls, SprintingDownTheStreetPastPostsAndCornersTheViewNeverJumpsIn) {
  constexpr float kMostIn = 0.35f;   // m the eye may come in towards the look-at point in a frame
  constexpr int kStartShifts[] = {0, 2, 5};  // frames stood still before the run
  CameraManager* rig = CameraManager::Instance();
  const Vec3 start = hero->GetTransform().Position();
  const Quat facing = hero->GetTransform().Rotation();
  for (const int shift : kStartShifts) {
    if (shift > 0) {
      interactions->TeleportPlayerToPosition(start, facing);
      driver.Step(3);
      play::TurnViewTowards(driver, facing * kVec3Forward);
      driver.Wait(1.2f);
      play::TapAwayWhatHoldsTheGame(driver);
    }
    driver.Step(shift);
    float last = -1, most = 0;
    std::string where;
    for (int f = 0; f < 20 * 60; ++f) {
      driver.SetKey(Key::W, (f / 300) % 3 != 2);
      driver.SetKey(Key::LeftShift, f < 600);
      driver.SetKey(Key::D, (f / 170) % 4 == 1);
      driver.SetKey(Key::A, (f / 230) % 5 == 3);
      driver.Step();
      const CameraMode* mode = rig->GetCurrentCameraMode();
      const float d = Distance(rig->Camera().transform.Position(), mode->CameraTargetPoint());
      if (const std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = why;
      if (last >= 0 && last - d > most) {
        most = last - d;
        const Vec3 at = mode->Target.Get()->transform.Position();
        where = fmt::format("frame {}, the hero at ({:.1f}, {:.1f})", f, at.x, at.z);
      }
      last = d;
    }
    for (Key k : {Key::W, Key::LeftShift, Key::D, Key::A}) driver.SetKey(k, false);
    EXPECT_LT(most, kMostIn) << "started " << shift << " frames late, the eye leapt in by " << most << " m at "
                             << where;
  }
  EXPECT_EQ(faults, 0) << first;
}

// A car drives across behind him, between the view and his back: the view eases in behind it and out again once
// it has gone by, neither leaping in front of it nor back out after it, and the eye is never inside it.
TEST_F(PlayCameraWalls, ACarDrivingAcrossBetweenTheViewAndTheHeroEasesTheViewInBehindIt) {
  constexpr float kMostIn = 0.35f;  // m the eye may come in towards the look-at point in a frame
  constexpr float kSpeed = 10;      // m/s across the line
  constexpr float kShare = 0.55f;   // of the way from the look-at point to the eye, where the car crosses
  CameraManager* rig = CameraManager::Instance();
  driver.Wait(1.5f);
  play::TapAwayWhatHoldsTheGame(driver);
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Rigidbody* body = car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  const Vec3 look = rig->GetCurrentCameraMode()->CameraTargetPoint(), eye = rig->Camera().transform.Position();
  Vec3 back = eye - look;
  back.y = 0;
  const Vec3 across = Normalize(Vec3(back.z, 0, -back.x));
  const Vec3 crossing = hero->GetTransform().Position() + back * kShare + Vec3(0, 0.8f, 0);
  const Quat nose = LookRotation(across);
  float last = -1, most = 0;
  bool hidden = false;
  for (int f = 0; f < 100; ++f) {
    const Vec3 at = crossing + across * (kSpeed * (static_cast<float>(f) / 60 - 0.8f));
    body->Teleport(at, nose, false);
    body->SetVelocity(across * kSpeed);
    driver.Step();
    const Vec3 e = rig->Camera().transform.Position(), l = rig->GetCurrentCameraMode()->CameraTargetPoint();
    for (const RaycastHit& h : Physics::RaycastAll(l, Normalize(e - l), Distance(e, l)))
      hidden = hidden || (h.collider && h.collider->AttachedRigidbody() == body);
    const float d = Distance(e, l);
    if (last >= 0) most = std::max(most, last - d);
    last = d;
    if (const std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = why;
  }
  ASSERT_TRUE(hidden) << "the car crossed the line from the view to him";
  EXPECT_LT(most, kMostIn) << "the eye leapt in by " << most << " m";
  EXPECT_EQ(faults, 0) << first;
}

TEST_F(PlayCameraWalls, AtTheWheelBackingUpToAWallDrivingAlongItAndGettingOutTheViewStaysOutOfItAndTheCar) {
  constexpr float kBackGap = 3.5f;  // m from the car's middle: its tail a metre off the wall
  constexpr float kSideGap = 1.6f;  // its flank half a metre off the wall
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
  play::Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10));
  driver.Wait(1.5f);
  auto put = [&](const Vec3& at, const Vec3& nose) {
    const Vec3 p = at + Vec3(0, 0.8f, 0);
    const Quat q = LookRotation(nose);
    c.SetPositionAndRotation(p, q);
    car->Get<Rigidbody>()->Teleport(p, q, true);
    driver.Wait(1.2f);  // the view follows the car there and settles
  };
  auto drive = [&](Key key, float seconds, const char* what, const WallSpot& s) {
    driver.SetKey(key, true);
    Watch(static_cast<int>(seconds * 60), what, s);
    driver.SetKey(key, false);
    Watch(40, what, s);
  };
  const auto backs = SpotsByTheWalls(kBackGap, 30), sides = SpotsByTheWalls(kSideGap, 30);
  ASSERT_GT(backs.size(), 20u);
  ASSERT_GT(sides.size(), 20u);
  for (const WallSpot& s : backs) {
    put(s.at, s.out);
    drive(Key::S, 0.8f, "backing up to a wall", s);
    drive(Key::W, 0.8f, "pulling away from a wall", s);
    play::TapAwayWhatHoldsTheGame(driver);
  }
  for (const WallSpot& s : sides) {
    put(s.at, Along(s.out));
    drive(Key::W, 1.2f, "along a wall", s);
    drive(Key::S, 1.2f, "backing along a wall", s);
    play::TapAwayWhatHoldsTheGame(driver);
  }
  // Out on the wall's side, and back in: the view changes over beside the wall.
  const WallSpot& s = sides.front();
  put(s.at, Along(s.out));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  play::Press(driver, Key::F);
  Watch(150, "getting out beside a wall", s);
  EXPECT_FALSE(interactions->inVehicle) << "he got out";
  EXPECT_EQ(faults, 0) << first;
}

// Getting into a car parked along a wall, the view blends over from behind the hero to behind the car, and back
// getting out. The car itself stood between the blended eye and the point the new view looks at: getting in, the
// eye was cut in over its roof and the blend gave way to the new view in one frame, the view leaping 9 degrees;
// getting out, the car just left cut it in, or the line skimming the car on its way to the wall did, and the view
// leapt 11 to 43 degrees. It blends over all the way both ways, and no frame turns the view far more than the
// frames beside it.
TEST_F(PlayCameraWalls, GettingInAndOutOfACarAlongAWallTheViewBlendsOverWithoutALeap) {
  constexpr float kSideGap = 1.6f;        // m from the car's middle: its flank half a metre off the wall
  constexpr float kBlendsAtLeast = 0.4f;  // s of blend, of the rig's 1 s
  constexpr float kLeap = 3;              // degrees a frame turns beyond twice the more of the frames beside it
  constexpr size_t kGettingInAt = 3;      // spots where getting in is watched too
  CameraManager* rig = CameraManager::Instance();
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_TRUE(rig && car);
  Transform& c = car->transform;
  auto toTheDoor = [&] {
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    return driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2);
  };
  auto blendsOver = [&](const char* what, const WallSpot& s) {
    std::vector<float> turns;
    float blended = 0;
    Quat last = rig->Camera().transform.Rotation();
    std::string fault;
    for (int frame = 0; frame < 90; ++frame) {
      driver.Step();
      if (fault.empty()) fault = play::ViewFault();
      if (rig->InTransition()) blended += Time::Delta();
      const Quat now = rig->Camera().transform.Rotation();
      turns.push_back(Angle(last, now));
      last = now;
    }
    const std::string where = fmt::format("{} at ({:.0f}, {:.0f})", what, s.at.x, s.at.z);
    EXPECT_GT(blended, kBlendsAtLeast) << where << ": the blend gave way";
    EXPECT_EQ(fault, "") << where;
    for (size_t f = 1; f + 1 < turns.size(); ++f)
      EXPECT_LT(turns[f], kLeap + 2 * std::max(turns[f - 1], turns[f + 1]))
          << where << ": the view leapt " << turns[f] << " degrees in frame " << f;
  };
  ASSERT_TRUE(toTheDoor());
  play::Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10));
  const auto sides = SpotsByTheWalls(kSideGap, 30);
  ASSERT_GE(sides.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const WallSpot& s = sides[i];
    const Vec3 p = s.at + Vec3(0, 0.8f, 0);
    const Quat q = LookRotation(Along(s.out));
    c.SetPositionAndRotation(p, q);
    car->Get<Rigidbody>()->Teleport(p, q, true);
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6)) << "spot " << i;
    driver.Wait(1.2f);  // the view follows the car there and settles
    play::Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 6));
    blendsOver("getting out", s);
    ASSERT_TRUE(toTheDoor()) << "at the door of the car along the wall at (" << s.at.x << ", " << s.at.z << ")";
    play::Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return rig->GetCurrentCameraMode()->Type() == Modes::Type::ThirdPersonVehicle; }, 6));
    if (i < kGettingInAt)
      blendsOver("getting in", s);
    else
      driver.Wait(1.5f);
    play::TapAwayWhatHoldsTheGame(driver);
  }
}

// Getting out, he stood at the door where the car put him, level with its wheels' hubs, a wheel's height over
// the road or the kerb, until the clip ended 0.7 s later and he dropped the whole way in one frame, the view
// dropping with him. He steps down while the clip stands him up, and stands on the ground when it ends.
TEST_F(PlayCameraWalls, GettingOutOfACarHeStepsDownOntoTheGround) {
  constexpr float kSideGap = 1.6f;  // m from the car's middle: its flank half a metre off the wall
  constexpr float kStep = 0.05f;    // m he may sink in one frame
  constexpr float kOnIt = 0.03f;    // m his feet may stand off the ground once he is out
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  Transform& h = hero->GetTransform();
  auto getIn = [&] {
    h.SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
    play::Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10));
    driver.Wait(1.2f);
  };
  auto getOut = [&](const std::string& where) {
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
    play::Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 6));
    float last = h.Position().y, most = 0;
    for (int frame = 0; frame < 60; ++frame) {
      driver.Step();
      most = std::max(most, last - h.Position().y);
      last = h.Position().y;
    }
    EXPECT_LT(most, kStep) << where << ": he dropped " << most << " m in one frame";
    RaycastHit ground;
    ASSERT_TRUE(Physics::Raycast(h.Position() + Vec3(0, 1, 0), kVec3Down, &ground, 2,
                                 static_cast<int32_t>(layers::Mask({layers::kTerrain})), TriggerQuery::Ignore));
    EXPECT_LT(h.Position().y - ground.point.y, kOnIt) << where << ": he stands over the ground";
  };
  getIn();
  getOut("on the road");
  const auto sides = SpotsByTheWalls(kSideGap, 30);
  ASSERT_GE(sides.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    getIn();
    const WallSpot& s = sides[i];
    const Vec3 p = s.at + Vec3(0, 0.8f, 0);
    const Quat q = LookRotation(Along(s.out));
    c.SetPositionAndRotation(p, q);
    car->Get<Rigidbody>()->Teleport(p, q, true);
    driver.Wait(1.2f);
    getOut(fmt::format("beside the wall at ({:.0f}, {:.0f})", s.at.x, s.at.z));
    play::TapAwayWhatHoldsTheGame(driver);
  }
}

// The robot folded into its car stands up again with a beam at head height right behind it, as the tail boom of
// the parked helicopter or the edge of a roof may be: the view is held in close, where the blocks that unfold into the
// robot still reach. At no frame of the unfolding does the picture show the inside of a block (the eye inside one
// that is drawn), nor does the eye stand anywhere else it should not.
TEST_F(PlayCameraWalls, TheRobotStandingUpWithABeamRightBehindItKeepsTheViewOutOfItsBlocks) {
  constexpr float kBehind[] = {0.9f, 1.4f, 2.0f};  // m from the robot's middle back to the beam
  constexpr float kBeamHeight = 1.75f;              // m above his feet
  SceneObject* pad = SceneObject::Find("HelicopterSpot", true);
  ASSERT_NE(pad, nullptr);
  // Out on the park's lawn, clear of the helicopter and the trees.
  const Vec3 lawn = pad->transform.Position() + Vec3(12, 0.3f, -6);
  interactions->TeleportPlayerToPosition(lawn, QuatFromEuler(Vec3(0, 90, 0)));
  driver.Wait(0.5f);
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  Ref<SceneObject> blocks = transformer->transformationModel;
  // Each block is a unit cube that its transform moves, turns and stretches.
  auto insideABlock = [&](const Vec3& eye) -> std::string {
    std::vector<MeshRenderer*> pieces;
    if (SceneObject* model = blocks.Get(); model && model->ActiveInHierarchy()) model->GetAllInChildren(pieces);
    for (MeshRenderer* r : pieces) {
      const Vec3 local = r->Owner().transform.InverseTransformPoint(eye);
      if (r->Enabled() && std::fabs(local.x) < 0.5f && std::fabs(local.y) < 0.5f && std::fabs(local.z) < 0.5f)
        return r->Owner().Name();
    }
    return "";
  };
  int unfolded = 0;
  for (const float behind : kBehind) {
    interactions->TeleportPlayerToPosition(lawn, QuatFromEuler(Vec3(0, 90, 0)));
    driver.Wait(0.5f);
    play::TapAwayWhatHoldsTheGame(driver);
    play::TurnViewTowards(driver, Vec3(1, 0, 0));
    play::Press(driver, Key::T);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && !transformer->transformating; }, 6));
    driver.Wait(1.5f);
    play::TapAwayWhatHoldsTheGame(driver);
    SceneObject* car = transformer->car.Get();
    ASSERT_NE(car, nullptr);
    const Vec3 forward = Normalize(Math::VectorXZ(car->transform.Forward()));
    const Vec3 feet = car->transform.Position() - car->transform.Rotation() * transformer->carOffset;
    SceneObject& beam = SceneObject::Create("Beam");
    beam.transform.SetPositionAndRotation(feet - forward * behind + Vec3(0, kBeamHeight, 0), LookRotation(forward));
    beam.Add<BoxCollider>(Vec3(4, 0.3f, 0.3f));
    driver.Step(2);
    play::Press(driver, Key::T);
    const std::string label = fmt::format("a beam {:.1f} m behind", behind);
    for (int f = 0; f < 5 * 60 && (transformer->transformating || f < 30); ++f) {
      driver.Step();
      SceneObject& cam = CameraManager::Instance()->Camera();
      const Vec3 eye = cam.transform.Position() + ViewLens::Of(cam).drawOffset;
      if (const std::string block = insideABlock(eye); !block.empty() && faults++ == 0)
        first = fmt::format("{}, frame {}: the eye is inside the block {}", label, f, block);
      if (const std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = label + ": " + why;
    }
    if (transformer->currentForm == TransformerForm::Robot) ++unfolded;
    SceneObject::Destroy(beam);
    driver.Step();
  }
  EXPECT_EQ(unfolded, 3) << "the robot stood up under each beam";
  EXPECT_EQ(faults, 0) << first;
}

}  // namespace
}  // namespace bay
