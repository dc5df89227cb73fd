// Drowning in the city's sea: the hero is placed in the water off the port and seeded tired; from then on only the
// stick and the buttons of the stamina offer and the revive card act.

#include <gtest/gtest.h>

#include <cmath>

#include "play/city_spots.h"
#include "platform/animation/animator.h"
#include "play/play_support.h"
#include "app/game_driver.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/physics.h"
#include "platform/ui/image.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

class PlayPlayerRespawn : public play::HeroInTheCity {
 protected:
  Vec3 Pos() const { return hero->GetTransform().Position(); }
  /// Open sea within a short swim of the landmark, just under the surface.
  static bool SeaNear(const Landmark& l, Vec3* at) {
    Vec3 sea;
    if (!play::OpenSeaOff(l, &sea)) return false;
    *at = Vec3(sea.x, sea.y - 0.6f, sea.z - 6);
    return true;
  }

};

TEST_F(PlayPlayerRespawn, DrownsOffThePortAndAfterDecliningTheReviveStandsAtTheNearestPort) {
  PlayerDieManager* deaths = PlayerDieManager::Instance();
  ASSERT_TRUE(deaths) << "the scene knows where the hero comes back";
  ASSERT_FALSE(deaths->Ports.empty());
  const Landmark* port = SharedCityPlan().FindLandmark("Port1");
  ASSERT_TRUE(port);
  Vec3 sea;
  ASSERT_TRUE(SeaNear(*port, &sea));
  hero->GetTransform().SetPosition(sea);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 3)) << "afloat in the sea";
  hero->Stamina.Set(1);
  hero->Health.Set(30);
  VirtualInput::SetAxis("Vertical", 1);
  // Out of breath, he is offered his stamina back for a video; he says no and swims on.
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("NoButton"); }, 2)) << "the stamina offer";
  std::string declined;
  ASSERT_TRUE(driver.Tap("NoButton", &declined)) << declined;
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsDrowning; }, 4)) << "stamina gone: drowning";
  VirtualInput::SetAxis("Vertical", 0);
  ASSERT_TRUE(driver.WaitUntil([] { return Time::Scale() == 0; }, 6)) << "time stops at the revive offer";
  play::ShotIfAsked(driver, "death_drown_offer");
  std::string why;
  ASSERT_TRUE(driver.Tap("NoReviveButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Dead; }, 1));
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->Dead; }, 8)) << "comes back after the fade";
  // Back on dry land he stands and walks: his body does not swim on for the rest of a stroke.
  Animator* body = hero->Owner().Get<Animator>();
  ASSERT_NE(body, nullptr);
  int swimmingFrames = 0;
  for (int i = 0; i < 120; ++i) {
    driver.Step();
    const bool swims = body->GetCurrentStateInfo(0).IsName("Swimming") || body->GetNextStateInfo(0).IsName("Swimming");
    if (swims) ++swimmingFrames;
  }
  EXPECT_EQ(swimmingFrames, 0) << "frames of the swim on land";
  play::ShotIfAsked(driver, "death_drown_respawned");
  float nearest = 1e9f;
  Vec3 flat(Pos().x, 0, Pos().z);
  for (const Ref<SceneObject>& p : deaths->Ports) {
    Vec3 q = p->transform.Position();
    nearest = std::min(nearest, Distance(flat, Vec3(q.x, 0, q.z)));
  }
  EXPECT_LT(nearest, 1.0f) << "at a port";
  Vec3 p1 = deaths->Ports.front()->transform.Position();
  EXPECT_LT(Distance(flat, Vec3(p1.x, 0, p1.z)), 1.0f) << "the port he drowned off";
  EXPECT_FALSE(hero->IsSwiming);
  EXPECT_GT(Pos().y, CityPlan::kSeaLevel) << "on dry land";
  EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max);
  VirtualInput::SetAxis("Vertical", 1);
  Vec3 before = Pos();
  driver.Wait(1);
  VirtualInput::SetAxis("Vertical", 0);
  EXPECT_GT(Distance(Pos(), before), 1.0f) << "walks on after the respawn";
}

// Out of breath far out at sea, he is offered his stamina back once; said no to, the offer does not come back while
// he drowns, which takes a healthy hero more than a minute.
TEST_F(PlayPlayerRespawn, OutOfBreathAtSeaTheStaminaOfferComesOnceWhileHeDrowns) {
  const Landmark* port = SharedCityPlan().FindLandmark("Port1");
  ASSERT_TRUE(port);
  Vec3 sea;
  ASSERT_TRUE(SeaNear(*port, &sea));
  hero->GetTransform().SetPosition(sea);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 3)) << "afloat in the sea";
  hero->Stamina.Set(1);
  int offers = 0;
  bool shown = false;
  const double until = Time::Now() + 150;  // longer than a drowning from full health
  for (int frame = 0; frame < 100000 && Time::Now() < until && !play::Shows("NoReviveButton"); ++frame) {
    const bool now = play::Shows("NoButton");
    if (now && !shown) {
      ++offers;
      std::string why;
      ASSERT_TRUE(driver.Tap("NoButton", &why)) << why;
    }
    shown = now;
    // The ad break and the rate card come up on their own minutes: answered as a player would.
    if (!now && frame % 30 == 0) play::TapAwayWhatHoldsTheGame(driver);
    driver.Step();
  }
  EXPECT_TRUE(play::Shows("NoReviveButton")) << "drowned: the revive card";
  EXPECT_EQ(offers, 1);
}

