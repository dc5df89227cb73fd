// The player's two-stage death, the death sequence and the respawn by cause.

#include <memory>

#include "combat/entities/entity_manager.h"
#include "combat/explosions/explosion.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "hud/minimap/mini_map.h"
#include "platform/ui/text.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "player/player_fixture.h"
#include "player/ragdoll/game_stat.h"
#include "population/factions/factions_manager.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "services/ads/ads_manager.h"

namespace bay {

namespace {
/// The analytics events as the facade reports them without an analytics object: one "Quorv_" log line each.
struct RecordedEvents {
  std::vector<std::string> events;
  int handle = Log::AddListener([this](LogLevel, std::string_view line) {
    constexpr std::string_view prefix = "Quorv_";
    if (line.starts_with(prefix)) events.emplace_back(line.substr(prefix.size()));
  });
  ~RecordedEvents() { Log::RemoveListener(handle); }
  bool Sent(std::string_view name) const { return std::find(events.begin(), events.end(), name) != events.end(); }
};
}  // namespace

class PlayerDeath : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    GameManager::ResetScene();
    analytics = std::make_unique<RecordedEvents>();
    SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
    dieManager = &SceneObject::Create("PlayerDieManager").Add<PlayerDieManager>();
    dieManager->HospitalRessurectPoint = &Point("Hospital", Vec3(40, 0, 0));
    dieManager->PoliceRessurectPoint = &Point("Police", Vec3(-40, 0, 0));
    dieManager->Ports = {&Point("PortFar", Vec3(0, 0, 80)), &Point("PortNear", Vec3(0, 0, -30)),
                         &Point("PortAlsoNear", Vec3(0, 0, 30))};
    dieManager->PlayerDiedEvent.Add(nullptr, 1, [this](float) { ++died; });
    dieManager->PlayerResurrectEvent.Add(nullptr, 1, [this](float) { ++resurrected; });
    SpawnHero();
    Run(0.2f);
  }
  void TearDown() override {
    analytics.reset();
    Time::SetScale(1);
    PlayerScene::TearDown();
  }
  SceneObject& Point(const char* name, const Vec3& at) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(at);
    return o;
  }
  HitEntity& Attacker(Faction faction) {
    HitEntity& e = SceneObject::Create("Attacker").Add<HitEntity>();
    e.faction = faction;
    return e;
  }
  /// Runs the death sequence to its end: the fade, three waits and a margin.
  void RunSequence() { Run(6); }

  std::unique_ptr<RecordedEvents> analytics;
  PlayerDieManager* dieManager = nullptr;
  int died = 0, resurrected = 0;
};

TEST_F(PlayerDeath, EmptyHealthOnlyStopsTimeAndOpensTheReviveOfferWhichRestoresHealth) {
  player->OnHit(DamageType::Bullet, nullptr, 1000, Vec3(0), Vec3(0), 0);
  EXPECT_FALSE(player->Dead);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(GameManager::playerDeathRewardedPanel);
  EXPECT_EQ(AdsManager::MrecPlacement(), "revive_mrec");
  // More damage while the offer is open only opens it again.
  player->OnHit(DamageType::Bullet, nullptr, 50, Vec3(0), Vec3(0), 0);
  EXPECT_FALSE(player->Dead);
  EXPECT_EQ(died, 0);

  GameManager::GiveRewardPlayerHealth();
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(GameManager::playerDeathRewardedPanel);
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
  Run(1);
  EXPECT_FALSE(player->Dead);
  EXPECT_TRUE(player->Owner().ActiveInHierarchy());
}

