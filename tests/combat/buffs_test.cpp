// Timed buffs: stacks, end times, and the values they raise and put back.

#include "combat/combo/combo_effects.h"
#include "combat/weapons/melee_weapon.h"
#include "combat_fixture.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

class BuffsTest : public CombatFixture {
 protected:
  // Each call makes a fresh object, so a buff under test carries no stacks or end time over from
  // an earlier one.
  template <class T>
  T& Buff() {
    SceneObject& o = SceneObject::Create("Buffs");
    return o.Add<T>();
  }
  // Only the multiplier is filled in; the other fields keep their defaults.
  ComboManager::ComboInfo Chain(int multiplier) {
    ComboManager::ComboInfo info;
    info.ComboMultiplier = multiplier;
    return info;
  }
};

// Second start at 0.4 s of a 1 s buff: restarted, it ends at 1.4 s; stacked, at 2.0 s. The checks
// at 1.6 s and 2.1 s fall either side of the stacked end.
TEST_F(BuffsTest, RestartsExtendOrRestartTheTimeAsTheSettingSays) {
  for (bool stackable : {false, true}) {
    auto& buff = Buff<EnrageCombo>();
    buff.EffectDuration = 1;
    buff.StackableDuration = stackable;
    Steps(1);
    buff.StartEffect(Chain(1));
    Steps(20);  // 0.4 s
    buff.StartEffect(Chain(2));
    Steps(60);  // 1.6 s after the first start: past a restarted second, short of two stacked ones
    EXPECT_EQ(buff.IsActive(), stackable) << "stackable " << stackable;
    Steps(25);  // 2.1 s
    EXPECT_FALSE(buff.IsActive());
  }
}

TEST_F(BuffsTest, AChainAtOrPastTheStackLimitAppliesTheFullStacks) {
  SceneObject& bat = SceneObject::Create("Bat");
  auto& weapon = bat.Add<MeleeWeapon>();
  weapon.Damage = 50;
  auto& controller = bat.Add<SpecialWeaponComboController>();
  // The buff is not handed the weapon itself; only this controller on the same object names it.
  controller.LinkedWeapon = &weapon;
  auto& sharpen = bat.Add<DamageBurstCombo>();
  sharpen.MaxStacks = 3;
  sharpen.DamagePercentPerStack = 10;
  sharpen.MultAsStackCount = true;
  Steps(1);
  struct Case {
    int chain;
    // 60 is 50 raised by two stacks of 10 percent, 65 by three. No stop comes between cases, so
    // each raise must be taken from the original 50: three stacks on top of 60 would give 78.
    float damage;
  } cases[] = {{1, 60}, {2, 65}, {3, 65}, {7, 65}};
  for (const Case& c : cases) {
    sharpen.StartEffect(Chain(c.chain));
    EXPECT_FLOAT_EQ(weapon.Damage, c.damage) << "chain " << c.chain;
  }
  sharpen.StopEffect();
  EXPECT_FLOAT_EQ(weapon.Damage, 50);
}

TEST_F(BuffsTest, SpeedBurstRaisesTheMotorsSpeedsPerStackAndPutsThemBack) {
  SceneObject& hero = SceneObject::Create("Hero");
  auto& motor = hero.Add<AnimationController>();
  motor.SetSpeedMults({1, 2});
  motor.airSpeed = 6;
  motor.ClimbingSpeed = 2;
  auto& speed = Buff<SpeedBurstCombo>();
  speed.MaxStacks = 3;
  speed.SpeedPercentPerStack = 10;
  Steps(1);
  // Taken from the hero in play; here handed over as the start-up would have read them.
  speed.animationController = &motor;
  // Copied before the first start, while the motor still has its unraised speeds; these are what
  // the stop must bring back.
  speed.originalSpeedMults = motor.SpeedMults();
  speed.originalAirSpeed = motor.airSpeed;
  speed.originalClimbeSpeed = motor.ClimbingSpeed;
  speed.StartEffect(Chain(1));
  speed.StartEffect(Chain(2));
  // Two stacks add up to 20 percent of the original, 1 to 1.2 and 6 to 7.2; compounding them would
  // give 1.21.
  EXPECT_FLOAT_EQ(motor.SpeedMults().x, 1.2f);
  EXPECT_FLOAT_EQ(motor.SpeedMults().y, 2.4f);
  EXPECT_FLOAT_EQ(motor.airSpeed, 7.2f);
  EXPECT_FLOAT_EQ(motor.ClimbingSpeed, 2.4f);
  speed.StopEffect();
  EXPECT_FLOAT_EQ(motor.SpeedMults().y, 2);
  EXPECT_FLOAT_EQ(motor.airSpeed, 6);
  EXPECT_FLOAT_EQ(motor.ClimbingSpeed, 2);
}

TEST_F(BuffsTest, AChainHealsAShareOfTheMaximumAndNeverPastIt) {
  SceneObject& hero = SceneObject::Create("Hero");
  auto& player = hero.Add<Player>();
  player.Health.Max = 800;
  auto& heal = Buff<HPRegenCombo>();
  Steps(1);
  heal.player = &player;
  struct Case {
    float before;
    int chain;
    // A chain of 4 heals 160, 5 percent of 800 per link. At 20 links that would be the whole 800,
    // but the gain stops at 400, half the maximum. From 792 only 8 fits.
    float after;
  } cases[] = {{400, 4, 560}, {100, 20, 500}, {792, 4, 800}, {800, 3, 800}};
  for (const Case& c : cases) {
    player.Health.Setup(c.before, 800);
    heal.StartEffect(Chain(c.chain));
    EXPECT_FLOAT_EQ(player.Health.Current, c.after) << c.before << " healed by a chain of " << c.chain;
  }
}

}  // namespace
}  // namespace bay
