// Super flight over the city from the keys, the look pad and the mouse: cruise, backward and sprint speeds, looking
// round, the warning and the damage above the height limit, and the fall once flight is toggled off.

#include <gtest/gtest.h>

#include "play/play_support.h"
#include "camera_input/touch/touch_widgets.h"
#include "runtime/pools/pool_manager.h"
#include "combat/explosions/explosion.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using AnimState = AnimationController::AnimState;
using PlayPlayerFlight = play::HeroInTheCity;

constexpr const char* kTooHigh = "You are too hight. \u0421ome down!";

/// The danger line on the HUD, or empty while it is hidden.
std::string DangerLine() {
  SceneObject* panel = SceneObject::Find("DangerPanel");
  SceneObject* text = SceneObject::Find("DangerText");
  return panel && panel->ActiveInHierarchy() && text && text->Get<Text>() ? text->Get<Text>()->text : std::string();
}

TEST_F(PlayPlayerFlight, CruisesSprintsIsWarnedAndHurtAboveTheLimitAndFallsWhenToggledOff) {
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kFlight));
  ASSERT_NE(flight, nullptr);
  StuffManager::Instance()->EquipAbility(flight, 0);  // powers work only from their slots
  AnimationController& motor = *hero->animController;
  Rigidbody& body = *motor.Body();
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);

  SceneObject* trailObject = hero->Owner().FindChild("FlightTrail");
  ParticleSystem* trail = trailObject ? trailObject->Get<ParticleSystem>() : nullptr;
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->IsPlaying()) << "no stream of light on foot";
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimState::Fly; }, 1)) << "V takes off";
  driver.SetKey(Key::W, true);
  driver.Wait(2);
  EXPECT_NEAR(Length(body.Velocity()), motor.SuperFlySpeed * 0.8f, 0.8f) << "cruise: the full stick counts 0.8";
  EXPECT_TRUE(trail->IsPlaying() && trail->ParticleCount() > 0) << "a stream of light follows him while he flies";
  play::ShotIfAsked(driver, "flight_trail");
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(1.5f);
  EXPECT_NEAR(Length(body.Velocity()), motor.SuperFlySprintSpeed, 1.5f) << "sprint";
  driver.SetKey(Key::LeftShift, false);
  EXPECT_EQ(DangerLine(), "");
  // The stick held back: half the cruise speed, away from where he looks.
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  driver.Wait(1.5f);
  EXPECT_NEAR(Length(body.Velocity()), motor.SuperFlyBackwardsSpeed * 0.8f, 0.5f) << "backwards: 4 m/s";
  EXPECT_LT(Dot(body.Velocity(), hero->GetTransform().Forward()), 0) << "backwards";
  driver.SetKey(Key::S, false);
  driver.SetKey(Key::W, true);

  // Up over the height limit along the view, which the look pad keeps tilted to the sky.
  bool above = false;
  for (int i = 0; i < 30 && !above; ++i) {
    play::AimAt(driver, hero->GetTransform().Position() + Vec3(0, 100, 20));
    above = driver.WaitUntil([&] { return hero->GetTransform().Position().y > motor.MaxHigh + 2; }, 1);
  }
  ASSERT_TRUE(above)
      << "climbs above the limit; at " << hero->GetTransform().Position().y << " view up "
      << SceneObject::FindWithTag("MainCamera")->transform.Forward().y << " state " << static_cast<int>(motor.CurAnimState());
  driver.SetKey(Key::W, false);
  driver.Wait(0.3f);
  EXPECT_EQ(DangerLine(), kTooHigh) << "the warning shows";
  {
    // It only tells: a finger on it lands on the look pad beneath, which keeps turning the view.
    Ui& ui = *Ui::Current();
    ui.UpdateLayout();
    const Vec2 middle = SceneObject::Find("DangerPanel")->Get<RectTransform>()->ScreenRect().Center();
    SceneObject* first = ui.Raycast(middle);
    EXPECT_TRUE(first && first->Name().ends_with("LookPad")) << "taken by " << (first ? first->Name() : "nothing");
  }
  const float health = hero->Health.Current;
  driver.Wait(1);
  EXPECT_NEAR(health - hero->Health.Current, motor.OverHighDamagePerTic, 3) << "25 a second up there";

  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() != AnimState::Fly; }, 2)) << "V again ends flight";
  driver.Wait(0.5f);
  EXPECT_LT(body.Velocity().y, -2) << "and he falls";
  EXPECT_NE(DangerLine(), kTooHigh) << "and the warning goes";
  EXPECT_FALSE(trail->IsPlaying()) << "and the stream of light with it";
}

