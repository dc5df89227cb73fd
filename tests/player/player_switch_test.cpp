#include "combat/weapons/weapon_controller.h"
#include "economy/loadout/stuff_helper.h"
#include "hud/minimap/mini_map.h"
#include "player/managers/player_setuper.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/stats/stat_bar.h"
#include "player_fixture.h"

namespace bay {
namespace {

using PlayerSwitch = PlayerScene;

// Each character in control falls as its own body: a replacement's ragdoll goes with it, the hero's never does.
TEST_F(PlayerSwitch, EachCharacterKeepsItsOwnRagdollAndTheHerosSurvivesEverySwitch) {
  SpawnHero(Vec3(0, 0.1f, 0));
  Run(0.1f);
  PlayerManager& players = *PlayerManager::Instance();
  Ref<SceneObject> heroRagdoll = players.PlayerRagdoll();
  ASSERT_TRUE(heroRagdoll);

  players.SwitchPlayer(StandInTemplate("PoliceOfficer"));
  Ref<SceneObject> first = players.PlayerRagdoll();
  ASSERT_TRUE(first);
  EXPECT_NE(first.Get(), heroRagdoll.Get());
  EXPECT_EQ(players.GetPlayer()->RagdollInstance(), first.Get()) << "a knock-down uses the replacement's body";
  Ref<SceneObject> firstPlayer = players.Replacement();

  players.SwitchPlayer(StandInTemplate("Soldier"));
  Ref<SceneObject> second = players.PlayerRagdoll();
  Run(0.1f);
  EXPECT_FALSE(first) << "the first replacement's ragdoll went with it";
  EXPECT_FALSE(firstPlayer);
  ASSERT_TRUE(second);
  ASSERT_TRUE(heroRagdoll) << "the hero's ragdoll is never destroyed";
  EXPECT_FALSE(heroRagdoll->ActiveSelf());

  // The replacement walked off and turned to the east: the hero comes back where it stood, facing as it faced.
  players.Replacement()->transform.SetPositionAndRotation(Vec3(6, 0.1f, 4), QuatFromEuler(Vec3(0, 90, 0)));
  players.ResetPlayer();
  EXPECT_NEAR(Distance(Pos(), Vec3(6, 0.1f, 4)), 0, 1e-3f);
  EXPECT_GT(player->Owner().transform.Forward().x, 0.99f);
  Run(0.1f);
  EXPECT_FALSE(second);
  EXPECT_EQ(players.PlayerRagdoll(), heroRagdoll.Get()) << "back in control, the hero falls as himself";
  EXPECT_EQ(players.GetPlayer(), player);
  EXPECT_EQ(players.CurrentStuffHelper(), player->Owner().GetInChildren<StuffHelper>(true)) << "his own outfit holder";
}

TEST_F(PlayerSwitch, TheReplacementTakesOverTheHerosBarsWeaponReadoutAndSprintButtonButNotHisPowers) {
  SpawnHero(Vec3(0, 0.1f, 0));
  SceneObject& hud = SceneObject::Create("Hud");
  SceneObject& barObject = SceneObject::Create("HealthBar", &hud);
  barObject.Add<Slider>();
  auto& bar = barObject.Add<StatBar>();
  auto& ammo = SceneObject::Create("Ammo", &hud).Add<Text>();
  SceneObject& sprint = SceneObject::Create("Sprint", &hud);
  SceneObject& fly = SceneObject::Create("Fly", &hud);
  player->Health.StatDisplay = &bar;
  player->Owner().Get<WeaponController>()->AmmoText = &ammo;
  motor->SprintButton = &sprint;
  motor->FlyInputs = {&fly, Ref<SceneObject>()};
  Run(0.1f);
  PlayerManager& players = *PlayerManager::Instance();
  players.SwitchPlayer(StandInTemplate("PoliceOfficer"));
  Player* standIn = players.GetPlayer();
  ASSERT_NE(standIn, player);
  EXPECT_EQ(standIn->Health.StatDisplay.Get(), &bar);
  EXPECT_FLOAT_EQ(bar.max, standIn->Health.Max) << "the bar reads the stand-in's health";
  EXPECT_EQ(standIn->Owner().Get<WeaponController>()->AmmoText.Get(), &ammo);
  auto* standInMotor = standIn->Owner().Get<AnimationController>();
  EXPECT_EQ(standInMotor->SprintButton.Get(), &sprint);
  EXPECT_FALSE(standInMotor->FlyInputs.front()) << "flight stays the hero's";
}

// The set-up record of the character taking control: the minimap follows it, and the buttons of powers it cannot
// have go; the hero's record, back in control, keeps his and the map comes back to him.
TEST_F(PlayerSwitch, TheMapFollowsWhoeverIsInControlAndPowersTheReplacementCannotHaveLoseTheirButtons) {
  SpawnHero(Vec3(0, 0.1f, 0));
  MiniMap& map = SceneObject::Create("Map").Add<MiniMap>();
  SceneObject& fly = SceneObject::Create("Fly");
  SceneObject& rope = SceneObject::Create("Rope");
  motor->FlyInputs = {&fly, Ref<SceneObject>()};
  motor->ShootRopeButtons = {&rope};
  Run(0.1f);
  PlayerManager& players = *PlayerManager::Instance();
  ASSERT_TRUE(players.GetDefaultHelper());
  EXPECT_TRUE(players.GetDefaultHelper()->SuperFly && players.GetDefaultHelper()->Rope) << "the hero's own powers";
  players.SwitchPlayer(StandInTemplate("PoliceOfficer"));
  EXPECT_EQ(map.Target.Get(), players.Replacement());
  EXPECT_FALSE(fly.ActiveSelf()) << "a stand-in cannot fly";
  EXPECT_FALSE(rope.ActiveSelf());
  players.ResetPlayer();
  Run(0.1f);
  EXPECT_EQ(map.Target.Get(), &player->Owner());
  EXPECT_EQ(motor->FlyInputs.front().Get(), &fly) << "his buttons stay his";
}

}  // namespace
}  // namespace bay

