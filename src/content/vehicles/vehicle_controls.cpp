#include "content/vehicles/vehicle_controls.h"

#include <cmath>

#include "camera_input/controls/control_panel.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/touch/touch_widgets.h"
#include "content/city/city_plan.h"
#include "content/scenes/road_crossings.h"
#include "content/ui/theme.h"
#include "missions/races/race_manager.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/controllers/steering_keys.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

namespace {

constexpr Vec4 kKnobTint{1, 1, 1, 0.85f};
constexpr int kGlyphLeft = 0xe5cb, kGlyphRight = 0xe5cc;  ///< Chevrons at the steering track's ends.
constexpr int kGlyphUp = 0xe5ce, kGlyphDown = 0xe5cf;     ///< Chevrons at an upright lever's ends.
constexpr float kButtonSize = 150;
constexpr int kSteerRange = 150;  ///< Pixels of travel to full lock.
/// Seconds a held steering key takes to full lock at a crawl. At speed, where a key turns the wheel less, it takes
/// longer to its reach, up to the longest: a tap of 0.4 s at 40 km/h then moves the car over by about a lane, where
/// the crawl's quick ramp turned it 15 degrees and across the street.
constexpr float kKeySteerReachTime = 0.25f;
constexpr float kKeySteerLongestReachTime = 0.57f;
constexpr float kKeySteerReturn = 0.12f;  ///< Seconds the wheel takes back to straight once let go.
/// At a standstill a held key turns the wheel to full lock at once, and a let-go wheel comes back over a moment,
/// easing into the quick ramp and return above as the car comes up to full lock's speed. At a walking pace the car
/// turns only a little for each moment the wheel is turned: with the quick ramp and return of speed, a tap of a
/// tenth of a second at 5 km/h turned the pickup half a degree, and nosing out of a kerb or round a crossing took
/// tap after tap.
constexpr float kKeySteerCrawlReachTime = 0.1f;
constexpr float kKeySteerCrawlReturn = 0.3f;
// A held key gives full lock at a crawl, for a tight turn into a side street, and from there on turns the wheel less
// as the car goes faster, so that through the speeds a corner is taken at the car turns at an even 44 deg/s: a
// quarter round takes a little over two seconds, time enough to see the new street come square and let go. At full
// lock up to town speed the turn quickened with speed to 65 deg/s, and a player let go too late.
constexpr float kKeyFullLockSpeed = 4.7f;  ///< m/s (17 km/h) up to which a held key gives full lock.
constexpr float kKeyFalloff = 1;           ///< Past it the reach falls as the speed grows: 0.68 of full lock at 25 km/h.
// Past a corner's speed the wheel turns as far as keeps the car's sideways pull even, at about half what the tyres
// hold, so that a key held a moment too long at town speed bends the car over by about a lane rather than onto the
// pavement. Turned at 44 deg/s up to 45 km/h, the pickup pulled a g round a held key at 40 km/h, and a press of half
// a second at 30 mph swung it 10 degrees and onto the kerb within the second.
/// m/s (25 km/h), from which the reach falls by the square of the speed.
constexpr float kKeyKneeSpeed = 6.9f;
constexpr float kKeyFalloffPastKnee = 2;
/// Share of full lock a held key still gives at any speed: a bend of the open road at 100 km/h.
constexpr float kKeyLeastReach = 0.04f;
// A key held on into a corner, once it is told from a lane change, turns the wheel as far as at a corner's pace
// through town speeds, so that a car braked into the corner comes round within the street it turns into. Out of
// town the wheel eases off steeply from 45 km/h (m/s), and never under 0.3 of full lock.
constexpr float kKeyCornerKneeSpeed = 12.5f;
constexpr float kKeyCornerFalloffPastKnee = 2.6f;
constexpr float kKeyCornerLeastReach = 0.3f;
/// While a steering key is held, a held W takes the car up to 30 km/h (m/s), from a crawl out of a side street, and past
/// that keeps it a little under the speed the turn began at, as a driver eases off into a corner, and speeds it up
/// again once the key is let go. Let speed up round a corner taken at 40 km/h, the pickup came out of it at 60 km/h
/// and 22 m on, across the street it turned into. A block's run with W held brings a car to the next crossing at
/// 60 to 75 km/h, and a corner begun that fast was left to W, which carried the car on round it faster still and onto
/// the far pavement. A turn begun over 80 km/h is a bend of the open road or a racer's line, held by the keys while
/// the car speeds up along it, and leaves W alone.
constexpr float kKeyTurnPaceFloor = 8.3f;
constexpr float kKeyTurnPaceShare = 0.95f;
constexpr float kKeyTurnPaceUpTo = 22.2f;
/// A corner begun faster than 23 km/h (m/s) with W still held is eased down to it once A or D has been down a
/// moment: W then brakes while the car is over it, and lets it round the corner at that pace. Along a street the
/// moment outlasts a lane change's tap (0.45 s at 60 km/h): braked in its last 0.1 s, the pickup's two taps moved it
/// under a lane over. A 0.2 s tap at 50 km/h costs what the coast does, about 1.3 km/h.
constexpr float kKeyCornerPace = 6.5f;
constexpr float kKeyCornerBrakeAfter = 0.5f;
/// At a crossing, or about to enter one, a held key is a turn into the crossing road, and it is eased at once: a
/// block's run with W held brings a car to the corner at 60 to 75 km/h, where it covers 4 m in each 0.2 s. Eased
/// only after a lane change's tap, the pickup begun into a corner at 60 came out of its quarter turn 17 m on and at
/// 75 22 m on, past the far pavement of a street of two lanes each way, among its lamp posts and signal poles.
constexpr float kKeyCrossingBrakeAfter = 0;
/// Eased into a crossing's corner, a held key turns the wheel as far as at two thirds of the car's speed: it turns
/// tighter as it sheds speed, at up to 65 deg/s, and comes out of the quarter turn on the street it turned into. By
/// the reach of its own speed it ran on wide at 30 to 40 deg/s while it braked.
constexpr float kKeyCrossingReachShare = 0.67f;
/// m: the job's pickup's wheelbase, whose line round a crossing's corner a shorter car keeps to.
constexpr float kKeyCrossingWheelBase = 3;
/// A shorter car of the town's is also lighter and brakes harder for its weight (the hatchback's pull, which W brakes
/// with too, is 13 m/s² against the pickup's 6): braked into the corner, it reaches the corner's pace within a
/// shorter run and starts round sooner. Put on the pickup's circle, the hatchback and the saloon came round 0.6 m
/// tighter than it, into the oncoming lane, and let go at the quarter turn ran on over the kerb inside the corner.
/// By the square and a half of the ratio, turned as a car of 4.2 m and 3.5 m, they come a quarter round 3 to 4 m
/// short of the avenue's far kerb, at its middle as the pickup does, and let go they run up it clear of that kerb.
constexpr float kKeyCrossingWheelBasePower = 2.5f;
/// Seconds the wheel takes back to straight once let go out of a crossing's corner. Let go at the quarter turn, a car
/// turning at 65 deg/s ran on round by the wheel's return: over 0.12 s it came out 7 degrees past the street it
/// turned into, crossed to its far side and went over the kerb within 20 m.
constexpr float kKeyCrossingReturn = 0.06f;
/// A turn begun this far (m) from a crossing's middle, along the car's way or across it, counts as begun at it: the
/// half width of an avenue of two lanes each way, and the few metres before its kerb where a player turns in.
constexpr float kCrossingHalf = 6.5f;
constexpr float kCrossingLead = 8;
/// m above street level, past which the car is not on the streets (a deck, a roof, a ramp's top).
constexpr float kOnTheStreetsWithin = 3;

/// Whether the player races: from the start's countdown to the finish.
bool Racing() {
  const RaceManager* race = RaceManager::TryInstance();
  return race && (race->currentRaceState == RaceState::Start || race->currentRaceState == RaceState::Race);
}

/// Whether a car at `car` is in a crossing of the city's roads or coming up to one.
bool AtACrossing(const Transform& car) {
  const Vec3 at = car.Position();
  if (std::fabs(at.y - CityPlan::kGroundHeight) > kOnTheStreetsWithin) return false;
  Vec2 ahead(car.Forward().x, car.Forward().z);
  const float length = glm::length(ahead);
  if (length < 1e-3f) return false;
  ahead /= length;
  const Vec2 p(at.x, at.z);
  const Vec2 to = roads::NearestCrossing(p) - p;
  const float along = glm::dot(to, ahead), across = std::fabs(ahead.x * to.y - ahead.y * to.x);
  return across < kCrossingHalf && along > -kCrossingHalf && along < kCrossingHalf + kCrossingLead;
}
constexpr int kPedalRange = 130;  ///< Pixels of travel to full throttle or brake.

Image& Tint(SceneObject& o, Vec4 color, bool round) {
  Image& i = o.Add<Image>();
  if (round) i.sprite = theme::CircleSprite();
  else i.sprite = theme::PanelSprite();
  i.color = color;
  return i;
}

/// A one-axis stick drawn as a rounded track with a knob and a glyph at each end; its keys stand in for a finger.
Joystick& Lever(SceneObject& panel, const char* name, Vec2 anchor, Vec2 position, Vec2 track, bool horizontal,
                int range, std::shared_ptr<const Sprite> knobSprite, float knobSize, int glyphLow, int glyphHigh) {
  SceneObject& area = theme::Element(name, panel, anchor, anchor, position, track + Vec2(120, 120));
  theme::TouchArea(area);
  SceneObject& base = theme::Element("Track", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, track);
  Image& trackImage = Tint(base, theme::kTouchFill, false);
  trackImage.type = ImageType::Sliced;
  trackImage.raycastTarget = false;
  float reach = (horizontal ? track.x : track.y) * 0.5f - 40;
  Vec2 low = horizontal ? Vec2(-reach, 0) : Vec2(0, -reach), high = -low;
  theme::AddGlyph(base, "Low", glyphLow, {0.5f, 0.5f}, low, 48, {1, 1, 1, 0.7f}).raycastTarget = false;
  theme::AddGlyph(base, "High", glyphHigh, {0.5f, 0.5f}, high, 48, {1, 1, 1, 0.7f}).raycastTarget = false;
  SceneObject& knob = theme::Element("Knob", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {knobSize, knobSize});
  Image& knobImage = Tint(knob, kKnobTint, true);
  knobImage.sprite = std::move(knobSprite);
  knobImage.raycastTarget = false;
  Joystick& stick = area.Add<Joystick>();
  stick.StaticPosition = true;
  stick.Base = base;
  stick.Thumb = knob;
  stick.MovementRange = range;
  if (horizontal) {
    stick.axesToUse = AxisOption::OnlyHorizontal;
    stick.keyUp = stick.keyDown = Key::None;
  } else {
    stick.axesToUse = AxisOption::OnlyVertical;
    stick.keyLeft = stick.keyRight = Key::None;
  }
  return stick;
}

/// The steering lever at the bottom left of the two-wheelers' and the tank's panels. Its knob is the pedals' own: a
/// wheel's picture there asked to be turned, as the car's wheel is, where this one only slides.
Joystick& SteerLever(SceneObject& panel) {
  return Lever(panel, "Steering", {0, 0}, {360, 210}, {2 * kSteerRange + 170.0f, 96}, true, kSteerRange,
               theme::KnobSprite(), 120, kGlyphLeft, kGlyphRight);
}

constexpr Vec2 kWheelSpot{250, 250};  ///< The car's steering wheel's centre, from the bottom left corner.
constexpr float kWheelSize = 300;      ///< Across its rim.
constexpr float kWheelReach = 70;      ///< Room round the rim where a finger still takes hold of it.
/// Degrees the car's wheel turns each way to full lock. A thumb on the rim sweeps some 150 degrees in one stroke;
/// at the widget's own three half turns that gave barely a quarter of the lock, and a corner asked for three or four
/// strokes with the wheel sliding back between them. Here one stroke steers most of the way, and a little more
/// takes it to the lock.
constexpr float kWheelLock = 180;

/// The car's steering wheel at the bottom left, turned by a finger on its rim or by the keys: A and D push a stick
/// of no look of its own, which turns the wheel as far as they push it. Returns that stick.
Joystick& SteeringWheel(SceneObject& panel) {
  SceneObject& area = theme::Element("SteeringWheel", panel, {0, 0}, {0, 0}, kWheelSpot,
                                     Vec2(kWheelSize + 2 * kWheelReach));
  theme::TouchArea(area);
  // The wheel moves and turns as one with a dark disc under it, as under every round control, which keeps its
  // light rim plain over a bright pavement.
  SceneObject& image = theme::Element("Wheel", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, Vec2(kWheelSize));
  Tint(theme::Fill("Disc", image), theme::kTouchFill, true).raycastTarget = false;
  Image& picture = Tint(theme::Fill("Picture", image), kKnobTint, true);
  picture.sprite = theme::SteeringWheelSprite();
  picture.raycastTarget = false;
  // The keys that turn it, at its foot, where the wheel's turn does not carry them round.
  theme::KeyCap(theme::Element("Keys", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, Vec2(kWheelSize)), "A D");
  Wheel& wheel = area.Add<Wheel>();
  wheel.WheelImage = image;
  wheel.MaxMinRotationAngle = kWheelLock;
  SceneObject& keysObject = theme::Element("SteeringKeys", panel, {0, 0}, {0, 0}, kWheelSpot, {0, 0});
  keysObject.SetActive(false);  // wired to the wheel before it first wakes, so it never takes the axis itself
  Joystick& keys = keysObject.Add<Joystick>();
  keys.KeysTurn = wheel;
  keys.MovementRange = kSteerRange;
  keys.axesToUse = AxisOption::OnlyHorizontal;
  keys.keyUp = keys.keyDown = Key::None;
  keysObject.SetActive(true);
  return keys;
}

/// An upright lever on the right: the pedals, a lean or the altitude, `x` in from the right edge.
Joystick& PedalLever(SceneObject& panel, const char* name, float x, int glyphLow, int glyphHigh) {
  return Lever(panel, name, {1, 0}, {x, 250}, {96, 2 * kPedalRange + 150.0f}, false, kPedalRange, theme::KnobSprite(),
               120, glyphLow, glyphHigh);
}

/// The throttle and brake lever: S brakes even while W is still held.
Joystick& Pedals(SceneObject& panel) {
  Joystick& pedals = PedalLever(panel, "Pedals", -170, theme::kGlyphBrake, theme::kGlyphGas);
  pedals.DownKeyWins = true;
  return pedals;
}

constexpr Vec2 kSpeedReadoutSpot{-430, 190};  ///< The speed chip, from the bottom right corner, left of the pedals.
constexpr Vec2 kSpeedReadoutSize{190, 120};

/// The car's speed in miles per hour, on a dark chip between the banner and the pedals.
Text& SpeedReadout(SceneObject& panel) {
  SceneObject& chip = theme::Element("Speedometer", panel, {1, 0}, {1, 0}, kSpeedReadoutSpot, kSpeedReadoutSize);
  theme::Panel(chip, theme::kTouchFill).raycastTarget = false;
  Text& speed = theme::AddLabel(chip, "Speed", "0", {0, 0.35f}, {1, 1}, {0, 0}, {0, 0}, theme::kHeadingSize);
  theme::AddLabel(chip, "Unit", "MPH", {0, 0}, {1, 0.4f}, {0, 0}, {0, 0}, theme::kCaptionSize).raycastTarget = false;
  speed.raycastTarget = false;
  return speed;
}

/// A held on-screen button for a named virtual button, with its key.
SceneObject& HoldButton(SceneObject& panel, const char* name, const char* label, Vec2 position, Key key, Vec4 tint) {
  SceneObject& b = theme::Element(name, panel, {1, 0}, {1, 0}, position, {130, 130});
  Tint(b, tint, true);
  theme::Label(b, label, theme::kBodySize).raycastTarget = false;
  b.Add<VirtualButton>(name);
  b.Add<KeyShortcut>(key);
  return b;
}

SceneObject& LookPad(SceneObject& panel) {
  SceneObject& look = theme::Element("LookPad", panel, {0.3f, 0.35f}, {1, 1}, {0, 0}, {0, 0});
  theme::TouchArea(look);
  TouchPad& pad = look.Add<TouchPad>();
  pad.HorizontalAxisName = "Horizontal_R";
  pad.VerticalAxisName = "Vertical_R";
  return look;
}

/// A fixed move stick at the bottom left: its track and its knob.
Joystick& MoveStick(SceneObject& panel) {
  SceneObject& area = theme::Element("Move", panel, {0, 0}, {0, 0}, {260, 260}, {340, 340});
  theme::TouchArea(area);
  SceneObject& base = theme::Element("Track", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {260, 260});
  Tint(base, theme::kTouchFill, true).raycastTarget = false;
  SceneObject& knob = theme::Element("Knob", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
  Tint(knob, kKnobTint, true).raycastTarget = false;
  Joystick& stick = area.Add<Joystick>();
  stick.StaticPosition = true;
  stick.Base = base;
  stick.Thumb = knob;
  stick.MovementRange = 120;
  return stick;
}

/// The filled ring over a fire button that shows its reload.
Image& ReloadRing(SceneObject& button) {
  SceneObject& reload = theme::Element("Reload", button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
  Image& ring = Tint(reload, Vec4(1, 0.85f, 0.3f, 0.5f), true);
  ring.raycastTarget = false;
  ring.type = ImageType::Filled;
  return ring;
}

/// The two-wheeler panels: steering, throttle and a lean lever on the arrow keys; the bicycle adds a jump. Returns
/// the steering lever.
Joystick& BuildTwoWheelPanel(SceneObject& root, const char* name, ControlsType type, bool jump) {
  SceneObject& panel = theme::Element(name, root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  LookPad(panel);
  Joystick& steer = SteerLever(panel);
  Joystick& pedals = Pedals(panel);
  Joystick& lean = PedalLever(panel, "Lean", -420, kGlyphDown, kGlyphUp);
  lean.verticalAxisName = "Lean";
  lean.keyUp = Key::Up;
  lean.keyDown = Key::Down;
  if (jump) HoldButton(panel, "Jump", "JUMP", {-620, 200}, Key::Space, theme::kTouchFill);
  auto& p = panel.Add<BikeControlPanel>();
  p.controlsType = type;
  p.Joysticks = {steer, pedals, lean};
  panel.SetActive(false);
  return steer;
}

// A bicycle on full lock turns round in under three metres: it needs it at a walking pace, but at its 18 km/h
// cruise a held key swung it at 115 deg/s and a tap of a third of a second turned it 22 degrees. Its keys give full
// lock up to a jog and ease off by the square of the speed from a fast run, and over a moment as the car's do: the
// same tap at its cruise turns it 5 degrees, and a held key still turns it round within 5.2 m at 15 km/h.
constexpr float kBikeKeyFullLockSpeed = 3;  ///< m/s (11 km/h).
constexpr float kBikeKeyKneeSpeed = 3.5f;   ///< m/s (13 km/h).

/// Keys that turn the lever less the faster the vehicle goes: full lock at a crawl, then easing off by the speed and,
/// past a knee, by its square. The car's figures; a vehicle with its own sets them after.
SteeringKeys& SpeedShapedSteeringKeys(Joystick& steer) {
  SteeringKeys& keys = steer.Owner().Add<SteeringKeys>();
  keys.Lever = steer;
  keys.FullLockSpeed = kKeyFullLockSpeed;
  keys.Falloff = kKeyFalloff;
  keys.KneeSpeed = kKeyKneeSpeed;
  keys.FalloffPastKnee = kKeyFalloffPastKnee;
  keys.LeastReach = kKeyLeastReach;
  return keys;
}

void BuildTankPanel(SceneObject& root) {
  SceneObject& panel = theme::Element("Tank", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  LookPad(panel);
  // The hull's turn is pushed in each physics step: its keys move the lever ahead of them, as the car's do.
  Joystick& steer = SteerLever(panel);
  steer.KeysBeforePhysics = true;
  Joystick& pedals = Pedals(panel);
  SceneObject& fire = HoldButton(panel, "Fire", "FIRE", {-420, 200}, Key::X, Vec4(0.75f, 0.2f, 0.15f, 0.6f));
  Image& ring = ReloadRing(fire);
  auto& p = panel.Add<TankControlPanel>();
  p.controlsType = ControlsType::Tank;
  p.Joysticks = {steer, pedals};
  p.ReloadIndicator = ring;
  panel.SetActive(false);
}

/// The helicopter: a move stick that tilts it, an altitude lever on Space and Shift, the minigun and the rockets.
void BuildCopterPanel(SceneObject& root) {
  SceneObject& panel = theme::Element("Copter", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& look = LookPad(panel);
  Joystick& stick = MoveStick(panel);
  Joystick& lift = PedalLever(panel, "Altitude", -170, kGlyphDown, kGlyphUp);
  lift.verticalAxisName = "Vertical_Heli";
  lift.keyUp = Key::Space;
  lift.keyDown = Key::LeftShift;
  HoldButton(panel, "Fire", "GUN", {-420, 160}, Key::X, Vec4(0.75f, 0.2f, 0.15f, 0.6f));
  SceneObject& rockets = HoldButton(panel, "Fire2", "RKT", {-420, 330}, Key::Z, Vec4(0.8f, 0.45f, 0.1f, 0.6f));
  Image& ring = ReloadRing(rockets);
  auto& p = panel.Add<HelicopterControlPanel>();
  p.controlsType = ControlsType::Copter;
  p.MoveJoystick = stick;
  p.RotatePad = look.Get<TouchPad>();
  p.ReloadIndicator = ring;
  panel.SetActive(false);
}

/// The walking mechs: a move stick, the lasers and the missiles with their reload ring, and the quarter-turn buttons
/// that only a mech with side rotation shows.
void BuildMechPanel(SceneObject& root) {
  SceneObject& panel = theme::Element("Mech", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& look = LookPad(panel);
  Joystick& stick = MoveStick(panel);
  HoldButton(panel, "Fire", "LASER", {-200, 200}, Key::X, Vec4(0.2f, 0.6f, 0.85f, 0.6f));
  SceneObject& rockets = HoldButton(panel, "Fire2", "RKT", {-380, 200}, Key::Z, Vec4(0.8f, 0.45f, 0.1f, 0.6f));
  Image& ring = ReloadRing(rockets);
  // The quarter turns are dark discs, as the round controls on foot are: a pale one kept its white word
  // unreadable over the bright yard and the sky.
  SceneObject& left = HoldButton(panel, "TurnLeft", "L90", {-560, 200}, Key::Q, theme::kTouchFill);
  SceneObject& right = HoldButton(panel, "TurnRight", "R90", {-560, 360}, Key::E, theme::kTouchFill);
  auto& p = panel.Add<MechControlPanel>();
  p.controlsType = ControlsType::Mech;
  p.MoveJoystick = stick;
  p.RotatePad = look.Get<TouchPad>();
  p.ReloadIndicator = ring;
  p.RotateLeft = left;
  p.RotateRight = right;
  left.SetActive(false);
  right.SetActive(false);
  panel.SetActive(false);
}

constexpr float kTransformButton = 130;       ///< The robot's TRANSFORM disc (layout units).
constexpr float kTransformLabelWidth = 106;  ///< Its word's room across the disc's middle, clear of the rim.

/// The robot's TRANSFORM button, above the left stick, on the `Action` virtual button and the T key.
SceneObject& TransformButton(SceneObject& panel) {
  SceneObject& b =
      theme::Element("Action", panel, {0, 0}, {0, 0}, {205, 560}, {kTransformButton, kTransformButton});
  // The HUD's dark disc and light rim, as every other round control has.
  Tint(b, theme::kTouchFill, true);
  Image& rim = theme::Fill("Rim", b).Add<Image>();
  rim.sprite = theme::RingSprite();
  rim.color = theme::kTouchRim;
  rim.raycastTarget = false;
  // One word on one line, as large as the disc's middle takes it.
  Text& label = theme::AddLabel(b, "Label", "TRANSFORM", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kTransformLabelWidth, 48},
                                theme::kBodySize * 0.85f);
  label.horizontalOverflow = HorizontalOverflow::Overflow;  // never broken: the size shrinks to fit it instead
  label.bestFit = true;
  label.bestFitMinSize = theme::kCaptionSize * 0.7f;
  label.bestFitMaxSize = theme::kBodySize * 0.85f;
  label.raycastTarget = false;
  b.Add<VirtualButton>("Action");
  b.Add<KeyShortcut>(Key::T);
  b.SetActive(false);
  return b;
}

Button& VehicleButton(SceneObject& parent, const char* name, int icon) {
  Button& b = theme::MakeButton(parent, name, "", theme::ButtonStyle::Icon, {1, 0}, kVehicleButtonSpot,
                                {kButtonSize, kButtonSize}, icon);
  b.Owner().Add<KeyShortcut>(Key::F);
  return b;
}

}  // namespace

void AddRidingSticks(SceneObject& panel) {
  LookPad(panel);
  // The keys it stands for, as under the stick the hero walks by.
  if (SceneObject* track = MoveStick(panel).Base.Get()) theme::KeyCap(*track, "WASD");
}

void BuildVehicleControls(ControlsPanelManager& controls, PlayerInteractionsManager& interactions) {
  Ref<PlayerInteractionsManager> pim = interactions;
  SceneObject& root = controls.Owner();

  // Get in: shown on the on-foot panel while a vehicle is offered.
  if (SceneObject* onFoot = controls.GetControlPanel(ControlsType::Character)) {
    Button& in = VehicleButton(*onFoot, "GetInVehicle", static_cast<int>(theme::Icon::Car));
    in.authoredClick.Add(nullptr, 0, [pim] {
      if (PlayerInteractionsManager* p = pim.Get()) p->GetIntoVehicle();
    });
    in.Owner().SetActive(false);
    interactions.GetInButton = in.Owner();
    // The button shows what it offers.
    if (SceneObject* icon = in.Owner().FindDeep("Icon")) interactions.GetInButtonImage = icon->Get<Image>();
    using theme::Icon;
    interactions.GetInSprites = {.Car = theme::IconSprite(Icon::Car),
                                 .Motorbike = theme::IconSprite(Icon::Motorbike),
                                 .Bicycle = theme::IconSprite(Icon::Bicycle),
                                 .Tank = theme::IconSprite(Icon::Tank),
                                 .Copter = theme::IconSprite(Icon::Helicopter),
                                 .Mech = theme::IconSprite(Icon::Mech),
                                 .Boat = theme::IconSprite(Icon::Boat)};
  }

  SceneObject& car = theme::Element("Car", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& look = theme::Element("LookPad", car, {0.3f, 0.35f}, {1, 1}, {0, 0}, {0, 0});
  theme::TouchArea(look);
  TouchPad& pad = look.Add<TouchPad>();
  pad.HorizontalAxisName = "Horizontal_R";
  pad.VerticalAxisName = "Vertical_R";
  // The car's keys turn the wheel as hands do: over a moment, back quicker, and less the faster it goes, so a tap
  // at speed changes lane instead of throwing the car onto the far kerb.
  Joystick& steer = SteeringWheel(car);
  steer.KeyRampTime = kKeySteerReachTime;
  steer.KeyReturnTime = kKeySteerReturn;
  steer.KeysBeforePhysics = true;
  SteeringKeys& keys = SpeedShapedSteeringKeys(steer);
  keys.CornerKneeSpeed = kKeyCornerKneeSpeed;
  keys.CornerFalloffPastKnee = kKeyCornerFalloffPastKnee;
  keys.CornerLeastReach = kKeyCornerLeastReach;
  // A racer's car is not eased round a corner: its player steers it round the course's bends at speed.
  keys.BendsBeforeACorner = [](const DrivableVehicle& vehicle) {
    return vehicle.GetVehicleType() == VehicleType::Car && !Racing();
  };
  keys.ReachTime = kKeySteerReachTime;
  keys.LongestReachTime = kKeySteerLongestReachTime;
  keys.ReturnTime = kKeySteerReturn;
  keys.CrawlReachTime = kKeySteerCrawlReachTime;
  keys.CrawlReturnTime = kKeySteerCrawlReturn;
  keys.Throttle = Pedals(car);
  keys.TurnPaceFloor = kKeyTurnPaceFloor;
  keys.TurnPaceShare = kKeyTurnPaceShare;
  keys.TurnPaceUpTo = kKeyTurnPaceUpTo;
  keys.CornerPace = kKeyCornerPace;
  keys.CornerBrakeAfter = kKeyCornerBrakeAfter;
  keys.CrossingBrakeAfter = kKeyCrossingBrakeAfter;
  keys.CrossingReachShare = kKeyCrossingReachShare;
  keys.CrossingWheelBase = kKeyCrossingWheelBase;
  keys.CrossingWheelBasePower = kKeyCrossingWheelBasePower;
  keys.CrossingReturnTime = kKeyCrossingReturn;
  keys.AtCrossing = AtACrossing;
  keys.EasesCorners = [] { return !Racing(); };
  // The motorbike turns its front wheel in each physics step: its keys move the lever ahead of them.
  BuildTwoWheelPanel(root, "Moto", ControlsType::Moto, false).KeysBeforePhysics = true;
  // The bicycle turns its front wheel as far as the lever stands, at once: its keys move the lever over a moment.
  Joystick& bike = BuildTwoWheelPanel(root, "Bike", ControlsType::Bike, true);
  bike.KeyRampTime = kKeySteerReachTime;
  bike.KeyReturnTime = kKeySteerReturn;
  // Its controller turns the wheel as far as the lever stands, whatever the speed, so its keys ease off with speed
  // as the car's do; no corner is eased for it, nor its pedalling held back: a rider leans round at his own pace. The
  // motorbike's controller eases its own steering in and turns the wheel less at speed.
  SteeringKeys& bikeKeys = SpeedShapedSteeringKeys(bike);
  bikeKeys.FullLockSpeed = kBikeKeyFullLockSpeed;
  bikeKeys.KneeSpeed = kBikeKeyKneeSpeed;
  bikeKeys.ReachTime = kKeySteerReachTime;
  bikeKeys.LongestReachTime = kKeySteerLongestReachTime;
  bikeKeys.ReturnTime = kKeySteerReturn;
  bikeKeys.CrawlReachTime = kKeySteerCrawlReachTime;
  bikeKeys.CrawlReturnTime = kKeySteerCrawlReturn;
  BuildTankPanel(root);
  BuildCopterPanel(root);
  BuildMechPanel(root);
  // Every vehicle panel shares the one get-out button, over their look pads.
  Button& out = VehicleButton(root, "GetOutVehicle", theme::kGlyphExit);
  out.authoredClick.Add(nullptr, 0, [pim] {
    if (PlayerInteractionsManager* p = pim.Get()) p->GetOutFromVehicle(false);
  });
  out.Owner().SetActive(false);
  interactions.GetOutButton = out.Owner();
  // The robot folds and unfolds from either panel.
  auto& transform = root.Add<TransformerButtons>();
  transform.Buttons.push_back(TransformButton(car));
  if (SceneObject* onFoot = controls.GetControlPanel(ControlsType::Character))
    transform.Buttons.push_back(TransformButton(*onFoot));
  auto& panel = car.Add<CarControlPanel>();
  panel.controlsType = ControlsType::Car;
  panel.SpeedReadout = SpeedReadout(car);
  car.SetActive(false);
  controls.SetUpPanels();
}

}  // namespace bay
