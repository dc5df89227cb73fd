// A gun stand shows one model, offers the slot of that model, and answers only the hero's pick-up sensor.

#include "combat/ammo/activate_gun.h"
#include "combat_fixture.h"
#include "runtime/hub/game_manager.h"

namespace bay {
namespace {

class GunStandTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    SceneObject& o = SceneObject::Create("Stand");
    o.Add<SphereCollider>(1.0f).SetTrigger(true);
    stand = &o.Add<ActivateGun>();
    for (const char* name : {"Pistol", "Rifle", "Launcher"}) stand->guns.emplace_back(&SceneObject::Create(name, &o));
    stand->randomGunIds = {2, 3, 4};
  }
  /// A body with a child sensor under the given tag, walked into the stand.
  void WalkIn(const char* tag) {
    SceneObject& body = SceneObject::Create("Walker");
    body.transform.SetPosition({5, 0, 0});
    body.Add<Rigidbody>(70.0f).SetUseGravity(false);
    body.Add<CapsuleCollider>();
    SceneObject& sensor = SceneObject::Create("Sensor", &body);
    sensor.tag = tag;
    sensor.Add<SphereCollider>(0.3f).SetTrigger(true);
    Steps(2);
    body.transform.SetPosition({0.5f, 0, 0});
    Steps(2);
  }
  ActivateGun* stand = nullptr;
};

TEST_F(GunStandTest, ShowsOneModelAndOffersItsSlot) {
  Steps(1);
  int shown = 0;
  for (auto& g : stand->guns) shown += g->ActiveSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(stand->guns[static_cast<size_t>(stand->activateGun)]->ActiveSelf());
  EXPECT_EQ(stand->OfferedSlot(), stand->randomGunIds[static_cast<size_t>(stand->activateGun)]);
  stand->gunId = 5;
  EXPECT_EQ(stand->OfferedSlot(), 5) << "a set slot wins over the model's";
}

TEST_F(GunStandTest, OnlyThePickUpSensorStopsTheGame) {
  GameManager::playerIsDriving = false;
  WalkIn("Untagged");
  EXPECT_EQ(Time::Scale(), 1) << "anything else walks through";
  WalkIn(ActivateGun::kPickerTag);
  EXPECT_EQ(Time::Scale(), 0);
  Time::SetScale(1);
}

}  // namespace
}  // namespace bay
