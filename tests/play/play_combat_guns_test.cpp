// The pistol in the real gameplay scene: drawn from the wheel, aimed, fired and reloaded by keys only.

#include <gtest/gtest.h>

#include "combat/combo/combo_effects.h"
#include "combat/combo/combo_manager.h"
#include "combat/debug/debug_tools.h"
#include "combat/demo/demo_enemies.h"
#include "combat/effects/laser_tracer.h"
#include "combat/effects/screen_effects.h"
#include "combat/fx/base_fx.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "combat/weapons/weapon_wheel.h"
#include "content/player/hero_template.h"
#include "content/weapons/arsenal.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/values/wanted_stars_display.h"
#include "platform/animation/skeleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "play/combat_fixture.h"
#include "play/vehicle_probe.h"
#include "camera_input/utils/camera_math.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/stats/world_stat_bar.h"
#include "population/npc/base_npc.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

using namespace play;

TEST_F(PlayCombat, ThePistolOfTheLoadoutIsPickedOnTheWheelAndFiresAtItsRate) {
  BootWithThePistol();
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol) << "the loadout's pistol is in its slot at start";
  EXPECT_EQ(weapons.CurrentWeapon()->Name, "Fists");

  driver->SetKey(Key::Tab, true);
  driver->Step(2);
  driver->SetKey(Key::Tab, false);
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0) << "the open wheel pauses the game";
  std::string why;
  ASSERT_TRUE(driver->Tap("WeaponSlot2", &why)) << why;
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  driver->Step(2);
  EXPECT_GT(Time::Scale(), 0) << "choosing closes the wheel and the game runs on";

  const int cartridge = pistol->AmmoInCartridgeCount();
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() < cartridge; }, 3))
      << "the fire button aims and shoots";
  driver->Wait(1);
  driver->SetKey(Key::X, false);
  const int fired = cartridge - pistol->AmmoInCartridgeCount();
  EXPECT_GE(fired, 2) << "holding fire shoots again after each cooldown";
  EXPECT_LE(fired, static_cast<int>(1.5f / pistol->AttackDelay) + 1) << "no faster than the gun's rate";
  EXPECT_EQ(pistol->AmmoCountText(), fmt::format("{} / {}", pistol->AmmoInCartridgeCount(), pistol->Reserve()));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A pistol and a box of rounds bought in the shop; the wheel pauses the game and closes a moment after the pick; the
