/*
 * Checks a shark's life around its bite: the first bite starts a countdown to its death, a return
 * to the pool calls that off, the warning on the HUD follows the shark, and the jaws hurt only a
 * player on foot. The fixture builds the shark template by hand and takes one shark from the pool.
 * Tests call `AttackStart` and `AttackEnded` in that order, or the trigger event itself, and then
 * step the simulation through the seconds that matter.
 */
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "hud/values/danger_indicator.h"
#include "missions/events/game_event_manager.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/damage/hit_entity.h"
#include "population/sharks/shark_attack_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {
namespace {

/// A pooled hunting shark: its mind on the root, its health on a hull below a `SpecificDamage` root, and a bite
/// trigger; no agent and no animator, so only the bite events drive it.
class Sharks : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("Events").Add<GameEventManager>();
    SceneObject& root = SceneObject::CreateTemplate("Shark");
    root.Add<SpecificDamage>();
    auto& mind = root.Add<SharkAttackManager>();
    SceneObject& hull = SceneObject::CreateTemplate("Hull", &root);
    hull.Add<BoxCollider>();
    auto& status = hull.Add<VehicleStatus>();
    status.Health.Max = status.Health.Current = 300;
    // The mind is tied to the hull and the bite on the template; the tests reach both through the
    // pooled shark's own fields.
    mind.vehicleStatus = status;
    SceneObject& bite = SceneObject::CreateTemplate("Bite", &root);
    bite.Add<BoxCollider>().SetTrigger(true);
    bite.Add<SharkAttackOnTrigger>();
    mind.attackTrigger = bite;
    prefab = &root;
    shark = pools->GetFromPool(root, Vec3(0), kQuatIdentity)->Get<SharkAttackManager>();
    // The flag is static and outlives a test, so each test starts with the player on foot.
    GameManager::playerIsDriving = false;
  }
  VehicleStatus& Health() const { return *shark->vehicleStatus; }
  // Adding a half rounds to the nearest whole step. With a step of 0.02 s, for example, 1.9 s is
  // 95 steps, where cutting off a quotient just below 95 would lose one.
  void Seconds(float s) { Steps(static_cast<int>(s / Time::FixedDelta() + 0.5f)); }

  PoolManager* pools = nullptr;
  SceneObject* prefab = nullptr;
  SharkAttackManager* shark = nullptr;
};

TEST_F(Sharks, ItDiesFiveSecondsAfterItsFirstBiteWhateverBitesFollow) {
  SceneObject& bite = *shark->attackTrigger;
  EXPECT_FALSE(bite.ActiveSelf()) << "no bite while idle";
  shark->AttackStart();
  EXPECT_TRUE(bite.ActiveSelf());
  EXPECT_TRUE(shark->isDead) << "the countdown runs";
  shark->AttackEnded();
  EXPECT_FALSE(bite.ActiveSelf());
  Seconds(3);
  shark->AttackStart();  // a second bite does not restart the countdown
  shark->AttackEnded();
  // Now 4.9 s after the first bite; the next wait takes it to 5.1 s. Had the second bite restarted
  // the countdown, death would come only at about 8 s.
  Seconds(1.9f);
  EXPECT_FALSE(Health().Dead);
  Seconds(0.2f);
  // A dead shark may already be back in its pool, so either state passes.
  EXPECT_TRUE(Health().Dead || !pools->IsInUse(shark->Owner())) << "dead 5 s after the first bite";
}

TEST_F(Sharks, ASharkSentHomeBeforeItsTimeNeverDiesInItsPool) {
  shark->AttackStart();
  Seconds(1);
  pools->ReturnToPool(&shark->Owner());
  // Seven seconds after the bite, well past the time at which the countdown would have killed it.
  Seconds(6);
  EXPECT_FALSE(Health().Dead);
  SceneObject* again = pools->GetFromPool(*prefab, Vec3(0), kQuatIdentity);
  // Getting the same object back is what gives the next checks their meaning: its state was reset,
  // not merely new.
  ASSERT_EQ(again, &shark->Owner());
  EXPECT_FALSE(shark->isDead) << "a reused shark starts idle";
  EXPECT_FALSE(shark->followPlayer);
}

