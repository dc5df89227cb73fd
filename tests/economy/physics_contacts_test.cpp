#include "economy/pickups/pick_up_manager.h"
#include "economy_fixture.h"
#include "hud/log/in_game_log_manager.h"
#include "content/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "population/npc/base_status_npc.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

/// The economy in a scene with a physics world, so triggers and rays are real.
class EconomyPhysics : public EconomyFixture {
 protected:
  void SetUp() override {
    Physics::ResetLayerCollisions();
    engine.AddModule(&world);
    EconomyFixture::SetUp();
    SceneObject::Create("Feed").Add<InGameLogManager>();
  }
  /// A money drop with a trigger sphere, placed through the manager's pool.
  PickUp& MoneyDrop(const Vec3& at) {
    SceneObject& t = SceneObject::CreateTemplate("Money");
    t.Add<SphereCollider>(0.5f).SetTrigger(true);
    MoneyPickup& templ = t.Add<MoneyPickup>();
    SceneObject& o = SceneObject::Create("PickUps");
    o.SetActive(false);
    PickUpManager& m = o.Add<PickUpManager>();
    m.Pickups = {&templ};
    o.SetActive(true);
    m.GenerateMoneyOnPoint(at);
    return *m.DroppedPickups().back().Get();
  }
  /// A moving body with colliders on its root and children.
  SceneObject& Body(const char* name, const Vec3& at, int colliders) {
    SceneObject& root = SceneObject::Create(name);
    root.transform.SetPosition(at);
    for (int i = 0; i < colliders; ++i) {
      SceneObject& part = SceneObject::Create("Part", &root);
      part.transform.SetLocalPosition(Vec3(0, 0, static_cast<float>(i) * 0.6f));
      part.Add<BoxCollider>(Vec3(1, 1, 0.5f));
    }
    Rigidbody& rb = root.Add<Rigidbody>(1000.0f);
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(5, 0, 0));
    return root;
  }
  PhysicsWorld world;
};

TEST_F(EconomyPhysics, APlayerVehicleWithSeveralCollidersTakesAPickUpOnce) {
  StartShop();
  PickUp& drop = MoneyDrop(Vec3(3, 0, 0));
  SceneObject& car = Body("Car", Vec3(-2, 0, 0), 3);
  car.Add<VehicleStatus>().faction = Faction::Player;
  Steps(100);
  int paid = PlayerInfoManager::Money();
  EXPECT_GE(paid, 80);
  EXPECT_LE(paid, 120);
  EXPECT_EQ(InGameLogManager::Instance().Messages().size(), 1u) << "one take for three colliders";
  EXPECT_FALSE(drop.Owner().ActiveSelf());
}

TEST_F(EconomyPhysics, AnNpcVehicleDrivesThroughWithoutTakingIt) {
  StartShop();
  PickUp& drop = MoneyDrop(Vec3(3, 0, 0));
  SceneObject& car = Body("Taxi", Vec3(-2, 0, 0), 1);
  car.Add<VehicleStatus>().faction = Faction::Civilian;
  Steps(100);
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  EXPECT_TRUE(drop.Owner().ActiveSelf());
}

// A passer-by falls walking along a house with the wall at his right hand: his money lands on his side of the wall,
// where the hero can walk over it, never inside the house. A kerb does not stop it, and the money lies on top of it.
TEST_F(EconomyPhysics, AFallenPasserByLeavesHisMoneyOnHisSideOfAWall) {
  for (const layers::LayerInfo& l : layers::AllLayers()) LayerNames::Set(l.number, l.name);
  SceneObject& t = SceneObject::CreateTemplate("Money");
  MoneyPickup& note = t.Add<MoneyPickup>();
  SceneObject& o = SceneObject::Create("PickUps");
  o.SetActive(false);
  PickUpManager& m = o.Add<PickUpManager>();
  m.Pickups = {&note};
  o.SetActive(true);
  StartShop();
  SceneObject& passerBy = SceneObject::Create("PasserBy");
  HumanoidStatusNPC& status = passerBy.Add<HumanoidStatusNPC>();
  constexpr float kClearance = PickUpManager::kDropWallClearance;
  const struct {
    const char* what;
    int layer;
    float face, height;  ///< The near face's distance to his right and the obstacle's height (m); 0: none.
    float lowestX, highestX;
    float y;  ///< The height it lies at (m).
  } cases[] = {
      {"open pavement", layers::kSimpleStaticObject, 0, 0, 1, 1, 0},
      {"a house wall 0.6 m to his right", layers::kSimpleStaticObject, 0.6f, 4, 0, 0.6f - kClearance, 0},
      {"a house wall at his shoulder", layers::kSimpleStaticObject, 0.2f, 4, 0, 0, 0},
      {"a house wall past where it falls", layers::kSimpleStaticObject, 1.5f, 4, 1, 1, 0},
      {"a kerb 0.5 m to his right", layers::kTerrain, 0.5f, 0.15f, 1, 1, 0.15f},
  };
  for (const auto& c : cases) {
    SceneObject* wall = nullptr;
    if (c.face > 0) {
      wall = &SceneObject::Create("Wall");
      wall->layer = c.layer;
      wall->transform.SetPosition(Vec3(c.face + 1, c.height / 2, 0));
      wall->Add<BoxCollider>(Vec3(2, c.height, 6));
    }
    Steps(1);
    status.DropPickup();
    const Vec3 at = m.DroppedPickups().back()->Owner().transform.Position();
    EXPECT_GE(at.x, c.lowestX - 1e-3f) << c.what;
    EXPECT_LE(at.x, c.highestX + 1e-3f) << c.what;
    EXPECT_NEAR(at.z, 0, 1e-3f) << c.what;
    EXPECT_NEAR(at.y, c.y, 1e-3f) << c.what;
    if (wall) SceneObject::Destroy(*wall);
    Steps(1);
  }
}

TEST_F(EconomyPhysics, TheChangerNeedsRoomAboveTheHero) {
  GameItemPlayerChanger& robot = Item<GameItemPlayerChanger>("Robot", 5, 100);
  robot.ShopVariables.MaxAmount = 0;
  StartShop();
  shop->Give(&robot, true);
  EXPECT_TRUE(robot.CanBeEquiped());
  SceneObject& ceiling = SceneObject::Create("Ceiling");
  ceiling.transform.SetPosition(Vec3(0, 1.5f, 0));
  ceiling.Add<BoxCollider>(Vec3(4, 0.2f, 4));
  EXPECT_FALSE(robot.CanBeEquiped()) << "a ceiling under the replacement's 2 m";
  ceiling.transform.SetPosition(Vec3(0, 3, 0));
  EXPECT_TRUE(robot.CanBeEquiped());
  player->Dead = true;
  EXPECT_FALSE(robot.CanBeEquiped());
}

}  // namespace
}  // namespace bay