// gun fires at its rate. Rounds fired are gone, the rest come back whole after a trip to the menu.
TEST_F(PlayCombat, ABoughtPistolFiresFromTheWheelAndItsRoundsOutlastATripToTheMenu) {
  BootWithLoadout({});
  Preferences::SetInt("POLICY_ACCEPTED", 1);  // consent was given on an earlier launch
  std::string why;
  auto tap = [&](const std::string& what) {
    ASSERT_TRUE(driver->Tap(what, &why)) << what << ": " << why;
    driver->Step(2);
  };
  PlayerInfoManager::SetMoney(1000);
  for (const char* t : {"ShopButton", "Weapons", "Pistol", "BuyButton", "Slot2", "Ammo", "9mm Rounds", "BuyButton",
                        "CloseShopButton"})
    tap(t);
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol) << "the bought pistol hangs in its slot";
  GameItem* box = ItemsManager::GetItem(content::item_ids::kRounds9mm);
  ASSERT_TRUE(box);

  driver->SetKey(Key::Tab, true);
  driver->Step(2);
  driver->SetKey(Key::Tab, false);
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0) << "the open wheel pauses the game";
  tap("WeaponSlot2");
  int frames = 0;
  while (Time::Scale() == 0 && frames < 60) driver->Step(1), ++frames;
  EXPECT_NEAR(frames / 60.0f, UIWeaponHelper::kSelectDelay, 0.1f) << "the wheel closes a moment after the pick";
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  const int bought = pistol->AmmoCount();
  EXPECT_GE(bought, box->ShopVariables.PerStackAmount) << "the box's rounds are his";

  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoCount() < bought; }, 3)) << "fire shoots";
  driver->Wait(1);
  driver->SetKey(Key::X, false);
  driver->Step(5);
  const int fired = bought - pistol->AmmoCount();
  EXPECT_GE(fired, 2) << "holding fire shoots again after each cooldown";
  EXPECT_LE(fired, static_cast<int>(1.2f / pistol->AttackDelay) + 1) << "no faster than the gun's rate";
  const int left = pistol->AmmoCount();
  ASSERT_GT(pistol->AmmoInCartridgeCount(), 0) << "some rounds are still in the cartridge";

  tap("PauseButton");
  tap("Main menu");
  ASSERT_TRUE(driver->WaitUntil([] { return ActiveScene() == "Menu"; }, 8));
  // The menu may open on an ad, which he closes.
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        play::TapAwayWhatHoldsTheGame(*driver);
        return Shows("Play");
      },
      4));
  tap("Play");
  ASSERT_TRUE(driver->WaitUntil([&] { return ActiveScene() == "Game" && Weapons() && Weapons()->CurrentWeapon(); }, 8));
  driver->Step(3);
  play::TapAwayWhatHoldsTheGame(*driver);
  ASSERT_TRUE(PickOnTheWheel(*driver, 2, &why)) << why;
  auto* again = dynamic_cast<RangedWeapon*>(Weapons()->WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(again);
  ASSERT_TRUE(driver->WaitUntil([&] { return Weapons()->CurrentWeapon() == again; }, 1));
  EXPECT_EQ(again->AmmoCount(), left) << "the same rounds, the cartridge's included";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Mouse clicks with the view captured: one so short that no frame sees the button held still fires one round, and
// a held button fires on.
TEST_F(PlayCombat, AClickTooShortForAnyFrameToSeeHeldFiresOneRound) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  driver->Step(30);
  Input* input = Input::Current();
  ASSERT_TRUE(input && input->CursorCaptured()) << "in play the mouse looks and fires";
  const Vec2 centre = Vec2(input->ScreenSize()) * 0.5f;
  const int full = pistol->AmmoInCartridgeCount();
  input->InjectMouse(InputEvent::Kind::MouseDown, centre);
  input->InjectMouse(InputEvent::Kind::MouseUp, centre);
  driver->Step(60);
  EXPECT_EQ(pistol->AmmoInCartridgeCount(), full - 1) << "one tap, one round";
  input->InjectMouse(InputEvent::Kind::MouseDown, centre);
  driver->Step(45);
  input->InjectMouse(InputEvent::Kind::MouseUp, centre);
  driver->Step(30);
  EXPECT_LT(pistol->AmmoInCartridgeCount(), full - 2) << "a held button fires on";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, APistolShotOverTheShoulderDropsAPasserByAndTheGunReloads) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  driver->Step(10);
  HumanoidStatusNPC* found = StandFacingAPasserBy(7);
  ASSERT_TRUE(found) << "a passer-by on open pavement";
  Ref<HumanoidStatusNPC> victim(found);
  TurnViewTowards(*driver, victim->GetTransform().Position() - Hero()->transform.Position());

  // Aim and fire with the one button, keeping the view on him as a player would.
  driver->SetKey(Key::X, true);
  SceneObject* camera = SceneObject::FindWithTag("MainCamera");
  float sideOffset = 0;
  int lastCartridge = pistol->AmmoInCartridgeCount(), shots = 0;
  bool flash = false, trace = false, blood = false, ragdoll = false;
  Vec3 fell{0};
  for (int frame = 0; frame < 8 * 60 && victim && !victim->Dead; ++frame) {
    if (frame % 10 == 0) TurnViewTowards(*driver, victim->GetTransform().Position() - Hero()->transform.Position());
    driver->Step(1);
    if (pistol->AmmoInCartridgeCount() < lastCartridge) {
      ++shots;
      flash = flash || LiveParticles("GunShotSfx") > 0;
      trace = trace || LiveParticles("TraceSFX") > 0;
      if (shots == 3) driver->Shot(play::ShotPath("pistol_shot"));
    }
    lastCartridge = pistol->AmmoInCartridgeCount();
    if (victim && !victim->Dead) fell = victim->GetTransform().Position();
    blood = blood || LiveParticles("BloodHitEffect") > 0;
    sideOffset = Hero()->transform.InverseTransformPoint(camera->transform.Position()).x;
  }
  ASSERT_TRUE(victim);
  EXPECT_GT(sideOffset, 0.45f) << "aiming, the view sits over the right shoulder";
  ASSERT_TRUE(victim->Dead) << "pistol shots bring him down; shots fired: " << shots;
  // The body he leaves is a ragdoll lying where he stood.
  for (RagdollStatus* body : SceneObject::FindAllOfType<RagdollStatus>())
    ragdoll = ragdoll || (body->Owner().ActiveInHierarchy() && Length(body->GetTransform().Position() - fell) < 6);
  EXPECT_TRUE(ragdoll) << "he falls as a ragdoll, carried on a little by his run";
  driver->Step(20);
  driver->Shot(play::ShotPath("pistol_down"));
  EXPECT_TRUE(flash) << "a muzzle flash at each shot";
  EXPECT_TRUE(trace) << "a tracer along each shot";
  EXPECT_TRUE(blood) << "blood where the bullets strike";
  EXPECT_GE(FactionsManager::WantedStars(PoliceValue()), 1) << "shooting a passer-by: a wanted star";
  auto* stars = SceneObject::FindOfType<WantedStarsDisplay>();
  ASSERT_TRUE(stars);
  EXPECT_EQ(stars->Shown(), FactionsManager::WantedStars(PoliceValue())) << "and the HUD shows it";
  EXPECT_TRUE(stars->Row->ActiveInHierarchy());

  // Firing on empties the cartridge; the gun reloads from the reserve by itself and fires again.
  const int reserve = pistol->Reserve();
  ASSERT_GT(reserve, 0);
  WeaponController* weapons = Weapons();
  ASSERT_TRUE(weapons && weapons->AmmoText);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() == 0; }, 8));
  EXPECT_EQ(weapons->AmmoText->text, WeaponController::ReloadingText) << "the HUD tells the reload from the last round";
  play::ShotIfAsked(*driver, "pistol_last_round");
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->IsRecharging; }, 8)) << "an empty cartridge starts a reload";
  EXPECT_EQ(pistol->AmmoInCartridgeCount(), 0);
  EXPECT_EQ(weapons->AmmoText->text, WeaponController::ReloadingText) << "the HUD tells the reload from a dry gun";
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() > 0; }, pistol->RechargeDelay + 1));
  driver->SetKey(Key::X, false);
  EXPECT_EQ(pistol->AmmoInCartridgeCount() + pistol->Reserve(), reserve) << "rounds move, none are lost";
  EXPECT_EQ(pistol->AmmoCountText(), fmt::format("{} / {}", pistol->AmmoInCartridgeCount(), pistol->Reserve()));
  EXPECT_EQ(weapons->AmmoText->text, pistol->AmmoCountText()) << "and counts again once loaded";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Played by keys, the weapon button names its key in a cap, which leaves the line of the count clear.
