// The hero played by fingers alone, as on a phone: the move stick, the look pad, sprint with a second thumb, jump,
// a punch, the weapon wheel, the aim pad, the car button, the pedal lever and the steering wheel together, and
// getting out.

#include <gtest/gtest.h>

#include <functional>

#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "hud/marks/ui_mark_manager.h"
#include "platform/render/camera.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/rect_transform.h"
#include "play/drive_support.h"
#include "play/vehicles_fixture.h"

namespace bay {
namespace {

using play::Shows;
using Kind = InputEvent::Kind;

class PlayTouch : public PlayVehicles {
 protected:
  /// The centre of a control a finger can reach.
  Vec2 At(const char* widget) {
    auto w = Ui::Current()->FindWidget(widget);
    EXPECT_TRUE(w && w->reachable) << widget << " is in reach";
    return w ? w->center : Vec2(0);
  }
  /// A finger put down at `from` and slid by `by` over a few frames; it stays down at the end.
  Vec2 Press(int finger, Vec2 from, Vec2 by = Vec2(0)) {
    driver.Touch(finger, Kind::FingerDown, from);
    driver.Step();
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps && by != Vec2(0); ++i) {
      driver.Touch(finger, Kind::FingerMove, from + by * (static_cast<float>(i) / kSteps));
      driver.Step();
    }
    return from + by;
  }
  /// A finger swept clockwise round the steering wheel's rim by `degrees`, in strokes of at most 150 degrees from
  /// the top, let go between them as a thumb is; it stays down at the end of the last. Returns where it rests.
  Vec2 TurnWheel(int finger, float degrees) {
    const Vec2 centre = At("SteeringWheel");
    SceneObject* wheel = SceneObject::Find("SteeringWheel");
    Transform* image = wheel ? wheel->transform.Find("Wheel") : nullptr;
    EXPECT_TRUE(image) << "the wheel's picture";
    const float radius = image ? image->Owner().Get<RectTransform>()->ScreenRect().height * 0.5f : 0;
    Vec2 at = centre;
    for (float left = degrees; left > 0;) {
      const float stroke = std::min(left, 150.0f);
      left -= stroke;
      for (int i = 0; i <= 10; ++i) {
        const float a = glm::radians(80 - stroke * static_cast<float>(i) / 10);
        at = centre + radius * Vec2(std::cos(a), std::sin(a));
        driver.Touch(finger, i == 0 ? Kind::FingerDown : Kind::FingerMove, at);
        driver.Step();
      }
      if (left > 0) Lift(finger, at);
    }
    return at;
  }
  void Lift(int finger, Vec2 at) {
    driver.Touch(finger, Kind::FingerUp, at);
    driver.Step();
  }
  Vec3 HeroAt() { return hero->GetTransform().Position(); }
  float Yaw() {
    const Vec3 f = ViewForward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

// A finger that creeps over the look pad in short strokes, each shorter than a drag, turns the view as far as one
// long drag over the same distance.
TEST_F(PlayTouch, ShortStrokesOnTheLookPadTurnTheViewAsFarAsOneLongDrag) {
  const Vec2 pad = At("LookPad");
  auto turned = [&](const std::function<void()>& drag) {
    const float before = Yaw();
    drag();
    driver.Step(2);
    return std::remainder(Yaw() - before, 360.0f);
  };
  const float long_ = turned([&] { play::DragOnTheLookPad(driver, pad, {-60, 0}, 6); });
  const float strokes = turned([&] {
    for (int stroke = 0; stroke < 10; ++stroke) play::DragOnTheLookPad(driver, pad, {-6, 0}, 6);
  });
  ASSERT_GT(std::fabs(long_), 10) << "the long drag turns the view";
  EXPECT_NEAR(strokes, long_, 0.03f * std::fabs(long_)) << "degrees turned by the short strokes";
}

TEST_F(PlayTouch, FingersAloneWalkLookSprintJumpFightAimAndDrive) {
  // The stick walks him; a second thumb on the sprint button while the first holds the stick runs him.
  const Vec2 stick = Press(1, At("MoveStick"), {0, 120});
  driver.Wait(0.5f);
  Vec3 from = HeroAt();
  driver.Wait(1);
  const float walked = Distance(HeroAt(), from);
  EXPECT_GT(walked, 1) << "the stick walks him";
  const Vec2 sprint = Press(2, At("Sprint"));
  driver.Wait(0.5f);
  EXPECT_EQ(hero->CurrentMoveState(), Player::MoveState::Sprint);
  from = HeroAt();
  driver.Wait(1);
  EXPECT_GT(Distance(HeroAt(), from), walked * 1.4f) << "held with the stick, the sprint button runs him";
  Lift(2, sprint);
  Lift(1, stick);
  driver.Wait(0.5f);

  // A drag over the look pad turns the view; a tap on the jump button lifts him off the ground.
  const float yaw = Yaw();
  play::DragOnTheLookPad(driver, At("LookPad"), {-240, 0}, 8);
  EXPECT_GT(std::fabs(std::remainder(Yaw() - yaw, 360.0f)), 10) << "the look pad turns the view";
  const float ground = HeroAt().y;
  ASSERT_TRUE(driver.Tap("Jump"));
  EXPECT_TRUE(driver.WaitUntil([&] { return HeroAt().y > ground + 0.3f; }, 1)) << "the jump button jumps";
  driver.Wait(1.5f);

  // The fire button swings his fists.
  WeaponController* weapons = PlayerManager::Instance()->GetWeaponController();
  ASSERT_TRUE(weapons && weapons->CurrentWeapon());
  const float lastBlow = weapons->CurrentWeapon()->lastAttackTime;
  ASSERT_TRUE(driver.Tap("Fire"));
  EXPECT_TRUE(driver.WaitUntil([&] { return weapons->CurrentWeapon()->lastAttackTime > lastBlow; }, 1))
      << "the fire button punches";
  driver.Wait(1);

  // The weapon button opens the wheel over a paused game, and its close button takes it away again.
  ASSERT_TRUE(driver.Tap("WeaponButton"));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("WeaponWheel"); }, 1));
  EXPECT_EQ(Time::Scale(), 0);
  ASSERT_TRUE(driver.Tap("CloseWheel"));
  EXPECT_TRUE(driver.WaitUntil([] { return !Shows("WeaponWheel") && Time::Scale() == 1; }, 1));

