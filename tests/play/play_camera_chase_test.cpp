// The chase view about the streets' furniture: a lamp post or a signal pole where the eye stands, or just before
// it, fades out of the way as a tree does, instead of filling the picture with its inside or hiding the car; and a
// car weaving onto the pavement under the shops' awnings has the eye drop under them instead of leaping in.

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace bay