TEST_F(PlayCombat, TheWeaponButtonsKeyCapLeavesTheAmmunitionCountClear) {
  ASSERT_TRUE(DrawThePistol());
  driver->SetKey(Key::W, true);
  driver->Step(2);
  driver->SetKey(Key::W, false);
  driver->Step(2);
  WeaponController* weapons = Weapons();
  ASSERT_TRUE(weapons && weapons->AmmoText);
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  SceneObject& count = weapons->AmmoText->Owner();
  SceneObject* cap = count.Parent() ? count.Parent()->FindChild("KeyCap") : nullptr;
  ASSERT_TRUE(cap && ui.IsVisible(*cap) && ui.IsVisible(count));
  EXPECT_TRUE(cap->Get<RectTransform>()->ScreenRect().Intersect(count.Get<RectTransform>()->ScreenRect()).Empty())
      << "the Tab cap lies over the count";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A round into a man already lying dead shows blood where it strikes his body, and counts for nothing: no second
// death, no more stars.
TEST_F(PlayCombat, ARoundIntoABodyLyingDeadShowsBloodWhereItStrikes) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  HumanoidStatusNPC* found = StandFacingAPasserBy(6);
  ASSERT_TRUE(found) << "a passer-by on open pavement";
  const Vec3 stood = found->GetTransform().Position();
  found->Die(Hero()->Get<Player>());
  RagdollStatus* body = nullptr;
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        for (RagdollStatus* r : SceneObject::FindAllOfType<RagdollStatus>())
          if (r->Owner().ActiveInHierarchy() && Distance(r->GetTransform().Position(), stood) < 3) body = r;
        return body != nullptr;
      },
      1))
      << "he lies as a dead body";
  Transform* chest = body->Owner().transform.FindDeep(RagdollStatus::ChestName);
  ASSERT_TRUE(chest);
  driver->Wait(2);  // the body comes to rest, and the blood of his death has run out
  ASSERT_EQ(LiveParticles("BloodHitEffect"), 0);
  const int kills = GameManager::Instance()->npDeath;
  const float police = PoliceValue();
  driver->SetKey(Key::X, true);  // the sights come up on him
  play::AimAt(*driver, chest->Position());
  const int before = pistol->AmmoInCartridgeCount();
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() < before; }, 2)) << "a round goes";
  bool blood = false;
  Vec3 at(0);
  for (int frame = 0; frame < 10 && !blood; ++frame) {
    driver->Step(1);
    blood = LiveParticles("BloodHitEffect") > 0;
    if (SceneObject* effect = SceneObject::Find("BloodHitEffect")) at = effect->transform.Position();
  }
  driver->SetKey(Key::X, false);
  EXPECT_TRUE(blood) << "blood where the round strikes";
  EXPECT_LT(Distance(at, chest->Position()), 1.2f) << "on his body";
  EXPECT_EQ(GameManager::Instance()->npDeath, kills) << "a body dies once";
  EXPECT_LE(PoliceValue(), police) << "and raises no more stars";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The mouse as the window sends it: the right button held, the view raised by relative motion, then left clicks.