  // Held, the aim pad aims; held off its middle it turns the view as a stick does.
  const float aimYaw = Yaw();
  const Vec2 aim = Press(3, At("AimPad"), {60, 0});
  driver.Wait(0.5f);
  EXPECT_EQ(hero->CurrentMoveState(), Player::MoveState::Aim) << "the aim pad aims";
  EXPECT_GT(std::fabs(std::remainder(Yaw() - aimYaw, 360.0f)), 5) << "and turns the view";
  Lift(3, aim);
  driver.Wait(1);

  // The car button takes the car; the pedal lever pulls away, and the steering wheel turned clockwise turns it
  // right while the pedal is held; the get-out button puts him back on his feet. The front car of the row has the
  // open street before it.
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  hero->GetTransform().SetPosition(c().Position() - c().Right() * 2.6f + c().Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  ASSERT_TRUE(driver.Tap("GetInVehicle"));
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "the car button takes the car";
  driver.Wait(1);
  const Vec3 heading = c().Forward();
  const Vec2 pedal = Press(1, At("Pedals"), {0, 120});
  driver.Wait(2);
  EXPECT_GT(Speed(), 5) << "the pedal lever pulls away";
  const Vec2 steer = TurnWheel(2, 300);
  EXPECT_GT(VirtualInput::GetAxis("Horizontal"), 0.5f) << "the wheel is the steering";
  driver.Wait(1.2f);
  EXPECT_LT(Dot(c().Forward(), heading), 0.95f) << "the steering wheel turns the car";
  EXPECT_GT(Dot(Cross(heading, c().Forward()), Vec3(0, 1, 0)), 0) << "to the right";
  Lift(2, steer);
  driver.Touch(1, Kind::FingerMove, pedal - Vec2(0, 240));  // down the lever: the brake
  EXPECT_TRUE(driver.WaitUntil([&] { return Speed() < 1; }, 4)) << "the lever brakes";
  Lift(1, pedal - Vec2(0, 240));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  ASSERT_TRUE(driver.Tap("GetOutVehicle"));
  EXPECT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) << "the get-out button";
}

