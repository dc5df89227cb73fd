#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "population/factions/factions_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/runtime_fixture.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

using MetroEntrance = PhysicsFixture;

// A car left in a station's doorway goes back to its pool, so the traffic can send it out again; a crate stays.
TEST_F(MetroEntrance, ClearingTheDoorwaySendsParkedCarsHomeAndLeavesOtherBodies) {
  PoolManager& pools = SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject& car = SceneObject::CreateTemplate("Car");
  car.Add<Rigidbody>(900.0f).SetKinematic(true);
  car.Add<BoxCollider>(Vec3(1.8f, 1.4f, 4));
  car.Add<DrivableMotorcycle>();
  SceneObject::Create("Metro").Add<MetroManager>();
  SceneObject& station = SceneObject::Create("Station");
  station.transform.SetPositionAndRotation({20, 0, 0}, QuatFromEuler(Vec3(0, 90, 0)));
  Metro& metro = station.Add<Metro>();
  metro.DeathBoxCenter = Vec3(0, 1, 3);
  metro.DeathBoxHalfSize = Vec3(2.5f, 1.5f, 2.5f);
  // The box's centre lies 3 m along the station's forward, which the turn points along +x.
  SceneObject* parked = pools.GetFromPool(car, {23, 1, 0}, kQuatIdentity);
  SceneObject* away = pools.GetFromPool(car, {33, 1, 0}, kQuatIdentity);
  ASSERT_TRUE(parked && away);
  SceneObject& crate = SceneObject::Create("Crate");
  crate.transform.SetPosition({22, 1, 1});
  crate.Add<Rigidbody>(20.0f).SetKinematic(true);
  crate.Add<BoxCollider>(Vec3(1));
  Steps(1);

  metro.RemoveObstructive();
  Steps(1);
  EXPECT_EQ(metro.m_ObstructiveRigids.size(), 2u);
  ASSERT_TRUE(Ref<SceneObject>(parked)) << "returned, not destroyed";
  EXPECT_FALSE(pools.IsInUse(*parked));
  EXPECT_FALSE(parked->ActiveSelf());
  EXPECT_TRUE(pools.IsInUse(*away));
  EXPECT_TRUE(crate.ActiveSelf());
}

/// Two stations a street apart, the hero on foot beside the first, and the map panel put away.
class MetroRide : public StoredRuntimeFixture {
 protected:
  void SetUp() override {
    StoredRuntimeFixture::SetUp();
    SceneObject& f = SceneObject::Create("Factions");
    f.SetActive(false);
    factions = &f.Add<FactionsManager>();
    factions->PlayerDefaultRelations = {std::make_shared<PlayerRelations>(PlayerRelations{Faction::Police, 0})};
    f.SetActive(true);
    manager = &SceneObject::Create("MetroManager").Add<MetroManager>();
    hero = &SceneObject::Create("Hero");
    manager->player = hero;
    manager->getInButton = &SceneObject::Create("MetroButton");
    a = &Station("A", {0, 0, 0});
    b = &Station("B", {200, 0, 0});
    SceneObject& panelObject = SceneObject::Create("MetroPanel");
    panelObject.SetActive(false);
    panel = &panelObject.Add<MetroPanel>();
    manager->Panel = panel;
    manager->CurrentMetro = a;
    Steps(1);
  }
  Metro& Station(const char* name, Vec3 at) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(at);
    Metro& m = o.Add<Metro>();
    SceneObject& door = SceneObject::Create(std::string(name) + "Door");
    door.transform.SetPosition(at + Vec3(0, 0, 6));
    m.EnterPoint = door;
    SceneObject& mark = SceneObject::Create(std::string("MetroMark") + name);
    mark.Add<Image>();
    mark.transform.SetParent(&o.transform);
    return m;
  }
  float Police() { return factions->GetPlayerRelationsValue(Faction::Police); }
  float MarkScale(Metro& m) { return m.MetroMark->transform.LocalScale().x; }

  FactionsManager* factions = nullptr;
  MetroManager* manager = nullptr;
  SceneObject* hero = nullptr;
  Metro *a = nullptr, *b = nullptr;
  MetroPanel* panel = nullptr;
};

// Going down loses the police's interest at one or two stars only, two raises of 2 each.
TEST_F(MetroRide, GoingDownCalmsOneOrTwoStarsAndOpensTheMap) {
  const struct {
    float police, after;
  } cases[] = {{0, 0}, {-1.5f, -1.5f}, {-3, 1}, {-4, 0}, {-5.9f, -1.9f}, {-6, -6}, {-9, -9}, {-1e30f, -1e30f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.police);
    factions->ChangePlayerRelations(Faction::Police, c.police - Police());
    manager->GetInMetro();
    EXPECT_TRUE(manager->InMetro);
    EXPECT_NEAR(Police(), c.after, 1e-4f);
    EXPECT_TRUE(panel->Shows());
    manager->ExitMetro();
    EXPECT_FALSE(manager->InMetro);
    EXPECT_FALSE(panel->Shows());
  }
}

// On the map the first tap chooses a station and the second rides there; the hero comes out at its door.
TEST_F(MetroRide, ATapChoosesAStationAndASecondTapRidesThere) {
  manager->GetInMetro();
  manager->StationTapped(*a);
  manager->StationTapped(*b);
  EXPECT_EQ(manager->TerminusMetro.Get(), b) << "the last station tapped once is the one chosen";
  EXPECT_EQ(a->MetroMark->Get<Image>()->color, MetroPanel::kCurrentTint) << "A is where the hero stands";
  EXPECT_EQ(b->MetroMark->Get<Image>()->color, MetroPanel::kSelectedTint);
  manager->StationTapped(*b);
  EXPECT_EQ(manager->CurrentMetro.Get(), b);
  EXPECT_FALSE(manager->TerminusMetro);
  EXPECT_FALSE(manager->InMetro);
  EXPECT_FALSE(panel->Shows());
  EXPECT_EQ(hero->transform.Position(), b->EnterPoint->transform.Position());
  // Taps outside a ride choose nothing.
  manager->StationTapped(*a);
  EXPECT_FALSE(manager->TerminusMetro);
}

// The chosen station's mark beats while the game stands still; a new choice puts the old mark back to rest.
TEST_F(MetroRide, TheChosenMarkPulsesWithTheGamePausedAndRestsWhenTheChoiceChanges) {
  manager->GetInMetro();
  Time::SetScale(0);
  manager->StationTapped(*b);
  Steps(30);
  EXPECT_GT(MarkScale(*b), 1.3f) << "swelling toward twice its size in the first half of the beat";
  Steps(50);
  EXPECT_LT(MarkScale(*b), 1.3f) << "and back in the second";
  Steps(20);
  manager->StationTapped(*a);
  Steps(2);
  EXPECT_EQ(MarkScale(*b), panel->NormalScale);
  Time::SetScale(1);
}

// The way down goes from the screen once the hero walks off: within one 2 s check of being 8 m from the station.
TEST_F(MetroRide, WalkingAwayFromTheStationPutsTheWayDownAway) {
  manager->getInButton->SetActive(true);
  hero->transform.SetPosition({8, 0, 0});
  Steps(static_cast<int>(2 / Time::FixedDelta()) + 1);
  EXPECT_FALSE(manager->getInButton->ActiveSelf());
}

}  // namespace
}  // namespace bay
