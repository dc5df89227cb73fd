/*
 * Checks how the hub moves the player between walking and riding, and how it counts kills.
 * Mounting and dismounting act on panels and on the animal's body at once, while the ride button
 * follows from a delayed sequence, so the tests look both directly after a call and some seconds
 * later. The hub finds the animal through the interactions object's last drivable vehicle, which
 * must be set before GetOnAnimal. Its offer flags are static and outlive a hub, which is why a new
 * one has to reset them.
 */
#include <gtest/gtest.h>

#include "runtime_fixture.h"
#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/modes/vehicle_camera_mode.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/animals/animals.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

/// The hub with its on-foot and riding panels and the ride button, and a horse the player has just boarded.
class AnimalRiding : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    interactions = &SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
    SceneObject& horseObject = SceneObject::Create("Horse");
    // Kinematic, as an animal without a rider stands; mounting has to clear this and dismounting
    // has to set it again.
    horseObject.Add<Rigidbody>(500.0f).SetKinematic(true);
    horse = &horseObject.Add<DrivableAnimal>();
    horseObject.Add<AnimalSpecific>();
    interactions->LastDrivableVehicle = horse;
    hub = &SceneObject::Create("Hub").Add<GameManager>();
    onFoot = &SceneObject::Create("OnFootPanel");
    riding = &SceneObject::Create("AnimalPanel");
    button = &SceneObject::Create("AnimalRideButton", riding);
    hub->playerComponents = {onFoot};
    hub->animalComponents = {riding};
    hub->animalRideBtn = button->Add<Image>();
    // Panel and button start hidden, so that their appearance later can only come from the hub.
    // The button is a child of the panel but has its own active flag, and ActiveSelf reads just
    // that flag.
    riding->SetActive(false);
    button->SetActive(false);
  }
  // Rounds to the nearest whole step. A plain cast would drop a step whenever the float quotient
  // lands just under a whole number: at 0.02 s a step, 0.2 s might give 9.99 and become 9 instead
  // of 10.
  void Seconds(float s) { Steps(static_cast<int>(s / Time::FixedDelta() + 0.5f)); }

  PlayerInteractionsManager* interactions = nullptr;
  DrivableAnimal* horse = nullptr;
  GameManager* hub = nullptr;
  SceneObject *onFoot = nullptr, *riding = nullptr, *button = nullptr;
};

TEST_F(AnimalRiding, MountingSwapsThePanelsFreesTheAnimalAndShowsTheButtonAfterTwoAndAHalfSeconds) {
  hub->GetOnAnimal();
  EXPECT_FALSE(onFoot->ActiveSelf());
  EXPECT_TRUE(riding->ActiveSelf());
  EXPECT_FALSE(horse->MainRigidbody()->IsKinematic()) << "free to walk";
  // 2.4 s is just short of the button's 2.5 s, and the next 0.2 s passes it, so the pair pins the
  // delay to within a tenth of a second on either side.
  Seconds(2.4f);
  EXPECT_FALSE(button->ActiveSelf());
  Seconds(0.2f);
  EXPECT_TRUE(button->ActiveSelf());

  hub->GetOutOnAnimal();
  EXPECT_FALSE(button->ActiveSelf()) << "hidden at once";
  EXPECT_TRUE(onFoot->ActiveSelf());
  EXPECT_FALSE(riding->ActiveSelf());
  EXPECT_TRUE(horse->MainRigidbody()->IsKinematic()) << "the animal stands where it was left";
}

TEST_F(AnimalRiding, AQuickDismountEndsOnFootWhenBothSequencesHaveRun) {
  hub->GetOnAnimal();
  // One second in, the mounting sequence is still waiting to show the button.
  Seconds(1);
  // Meanwhile a car comes nearer: the dismount still calms the animal the ride began with.
  SceneObject& car = SceneObject::Create("Car");
  car.Add<Rigidbody>(1000.0f);
  // The hub must have kept the horse from the moment of mounting. If it read LastDrivableVehicle
  // again on dismounting, the motorcycle would be calmed and the horse would stay free.
  interactions->LastDrivableVehicle = &car.Add<DrivableMotorcycle>();
  hub->GetOutOnAnimal();
  EXPECT_TRUE(horse->MainRigidbody()->IsKinematic());
  // Five seconds after mounting, the 2.5 s wait of the first sequence is long over, so a button it
  // wrongly showed would be visible here.
  Seconds(4);
  EXPECT_FALSE(button->ActiveSelf()) << "the last sequence started decides";
  EXPECT_TRUE(onFoot->ActiveSelf());
}