TEST_F(PlayerDeath, DeclinedReviveRagdollsRespawnsAndRestoresTheWholeCharacter) {
  player->Owner().transform.SetPosition(Vec3(5, 0, 5));
  Run(0.1f);
  player->Stamina.Set(10);
  player->OnHit(DamageType::Bullet, &Attacker(Faction::Gang), 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  EXPECT_TRUE(player->Dead);
  EXPECT_EQ(died, 1);
  EXPECT_TRUE(player->CurrentRagdoll());
  EXPECT_FALSE(player->Owner().ActiveInHierarchy());
  EXPECT_TRUE(analytics->Sent("Player_Died"));
  EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(player)) << "the player's death raises no registry death";
  // A second death notice during the sequence is ignored.
  dieManager->OnPlayerDie();
  EXPECT_EQ(died, 1);

  Run(2);
  EXPECT_TRUE(player->Dead) << "still lying during the fade and the first wait";
  RunSequence();
  EXPECT_EQ(resurrected, 1);
  EXPECT_FALSE(player->Dead);
  EXPECT_TRUE(player->Owner().ActiveInHierarchy());
  EXPECT_FALSE(player->CurrentRagdoll());
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
  EXPECT_FLOAT_EQ(player->Stamina.Current, player->Stamina.Max);
  EXPECT_NEAR(Length(Pos() - Vec3(40, 0, 0)), 0, 0.3f) << "hospital";
  EXPECT_TRUE(analytics->Sent("Player_Resurrected"));
  EXPECT_TRUE(analytics->Sent("Death_By_NPC"));
  EXPECT_FALSE(dieManager->DeathSequenceRunning());
  EXPECT_FALSE(GameManager::fadeinImg);
  Run(1);
  EXPECT_GT(Pos().y, -0.2f) << "stands on the ground";
}

