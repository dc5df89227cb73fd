// The chase view about the streets' furniture: a lamp post or a signal pole where the eye stands, or just before
// it, fades out of the way as a tree does, instead of filling the picture with its inside or hiding the car; and a
// car weaving onto the pavement under the shops' awnings, forwards or backing, has the eye drop under them or turn
// off their edges instead of leaping in.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "camera_input/collision/transparency_manager.h"
#include "camera_input/collision/view_probes.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "play/view_check.h"
#include "runtime/respawn/pseudo_dynamic_object.h"

namespace bay {
namespace {

class PlayCameraChase : public play::HeroInTheCity {
 protected:
  void SetUp() override {
    play::HeroInTheCity::SetUp();
    rig = CameraManager::Instance();
    car = NearestCar(hero->GetTransform().Position());
    ASSERT_NE(car, nullptr);
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
    play::Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10));
    driver.Wait(1.5f);
  }
  /// Stands the car at `at` on the road, its nose along `nose`, and lets the view settle behind it.
  void Put(const Vec3& at, const Vec3& nose) {
    const Vec3 p = Vec3(at.x, 0.8f, at.z);
    const Quat q = LookRotation(nose);
    car->transform.SetPositionAndRotation(p, q);
    car->Get<Rigidbody>()->Teleport(p, q, true);
    driver.Wait(1.5f);
  }
  /// The eye where the frame draws it.
  Vec3 Eye() const { return rig->Camera().transform.Position() + ViewLens::Of(rig->Camera()).drawOffset; }
  CameraManager* rig = nullptr;
  SceneObject* car = nullptr;
};

/// The drawn street prop of `kind` standing nearest `from`, and the way along the open road beside it: a point on
/// the carriageway 3 m out from it. Nothing when there is none within reach.
struct PropByTheRoad {
  MeshRenderer* drawn = nullptr;
  Vec3 foot{0}, along{0}, road{0};
};

std::optional<PropByTheRoad> NearestPropByTheRoad(PropKind kind, const Vec3& from) {
  const CityPlan& plan = SharedCityPlan();
  std::optional<PropByTheRoad> best;
  float nearest = 400;
  for (const Prop& p : plan.props) {
    if (p.kind != kind) continue;
    const Vec3 foot(p.position.x, CityPlan::kKerbHeight, p.position.y);
    const float d = Distance(foot, Vec3(from.x, CityPlan::kKerbHeight, from.z));
    if (d >= nearest) continue;
    // The road lies off one of its four sides; the way along it is across that.
    for (Vec3 out : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
      const Vec3 road = foot + out * 3.0f;
      if (plan.BeyondTheRoads(Vec2(road.x, road.z)) > 0) continue;
      for (MeshRenderer* r : SceneObject::FindAllOfType<MeshRenderer>())
        if (r->Owner().Name() == "Prop" && Distance(r->Owner().transform.Position(), foot) < 0.05f) {
          nearest = d;
          best = PropByTheRoad{r, foot, Vec3(out.z, 0, -out.x), road};
        }
      break;
    }
  }
  return best;
}

// The car stands so that the view's eye would stand inside a lamp post, or just behind a signal pole whose head
// is on the line to the car: the pole fades within moments, and comes back once the car has moved on.
TEST_F(PlayCameraChase, ALampPostOrSignalPoleAtTheEyeFadesOutOfTheWay) {
  struct Case {
    const char* what;
    PropKind kind;
    float beyond;  // m the eye stands beyond the pole, away from the car
  };
  for (const Case& c : {Case{"lamp post", PropKind::Lamp, 0}, Case{"signal pole", PropKind::TrafficLight, 1.5f}}) {
    const auto prop = NearestPropByTheRoad(c.kind, car->transform.Position());
    ASSERT_TRUE(prop) << c.what;
    // First along the road beside it, to read where the eye stands behind the car, then moved so that the eye
    // comes to stand where it is wanted.
    Put(prop->road + prop->along * 12.0f, prop->along);
    const Vec3 want = prop->foot - prop->along * c.beyond;
    Vec3 miss(1e9f);
    for (int attempt = 0; attempt < 6 && Length(miss) > 0.08f; ++attempt) {
      miss = Eye() - want;
      miss.y = 0;
      Put(car->transform.Position() - miss, prop->along);
      miss = Eye() - want;
      miss.y = 0;
    }
    ASSERT_LT(Length(miss), 0.12f) << c.what << ": the eye stands where it was put";
    EXPECT_LT(TransparencyManager::GetAlpha(prop->drawn->Owner()), 0.6f) << c.what << " fades";
    EXPECT_EQ(play::ViewFault(), "") << c.what;
    Put(prop->road + prop->along * 40.0f, prop->along);
    EXPECT_GT(TransparencyManager::GetAlpha(prop->drawn->Owner()), 0.99f) << c.what << " comes back";
  }
}

