// Which near vehicle the get-in button offers: the nearest one that can be entered within reach of its door.

#include <gtest/gtest.h>

#include "player/interaction/player_interactions_manager.h"
#include "player_fixture.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

class VehicleOffer : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    SpawnHero();
    hands = &player->Owner().Add<PlayerInteractionsManager>();
    hands->GetInButton = &SceneObject::Create("GetInVehicle");
    hands->GetOutButton = &SceneObject::Create("GetOutVehicle");
    hands->GetInButton->SetActive(false);
    hands->GetOutButton->SetActive(false);
    engine.Frame(Time::FixedDelta());
  }
  /// A vehicle standing `distance` metres ahead of the hero; a racer's cannot be entered.
  DrivableVehicle& Near(const char* name, float distance, bool racer = false) {
    SceneObject& o = SceneObject::Create(name);
    if (racer) o.tag = "Racer";
    o.transform.SetPosition(player->GetTransform().Position() + Vec3(distance, 0, 0));
    DrivableVehicle& v = o.Add<DrivableVehicle>();
    hands->NewNearestVehicle(v);
    return v;
  }
  PlayerInteractionsManager* hands = nullptr;
};

TEST_F(VehicleOffer, TheNearestEnterableVehicleIsOfferedWhateverTheOrderTheyCameNear) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, bool>> vehicles;  ///< Distance and racer, in the order they came near.
    int offered;                                   ///< Index of the offered one; -1: none.
  };
  const Case cases[] = {
      {"nearest listed second", {{5, false}, {2, false}, {4, false}}, 1},
      {"nearest listed last", {{5, false}, {4, false}, {2, false}}, 2},
      {"first listed is nearest", {{2, false}, {3, false}}, 0},
      {"a racer listed first hides no car", {{2, true}, {3, false}}, 1},
      {"out of reach is never offered", {{6, false}, {7, false}}, -1},
      {"just within reach", {{6, false}, {5.9f, false}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hands->ClearNearestVehicle();
    hands->LastDrivableVehicle = nullptr;
    std::vector<DrivableVehicle*> listed;
    for (auto [distance, racer] : c.vehicles) listed.push_back(&Near("Car", distance, racer));
    hands->ChooseNearestVehicle();
    EXPECT_EQ(hands->LastDrivableVehicle.Get(), c.offered < 0 ? nullptr : listed[size_t(c.offered)]);
    EXPECT_EQ(hands->GetInButton->ActiveSelf(), c.offered >= 0);
    for (DrivableVehicle* v : listed) SceneObject::Destroy(v->Owner());
    engine.Frame(Time::FixedDelta());
    hands->GetInButton->SetActive(false);
  }
}

}  // namespace
}  // namespace bay
