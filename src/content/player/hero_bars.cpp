#include "content/player/hero_bars.h"

#include <memory>
#include <string>

#include "content/art/palette.h"
#include "content/ui/theme.h"
#include "hud/values/vehicle_health_readout.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/character/player.h"
#include "player/stats/stat_bar.h"

namespace bay {

namespace {
using namespace theme;

// Under the level badge.
constexpr float kLeft = kLevelBadgeLeft;
constexpr float kWidth = 400;
constexpr float kTop = -kHeroBarsTop;
constexpr Vec2 kHealthSize{kWidth, kHealthBarHeight};
constexpr Vec2 kStaminaSize{kWidth, kStaminaBarHeight};
constexpr float kGap = kHeroBarsGap;
constexpr Vec2 kVehicleChipSize{250, 46};
constexpr float kColumnGap = 6;  ///< Between the entries of the column under the bars.
constexpr float kBlinkLength = 0.35f;  ///< s.
constexpr float kBlinkPeak = 0.7f;     ///< Alpha of the flash at its brightest.

/// The flash: idle, and a short rise and fall of the overlay's alpha on the "Blink" trigger.
std::shared_ptr<AnimatorController> BlinkController() {
  auto flash = std::make_shared<ClipData>();
  flash->name = "Blink";
  flash->length = kBlinkLength;
  flash->floats = {{"", "alpha", {{0, 0}, {kBlinkLength * 0.3f, kBlinkPeak}, {kBlinkLength, 0}}}};
  auto idle = std::make_shared<ClipData>();
  idle->name = "Idle";
  idle->length = 0.1f;
  idle->loop = true;
  idle->floats = {{"", "alpha", {{0, 0}}}};
  auto c = std::make_shared<AnimatorController>();
  c->Trigger("Blink");
  AnimatorLayer& base = c->Layer("Base");
  base.State("Idle", idle);
  base.State("Blink", flash);
  base.Default("Idle");
  // A flash runs to its end: asked again meanwhile (stamina running low asks every step), the next one follows it.
  base.AnyTransition("Blink").If("Blink").FixedDuration(0).NoSelf();
  base.Transition("Blink", "Idle").ExitTime(1).FixedDuration(0);
  return c;
}

StatBar& Bar(SceneObject& gamePanel, const std::string& name, Vec2 size, float top, Vec4 colour) {
  Image& fill = MakeBar(gamePanel, name, {0, 1}, {kLeft + size.x / 2, top - size.y / 2}, size, colour);
  fill.type = ImageType::Simple;
  SceneObject& back = *fill.Owner().Parent();
  Slider& slider = Gauge(back, fill.Owner());
  slider.SetValueWithoutNotify(1);
  SceneObject& overlay = Fill("Blink", back, 2);
  Image& flash = overlay.Add<Image>();
  flash.color = Vec4(1, 1, 1, 0);
  flash.raycastTarget = false;
  Animator& animator = overlay.Add<Animator>();
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  animator.SetController(BlinkController());
  Ref<Image> image(flash);
  animator.BindProperty("", "alpha", [image](float a) {
    if (Image* i = image.Get()) i->color.w = a;
  });
  StatBar& bar = back.Add<StatBar>();
  bar.slider = slider;
  bar.BlinkingAnimator = animator;
  bar.blinkingImage = flash;
  bar.BarColor = colour;
  return bar;
}

/// The driven vehicle's health, first in the column: its icon and the number, shown only while he drives.
void VehicleHealthChip(SceneObject& gamePanel, SceneObject& column) {
  SceneObject& chip = Element("VehicleHealth", column, {0, 1}, {0, 1}, {0, 0}, kVehicleChipSize, {0, 1});
  Panel(chip, kTouchFill).raycastTarget = false;
  Image& icon = AddIcon(chip, "Icon", Icon::Car, {0, 0.5f}, {30, 0}, 34);
  icon.raycastTarget = false;
  Text& number = AddLabel(chip, "Health", "", {0, 0}, {1, 1}, {24, 0}, {-72, 0}, kCaptionSize, TextAnchor::MiddleLeft);
  number.face = FontFace::Bold;
  number.raycastTarget = false;
  auto& readout = gamePanel.Add<VehicleHealthReadout>();
  readout.Display = number.Owner().Add<StatText>();
  readout.Chip = chip;
  readout.Icon = icon;
  chip.SetActive(false);
}

}  // namespace

SceneObject& BuildUnderBarsColumn(SceneObject& gamePanel) {
  const float top = kTop - kHealthSize.y - kStaminaSize.y - 2 * kGap;
  SceneObject& column = Element("UnderBars", gamePanel, {0, 1}, {0, 1}, {kLeft, top}, {kWidth, 0}, {0, 1});
  // Only active entries are laid out, so an entry put away gives its place to the next.
  auto& stack = column.Add<VerticalLayoutGroup>();
  stack.spacing = kColumnGap;
  stack.childControlWidth = stack.childControlHeight = false;
  stack.childAlignment = TextAnchor::UpperLeft;
  return column;
}

void BuildHeroBars(SceneObject& gamePanel, SceneObject& underBars, Player& hero) {
  StatBar& health = Bar(gamePanel, "HealthBar", kHealthSize, kTop, Rgba(palette::kUiHealth));
  StatBar& stamina = Bar(gamePanel, "StaminaBar", kStaminaSize, kTop - kHealthSize.y - kGap, Rgba(palette::kUiStamina));
  health.Setup(hero.Health.Max, hero.Health.Current);
  stamina.Setup(hero.Stamina.Max, hero.Stamina.Current);
  hero.Health.StatDisplay = &health;
  hero.Stamina.StatDisplay = &stamina;
  VehicleHealthChip(gamePanel, underBars);
}

}  // namespace bay