// A lamp post knocked loose falls and rolls away: the shape that fades it for the view goes with it, so that the
// lamp lying in the road still fades when the view comes to it, and the spot where it stood no longer fades it.
TEST_F(PlayCameraChase, AKnockedLooseLampTakesItsFadeShapeWithIt) {
  const auto prop = NearestPropByTheRoad(PropKind::Lamp, car->transform.Position());
  ASSERT_TRUE(prop);
  SceneObject& lamp = prop->drawn->Owner();
  SceneObject* shape = nullptr;
  for (TransparentCollision* t : SceneObject::FindAllOfType<TransparentCollision>())
    if (t->FadeTarget.Get() == &lamp && &t->Owner() != &lamp) shape = &t->Owner();
  ASSERT_NE(shape, nullptr);
  PseudoDynamicObject* loose = lamp.Get<PseudoDynamicObject>();
  ASSERT_NE(loose, nullptr);
  const Vec3 stood = lamp.transform.Position();
  const Vec3 head = stood + Vec3(0, 4, 0);
  auto shapeAt = [&](const Vec3& p) {
    for (Collider* c : Physics::OverlapSphere(p, 0.3f, ViewCollision::kQueryMask))
      if (c && &c->Owner() == shape) return true;
    return false;
  };
  ASSERT_TRUE(shapeAt(head)) << "the shape stands round the lamp's post";
  loose->ReplaceOnDynamic(prop->along * 900.0f + Vec3(0, 200, 0), prop->along * 300.0f);
  driver.Wait(3);
  ASSERT_GT(Angle(lamp.transform.Up(), kVec3Up), 30) << "the lamp was knocked over";
  EXPECT_FALSE(shapeAt(head)) << "the shape stayed where the lamp stood";
  EXPECT_LT(Distance(shape->transform.Position(), lamp.transform.Position()), 0.01f);
  EXPECT_LT(Angle(shape->transform.Up(), lamp.transform.Up()), 0.5f);
  EXPECT_TRUE(shapeAt(lamp.transform.Position() + lamp.transform.Up() * 4.0f)) << "the shape lies with the lamp";
}