#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "missions/panel/direction_arrow.h"
#include "missions/tasks/base_task.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {
namespace {

// The mission arrow floats by whoever is in control: after a switch it follows the replacement, not the hero left
// where the switch happened.
TEST_F(PlayerSwitch, TheMissionArrowFloatsByTheCharacterInControl) {
  SpawnHero(Vec3(0, 0.1f, 0));
  SceneObject::Create("Interactions").Add<PlayerInteractionsManager>().Player = player;
  GameEventManager& events = SceneObject::Create("Events").Add<GameEventManager>();
  SceneObject& target = SceneObject::Create("Target");
  target.transform.SetPosition(Vec3(0, 0, 80));
  struct PointAt : BaseTask {
    SceneObject* at = nullptr;
    SceneObject* TaskTarget() override { return at; }
  };
  auto pointing = std::make_unique<PointAt>();
  pointing->at = &target;
  std::vector<std::unique_ptr<BaseTask>> tasks;
  tasks.push_back(std::move(pointing));
  Qwest mission(std::move(tasks));
  mission.MoveToTask(mission.TasksList.front().get());
  events.MarkedQwest = &mission;
  DirectionArrow& arrow = SceneObject::Create("Arrow").Add<DirectionArrow>();
  Run(0.1f);
  EXPECT_NEAR(arrow.GetTransform().Position().x, 0, 1) << "by the hero";

  PlayerManager& players = *PlayerManager::Instance();
  players.SwitchPlayer(StandInTemplate("PoliceOfficer"));
  players.Replacement()->transform.SetPosition(Vec3(20, 0.1f, 0));
  Run(0.1f);
  EXPECT_NEAR(arrow.GetTransform().Position().x, 20, 1) << "by the replacement";
  events.MarkedQwest = nullptr;
}

}  // namespace
// The manager's sight line runs from the hero's shooting point to the target's, and only the blocking layers cut
// it: a building does, a knocked-over prop or a parked car does not, and a wall past the reach is never met.
TEST_F(PlayerSwitch, TheSightLineIsCutOnlyByBlockingLayersWithinItsReach) {
  SpawnHero(Vec3(0, 0.1f, 0));
  Run(0.1f);
  PlayerManager& players = *PlayerManager::Instance();
  SceneObject& npc = SceneObject::Create("Npc");
  npc.transform.SetPosition(Vec3(20, 0.1f, 0));
  auto& target = npc.Add<HitEntity>();
  target.NpcShootVectorOffset = Vec3(0, 1.3f, 0);
  struct Case {
    const char* what;
    int layer;  ///< -1: nothing between them.
    float wallX;
    float reach;
    bool seen;
    bool seenFromFeet;  ///< The line from his position to the target's has no reach.
  };
  const Case cases[] = {{"open street", -1, 0, 50, true, true},
                        {"a building between", layers::kSimpleStaticObject, 10, 50, false, false},
                        {"a default-layer wall", layers::kDefault, 10, 50, false, false},
                        {"a prop between", layers::kSmallDynamic, 10, 50, true, true},
                        {"a car between", layers::kBigDynamic, 10, 50, true, true},
                        {"a building past the reach", layers::kSimpleStaticObject, 15, 12, true, false}};
  for (const Case& c : cases) {
    Ref<SceneObject> wall;
    if (c.layer >= 0) wall = StaticBox("Wall", Vec3(c.wallX, 2, 0), Vec3(1, 4, 6), c.layer);
    EXPECT_EQ(players.OnPlayerSignline(target, c.reach), c.seen) << c.what;
    if (c.reach == players.PlayerSignlineRadius) {
      EXPECT_EQ(players.OnPlayerSignline(target), c.seen) << c.what;
    }
    EXPECT_EQ(players.OnPlayerSignline(npc.transform), c.seenFromFeet) << c.what << " (from his feet)";
    if (wall) SceneObject::DestroyImmediate(*wall);
  }
}

}  // namespace bay