// The aimed view stays where the player put it, through the pause after the motion that starts the swing back
// behind the hero, and through the shots, whose kick eases back out.
TEST_F(PlayCombat, AViewRaisedByTheMouseWhileAimingStaysThereThroughThePauseAndTheShots) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  // The auto-aim's own turn onto whoever walks into the sights is another matter; here the view is the mouse's.
  TargetManager::Instance()->UseAutoAim = false;
  driver->Step(30);
  Input* input = Input::Current();
  ASSERT_TRUE(input && input->CursorCaptured());
  SceneObject* camera = SceneObject::FindWithTag("MainCamera");
  auto pitchUp = [&] { return std::asin(Clamp(camera->transform.Forward().y, -1.0f, 1.0f)) * kRad2Deg; };
  const Vec2 centre = Vec2(input->ScreenSize()) * 0.5f;
  input->InjectMouse(InputEvent::Kind::MouseDown, centre, MouseButton::Right);
  driver->Step(30);
  const float before = pitchUp();
  for (int i = 0; i < 4; ++i) {
    InputEvent look;
    look.kind = InputEvent::Kind::MouseMove;
    look.position = input->MousePosition();
    look.delta = {0, 12};
    input->Inject(look);
    driver->Step(1);
  }
  driver->Step(6);
  const float aimed = pitchUp();
  ASSERT_GT(aimed - before, 4.0f) << "the mouse raises the view";
  driver->Wait(2.0f);
  EXPECT_NEAR(pitchUp(), aimed, 0.5f) << "held aim, a still mouse: the view stays put";
  const int full = pistol->AmmoInCartridgeCount();
  for (int shot = 0; shot < 3; ++shot) {
    input->InjectMouse(InputEvent::Kind::MouseDown, centre);
    driver->Step(2);
    input->InjectMouse(InputEvent::Kind::MouseUp, centre);
    driver->Wait(0.6f);
  }
  EXPECT_EQ(pistol->AmmoInCartridgeCount(), full - 3) << "three clicks, three rounds";
  driver->Wait(1.0f);
  EXPECT_NEAR(pitchUp(), aimed, 0.5f) << "the kick of each round eases out; the sights come back to the mark";
  input->InjectMouse(InputEvent::Kind::MouseUp, centre, MouseButton::Right);
  driver->Step(2);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Aim from two sources at once: with the right button held, a press of the fire key (which aims too) and its