// The rope for flight alone: its button comes while he flies and goes once he is down, where it would do nothing.
TEST_F(PlayPlayerFlight, TheRopeForFlightAloneShowsItsButtonOnlyWhileHeFlies) {
  using namespace content::item_ids;
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(kFlight));
  auto* ropeInFlight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(kRopeInFlight));
  ASSERT_TRUE(flight && ropeInFlight);
  StuffManager::Instance()->EquipAbility(flight, 0);
  StuffManager::Instance()->EquipAbility(ropeInFlight, 0);
  AnimationController& motor = *hero->animController;
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);
  EXPECT_FALSE(play::Shows("ShootRope")) << "no rope on foot";

  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimState::Fly; }, 1));
  EXPECT_TRUE(driver.WaitUntil([] { return play::Shows("ShootRope"); }, 2)) << "the rope comes in flight";
  driver.Wait(1.5f);
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() != AnimState::Fly; }, 2)) << "V again ends flight";
  driver.Wait(2);
  EXPECT_FALSE(play::Shows("ShootRope")) << "and goes once he is down";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Blast-proof flight: a blast beside the flier still hurts him but does not throw him out of the sky; without the
// power the same blast does.
TEST_F(PlayPlayerFlight, ABlastBesideTheFlierThrowsHimDownUnlessHisFlightIsBlastProof) {
  using namespace content::item_ids;
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(kFlight));
  auto* blastProof = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(kBlastProofFlight));
  ASSERT_TRUE(flight && blastProof && hero->LandingExplosionPrefab);
  StuffManager::Instance()->EquipAbility(flight, 0);
  StuffManager::Instance()->EquipAbility(blastProof, 0);
  AnimationController& motor = *hero->animController;
  play::TapAwayWhatHoldsTheGame(driver);
  auto flyAndBlast = [&] {
    driver.Wait(0.5f);
    play::Press(driver, Key::V);
    EXPECT_TRUE(driver.WaitUntil([&] { return motor.IsSuperFlying; }, 1)) << "V takes off";
    driver.Wait(1);
    const Transform& at = hero->GetTransform();
    SceneObject* o = PoolManager::Instance().GetFromPool(*hero->LandingExplosionPrefab,
                                                         at.Position() + at.Right() * 3.0f, kQuatIdentity);
    if (Explosion* blast = o ? o->Get<Explosion>() : nullptr) blast->Init(nullptr);
    driver.Wait(0.5f);
  };
  const float health = hero->Health.Current;
  flyAndBlast();
  EXPECT_LT(hero->Health.Current, health) << "the blast still hurts";
  EXPECT_EQ(hero->CurrentRagdoll(), nullptr) << "but does not throw him";
  EXPECT_TRUE(motor.IsSuperFlying);

  StuffManager::Instance()->UnequipAbility(blastProof, true);
  // Taking a flight power off resets the motor; the fly button is back a moment later.
  driver.Wait(1.5f);
  flyAndBlast();
  EXPECT_NE(hero->CurrentRagdoll(), nullptr) << "plain flight: the blast throws him";
}

/// The view's yaw and its pitch above the horizon (radians).
Vec2 ViewAngles() {
  const Vec3 f = SceneObject::FindWithTag("MainCamera")->transform.Forward();
  return {std::atan2(f.x, f.z), std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z))};
}

enum class Looker { Mouse, Finger };

/// How far the view turns (yaw, pitch up) while the held mouse, or a finger on the look pad, moves by `turn`
/// radians' worth of sideways turn over ten frames; read in the frame of the last move, so a turn that reaches
/// the view a frame late comes out short.
Vec2 LookTurn(GameDriver& driver, Vec2 turn, Looker by) {
  const IVec2 screen = Camera::ScreenSize();
  // A finger turns the view by its share of the screen, the mouse by its own scale, whatever the window's size.
  const float pixelsPerRadian = by == Looker::Finger ? static_cast<float>(std::max(screen.x, screen.y)) / 8
                                                     : 1 / (TouchPad::kMouseSensitivity * 8);
  constexpr int kFrames = 10;
  Vec2 finger{screen.x * 0.62f, screen.y * 0.55f};  // on the look pad, clear of the buttons
  if (by == Looker::Finger) {
    driver.Touch(7, InputEvent::Kind::FingerDown, finger);
    driver.Step();
  }
  const Vec2 before = ViewAngles();
  for (int i = 0; i < kFrames; ++i) {
    const Vec2 step = turn * pixelsPerRadian / static_cast<float>(kFrames);
    if (by == Looker::Finger) {
      finger += step;
      driver.Touch(7, InputEvent::Kind::FingerMove, finger);
    } else {
      InputEvent move;
      move.kind = InputEvent::Kind::MouseMove;
      move.delta = step;
      driver.App().GetInput()->Inject(move);
    }
    driver.Step();
  }
  const Vec2 after = ViewAngles();
  if (by == Looker::Finger) {
    driver.Touch(7, InputEvent::Kind::FingerUp, finger);
    driver.Step();
  }
  return {std::remainder(after.x - before.x, 2 * kPi), after.y - before.y};
}

