/*
 * Checks that objects under the city are switched on and off with the sector the camera is in, and
 * that respawners and loose props come through it intact. The Stash fixture makes pools, camera,
 * sectors and city by hand, after which tests add props, build the stash and run frames. The stash
 * collects as it wakes, so what it manages must exist by then, and the first frame applies the
 * camera's sector. The last test loads a scene instead, where managers may be listed last.
 */
#include <gtest/gtest.h>

#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/respawn/pseudo_dynamic_object.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sectors/stash_manager.h"
#include "runtime_fixture.h"

namespace bay {
namespace {

/// A quiet brain template for guards that respawners start on it.
SceneObject& SimpleBrain() {
  SceneObject& brain = SceneObject::CreateTemplate("SimpleBrain");
  brain.Add<BaseControllerNPC>();
  return brain;
}

class Stash : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    camera = &SceneObject::Create("Camera");
    camera->tag = "MainCamera";
    // The numbers noted in these tests fit a grid of 100-unit cells, ten to a row, starting at
    // -500: -50 falls in cell 4 on both axes, giving 44, and 250 falls in cell 7, giving 77.
    camera->transform.SetPosition({-50, 0, -50});  // sector 44
    sectors = &SceneObject::Create("Sectors").Add<SectorManager>();
    city = &SceneObject::Create("RootCity");
  }
  SceneObject& Prop(const char* name, const Vec3& at) {
    SceneObject& o = SceneObject::Create(name, city);
    o.transform.SetPosition(at);
    o.Add<PseudoDynamicObject>();
    return o;
  }
  // Call this after the props are in place, because the stash collects them on activation. It is
  // built asleep so that the city is set and the helper is present before it wakes.
  StashManager& MakeStash() {
    SceneObject& o = SceneObject::Create("Stash");
    o.SetActive(false);
    auto& stash = o.Add<StashManager>();
    stash.RootCity = city;
    o.Add<StashHelper>();
    o.SetActive(true);
    return stash;
  }
  /// Puts the camera somewhere and lets the sector tick see it.
  void MoveCamera(const Vec3& to) {
    camera->transform.SetPosition(to);
    Steps(120);
  }
  PoolManager* pools = nullptr;
  SceneObject* camera = nullptr;
  SectorManager* sectors = nullptr;
  SceneObject* city = nullptr;
};

TEST_F(Stash, ObjectsFollowTheirSectorsAndActivationComesFirst) {
  SceneObject& near = Prop("Near", {-40, 0, -60});    // 44
  SceneObject& far = Prop("Far", {-450, 0, -450});    // 0
  SceneObject& loose = SceneObject::Create("Loose");  // not under the city, not managed
  loose.Add<PseudoDynamicObject>();
  StashManager& stash = MakeStash();
  EXPECT_EQ(CountLogged(LogLevel::Info, "Added 2/2 Managing objects found. \nManaging objects: 2"), 1);
  // Collecting leaves objects as they are; this frame sorts them into sectors, switches the far
  // one off and empties the waiting list.
  engine.Frame(0.02f);  // start
  EXPECT_TRUE(near.ActiveSelf());
  EXPECT_FALSE(far.ActiveSelf());
  EXPECT_TRUE(loose.ActiveSelf());
  EXPECT_TRUE(stash.ObjectsToManage.empty());

  // Both in the new set and the old: an object must never pass through a gap where it is off.
  std::vector<std::string> seen;
  sectors->AddOnActivateListener([&](const std::vector<int>&) { seen.push_back("activate"); });
  sectors->AddOnDeactivateListener([&](const std::vector<int>&) { seen.push_back("deactivate"); });
  // Moves the camera from sector 44 to sector 0, which swaps the two props and causes one call of
  // each kind.
  MoveCamera({-450, 0, -450});
  EXPECT_EQ(seen, (std::vector<std::string>{"activate", "deactivate"}));
  EXPECT_TRUE(far.ActiveSelf());
  EXPECT_FALSE(near.ActiveSelf());
}

TEST_F(Stash, AStashedRespawnerBringsItsGuardBackWhenItsSectorReturns) {
  SceneObject& guard = SceneObject::CreateTemplate("Guard");
  guard.Add<HumanoidStatusNPC>();
  guard.Add<BaseNPC>().Controllers = {{NPCControllerType::Simple, &SimpleBrain()}};
  SceneObject& spot = SceneObject::Create("Spot", city);
  spot.transform.SetPosition({250, 0, 250});  // sector 77, far from the camera
  // Asleep while the prefab is set, since the respawner spawns its guard on activation.
  spot.SetActive(false);
  auto& respawner = spot.Add<ObjectRespawner>();
  respawner.ObjectPrefab = &guard;
  spot.SetActive(true);
  ASSERT_NE(respawner.ControlledObject(), nullptr);
  // The guard is back in the pool before the stash exists, so the respawner is stashed without one
  // and has to spawn again when its sector returns.
  pools->ReturnToPool(respawner.ControlledObject());  // sent home by a range check
  MakeStash();
  engine.Frame(0.02f);
  EXPECT_FALSE(spot.ActiveSelf());
  EXPECT_EQ(respawner.ControlledObject(), nullptr);
  MoveCamera({250, 0, 250});
  EXPECT_TRUE(spot.ActiveSelf());
  EXPECT_NE(respawner.ControlledObject(), nullptr);
}