// release leave the aim to the mouse; the aim ends only with the right button.
TEST_F(PlayCombat, TheFireKeyLetGoLeavesTheAimThatTheRightButtonHolds) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  driver->Step(30);
  Input* input = Input::Current();
  ASSERT_TRUE(input && input->CursorCaptured());
  Player* player = Hero()->Get<Player>();
  ASSERT_TRUE(player);
  const Vec2 centre = Vec2(input->ScreenSize()) * 0.5f;
  input->InjectMouse(InputEvent::Kind::MouseDown, centre, MouseButton::Right);
  ASSERT_TRUE(driver->WaitUntil([&] { return player->CurrentMoveState() == Player::MoveState::Aim; }, 1))
      << "the right button aims";
  const int full = pistol->AmmoInCartridgeCount();
  driver->SetKey(Key::X, true);
  driver->Step(20);
  driver->SetKey(Key::X, false);
  driver->Step(30);
  EXPECT_LT(pistol->AmmoInCartridgeCount(), full) << "the key fired";
  EXPECT_TRUE(VirtualInput::GetButton("Aim")) << "the key let go, the right button still aims";
  EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Aim);
  input->InjectMouse(InputEvent::Kind::MouseUp, centre, MouseButton::Right);
  driver->Step(30);
  EXPECT_FALSE(VirtualInput::GetButton("Aim")) << "both let go: no aim";
  EXPECT_NE(player->CurrentMoveState(), Player::MoveState::Aim);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The hero's aim at a passer-by: the crosshair finds him and turns red within half a second, and aim plus fire hits.
using PlayPlayerAim = PlayCombat;

TEST_F(PlayPlayerAim, TheCrosshairTurnsRedOnAPasserByWithinHalfASecondAndAimedFireHitsHim) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  TargetManager* targets = TargetManager::Instance();
  ASSERT_TRUE(targets && targets->CrosshairImage);
  HumanoidStatusNPC* found = StandFacingAPasserBy(7);
  ASSERT_TRUE(found) << "a passer-by on open pavement";
  Ref<HumanoidStatusNPC> victim(found);
  // He walks on: the view is brought back onto him until the crosshair has had half a second on him.
  bool red = false;
  for (int attempt = 0; attempt < 4 && !red && victim; ++attempt) {
    play::AimAt(*driver, victim->GetTransform().Position() + Vec3(0, 1.2f, 0));
    red = driver->WaitUntil([&] { return targets->CrosshairImage->color == TargetManager::kTargetColor; }, 0.5f);
  }
  ASSERT_TRUE(red) << "red on him within half a second of the view settling on him";
  SceneObject* target = targets->AutoAimTarget.Get();
  while (target && target != &victim->Owner()) target = target->Parent();
  EXPECT_TRUE(target) << "the target is the passer-by";
  const float health = victim->Health.Current;
  driver->SetKey(Key::X, true);
  EXPECT_TRUE(driver->WaitUntil([&] { return !victim || victim->Health.Current < health; }, 3)) << "aimed fire hits";
  driver->SetKey(Key::X, false);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A passer-by by a building's wall, shot at across the pavement from 12 to 20 m with the view kept on him as he