// The mouse and a finger on the look pad turn the view in the frame they move, on foot and in flight (whose
// panel shows its own look pad), hovering and sprinting alike.
TEST_F(PlayPlayerFlight, TheMouseAndTheLookPadTurnTheViewAtOnceOnFootAndInFlight) {
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kFlight));
  ASSERT_NE(flight, nullptr);
  StuffManager::Instance()->EquipAbility(flight, 0);
  AnimationController& motor = *hero->animController;
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.App().GetInput()->CursorCaptured()) << "in play the window holds the mouse for looking";

  const Vec2 turn{0.5f, 0.3f};
  constexpr float kPitchRate = 5.0f / 8;  // the view's pitch speed over its yaw speed
  auto expectTurn = [&](const char* where) {
    for (Looker by : {Looker::Mouse, Looker::Finger}) {
      const char* with = by == Looker::Mouse ? "mouse" : "finger";
      const Vec2 turned = LookTurn(driver, turn, by);
      EXPECT_NEAR(turned.x, turn.x, 0.03f) << where << ", " << with << ": sideways";
      EXPECT_NEAR(turned.y, turn.y * kPitchRate, 0.03f) << where << ", " << with << ": up";
      LookTurn(driver, -turn, by);  // back to level for the next case
    }
  };
  expectTurn("on foot");
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.IsSuperFlying; }, 1)) << "V takes off";
  driver.Wait(1.5f);
  expectTurn("hovering");
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(1);
  expectTurn("sprinting in flight");
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
}

// Taking off at a sprint with his face to a building: laid flat along his heading, the flier's body reached 0.8 m
// into the wall, and the solver pushed it out by the shortest way, down through the pavement into the ground,
// where he was knocked down and lay for good. He stays upright until he has room to lie flat.
TEST_F(PlayPlayerFlight, ASprintTakeOffFacingAWallKeepsHimOutOfItAndAboveTheStreet) {
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kFlight));
  ASSERT_NE(flight, nullptr);
  StuffManager::Instance()->EquipAbility(flight, 0);
  AnimationController& motor = *hero->animController;
  const Collider& capsule = *motor.Capsule();
  play::TapAwayWhatHoldsTheGame(driver);
  // On the pavement before a downtown block's wall, which runs north to south at x = 16.
  ASSERT_TRUE(interactions->TeleportPlayerToPosition(Vec3(15.2f, 0.3f, -81.8f), QuatFromEuler(Vec3(0, 93, 0))));
  driver.Wait(0.5f);
  play::AimAt(driver, hero->GetTransform().Position() + Vec3(20.6f, -1.4f, -15.8f));
  // Sprinting forward and to the left, the view half right: he runs into the wall and stands pressed to it.
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::A, true);
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(2);
  const float street = hero->GetTransform().Position().y;
  ASSERT_GT(hero->GetTransform().Position().x, 15.5f) << "pressed to the wall";
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimState::Fly; }, 1)) << "V takes off";
  std::string into;
  float lowest = street;
  for (int frame = 0; frame < 60 && into.empty(); ++frame) {
    driver.Step();
    lowest = std::min(lowest, hero->GetTransform().Position().y);
    for (const Collider* c : Physics::OverlapCollider(capsule, kVec3Zero, 0.2f))
      if (!c->AttachedRigidbody() && !c->IsTrigger()) into = c->Owner().Name();
  }
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::A, false);
  driver.SetKey(Key::LeftShift, false);
  EXPECT_EQ(into, "") << "his body was laid into the wall";
  EXPECT_GT(lowest, street - 0.1f) << "sank into the street";
}

// Skimming the street at a sprint, flight toggled off sets him down running. The flying poses carry no root motion,
// and through the fade from them to the fall he stood stock-still for 0.3 s before the run took him on.
TEST_F(PlayPlayerFlight, FlightEndedAtASprintAlongTheStreetRunsOnWithoutAStop) {
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kFlight));
  ASSERT_NE(flight, nullptr);
  StuffManager::Instance()->EquipAbility(flight, 0);
  AnimationController& motor = *hero->animController;
  const Rigidbody& body = *motor.Body();
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.IsSuperFlying; }, 1)) << "V takes off";
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(1.2f);  // the fly buttons swap at most once a second
  ASSERT_TRUE(motor.AnimOnGround) << "skims the street";
  ASSERT_GT(Length(body.Velocity()), motor.SuperFlySprintSpeed * 0.9f) << "at a sprint";
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return !motor.IsSuperFlying; }, 1)) << "V again ends flight";
  const double landed = Time::Now();
  float slowest = 1e9f;
  while (Time::Now() - landed < 0.5) {
    driver.Step();
    const Vec3 v = body.Velocity();
    if (Time::Now() - landed > 0.12) slowest = std::min(slowest, Length(Vec3(v.x, 0, v.z)));
  }
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
  EXPECT_TRUE(motor.AnimOnGround);
  EXPECT_GT(slowest, 5) << "runs on from the flight without standing still";
}

}  // namespace
}  // namespace bay