TEST_F(AnimalRiding, TheChaseViewTakesEachAnimalsOwnDistanceAndHeight) {
  SceneObject& root = SceneObject::Create("Camera");
  // The rig stays inactive until its configs, collision and start mode are in place, because they
  // have to find each other when they wake.
  root.SetActive(false);
  SceneObject& rigObject = SceneObject::Create("Rig", &root);
  rigObject.Add<CollisionConfig>();
  rigObject.Add<CameraCollision>();
  CameraManager& rig = rigObject.Add<CameraManager>();
  SceneObject& chaseObject = SceneObject::Create("ThirdPersonVehicle", &root);
  chaseObject.Add<CarConfig>();
  VehicleCameraMode& chase = chaseObject.Add<VehicleCameraMode>();
  rig.ActivateModeOnStart = Ref<CameraMode>(&chase);
  root.SetActive(true);
  Steps(1);
  struct Case {
    float distance, height;
  };
  // Two animals' worth of values are run through the same horse. The second pass shows that the
  // view is written anew at each mounting and does not keep the first distance and height.
  for (Case c : {Case{6, 2.5f}, Case{8.5f, 3.2f}}) {
    AnimalSpecific* specific = horse->Owner().Get<AnimalSpecific>();
    specific->defaultDistance = c.distance;
    specific->height = c.height;
    hub->GetOnAnimal();
    // Read with no step after GetOnAnimal, so the values must be in the config by the time that
    // call returns.
    Config* view = chase.Configuration();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->GetFloat("Animal", "Distance"), c.distance);
    EXPECT_FLOAT_EQ(view->GetVector3("Animal", "TargetOffset").y, c.height);
    EXPECT_EQ(rig.CameraTarget.Get(), &horse->Owner()) << "the view follows the animal";
    hub->GetOutOnAnimal();
    // Lets the 2.5 s button sequence and the dismount finish, so that nothing from this ride runs
    // into the next pass.
    Seconds(3);
  }
}

// A game quit while the revive offer was up leaves its flags behind; the next game's hub starts without them, or
// vehicles would refuse the hero and the refill buttons would never come.
using GameHub = RuntimeFixture;

TEST_F(GameHub, ANewGamesHubForgetsTheReviveOfferOfTheLastGame) {
  // Set to the opposite of what is expected, before the hub exists; otherwise the checks would
  // pass even if the hub reset nothing.
  GameManager::playerDeathRewardedPanel = GameManager::fadeinImg = true;
  GameManager::watchVideoHealthBtn = GameManager::watchVideoStaminaBtn = GameManager::watchVideoPoliceBtn = false;
  SceneObject::Create("Hub").Add<GameManager>();
  EXPECT_FALSE(GameManager::playerDeathRewardedPanel);
  EXPECT_FALSE(GameManager::fadeinImg);
  EXPECT_TRUE(GameManager::watchVideoHealthBtn && GameManager::watchVideoStaminaBtn && GameManager::watchVideoPoliceBtn);
}

// Each kind of kill sends its first, then every fifth up to thirty; past thirty it only says so.
TEST_F(GameHub, KillCountsSendTheFirstAndEveryFifthUpToThirty) {
  GameManager& hub = SceneObject::Create("Hub").Add<GameManager>();
  // 31 kills are one more than the limit. The counts 1, 5, 10, 15, 20, 25 and 30 are sent, seven
  // events, and the last kill only logs that the limit is exceeded.
  for (int i = 0; i < 31; ++i) hub.NPCDeathByPlayer("Gang");
  hub.SharkKilledByPlayer("Shark");
  std::vector<std::string> sent;
  // Picks the sent events out of the log and cuts the first six characters, which leaves names
  // beginning with Total_. The shark's first kill is still sent after 31 others, so the kinds have
  // separate counters.
  for (const auto& [level, line] : logged)
    if (line.starts_with("Quorv_Total_")) sent.push_back(line.substr(6));
  const std::vector<std::string> expected = {"Total_NPC_Killed_1",  "Total_NPC_Killed_5",     "Total_NPC_Killed_10",
                                             "Total_NPC_Killed_15", "Total_NPC_Killed_20",    "Total_NPC_Killed_25",
                                             "Total_NPC_Killed_30", "Total_Shark_Destroyed_1"};
  EXPECT_EQ(sent, expected);
  // The counter stops at the limit and does not move to 31.
  EXPECT_EQ(hub.npDeath, 30);
  EXPECT_EQ(CountLogged(LogLevel::Info, "Limit exceeded"), 1);
  EXPECT_EQ(CountLogged(LogLevel::Info, "Total_NPC_Killed_Gang30"), 1);
}

}  // namespace
}  // namespace bay