// walks and then runs off along the wall: the rounds strike him, not the wall at his back, and bring him down.
TEST_F(PlayPlayerAim, APasserByRunningAlongAWallIsHitFromAcrossTheStreet) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  const int32_t walls = 1 << layers::kSimpleStaticObject;
  const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
  const Vec3 chest(0, 1.3f, 0);
  constexpr float kByTheWall = 3.5f;  // m from his middle: walkers keep to the middle of the pavement
  // Only the walker is under fire here: the people at the benches are taken off the street, so that one who takes
  // fright at the shots cannot run into the line and take the rounds meant for him.
  if (SceneObject* benches = SceneObject::Find(kStreetPeopleHolder)) benches->SetActive(false);
  HumanoidStatusNPC* found = nullptr;
  for (int tries = 0; tries < 60 && !found; ++tries) {
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      if (found || !npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Civilian) continue;
      if (play::StandsAtABench(*npc)) continue;  // one walking, who runs on along the wall
      const Vec3 v = npc->GetTransform().Position();
      if (NearAMissionStart(v)) continue;
      const Vec3 right = npc->GetTransform().Right();
      for (float side : {1.0f, -1.0f}) {
        // A building's wall along his side of the pavement.
        const Vec3 toWall = right * side;
        if (found || !Physics::Raycast(v + chest, toWall, nullptr, kByTheWall, walls)) continue;
        for (float distance : {14.0f, 16.0f, 18.0f, 12.0f}) {
          const Vec3 at = v - toWall * distance;
          if (Physics::Linecast(v + chest - toWall * 0.5f, at + chest - toWall * 4.0f, nullptr, blockers)) continue;
          RaycastHit ground;
          if (!Physics::Raycast(at + Vec3(0, 2, 0), kVec3Down, &ground, 3, blockers)) continue;
          if (ground.point.y < CityPlan::kKerbHeight - 0.02f) continue;
          PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(ground.point, LookRotation(toWall, kVec3Up));
          found = npc;
          break;
        }
      }
    }
    if (!found) driver->Wait(0.5f);
  }
  ASSERT_TRUE(found) << "a passer-by walking by a wall, with the pavement across from him clear";
  driver->Step(3);
  Ref<HumanoidStatusNPC> victim(found);
  const float health = victim->Health.Current;
  // His body goes back to its pool as he dies and may walk again as another: his death is heard as it comes.
  bool died = false;
  constexpr int kDiedListener = 1;
  victim->DiedEvent.Add(Hero(), kDiedListener, [&died] { died = true; });
  Vec3 seen = victim->GetTransform().Position();
  float healthLeft = health;
  auto where = [&] {
    if (victim && !died) seen = victim->GetTransform().Position(), healthLeft = victim->Health.Current;
    return seen + chest;
  };
  TurnViewTowards(*driver, where() - Hero()->transform.Position());
  int bursts = 0, offHim = 0;
  for (int burst = 0; burst < 30 && victim && !died; ++burst) {
    const float gap = Length(where() - chest - Hero()->transform.Position());
    if (gap > 20) break;  // off down the street: the close range is what this is about
    driver->SetKey(Key::X, true);
    AimAt(*driver, where);
    for (int frame = 0; frame < 6; ++frame) driver->Step(1);
    driver->SetKey(Key::X, false);
    driver->Step(1);
    // Where the burst's last round struck: on him, or on what stands behind or beside him.
    if (Length(pistol->LastHitPosition - where()) > 1.5f) ++offHim;
    ++bursts;
  }
  if (victim) victim->DiedEvent.Remove(Hero(), kDiedListener);
  where();
  EXPECT_TRUE(died || healthLeft < health) << "rounds strike him; " << offHim << " of " << bursts
                                           << " bursts ended off him";
  EXPECT_TRUE(died) << "and bring him down within 20 m; " << offHim << " of " << bursts << " bursts ended off him";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A player who only turns the view sideways onto a passer-by, from the view that stands behind the hero at its own
