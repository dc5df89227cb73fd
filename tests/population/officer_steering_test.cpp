// Officers on foot on a flat square with a baked walking mesh, after a wanted hero: how they get round what stands
// in their way and where they stand to fight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../combat/combat_fixture.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "content/population/combat_npcs.h"
#include "platform/animation/animation.h"
#include "platform/navigation/navigation.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"

namespace bay {
namespace {

constexpr float kSquare = 80;  ///< m: the edge of the square.

class OfficerSteering : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    engine.AddModule(&animation);
    engine.AddModule(&navigation);
    ApplyContentLayers();
    SceneObject::Create("Factions").Add<FactionsManager>().ChangePlayerRelations(Faction::Police, Relations::Hostile);
    SceneObject& ground = SceneObject::Create("Ground");
    ground.layer = layers::kDefault;
    ground.transform.SetPosition(Vec3(0, -0.5f, 0));
    ground.Add<BoxCollider>(Vec3(kSquare, 1, kSquare));
    hero = &Target("Hero", Vec3(0, 0.9f, 30));
    hero->Owner().layer = layers::kCharacter;
    hero->Owner().tag = "Player";
    hero->faction = Faction::Player;
    hero->Immortal = true;
  }
  void TearDown() override {
    CombatFixture::TearDown();
    engine.RemoveModule(&navigation);
  }
  /// Bakes the walking mesh over the square and `more` with the city's settings; what stands on it is no part of it.
  void Bake(std::vector<NavBuildSource> more = {}) {
    std::vector<NavBuildSource> floor = {NavBuildSource::Box(Vec3(0, -0.5f, 0), Vec3(kSquare, 1, kSquare))};
    floor.insert(floor.end(), more.begin(), more.end());
    NavBakeSettings settings;
    settings.agentRadius = 1;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    settings.tileSize = 64;
    ASSERT_TRUE(navigation.Bake(floor, settings));
  }
  /// An officer at `at` facing +z, on his combat brain, after the hero unless told otherwise.
  SceneObject& Officer(const Vec3& at, bool afterHim = true) {
    if (!officerTemplate) officerTemplate = &population::BuildPoliceOfficer();
    SceneObject* body = PoolManager::Instance().GetFromPool(*officerTemplate, at, kQuatIdentity);
    auto* brain = dynamic_cast<SmartHumanoidController*>(body->Get<BaseNPC>()->ChangeController(NPCControllerType::Smart));
    EXPECT_TRUE(brain);
    if (brain && afterHim) brain->AddPersonalTarget(hero);
    return *body;
  }
  /// A car-sized heavy box resting on the square with its long side across +z.
  SceneObject& Car(const Vec3& at) {
    SceneObject& car = SceneObject::Create("PoliceCar");
    car.layer = layers::kBigDynamic;
    car.transform.SetPosition(at + Vec3(0, 0.75f, 0));
    car.transform.SetRotation(QuatFromEuler(Vec3(0, 90, 0)));
    car.Add<BoxCollider>(Vec3(1.9f, 1.5f, 4.6f));
    car.Add<Rigidbody>(1400.f);
    return car;
  }
  void Run(float seconds, const std::function<void()>& perFrame = {}) {
    for (int i = 0; i < static_cast<int>(seconds / Time::FixedDelta()); ++i) {
      Steps(1);
      if (perFrame) perFrame();
    }
  }
  Animation animation;
  Navigation navigation;
  HitEntity* hero = nullptr;
  SceneObject* officerTemplate = nullptr;
};

// Something stands across an officer's straight way to the hero, who is beyond the reach of his pistol: the
// officer steps round it by its nearer end and goes on toward him. He veered by his right whatever stood there,
// turned back into it once a second, and took the long way round a row of cars.
TEST_F(OfficerSteering, AnOfficerGetsRoundWhatStandsAcrossHisWayByItsNearerEnd) {
  const struct {
    const char* what;
    std::vector<float> cars;  ///< Where along x the cars stand, broadside, 2.2 m ahead of him.
    float officerX;
    bool anotherOfficer;  ///< One standing a metre and a half ahead of him.
  } cases[] = {
      {"a car", {0}, 0, false},
      {"two cars nose to tail, the nearer end on his left", {0.3f, 5.1f}, 0, false},
      {"another officer", {}, 0, true},
  };
  Bake();
  for (const auto& c : cases) {
    std::vector<SceneObject*> things;
    for (float x : c.cars) things.push_back(&Car(Vec3(x, 0, 2.2f)));
    if (c.anotherOfficer) things.push_back(&Officer(Vec3(0, 0, 1.5f), false));
    SceneObject& officer = Officer(Vec3(c.officerX, 0, 0));
    float pastAt = -1;
    const double start = Time::Now();
    Run(6, [&] {
      if (pastAt < 0 && officer.transform.Position().z > 4) pastAt = static_cast<float>(Time::Now() - start);
    });
    const Vec3 at = officer.transform.Position();
    EXPECT_GT(pastAt, 0) << c.what << fmt::format(": still on his side at ({:.2f}, {:.2f})", at.x, at.z);
    EXPECT_LT(pastAt, 2.5f) << c.what << ": he got round only after a long while";
    things.push_back(&officer);
    for (SceneObject* o : things)
      if (!PoolManager::Instance().ReturnToPool(o)) SceneObject::Destroy(*o);
    Steps(1);
  }
}