// The bite's warning has no words, so its sign stands in for them; it is the shark's own to take down, when it dies
// or goes home, and a warning that something else raised stays.
TEST_F(Sharks, ItsBiteWarnsWithASignUntilTheSharkDiesOrGoesHome) {
  SceneObject& hud = SceneObject::Create("Hud");
  SceneObject& panel = SceneObject::Create("DangerPanel", &hud);
  panel.Add<RectTransform>();
  panel.Add<Image>();
  Text& line = SceneObject::Create("Line", &panel).Add<Text>();
  SceneObject& sign = SceneObject::Create("Sign", &panel);
  DangerIndicator& warning = hud.Add<DangerIndicator>();
  warning.Panel = panel;
  warning.Text = line;
  warning.Sign = sign;
  // Hidden once all is wired, so an active panel later can only come from a warning.
  panel.SetActive(false);
  Steps(1);

  enum class End { Dies, GoesHome };
  for (End end : {End::Dies, End::GoesHome}) {
    SCOPED_TRACE(end == End::Dies ? "dies" : "goes home");
    // Dying in the first round may have sent the shark home, so another is taken only if this one
    // is no longer in use.
    if (!pools->IsInUse(shark->Owner())) shark = pools->GetFromPool(*prefab, Vec3(0), kQuatIdentity)->Get<SharkAttackManager>();
    shark->AttackStart();
    ASSERT_TRUE(warning.IsActive());
    EXPECT_EQ(line.text, "");
    EXPECT_TRUE(sign.ActiveSelf()) << "the sign stands in for the words";
    shark->AttackEnded();
    Seconds(1);
    EXPECT_TRUE(warning.IsActive()) << "the warning stays between bites";
    // One second has passed since the bite, so 4.2 more make 5.2 and pass the moment of death; the
    // other way home takes no waiting.
    if (end == End::Dies)
      Seconds(4.2f);
    else
      pools->ReturnToPool(&shark->Owner());
    EXPECT_FALSE(warning.IsActive()) << "and goes with the shark";
  }

  // A drowning car's warning stands when a shark bites, and the shark leaves it up.
  shark = pools->GetFromPool(*prefab, Vec3(0), kQuatIdentity)->Get<SharkAttackManager>();
  // Raised before the bite, so the shark finds a warning that is not its own.
  warning.Activate("You are drowning.");
  EXPECT_FALSE(sign.ActiveSelf()) << "a warning with words shows no sign";
  shark->AttackStart();
  shark->AttackEnded();
  // Long enough for the shark to die, the moment at which it would take down a sign of its own.
  Seconds(5.2f);
  EXPECT_TRUE(warning.IsActive());
  EXPECT_EQ(line.text, "You are drowning.");
}

TEST_F(Sharks, TheBiteTakesFiftyFromAPlayerOnFootOnly) {
  SceneObject& hero = SceneObject::Create("Hero");
  // The tag is what sets the hero apart from the stranger, who has the same health and the same
  // kind of collider.
  hero.tag = "Player";
  auto& life = hero.Add<HitEntity>();
  life.Health.Max = life.Health.Current = 200;
  Collider& body = hero.Add<BoxCollider>();
  SceneObject& stranger = SceneObject::Create("Stranger");
  auto& other = stranger.Add<HitEntity>();
  other.Health.Max = other.Health.Current = 200;
  SharkAttackOnTrigger& jaws = *shark->attackTrigger->Get<SharkAttackOnTrigger>();
  // The trigger event is called directly, so neither position nor physics plays a part: 200 less
  // 50 leaves 150.
  jaws.OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(life.Health.Current, 150);
  jaws.OnTriggerEnter(stranger.Add<BoxCollider>());
  EXPECT_FLOAT_EQ(other.Health.Current, 200) << "only the player is bitten";
  GameManager::playerIsDriving = true;
  // The same body enters again; without the check for driving, the health would fall to 100.
  jaws.OnTriggerEnter(body);
  GameManager::playerIsDriving = false;
  EXPECT_FLOAT_EQ(life.Health.Current, 150) << "out of reach in a vehicle";
}

}  // namespace
}  // namespace bay