// Along the shop fronts, weaving in towards the kerb and out again, up onto the pavement under the awnings: the
// awning that comes between the view and the car takes the eye down under it, keeping its distance, where the view
// leapt metres in along its line in one frame; the shop's wall that the line then swings against, at a glancing
// angle, turns the eye along it rather than drawing it in along the line faster than the car drives, or, under the
// awning, leaping in; and at no frame does the eye stand where it should not.
TEST_F(PlayCameraChase, WeavingOntoThePavementUnderTheAwningsTheViewDropsUnderThemInsteadOfLeapingIn) {
  constexpr float kMostIn = 0.75f;   // m the eye may come in towards the look-at point in a frame
  constexpr float kMostMove = 1.2f;  // m the eye may move about the look-at point in a frame
  const CityPlan& plan = SharedCityPlan();
  auto onRoad = [](Vec2 q) {
    RaycastHit g;
    return Physics::Raycast(Vec3(q.x, 5, q.y), kVec3Down, &g, 10, static_cast<int32_t>(layers::Mask({layers::kTerrain})),
                            TriggerQuery::Ignore) &&
           g.point.y < CityPlan::kKerbHeight * 0.5f;
  };
  int runs = 0, faults = 0;
  float most = 0, moved = 0;
  std::string where, whereMoved, first;
  for (const Lot& lot : plan.lots) {
    if (!lot.shopFront || runs >= 16) continue;
    for (float side : {-1.0f, 1.0f}) {
      // Along the front in the kerb lane of its street, the kerb on the left or the right.
      Vec2 p(lot.area.Center().x, side < 0 ? lot.area.min.y : lot.area.max.y);
      int steps = 0;
      while (!onRoad(p) && steps++ < 40) p.y += side * 0.5f;
      if (steps >= 40) continue;
      ++runs;
      Put(Vec3(lot.area.min.x - 15, 0, p.y + side * 1.6f), Vec3(1, 0, 0));
      const Key toKerb = side < 0 ? Key::A : Key::D, away = side < 0 ? Key::D : Key::A;
      float last = -1;
      Vec3 lastAbout(0);
      for (int f = 0; f < 6 * 60; ++f) {
        driver.SetKey(Key::W, BodySpeed(*car) < 11);
        const int phase = (f / 25) % 4;  // in towards the kerb, straight, out again, straight
        driver.SetKey(toKerb, phase == 1);
        driver.SetKey(away, phase == 3);
        driver.Step();
        const Vec3 about =
            Eye() - (rig->GetCurrentCameraMode()->CameraTargetPoint() + ViewLens::Of(rig->Camera()).drawOffset);
        const float d = Length(about);
        if (last >= 0 && last - d > most) {
          most = last - d;
          where = fmt::format("by the shops at ({:.0f}, {:.0f}), frame {}", lot.area.Center().x, p.y, f);
        }
        if (last >= 0 && Distance(about, lastAbout) > moved) {
          moved = Distance(about, lastAbout);
          whereMoved = fmt::format("by the shops at ({:.0f}, {:.0f}), frame {}", lot.area.Center().x, p.y, f);
        }
        last = d;
        lastAbout = about;
        if (const std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = why;
      }
      for (Key k : {Key::W, Key::A, Key::D}) driver.SetKey(k, false);
      play::TapAwayWhatHoldsTheGame(driver);
    }
  }
  ASSERT_EQ(runs, 16);
  EXPECT_LT(most, kMostIn) << "the eye leapt in by " << most << " m " << where;
  EXPECT_LT(moved, kMostMove) << "the eye leapt by " << moved << " m " << whereMoved;
  EXPECT_EQ(faults, 0) << first;
}

// Backing down the shop street at a brisk reverse, weaving, in the kerb lane and up on the pavement under the
// awnings: the line from the car to the eye runs along an awning's front edge or the face of the next block, and
// as the car swings, the edge or the block's corner comes onto it. The eye is turned or dropped off it and comes in
// at an easy pace, where it leapt metres in within a frame; and at no frame does it stand where it should not.
TEST_F(PlayCameraChase, BackingDownTheShopStreetTheViewNeverLeapsInOffAnAwningOrACorner) {
  constexpr float kMostIn = 0.75f;   // m the eye may come in towards the look-at point in a frame
  constexpr float kMostMove = 1.2f;  // m the eye may move about the look-at point in a frame
  constexpr float kReverse = 8;      // m/s backing up
  struct Case {
    const char* where;
    bool pavement;  // out from the shop's face on the pavement, or out from the kerb in the road
    float out;      // m from there to the car's middle
    int phase;      // frames of each of: in towards the shops, straight, out again, straight
  };
  const Case cases[] = {{"in the kerb lane", false, 0.8f, 40}, {"on the pavement", true, 1.6f, 25}};
  const CityPlan& plan = SharedCityPlan();
  auto onRoad = [](Vec2 q) {
    RaycastHit g;
    return Physics::Raycast(Vec3(q.x, 5, q.y), kVec3Down, &g, 10, static_cast<int32_t>(layers::Mask({layers::kTerrain})),
                            TriggerQuery::Ignore) &&
           g.point.y < CityPlan::kKerbHeight * 0.5f;
  };
  for (const Case& c : cases) {
    int runs = 0, faults = 0;
    float most = 0, moved = 0;
    std::string where, whereMoved, first;
    for (const Lot& lot : plan.lots) {
      if (!lot.shopFront || runs >= 16) continue;
      for (float side : {-1.0f, 1.0f}) {
        const float face = side < 0 ? lot.area.min.y : lot.area.max.y;
        Vec2 kerb(lot.area.Center().x, face);
        int steps = 0;
        while (!onRoad(kerb) && steps++ < 40) kerb.y += side * 0.5f;
        if (steps >= 40) continue;
        ++runs;
        // Nose on along the front, backing past it from beyond its far end.
        Put(Vec3(lot.area.max.x + 12, 0, (c.pavement ? face : kerb.y) + side * c.out), Vec3(1, 0, 0));
        const Key toShops = side < 0 ? Key::A : Key::D, away = side < 0 ? Key::D : Key::A;
        float last = -1;
        Vec3 lastAbout(0);
        for (int f = 0; f < 6 * 60; ++f) {
          driver.SetKey(Key::S, -ForwardSpeed(*car) < kReverse);
          const int phase = (f / c.phase) % 4;
          driver.SetKey(toShops, phase == 1);
          driver.SetKey(away, phase == 3);
          driver.Step();
          const Vec3 about =
              Eye() - (rig->GetCurrentCameraMode()->CameraTargetPoint() + ViewLens::Of(rig->Camera()).drawOffset);
          const float d = Length(about);
          const std::string here =
              fmt::format("{} by the shops at ({:.0f}, {:.0f}), frame {}", c.where, lot.area.Center().x, face, f);
          if (last >= 0 && last - d > most) most = last - d, where = here;
          if (last >= 0 && Distance(about, lastAbout) > moved) moved = Distance(about, lastAbout), whereMoved = here;
          last = d;
          lastAbout = about;
          if (const std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = here + ": " + why;
        }
        for (Key k : {Key::S, Key::A, Key::D}) driver.SetKey(k, false);
        play::TapAwayWhatHoldsTheGame(driver);
      }
    }
    ASSERT_EQ(runs, 16) << c.where;
    EXPECT_LT(most, kMostIn) << "the eye leapt in by " << most << " m " << where;
    EXPECT_LT(moved, kMostMove) << "the eye leapt by " << moved << " m " << whereMoved;
    EXPECT_EQ(faults, 0) << first;
  }
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// The car stands beside a block's face a little short of its corner, its nose pointing away from the corner, so
// that the view looks back past the corner, and the player turns the view round towards the block in one quick
// drag: the line from the car to the eye swings onto the corner, as it does when the car backs away from a block
// it drove at or rounds it. The eye comes in before the corner reaches the line, and at no frame leaps in, where it
// leapt metres in at the frame the corner crossed; nor does it ever stand where it should not.
TEST_F(PlayCameraChase, TurningTheViewOntoABlocksCornerTheEyeEasesInBeforeIt) {
  constexpr float kMostIn = 0.75f;  // m the eye may come in towards the look-at point in a frame
  constexpr float kOut = 2;         // m from the block's face to the car's middle
  constexpr float kAlong = 3;       // m along the face from the corner to the car's middle
  constexpr float kTurn = 1.2f;     // rad the view is turned from behind the car towards the block
  const CityPlan& plan = SharedCityPlan();
  struct Stand {
    Vec2 at, nose, towards;
  };
  std::vector<Stand> stands;
  for (const Lot& lot : plan.lots) {
    if (lot.height < 6) continue;
    const GroundRect r = lot.Footprint();
    for (Vec2 sgn : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
      const Vec2 c(sgn.x > 0 ? r.max.x : r.min.x, sgn.y > 0 ? r.max.y : r.min.y);
      const Vec2 at = c + Vec2(sgn.x * kOut, -sgn.y * kAlong), nose(0, -sgn.y);
      // Open ground round the car and behind it, where the eye stands before the turn.
      if (!plan.OnIsland(at, 6) || !plan.OnIsland(at - nose * 9.0f, 6)) continue;
      bool clear = true;
      for (const Lot& other : plan.lots) {
        GroundRect o = other.Footprint();
        o.min -= Vec2(1.5f);
        o.max += Vec2(1.5f);
        for (float back = 0; back <= 9; back += 1.5f)
          if (o.Contains(at - nose * back)) clear = false;
      }
      if (clear) stands.push_back({at, nose, Vec2(sgn.x, 0)});
    }
  }
  ASSERT_GE(stands.size(), 8u);
  const IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  const Vec2 pad{screen.x * 0.62f, screen.y * 0.55f};
  float most = 0;
  int faults = 0;
  std::string where, first;
  for (size_t k = 0; k < stands.size(); k += stands.size() / 8) {
    const Stand& st = stands[k];
    Put(Vec3(st.at.x, 0, st.at.y), Vec3(st.nose.x, 0, st.nose.y));
    play::TapAwayWhatHoldsTheGame(driver);
    // Turned so that the eye swings round towards the block's side of the car.
    const Vec3 f = play::ViewForward();
    const float goal = std::atan2(st.nose.x, st.nose.y) +
                       kTurn * (st.towards.x * st.nose.y > 0 ? 1.0f : -1.0f);
    const float error = Math::WrapPi(goal - std::atan2(f.x, f.z));
    driver.Touch(7, InputEvent::Kind::FingerDown, pad);
    driver.Step();
    float last = -1;
    for (int i = 1; i <= 60; ++i) {
      if (i <= 20) driver.Touch(7, InputEvent::Kind::FingerMove, pad + Vec2(error * pixelsPerRadian * i / 20.0f, 0));
      driver.Step();
      const float d = Distance(Eye(), rig->GetCurrentCameraMode()->CameraTargetPoint() +
                                          ViewLens::Of(rig->Camera()).drawOffset);
      if (last >= 0 && last - d > most) {
        most = last - d;
        where = fmt::format("by the corner near ({:.0f}, {:.0f}), frame {} of the turn", st.at.x, st.at.y, i);
      }
      last = d;
      if (const std::string why = play::ViewFault(); !why.empty() && faults++ == 0) first = why;
    }
    driver.Touch(7, InputEvent::Kind::FingerUp, pad);
    driver.Step();
  }
  EXPECT_LT(most, kMostIn) << "the eye leapt in by " << most << " m " << where;
  EXPECT_EQ(faults, 0) << first;
}

}  // namespace
}  // namespace bay