// pitch: the crosshair lies on him, not on the road before him, on foot and aiming; it turns red, and a few rounds
// with the aim held bring him down.
class PlayAimFromTheRestingView : public PlayCombat {
 protected:
  /// Where the crosshair's ray stands above his feet at his distance from the eye (m).
  static float CrosshairHeightOver(const HumanoidStatusNPC& him) {
    const Ray ray = TargetManager::Instance()->GetCameraScreenPointToRay();
    const Vec3 feet = him.GetTransform().Position(), to = feet - ray.origin;
    const float across = std::sqrt(to.x * to.x + to.z * to.z);
    const float flat = std::sqrt(ray.direction.x * ray.direction.x + ray.direction.z * ray.direction.z);
    return ray.origin.y + ray.direction.y * across / flat - feet.y;
  }
  static void ExpectOnHisBody(const HumanoidStatusNPC& him, const char* when) {
    const float height = CrosshairHeightOver(him);
    EXPECT_GT(height, 0.4f) << when << ": the crosshair lies on him, not on the road before him";
    EXPECT_LT(height, 1.8f) << when << ": nor over his head";
  }
  /// Turns the view's yaw only, by a drag on the look pad or by the mouse, until its middle is on his chest.
  void TurnOntoHim(const HumanoidStatusNPC& him, bool byTouch) {
    Input* input = Input::Current();
    float gain = 300;  // mouse pixels per radian, corrected by how the view answers
    for (int attempt = 0; attempt < 12; ++attempt) {
      auto yawError = [&] {
        Transform& eye = TargetManager::Instance()->Camera->GetTransform();
        const Vec3 to = him.GetTransform().Position() - eye.Position(), f = eye.Forward();
        return Math::WrapPi(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
      };
      const float before = yawError();
      if (std::fabs(before) < 0.005f) return;
      if (byTouch) {
        SceneObject& eye = TargetManager::Instance()->Camera->Owner();
        const float yaw = std::atan2(eye.transform.Forward().x, eye.transform.Forward().z) + before;
        play::TurnViewTowards(*driver, Vec3(std::sin(yaw), 0, std::cos(yaw)));
        continue;
      }
      InputEvent look;
      look.kind = InputEvent::Kind::MouseMove;
      look.position = input->MousePosition();
      look.delta = {before * gain, 0};
      input->Inject(look);
      driver->Step(2);
      const float after = yawError();
      if (std::fabs(before) > 0.01f && std::fabs(before - after) > 1e-4f)
        gain = std::clamp(gain * before / (before - after), -3000.0f, 3000.0f);
    }
  }
  /// Tilts the view by the mouse until the crosshair lies on his chest at his distance.
  void TiltOntoHisChest(const HumanoidStatusNPC& him) {
    constexpr float kChest = 1.1f, kOnChest = 0.2f;  // m over his feet
    Input* input = Input::Current();
    float gain = 100;  // mouse pixels per metre of height, corrected by how the view answers
    for (int attempt = 0; attempt < 8; ++attempt) {
      const float before = kChest - CrosshairHeightOver(him);
      if (std::fabs(before) < kOnChest) return;
      InputEvent look;
      look.kind = InputEvent::Kind::MouseMove;
      look.position = input->MousePosition();
      look.delta = {0, before * gain};
      input->Inject(look);
      driver->Step(2);
      const float after = kChest - CrosshairHeightOver(him);
      if (std::fabs(before - after) > 1e-3f) gain = std::clamp(gain * before / (before - after), -3000.0f, 3000.0f);
    }
  }
  void FellHimFrom(float distance, bool byTouch) {
    RangedWeapon* pistol = DrawThePistol();
    ASSERT_TRUE(pistol);
    HumanoidStatusNPC* found = StandFacingAPasserBy(distance);
    ASSERT_TRUE(found) << "a passer-by on open pavement";
    Ref<HumanoidStatusNPC> him(found);
    // He stands where he is, as one waiting at a crossing does.
    ASSERT_TRUE(found->Shell && found->Shell->ChangeController(NPCControllerType::Simple));
    driver->Wait(0.5f);
    ASSERT_TRUE(him && !him->Dead);
    TurnOntoHim(*him, byTouch);
    ExpectOnHisBody(*him, "on foot");
    TargetManager* targets = TargetManager::Instance();
    EXPECT_TRUE(driver->WaitUntil([&] { return targets->CrosshairImage->color == TargetManager::kTargetColor; }, 0.8f))
        << "the crosshair finds him and turns red";
    Input* input = Input::Current();
    const Vec2 centre = Vec2(input->ScreenSize()) * 0.5f;
    const int full = pistol->AmmoInCartridgeCount();
    auto down = [&] { return !him || him->Dead; };
    if (byTouch) {
      auto pad = Ui::Current()->FindWidget("AimPad");
      ASSERT_TRUE(pad && pad->reachable);
      driver->Touch(5, InputEvent::Kind::FingerDown, pad->center);
      driver->Step(1);
      if (him) ExpectOnHisBody(*him, "aiming");
      driver->WaitUntil(down, 3);
      driver->Touch(5, InputEvent::Kind::FingerUp, pad->center);
    } else {
      input->InjectMouse(InputEvent::Kind::MouseDown, centre, MouseButton::Right);
      driver->Wait(0.3f);
      if (him) ExpectOnHisBody(*him, "aiming");
      for (int shot = 0; shot < 6 && !down(); ++shot) {
        // Hurt, he may run: the player keeps the crosshair on him.
        if (shot > 0) {
          TurnOntoHim(*him, false);
          TiltOntoHisChest(*him);
        }
        input->InjectMouse(InputEvent::Kind::MouseDown, centre);
        driver->Step(2);
        input->InjectMouse(InputEvent::Kind::MouseUp, centre);
        driver->WaitUntil(down, 0.5f);
      }
      input->InjectMouse(InputEvent::Kind::MouseUp, centre, MouseButton::Right);
    }
    EXPECT_TRUE(down()) << "a few rounds bring him down";
    EXPECT_GE(pistol->AmmoInCartridgeCount(), full - 6) << "in no more than six rounds";
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
};

TEST_F(PlayAimFromTheRestingView, ByTouchAPasserByEightMetresOffIsFelled) { FellHimFrom(8, true); }
TEST_F(PlayAimFromTheRestingView, ByMouseAPasserByFourteenMetresOffIsFelled) { FellHimFrom(14, false); }

// Beside a parked car with a pistol: while the gun, fired dry, reloads the get-in button goes and get-in does
// nothing; once the reload is done the car is offered again and boarded.
TEST_F(PlayPlayerAim, NoCarIsTakenWhileTheGunReloads) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  SceneObject* car = NearestCar(Hero()->transform.Position());
  ASSERT_TRUE(interactions && car);
  Transform& c = car->transform;
  // Beside the driver's door, facing away from the car down the pavement.
  interactions->TeleportPlayerToPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f,
                                         LookRotation(-c.Right()));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "the car is offered";
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->IsRecharging; }, 15)) << "fired dry, it reloads";
  driver->SetKey(Key::X, false);
  EXPECT_TRUE(driver->WaitUntil([] { return !play::Shows("GetInVehicle"); }, 0.3f)) << "no get-in while reloading";
  play::Press(*driver, Key::F);
  driver->Step(5);
  EXPECT_FALSE(interactions->inVehicle || Hero()->Get<Player>()->MoveToCar) << "get-in does nothing";
  ASSERT_TRUE(driver->WaitUntil([&] { return !pistol->IsRecharging; }, 3)) << "the reload ends";
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 0.5f)) << "offered again";
  play::Press(*driver, Key::F);
  EXPECT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "and taken";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
