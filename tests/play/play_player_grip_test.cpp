// How the hero holds a gun in the real scene: he picks the pistol, the rifle, the shotgun and the launchers on the
// wheel and aims each; the left hand takes the gun's grip while he aims and lets go when he stops. Not aimed, the rifle
// is carried as he walks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/art/humanoid.h"
#include "content/scenes/flow_scenes.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "play/combat_fixture.h"
#include "play/play_support.h"

namespace bay {
namespace {

/// The fight fixture on a saved loadout with the pistol in wheel slot 2, the rifle in slot 3, the rocket launcher in
/// slot 4, and the shotgun and the gas launcher in spare slots.
class PlayPlayerGrip : public PlayCombat {
 protected:
  void SetUp() override {
    BootWithLoadout({{2, content::item_ids::kPistol},
                     {3, content::item_ids::kRifle},
                     {4, content::item_ids::kLauncher},
                     {6, content::item_ids::kShotgun},
                     {7, content::item_ids::kGasLauncher}});
  }
  Weapon* Pick(int slot) {
    driver->SetKey(Key::Tab, true);
    driver->Step(2);
    driver->SetKey(Key::Tab, false);
    driver->Step(2);
    EXPECT_TRUE(driver->Tap(fmt::format("WeaponSlot{}", slot)));
    Weapon* wanted = Weapons()->WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get();
    EXPECT_TRUE(driver->WaitUntil([&] { return wanted && Weapons()->CurrentWeapon() == wanted; }, 2));
    driver->Wait(0.5f);
    return wanted;
  }
  /// How far the left hand is from the gun's grip after aiming for a moment, beyond what the arm cannot reach.
  float HandToGripWhileAiming(Weapon& gun, const std::string& picture) {
    Animator* animator = Hero()->Get<Animator>();
    SceneObject* grip = gun.Owner().FindChild("LeftHandGrip");
    EXPECT_TRUE(grip) << gun.Name << " has a grip point";
    if (!grip || !animator) return 1e9f;
    driver->SetKey(Key::X, true);
    driver->Wait(0.6f);
    driver->Shot(picture);
    float d = Distance(animator->GetBoneTransform(HumanBone::LeftHand)->Position(), grip->transform.Position());
    // Out of reach the arm stretches straight at the grip: the hand is then as near as the arm allows.
    float shoulderToGrip =
        Distance(animator->GetBoneTransform(HumanBone::LeftUpperArm)->Position(), grip->transform.Position());
    d = std::max(0.0f, d - std::max(0.0f, shoulderToGrip - (humanoid::kUpperArmLength + humanoid::kForearmLength)));
    driver->SetKey(Key::X, false);
    driver->Wait(0.5f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "no grip once he stops aiming";
    return d;
  }
};

TEST_F(PlayPlayerGrip, TheLeftHandTakesEachGunsGripOnlyWhileAiming) {
  const std::pair<int, const char*> guns[] = {
      {2, "grip_pistol"}, {3, "grip_rifle"}, {6, "grip_shotgun"}, {4, "grip_launcher"}, {7, "grip_gas_launcher"}};
  for (auto [slot, picture] : guns) {
    Weapon* gun = Pick(slot);
    ASSERT_TRUE(gun);
    EXPECT_LT(HandToGripWhileAiming(*gun, play::ShotPath(picture)), 0.05f) << gun->Name;
  }
  // Back on the fists the grip stays off even while punching.
  Pick(0);
  driver->SetKey(Key::X, true);
  driver->Wait(0.4f);
  EXPECT_EQ(Hero()->Get<Animator>()->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
  driver->SetKey(Key::X, false);
}

/// The turn of the shoulders' line from the hips' line about the vertical (degrees, positive to the right).
float TrunkTwist(Animator& a) {
  auto flat = [&](HumanBone left, HumanBone right) {
    Vec3 d = a.GetBoneTransform(right)->Position() - a.GetBoneTransform(left)->Position();
    return Vec2(d.x, d.z);
  };
  const Vec2 hips = flat(HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg);
  const Vec2 shoulders = flat(HumanBone::LeftUpperArm, HumanBone::RightUpperArm);
  return std::atan2(hips.x * shoulders.y - hips.y * shoulders.x, hips.x * shoulders.x + hips.y * shoulders.y) *
         kRad2Deg;
}

// Carried at the high ready, not aimed, a long gun rides with the walk: the trunk stays square to the hips instead
// of turning after the gun.
TEST_F(PlayPlayerGrip, TheCarriedRifleAndShotgunLeaveTheTrunkSquareToTheWalk) {
  for (int slot : {3, 6}) {
    Weapon* gun = Pick(slot);
    ASSERT_TRUE(gun);
    SCOPED_TRACE(gun->Name);
    Animator* animator = Hero()->Get<Animator>();
    ASSERT_TRUE(animator);
    driver->SetKey(Key::W, true);
    driver->Wait(1);
    ASSERT_TRUE(animator->GetCurrentStateInfo(1).IsName("CarryRifle")) << animator->GetCurrentStateInfo(1).name;
    float sum = 0, widest = 0;
    constexpr int kFrames = 60;
    for (int i = 0; i < kFrames; ++i) {
      driver->Step(1);
      const float twist = TrunkTwist(*animator);
      sum += twist;
      widest = std::max(widest, std::fabs(twist));
    }
    if (slot == 3) driver->Shot(play::ShotPath("rifle_carried_walk"));
    driver->SetKey(Key::W, false);
    driver->Wait(0.5f);
    EXPECT_LT(std::fabs(sum / kFrames), 5.0f) << "the trunk turns off the walking line";
    EXPECT_LT(widest, 12.0f);
  }
}

}  // namespace
}  // namespace bay