// Two thumbs at once, as a phone is held: on foot the stick walks him while the other thumb drags the look pad, in
// the car the pedal lever drives while the other turns the wheel. Both act together, and lifting either thumb
// leaves what the other holds as it was.
TEST_F(PlayTouch, TwoThumbsActAtOnceAndLiftingOneLeavesTheOther) {
  auto turnedSince = [&](float yaw) { return std::fabs(std::remainder(Yaw() - yaw, 360.0f)); };
  // A finger put down at `from` and slid by `by` a frame for `steps` frames; it stays down at the end.
  auto dragLook = [&](int finger, Vec2 from, Vec2 by, int steps) {
    driver.Touch(finger, Kind::FingerDown, from);
    driver.Step();
    for (int i = 1; i <= steps; ++i) {
      driver.Touch(finger, Kind::FingerMove, from + by * static_cast<float>(i));
      driver.Step();
    }
    return from + by * static_cast<float>(steps);
  };
  const Vec2 pad = At("LookPad");
  const Vec2 stick = Press(1, At("MoveStick"), {0, 120});
  driver.Wait(0.5f);
  ASSERT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "the stick is pushed forward";
  Vec3 from = HeroAt();
  float yaw = Yaw();
  Vec2 look = dragLook(2, pad, {-8, 0}, 30);
  EXPECT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "the stick stays pushed while the other thumb looks round";
  EXPECT_GT(turnedSince(yaw), 10) << "the look pad turns the view while the stick is held";
  EXPECT_GT(Distance(HeroAt(), from), 0.5f) << "he walks while the view turns";
  Lift(2, look);
  from = HeroAt();
  driver.Wait(1);
  EXPECT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "lifting the look thumb leaves the stick pushed";
  EXPECT_GT(Distance(HeroAt(), from), 1) << "and he walks on";
  look = dragLook(2, pad, {-8, 0}, 5);
  Lift(1, stick);
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0) << "the lifted stick lets go";
  yaw = Yaw();
  for (int i = 1; i <= 20; ++i) {
    driver.Touch(2, Kind::FingerMove, look + Vec2(-8.0f * i, 0));
    driver.Step();
  }
  EXPECT_GT(turnedSince(yaw), 10) << "the look thumb still turns the view after the stick's is lifted";
  Lift(2, look + Vec2(-160, 0));
  driver.Wait(0.5f);

  TakeThePickupOut(6);
  const Vec3 heading = c().Forward();
  const Vec2 pedal = Press(1, At("Pedals"), {0, 120});
  driver.Wait(1);
  ASSERT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "the lever is pushed to the gas";
  // Turned not far, and not for long, so that the car does not reach the kerb.
  const Vec2 steer = TurnWheel(2, 90);
  EXPECT_GT(VirtualInput::GetAxis("Horizontal"), 0.3f) << "the wheel is turned";
  EXPECT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "the lever stays on the gas while the wheel is turned";
  driver.Wait(0.5f);
  EXPECT_GT(Speed(), 4) << "the car drives";
  EXPECT_GT(Dot(Cross(heading, c().Forward()), Vec3(0, 1, 0)), 0.02f) << "and turns right at once";
  Lift(2, steer);
  const float speed = Speed();
  driver.Wait(0.3f);
  EXPECT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "lifting the wheel thumb leaves the lever on the gas";
  EXPECT_GT(Speed(), speed) << "and the car still gathers speed";
  const Vec2 again = TurnWheel(2, 90);
  Lift(1, pedal);
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0) << "the lifted lever lets go";
  driver.Wait(0.5f);
  EXPECT_GT(VirtualInput::GetAxis("Horizontal"), 0.3f) << "lifting the lever's thumb leaves the wheel turned";
  Lift(2, again);
}

// A quick thumb lands on the stick and pushes it before the next frame: the stick that sits down under the thumb
// sits where it landed, so the push walks him as a slower one does.
TEST_F(PlayTouch, AStickPushedInTheFrameTheThumbLandsWalksHim) {
  const Vec2 stick = At("MoveStick");
  driver.Touch(1, Kind::FingerDown, stick);
  driver.Touch(1, Kind::FingerMove, stick + Vec2(0, 60));
  driver.Touch(1, Kind::FingerMove, stick + Vec2(0, 120));
  driver.Step();
  driver.Wait(0.5f);
  EXPECT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "the stick is pushed forward";
  const Vec3 from = HeroAt();
  driver.Wait(1);
  EXPECT_GT(Distance(HeroAt(), from), 1) << "and walks him";
  Lift(1, stick + Vec2(0, 120));
}