TEST_F(Stash, AProplessCityStillCollectsListedObjectsOnce) {
  SceneObject& listed = SceneObject::Create("Listed");
  SceneObject& o = SceneObject::Create("Stash");
  // Built by hand and not with MakeStash, because here the stash gets no city and must cope with
  // that.
  o.SetActive(false);
  auto& stash = o.Add<StashManager>();
  // The same object twice still counts as two entries in the logged total.
  stash.ObjectsToManage = {listed, listed};
  o.Add<StashHelper>();
  o.SetActive(true);
  EXPECT_EQ(CountLogged(LogLevel::Info, "Added 0/0 Managing objects found. \nManaging objects: 2"), 1);
  EXPECT_EQ(StashManager::Instance(), &stash);
}

TEST_F(Stash, ADynamicPropGoesBackToItsPlaceWhenItsSectorIsStashed) {
  // Sets the protected flag directly, so the prop counts as knocked loose without a collision
  // being simulated.
  struct Loose : PseudoDynamicObject {
    void TurnLoose() { alreadyDynamic = true; }
  };
  SceneObject& lamp = SceneObject::Create("Lamp", city);
  // Placed before the component is added, because this is the position it later returns to.
  lamp.transform.SetPosition({-40, 0, -60});
  auto& prop = lamp.Add<Loose>();
  prop.TurnLoose();
  lamp.transform.SetPosition({-30, 2, -60});
  prop.SetEnabled(false);  // the component alone: nothing changes
  EXPECT_TRUE(prop.IsDynamic());
  prop.SetEnabled(true);
  // Switching off the whole object, as stashing does, puts the prop back and clears its dynamic
  // state; disabling the component did not.
  lamp.SetActive(false);
  EXPECT_FALSE(prop.IsDynamic());
  EXPECT_EQ(lamp.transform.Position(), Vec3(-40, 0, -60));
  // A force of 1000 is enough and 999 is not, and with a false first argument even 5000 does
  // nothing.
  EXPECT_FALSE(prop.BreaksLoose(true, 999));
  EXPECT_TRUE(prop.BreaksLoose(true, 1000));
  EXPECT_FALSE(prop.BreaksLoose(false, 5000));
  // The speed here is 500, from 300 and 400 at right angles, and is cut to 75.
  EXPECT_FLOAT_EQ(Length(prop.ClampedVelocity({300, 0, 400})), 75);
}

// Uses an engine of its own without the fixture, so it resets the clock and switches the log echo
// off and back on itself.
TEST(StashAtLoad, ASceneWiredInCreationOrderStreamsItsCity) {
  Time::Reset();
  Log::SetEcho(false);
  Engine engine;
  SceneManager::Register("City", [](Scene&) {
    SceneObject& camera = SceneObject::Create("Camera");
    camera.tag = "MainCamera";
    camera.transform.SetPosition({-50, 0, -50});
    SceneObject& city = SceneObject::Create("RootCity");
    SceneObject& guard = SceneObject::CreateTemplate("Guard");
    guard.Add<HumanoidStatusNPC>();
    guard.Add<BaseNPC>().Controllers = {{NPCControllerType::Simple, &SimpleBrain()}};
    // One spot shares the camera's cell and the other lies far outside it, so a single frame must
    // keep the first and stash the second.
    for (auto [name, at] : {std::pair{"NearSpot", Vec3(-40, 0, -40)}, std::pair{"FarSpot", Vec3(400, 0, 400)}}) {
      SceneObject& spot = SceneObject::Create(name, &city);
      spot.transform.SetPosition(at);
      // The prefab can be set after adding here, because objects built during a load wake once the
      // builder is done.
      spot.Add<ObjectRespawner>().ObjectPrefab = &guard;
    }
    SceneObject& lamp = SceneObject::Create("Lamp", &city);
    lamp.transform.SetPosition({300, 0, 300});
    lamp.Add<PseudoDynamicObject>();
    // Managers come after the objects that need them, as a scene may list them; execution order wakes them first.
    SceneObject& stash = SceneObject::Create("Stash");
    stash.Add<StashManager>().RootCity = city;
    stash.Add<StashHelper>();
    SceneObject::Create("Sectors").Add<SectorManager>();
    SceneObject::Create("Pools").Add<PoolManager>();
  });
  engine.LoadSceneNow("City", false);
  engine.Frame(0.02f);
  // The true argument lets the search find objects that are switched off, which the far spot and
  // the lamp are by now.
  auto* near = SceneObject::Find("NearSpot", true)->Get<ObjectRespawner>();
  auto* far = SceneObject::Find("FarSpot", true)->Get<ObjectRespawner>();
  EXPECT_TRUE(near->Owner().ActiveSelf());
  EXPECT_FALSE(far->Owner().ActiveSelf());
  EXPECT_NE(near->ControlledObject(), nullptr);
  EXPECT_FALSE(SceneObject::Find("Lamp", true)->ActiveSelf());
  engine.Shutdown();
  Log::SetEcho(true);
}

}  // namespace
}  // namespace bay