// A death re-arms the special places: the motorbike he blew up stands at its spot again as soon as he comes back to
// the park, without the wait a lost vehicle has, and the gun stand whose gun he took is out again.
TEST_F(PlayPlayerRespawn, ADeathBringsTheParkedKindsBackToTheirSpotsAndPutsTakenGunStandsOut) {
  SceneObject* spot = SceneObject::Find("MotorbikeSpot", true);
  SceneObject* stand = SceneObject::Find("GunStandPark", true);
  ASSERT_TRUE(spot && stand);
  auto* respawner = spot->Get<ObjectRespawner>();
  ASSERT_NE(respawner, nullptr);
  auto parked = [&]() -> DrivableVehicle* {
    SceneObject* o = respawner->ControlledObject();
    DrivableVehicle* v = o && o->ActiveInHierarchy() ? o->Get<DrivableVehicle>() : nullptr;
    return v && Distance(v->GetTransform().Position(), spot->transform.Position()) < 2 ? v : nullptr;
  };
  const Vec3 nearby = spot->transform.Position() + Vec3(-25, 0.3f, 0);
  hero->GetTransform().SetPosition(nearby);
  ASSERT_TRUE(driver.WaitUntil([&] { return parked() != nullptr; }, 5)) << "the motorbike stands at its spot";
  VehicleStatus* status = parked()->GetVehicleStatus();
  ASSERT_NE(status, nullptr);
  status->OnHit(DamageType::Instant, hero, status->Health.Max * 2, status->GetTransform().Position(), kVec3Up, 0);
  ASSERT_TRUE(driver.WaitUntil([&] { return !respawner->ControlledObject(); }, 3)) << "blown up";
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(hub, nullptr);
  hub->activeWeaponPicker = stand;
  hub->GiveRewardGunPickUp();
  ASSERT_FALSE(stand->ActiveSelf()) << "the gun taken, its stand goes";

  ASSERT_TRUE(play::DieAndComeRound(driver, *hero)) << "comes back after the fade";
  EXPECT_TRUE(stand->ActiveSelf()) << "the stand is out again";
  hero = interactions->CurrentPlayer();
  hero->GetTransform().SetPosition(nearby);
  EXPECT_TRUE(driver.WaitUntil([&] { return parked() != nullptr; }, 3)) << "the motorbike is back at its spot";
}


// A death said no to the revive for: the HUD gives way to the death panel over the greyed, darkened view, whose
// line says where he will come round; a black cover hides the cut to the hospital and clears once he is back.
TEST_F(PlayPlayerRespawn, ADeclinedReviveShowsTheDeathPanelAndACoverHidesTheCutToTheHospital) {
  PlayerDieManager* deaths = PlayerDieManager::Instance();
  ASSERT_TRUE(deaths);
  SceneObject* cover = SceneObject::Find("FadeInImage", true);
  ASSERT_NE(cover, nullptr) << "the death's cover";
  ASSERT_TRUE(play::Shows("PauseButton")) << "the HUD at play";
  driver.SetKey(Key::KeypadMinus, true);  // the debug kill key
  driver.Step();
  driver.SetKey(Key::KeypadMinus, false);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("NoReviveButton"); }, 3));
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Dead; }, 1));
  ASSERT_TRUE(driver.WaitUntil([] { return play::OnScreen("DeadPanel"); }, 1)) << "the death panel";
  EXPECT_FALSE(play::Shows("PauseButton")) << "the HUD gives way to it";
  EXPECT_NE(play::TextOf("DeadMessage").find("hospital"), std::string::npos) << play::TextOf("DeadMessage");
  Image* veil = deaths->Links.BlackScreen.Get();
  ASSERT_NE(veil, nullptr);
  EXPECT_TRUE(driver.WaitUntil([&] { return veil->color.w >= deaths->BlackScreenLevel; }, 1)) << "the view darkens";
  EXPECT_LT(deaths->BlackScreenLevel, 1) << "the greyed city still shows through";
  EXPECT_FALSE(driver.Tap("Jump")) << "nothing takes a finger under the veil";
  play::ShotIfAsked(driver, "death_panel");
  Image* black = cover->Get<Image>();
  ASSERT_NE(black, nullptr);
  float atTheCut = -1;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        if (hero->Dead) return false;
        atTheCut = cover->ActiveInHierarchy() ? black->color.w : 0;
        return true;
      },
      8))
      << "comes back after the fade";
  EXPECT_FLOAT_EQ(atTheCut, 1) << "the move to the hospital is never seen";
  const Vec3 hospital = deaths->HospitalRessurectPoint->transform.Position();
  EXPECT_LT(Distance(hero->GetTransform().Position() * Vec3(1, 0, 1), hospital * Vec3(1, 0, 1)), 1.0f);
  EXPECT_TRUE(driver.WaitUntil([&] { return !cover->ActiveInHierarchy(); }, 2.5f)) << "the cover clears";
  EXPECT_TRUE(play::Shows("PauseButton")) << "the HUD is back";
  EXPECT_FALSE(play::OnScreen("DeadPanel"));
}

}  // namespace
}  // namespace bay