#include "vehicles/transformer/transformer.h"

namespace bay {

// The robot folded into its car gives way to the hero or to another character: it stands up out of the car first,
// so no car form is left driving or standing in the street without a robot.
TEST_F(PlayerSwitch, ARobotInCarFormStandsUpBeforeItGivesWay) {
  SpawnHero(Vec3(0, 0.1f, 0));
  PlayerInteractionsManager& interactions = SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
  Run(0.1f);
  PlayerManager& players = *PlayerManager::Instance();
  for (bool backToTheHero : {true, false}) {
    SCOPED_TRACE(backToTheHero ? "back to the hero" : "to another character");
    players.SwitchPlayer(RobotHeroTemplate());
    Transformer* transformer = players.GetPlayer()->Owner().Get<Transformer>();
    ASSERT_NE(transformer, nullptr);
    Run(1.2f);
    transformer->Transform();
    ASSERT_TRUE(RunUntil(6, [&] { return interactions.inVehicle && !transformer->transformating; }));
    Ref<SceneObject> carForm = transformer->car;
    ASSERT_TRUE(carForm);
    // Late in a frame, as a button or the shop does it: the robot sees no frame of its own before it goes.
    struct LateSwitch : Component {
      std::function<void()> act;
      void OnLateFrame() {
        if (act) std::exchange(act, nullptr)();
      }
    };
    SceneObject::Create("Switch").Add<LateSwitch>().act = [&] {
      if (backToTheHero)
        players.ResetPlayer();
      else
        players.SwitchPlayer(StandInTemplate("PoliceOfficer"));
    };
    Run(0.1f);
    EXPECT_FALSE(interactions.inVehicle);
    EXPECT_FALSE(carForm && carForm->ActiveInHierarchy()) << "the car form went with the robot";
    EXPECT_EQ(players.GetPlayer()->Owner().Parent(), nullptr);
    players.ResetPlayer();
  }
}

}  // namespace bay