// A car that edges sideways to stay across his way, so its ends never come nearer: after 6 s of going round it
// the officer gives the way round up, lets his sensors veer him off it for 2 s, and only then tries again.
TEST_F(OfficerSteering, AnOfficerGivesUpAWayRoundThatNeverEnds) {
  Bake();
  SceneObject& car = Car(Vec3(0, 0, 2.2f));
  car.Get<Rigidbody>()->SetKinematic(true);
  SceneObject& officer = Officer(Vec3(0, 0, 0));
  auto& brain = *dynamic_cast<SmartHumanoidController*>(officer.Get<BaseNPC>()->CurrentController());
  std::vector<double> starts, ends;
  bool veeredWhileResting = false;
  const double begin = Time::Now();
  Run(12, [&] {
    const Vec3 at = officer.transform.Position();
    car.transform.SetPosition(Vec3(at.x, 0.75f, 2.2f));
    const bool going = brain.detour.side != 0;
    if (going && starts.size() == ends.size()) starts.push_back(Time::Now() - begin);
    if (!going && starts.size() > ends.size()) ends.push_back(Time::Now() - begin);
    if (!going && !ends.empty() && starts.size() == ends.size() && brain.evadeTimer > 0) veeredWhileResting = true;
  });
  EXPECT_LT(officer.transform.Position().z, 1.5f) << "he got past a car that kept ahead of him";
  ASSERT_GE(ends.size(), 1u) << "he never gave the way round up";
  ASSERT_GE(starts.size(), 2u) << "he never took up a way round again";
  EXPECT_LT(starts[0], 1) << "he walked into the car before going round it";
  EXPECT_NEAR(ends[0] - starts[0], 6, 0.1) << "the way round was given up after the wrong while";
  // The next one waits out the rest, and starts once the car is felt across the way again.
  EXPECT_GT(starts[1] - ends[0], 1.95) << "the next way round did not wait out the rest";
  EXPECT_LT(starts[1] - ends[0], 3) << "he went on veering off the car long after the rest";
  EXPECT_TRUE(veeredWhileResting) << "nothing steered him off the car while he rested";
}

/// A house of 10 by 10 m and 6.5 m high whose front wall faces -z at z = 15, with the hero on its roof 1.5 m in
/// from the front edge; the walking mesh covers the square round it, and its roof apart.
class OfficersBelowARoof : public OfficerSteering {
 protected:
  void SetUp() override {
    OfficerSteering::SetUp();
    SceneObject& house = SceneObject::Create("House");
    house.layer = layers::kDefault;
    house.transform.SetPosition(kHouse);
    house.Add<BoxCollider>(kHouseSize);
    hero->Owner().transform.SetPosition(Vec3(0, kHouseSize.y + 0.9f, 16.5f));
    Bake({NavBuildSource::Box(kHouse, kHouseSize)});
  }
  static SmartHumanoidController& Brain(SceneObject& officer) {
    return *dynamic_cast<SmartHumanoidController*>(officer.Get<BaseNPC>()->CurrentController());
  }
  static constexpr Vec3 kHouse{0, 3.25f, 20}, kHouseSize{10, 6.5f, 10};
};

// Two officers come up one behind the other under the wall that hides the hero on the roof, so that one spot out
// on the square is the nearest that shows him to both: each takes a spot of his own from which he sees him. Both
// took that one.
TEST_F(OfficersBelowARoof, TwoOfficersWatchHimFromSpotsOfTheirOwn) {
  SceneObject& a = Officer(Vec3(0.3f, 0, 13));
  SceneObject& b = Officer(Vec3(0.3f, 0, 11.5f));
  Run(10);
  SmartHumanoidController &first = Brain(a), &second = Brain(b);
  ASSERT_TRUE(first.vantage.has && second.vantage.has) << "no spot to see him from";
  EXPECT_GE(Distance(first.vantage.at, second.vantage.at), 1.4f) << "both at one spot";
  EXPECT_GE(Distance(a.transform.Position(), b.transform.Position()), 1.f) << "standing in each other's way";
  EXPECT_TRUE(first.TargetInSightLine(*hero));
  EXPECT_TRUE(second.TargetInSightLine(*hero));
}

// An officer with only his fists, whom nothing in hand lets reach the hero up on the roof, holds back where he
// sees him instead of standing at the foot of the wall below him.
TEST_F(OfficersBelowARoof, AFistFighterHoldsBackWhereHeSeesHim) {
  officerTemplate = &population::BuildPoliceOfficer();
  officerTemplate->Get<SpecificNPCLinks>()->UsingWeapons = &population::FistsSet();
  SceneObject& officer = Officer(Vec3(0, 0, 14));
  Run(10);
  SmartHumanoidController& brain = Brain(officer);
  const Vec3 at = officer.transform.Position();
  EXPECT_LT(at.z, 12) << fmt::format("still at the wall's foot at ({:.2f}, {:.2f})", at.x, at.z);
  EXPECT_TRUE(brain.TargetInSightLine(*hero)) << "where the roof hides him";
  EXPECT_FALSE(brain.moveToDestination) << "still on the move";
  EXPECT_FALSE(brain.attackEnemy);
}

}  // namespace
}  // namespace bay