// Killed by an explosion, he falls as the death manager's ragdoll for that cause, taken from its pool and given back
// at the respawn; a bullet still drops the shared ragdoll.
TEST_F(PlayerDeath, AConfiguredCauseFallsAsItsOwnPooledRagdollAndOthersAsTheSharedOne) {
  PoolManager& pools = SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject& burnt = SceneObject::CreateTemplate("BurntRagdoll");
  SceneObject::CreateTemplate("metarig", &burnt);
  dieManager->RagdolChangers = {{DamageType::Explosion, &burnt}};
  player->OnHit(DamageType::Explosion, nullptr, 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  SceneObject* fallen = player->CurrentRagdoll();
  ASSERT_NE(fallen, nullptr);
  EXPECT_TRUE(pools.IsInUse(*fallen)) << "the explosion's own ragdoll";
  RunSequence();
  ASSERT_EQ(resurrected, 1);
  EXPECT_FALSE(pools.IsInUse(*fallen)) << "back in its pool after the respawn";

  player->OnHit(DamageType::Bullet, nullptr, 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  ASSERT_NE(player->CurrentRagdoll(), nullptr);
  EXPECT_FALSE(pools.IsInUse(*player->CurrentRagdoll())) << "a bullet drops the shared ragdoll";
  RunSequence();
}

// Back from the dead, the map follows the hero again and the robot cars wait out their cooldown from now on.
TEST_F(PlayerDeath, TheRespawnPointsTheMapAtTheHeroAndRestartsTheRobotCarCooldown) {
  MiniMap& map = SceneObject::Create("Map").Add<MiniMap>();
  SceneObject& elsewhere = SceneObject::Create("Elsewhere");
  map.SetTarget(&elsewhere);
  SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject::Create("Sectors").Add<SectorManager>();
  TrafficManager& traffic = SceneObject::Create("Traffic").Add<TrafficManager>();
  traffic.useRoadPointsList = traffic.usePedestrainPointsList = true;
  Run(0.1f);
  const double before = Time::Now();
  player->OnHit(DamageType::Bullet, nullptr, 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  RunSequence();
  ASSERT_EQ(resurrected, 1);
  EXPECT_EQ(map.Target.Get(), &player->Owner());
  EXPECT_GT(traffic.lastTransformerSpawnTime, before + 2) << "restarted at the respawn, not at the death";
}

TEST_F(PlayerDeath, ADeclinedReviveRightAfterLeavingAVehicleHidesItsButtonsAtOnce) {
  // The manager rides on the hero, as in the game, and he has just stepped out: its buttons wait to change.
  PlayerInteractionsManager& interactions = *PlayerInteractionsManager::Instance();
  interactions.Owner().SetParent(&player->Owner(), false);
  SceneObject& getIn = SceneObject::Create("GetInVehicle");
  SceneObject& getOut = SceneObject::Create("GetOutVehicle");
  interactions.GetInButton = getIn;
  interactions.GetOutButton = getOut;
  interactions.outFromCar = true;
  std::string refused;
  const int listener = Log::AddListener([&](LogLevel, std::string_view line) {
    if (line.find("routine cannot start") != std::string_view::npos) refused += std::string(line) + "\n";
  });
  player->OnHit(DamageType::Bullet, nullptr, 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  Log::RemoveListener(listener);
  ASSERT_FALSE(player->Owner().ActiveInHierarchy()) << "put away as a ragdoll";
  EXPECT_FALSE(getIn.ActiveSelf());
  EXPECT_FALSE(getOut.ActiveSelf());
  EXPECT_FALSE(interactions.outFromCar);
  EXPECT_EQ(refused, "");
}

TEST_F(PlayerDeath, TheCauseChoosesThePointTheWeaponAndTheEvents) {
  struct Case {
    const char* name;
    DamageType damage;
    Faction attacker;  ///< NoneFaction: no attacker at all.
    Vec3 point;
    std::vector<std::string> events;
    const char* place;  ///< Named by the death panel's line while he lies dead.
  } cases[] = {
      {"drowning", DamageType::Water, Faction::NoneFaction, Vec3(0, 0, -30), {}, "port"},
      {"police bullet", DamageType::Bullet, Faction::Police, Vec3(-40, 0, 0), {"Death_By_Police"}, "station"},
      {"gang explosion", DamageType::Explosion, Faction::Gang, Vec3(40, 0, 0), {"Death_By_Explosion"}, "hospital"},
      {"gang melee", DamageType::MeleeHit, Faction::Gang, Vec3(40, 0, 0), {"Death_By_NPC"}, "hospital"},
  };
  Text& message = SceneObject::Create("DeadMessage").Add<Text>();
  dieManager->Links.DeadMessageText = message;
  const std::vector<std::string> causes = {"Death_By_Explosion", "Death_By_Police", "Death_By_Water", "Death_By_NPC"};
  WeaponController* weapons = player->Owner().Get<WeaponController>();
  if (!weapons) weapons = &player->Owner().Add<WeaponController>();
  Weapon& fists = SceneObject::Create("Fists").Add<MeleeWeapon>();
  RangedWeapon& gun = SceneObject::Create("Gun").Add<RangedWeapon>();
  gun.Muzzle = &SceneObject::Create("Muzzle");
  weapons->WeaponSet.Slots = {{.WeaponSlotType = WeaponSlotTypes::None, .WeaponInstance = &fists},
                              {.WeaponSlotType = WeaponSlotTypes::Main, .WeaponInstance = &gun}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    analytics->events.clear();
    player->Owner().transform.SetPosition(Vec3(0, 0, 0));
    weapons->ChooseSlot(1);
    ASSERT_EQ(weapons->CurrentWeapon(), &gun);
    HitEntity* attacker = c.attacker == Faction::NoneFaction ? nullptr : &Attacker(c.attacker);
    player->OnHit(c.damage, attacker, 1000, Vec3(0), Vec3(0), 0);
    GameManager::ShowPlayerHealthInterstatialVideo();
    EXPECT_NE(message.text.find(c.place), std::string::npos) << message.text;
    RunSequence();
    EXPECT_FALSE(player->Dead);
    EXPECT_NEAR(Pos().x, c.point.x, 0.3f);
    EXPECT_NEAR(Pos().z, c.point.z, 0.3f);
    std::vector<std::string> sent;
    for (const std::string& e : analytics->events)
      if (std::find(causes.begin(), causes.end(), e) != causes.end()) sent.push_back(e);
    EXPECT_EQ(sent, c.events);
    bool lost = c.damage == DamageType::Water || c.attacker == Faction::Police;
    EXPECT_EQ(weapons->CurrentWeapon(), lost ? &fists : static_cast<Weapon*>(&gun))
        << "drowning and the police cost the weapon";
  }
}

TEST_F(PlayerDeath, DeathInAVehicleRunsTheSequenceAndClearsTheFlagAtItsEnd) {
  PlayerInteractionsManager::Instance()->inVehicle = true;
  player->OnHit(DamageType::Explosion, nullptr, 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  EXPECT_TRUE(dieManager->dieInCar);
  EXPECT_EQ(died, 1);
  EXPECT_TRUE(analytics->Sent("Player_Die_In_Car"));
  RunSequence();
  EXPECT_FALSE(dieManager->dieInCar);
  EXPECT_EQ(resurrected, 1);
}

TEST_F(PlayerDeath, TheDeathClearsEnemiesAroundAndCalmsThePolice) {
  auto& factions = SceneObject::Create("Factions").Add<FactionsManager>();
  factions.ChangePlayerRelations(Faction::Police, Relations::Hostile);
  player->OnHit(DamageType::Bullet, nullptr, 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  EXPECT_EQ(factions.GetPlayerRelations(Faction::Police), Relations::Neutral);
  RunSequence();
  auto sweep = EntityManager::Instance().LastRagdollSweep();
  EXPECT_FLOAT_EQ(sweep.second, PlayerDieManager::kEnemyClearRadius);
}

}  // namespace bay

namespace bay {

// A gun emptied before a fall is loaded again when he gets up, and when he is born again after a death.
TEST_F(PlayerDeath, AnEmptiedGunIsLoadedWhenHeGetsUpAndWhenHeRespawns) {
  WeaponController* weapons = player->Owner().Get<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  RangedWeapon& gun = SceneObject::Create("Gun").Add<RangedWeapon>();
  gun.Muzzle = &SceneObject::Create("Muzzle");
  gun.IsFiniteAmmo = false;
  gun.AmmoCartridgeCapacity = 6;
  weapons->WeaponSet.Slots[3].WeaponInstance = &gun;
  weapons->ChooseSlot(3);
  ASSERT_EQ(weapons->CurrentWeapon(), &gun);

  gun.SetAmmoInCartridgeCount(0);
  ASSERT_NE(player->ReplaceOnRagdoll(true, false), nullptr);
  ASSERT_TRUE(RunUntil(10, [&] { return player->Owner().ActiveSelf(); })) << "gets up";
  EXPECT_EQ(gun.AmmoInCartridgeCount(), 6);

  gun.SetAmmoInCartridgeCount(0);
  player->OnHit(DamageType::Bullet, nullptr, 1000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  RunSequence();
  ASSERT_EQ(resurrected, 1);
  EXPECT_EQ(gun.AmmoInCartridgeCount(), 6);
}

}  // namespace bay

namespace bay {

// A blast beside his dead body throws it, as it throws any corpse: the body he fell dead in on his feet, and the
// one he was lying in, knocked down, when he died.
TEST_F(PlayerDeath, ABlastBesideTheDeadHeroThrowsHisBody) {
  for (bool knockedDownFirst : {false, true}) {
    SCOPED_TRACE(knockedDownFirst ? "died lying" : "died standing");
    Run(0.5f);
    if (knockedDownFirst) {
      ASSERT_TRUE(player->ReplaceOnRagdoll(true, false));
      Run(1);
    }
    player->OnHit(DamageType::Bullet, &Attacker(Faction::Gang), 1000, Vec3(0), Vec3(0), 0);
    GameManager::ShowPlayerHealthInterstatialVideo();
    ASSERT_TRUE(player->Dead);
    Run(1);  // the body comes to rest
    SceneObject* body = player->CurrentRagdoll();
    ASSERT_NE(body, nullptr);
    Transform* hips = GameStat::FindHips(body->transform);
    ASSERT_NE(hips, nullptr);
    const Vec3 lay = hips->Position();
    SceneObject& blast = SceneObject::Create("Blast");
    blast.transform.SetPosition(lay + Vec3(-1.5f, 0.2f, 0));
    Explosion& explosion = blast.Add<Explosion>();
    explosion.MaxForce = 100;
    explosion.Init(nullptr);
    Run(0.5f);
    EXPECT_GT(hips->Position().x - lay.x, 0.5f) << "thrown away from the blast";
    RunSequence();
    ASSERT_FALSE(player->Dead);
  }
}

// A fall that kills throws him down as he dies; revived while he lies there, he gets back up on the spot where his
// body lies, healed, and plays on. Left lying, nothing would stand him up again: the city ran on without him.
TEST_F(PlayerDeath, AReviveWhileHeLiesStandsHimUpOnTheSpotHealed) {
  player->Health.Set(1);
  player->OnHit(DamageType::Collision, nullptr, 5, Vec3(0), Vec3(0), 0);
  ASSERT_TRUE(GameManager::playerDeathRewardedPanel) << "the revive offer is open";
  SceneObject* ragdoll = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(ragdoll, nullptr);
  ASSERT_FALSE(player->Owner().ActiveSelf()) << "put away while his body lies";
  GameManager::GiveRewardPlayerHealth();
  EXPECT_FALSE(GameManager::playerDeathRewardedPanel);
  EXPECT_GT(player->Health.Current, 100);
  EXPECT_TRUE(player->Owner().ActiveSelf()) << "back up on the spot";
  EXPECT_EQ(player->CurrentRagdoll(), nullptr) << "no body left lying";
  EXPECT_FALSE(player->IsDead());
}

// His body squeezed into a building when he went down (thrown through its wall), a revive on the spot must not
// stand him inside the block, where he would drop through the street below it and fall for good.
TEST_F(PlayerDeath, AReviveWhileHisBodyLiesInABuildingStandsHimBesideIt) {
  ASSERT_NE(player->ReplaceOnRagdoll(true, false), nullptr);
  Run(0.1f);
  const Vec3 centre(Pos().x, 7, Pos().z);
  const Vec3 size(16, 14, 20);
  StaticBox("Block", centre, size);
  Run(2);
  player->Die();
  ASSERT_TRUE(GameManager::playerDeathRewardedPanel);
  GameManager::GiveRewardPlayerHealth();
  Run(3);
  const Vec3 inside = glm::abs(Pos() - centre) - size * 0.5f;
  EXPECT_GT(std::max(inside.x, inside.z), 0) << "he stands beside the block";
  EXPECT_NEAR(Pos().y, 0, 0.2f) << "on the street";
  EXPECT_TRUE(motor->AnimOnGround);
}

}  // namespace bay

#include "vehicles/transformer/transformer.h"

namespace bay {

// The robot in the hero's place dies mid-fold or folded into its car: its transformation is put away with him, he
// falls as a body, and at the respawn he stands up as the robot, seen, on foot and free to fold again.
TEST_F(PlayerDeath, TheRobotIsPutAwayAtItsDeathAndRespawnsStandingAsTheRobot) {
  PlayerManager& players = *PlayerManager::Instance();
  PlayerInteractionsManager& interactions = *PlayerInteractionsManager::Instance();
  players.SwitchPlayer(RobotHeroTemplate());
  Player* robot = players.GetPlayer();
  ASSERT_NE(robot, player);
  interactions.Player = robot;
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  Run(1.2f);
  enum class Killed { AsACar, Folding, Unfolding };
  for (Killed when : {Killed::AsACar, Killed::Folding, Killed::Unfolding}) {
    SCOPED_TRACE(when == Killed::AsACar ? "in car form" : when == Killed::Folding ? "mid-fold" : "mid-unfold");
    const int before = resurrected;
    transformer->Transform();
    ASSERT_TRUE(transformer->transformating);
    if (when == Killed::Folding) {
      Run(transformer->timeToTPose + 1);
      ASSERT_TRUE(transformer->Growing());
    } else {
      ASSERT_TRUE(RunUntil(6, [&] { return interactions.inVehicle && !transformer->transformating; }));
      ASSERT_TRUE(transformer->car);
    }
    if (when == Killed::Unfolding) {
      Run(1.2f);
      transformer->Transform();
      Run(1);
      ASSERT_TRUE(transformer->transformating);
      ASSERT_FALSE(interactions.inVehicle);
    }
    robot->OnHit(DamageType::Bullet, nullptr, 1e5f, Vec3(0), Vec3(0), 0);
    GameManager::ShowPlayerHealthInterstatialVideo();
    ASSERT_TRUE(robot->Dead);
    EXPECT_FALSE(transformer->transformating) << "the fold ends with him";
    EXPECT_FALSE(transformer->transformationModel->ActiveSelf());
    EXPECT_TRUE(robot->CurrentRagdoll()) << "he falls as a body";
    EXPECT_FALSE(transformer->car) << "out of the car at once";
    Run(transformer->timeToTransformation + 0.5f);
    EXPECT_FALSE(interactions.inVehicle) << "no car takes the dead robot in";
    RunSequence();
    ASSERT_EQ(resurrected, before + 1);
    EXPECT_FALSE(robot->Dead);
    EXPECT_TRUE(transformer->inited);
    EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
    EXPECT_FALSE(transformer->car) << "no car form left in the street";
    EXPECT_EQ(robot->Owner().Parent(), nullptr);
    EXPECT_TRUE(transformer->robotModel->ActiveInHierarchy()) << "the robot is seen";
    EXPECT_FALSE(transformer->transformationModel->ActiveSelf());
    EXPECT_TRUE(transformer->mainAnimator->Enabled());
    EXPECT_FALSE(transformer->rb->IsKinematic());
    EXPECT_NEAR(Length(robot->GetTransform().Position() - Vec3(40, 0, 0)), 0, 0.5f) << "at the hospital";
    Run(1.2f);
    transformer->Transform();
    EXPECT_TRUE(RunUntil(6, [&] { return interactions.inVehicle && !transformer->transformating; }))
        << "and folds into its car again";
    transformer->ResetToRobotForm();
    Run(1.2f);
  }
}

}  // namespace bay