// A job's mark pinned to the screen's edge while he drives slides off the car's wheel and its pedal lever, as it
// does off the buttons, so neither the wheel's rim nor the lever's knob is drawn over.
TEST_F(PlayTouch, AMarkRoundTheEdgeNeverCoversTheWheelOrThePedals) {
  TakeThePickupOut(6);
  UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  SceneObject& probe = SceneObject::Create("Probe");
  marks->SetTargetStaticMark(&probe);
  marks->ActivateStaticMark(true);
  SceneObject* mark = SceneObject::Find("WaypointScreenMark");
  ASSERT_NE(mark, nullptr);
  Ui& ui = *Ui::Current();
  auto shown = [](const char* control, const char* part) -> RectTransform* {
    SceneObject* o = SceneObject::Find(control);
    Transform* p = o ? o->transform.Find(part) : nullptr;
    return p ? p->Owner().Get<RectTransform>() : nullptr;
  };
  RectTransform* wheel = shown("SteeringWheel", "Wheel");
  RectTransform* pedals = shown("Pedals", "Track");
  ASSERT_TRUE(wheel && pedals);
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  constexpr int kDirections = 48;
  int clear = 0;
  for (int i = 0; i < kDirections; ++i) {
    // Far off the screen in one direction round its centre, in front of the view.
    const Transform& view = Camera::Main()->Owner().transform;
    const float a = 2 * 3.14159265f * static_cast<float>(i) / kDirections;
    probe.transform.SetPosition(view.Position() + view.Forward() * 10.0f + view.Right() * (60 * std::cos(a)) +
                                view.Up() * (40 * std::sin(a)));
    driver.Step(2);
    ui.UpdateLayout();
    ASSERT_TRUE(mark->ActiveInHierarchy());
    const Rect box = mark->Get<RectTransform>()->ScreenRect();
    EXPECT_FALSE(overlap(box, wheel->ScreenRect())) << "direction " << i << ": the mark covers the wheel";
    EXPECT_FALSE(overlap(box, pedals->ScreenRect())) << "direction " << i << ": the mark covers the pedals";
    if (HasFailure()) break;
    ++clear;
  }
  EXPECT_EQ(clear, kDirections);
}

// One stroke of a thumb round the car's wheel steers most of the way to the lock, as a phone driver needs for a
// corner; a short flick beyond it reaches the lock, and let go, the wheel comes back.
TEST_F(PlayTouch, OneThumbStrokeRoundTheWheelSteersMostOfTheWay) {
  TakeThePickupOut(6);
  const Vec2 thumb = TurnWheel(2, 150);
  EXPECT_GT(VirtualInput::GetAxis("Horizontal"), 0.75f) << "a 150 degree stroke";
  const float a = glm::radians(80.0f - 150 - 60);
  const Vec2 centre = At("SteeringWheel");
  const Vec2 on = centre + glm::length(thumb - centre) * Vec2(std::cos(a), std::sin(a));
  for (int i = 1; i <= 6; ++i) {
    driver.Touch(2, Kind::FingerMove, thumb + (on - thumb) * (static_cast<float>(i) / 6));
    driver.Step();
  }
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 1) << "a little more is the lock";
  Lift(2, on);
  driver.Wait(3);
  EXPECT_LT(VirtualInput::GetAxis("Horizontal"), 0.1f) << "let go, it comes back";
}

// A thumb slid a little on the aim pad puts the sights on a man, and resting there it holds them; only pushed well
// off the pad's middle does it turn the view on, as a stick does.
TEST_F(PlayTouch, AThumbRestingNearTheAimPadsMiddleHoldsTheSights) {
  const Vec2 aim = Press(3, At("AimPad"), {24, 0});
  driver.Wait(0.5f);
  const float lined = Yaw();
  driver.Wait(1);
  EXPECT_LT(std::fabs(std::remainder(Yaw() - lined, 360.0f)), 1) << "the sights stay where the slide put them";
  const Vec2 pushed = aim + Vec2(66, 0);
  driver.Touch(3, Kind::FingerMove, pushed);
  driver.Step();
  const float before = Yaw();
  driver.Wait(0.5f);
  EXPECT_GT(std::fabs(std::remainder(Yaw() - before, 360.0f)), 5) << "pushed far out, the pad turns the view";
  Lift(3, pushed);
}

}  // namespace
}  // namespace bay
