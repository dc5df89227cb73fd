#include "content/weapons/weapon_hud_ui.h"

#include "combat/combo/combo_manager.h"
#include "platform/ui/slider.h"

#include <cmath>
#include <fmt/format.h>

#include "camera_input/touch/touch_widgets.h"
#include "combat/controller/weapon_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "combat/weapons/weapon_wheel.h"
#include "content/player/hero_template.h"
#include "content/ui/over_play_screen.h"
#include <algorithm>
#include "content/layers.h"
#include "hud/menus/back_button.h"
#include "hud/values/wanted_stars_display.h"
#include "missions/training/training_manager.h"
#include "platform/ui/sprite.h"
#include "platform/ui/rect_transform.h"
#include "player/aiming/target_manager.h"
#include "content/ui/theme.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_data.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay::content {

namespace {

using theme::OnClick;
using theme::Rgba;

/// Eight tiles round the ring, with a clear gap between neighbours even on the diagonals (layout units).
constexpr float kWheelRadius = 260;
constexpr float kSlotSize = 150;
constexpr float kWheelCloseY = -390;  ///< Under the lowest tile and clear of the banner ad below.
/// Over the HUD's canvas (0), under the mission screens, the hints and the question that buys a slot.
constexpr int kWheelSortOrder = 1;
constexpr float kComboMeterMinTextSize = 24;  ///< The smallest the kill-chain line shrinks to (layout units).
constexpr Vec2 kFireButtonAt{-400, 330};  ///< Above the sprint button, left of crouch (from the bottom right).
constexpr Vec2 kWeaponButtonAt{-436, -209};  ///< Left of the round map, below the wallet (from the top right).
constexpr Vec2 kWeaponButtonSize{200, 130};

constexpr float kCrosshairSize = 56;

constexpr float kIntroLength = 0.6f;      ///< The ring's first showing (real s).
constexpr float kIntroStartScale = 0.35f;  ///< The ring grows from this share of its size...
constexpr float kIntroOvershoot = 1.08f;  ///< ...a little past its size, then settles.
constexpr float kIntroStartTurn = -45;     ///< And turns into place from this angle (degrees).

/// Four short white bars around an open centre, with a dark rim so it reads over sky and road alike.
std::shared_ptr<ImageData> CrosshairPicture() {
  constexpr int n = 64, gap = 9, length = 18, half = 2;
  auto img = std::make_shared<ImageData>();
  img->width = img->height = n;
  img->pixels.assign(n * n * 4, 0);
  auto put = [&](int x, int y, uint8_t value, uint8_t alpha) {
    if (x < 0 || y < 0 || x >= n || y >= n) return;
    uint8_t* p = &img->pixels[size_t(y * n + x) * 4];
    if (p[3] >= alpha && p[0] >= value) return;
    p[0] = p[1] = p[2] = value, p[3] = alpha;
  };
  const int c = n / 2;
  for (int pass = 0; pass < 2; ++pass) {
    int grow = pass == 0 ? 1 : 0;  // the rim first, one pixel wider, then the white bar over it
    uint8_t value = pass == 0 ? 20 : 255, alpha = pass == 0 ? 150 : 255;
    for (int along = gap - grow; along < gap + length + grow; ++along)
      for (int across = -half - grow; across < half + grow; ++across) {
        put(c + along, c + across, value, alpha);
        put(c - along - 1, c + across, value, alpha);
        put(c + across, c + along, value, alpha);
        put(c + across, c - along - 1, value, alpha);
      }
    for (int y = -1 - grow; y <= grow; ++y)
      for (int x = -1 - grow; x <= grow; ++x) put(c + x, c + y, value, alpha);
  }
  return img;
}

/// The crosshair at the middle of the screen and the aiming service that moves it and casts every shot through it.
void BuildCrosshair(SceneObject& game) {
  SceneObject& home = theme::Element("CrosshairStart", game, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2, 2});
  SceneObject& cross = theme::Element("Crosshair", game, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                      {kCrosshairSize, kCrosshairSize});
  Image& image = cross.Add<Image>();
  image.sprite = Sprite::FromImage(CrosshairPicture());
  image.raycastTarget = false;
  SceneObject& owner = SceneObject::Create("TargetManager");
  auto& targets = owner.Add<TargetManager>();
  targets.CrosshairImage = &image;
  targets.CrosshairStart = home.Get<RectTransform>();
  targets.ShootingLayerMask = static_cast<int32_t>(layers::kShotMask);
  // Walls and cars hide a person from the aim assist as they stop the shot.
  targets.AimingLayerMask = static_cast<int32_t>(
      layers::Mask({layers::kDefault, layers::kTerrain, layers::kSimpleStaticObject, layers::kBigDynamic,
                    layers::kCharacter}));
  targets.autoAimPositioningSpeed = 8;
  targets.aimingUpdateRate = 0.25f;
}

constexpr float kStarSize = 46;
constexpr Vec2 kStarsAt{130, -140};  ///< Under the top row, right of the level-up button (from the top middle).

/// A white five-pointed star on a clear ground, tinted by the image colour.
std::shared_ptr<ImageData> StarPicture() {
  constexpr int n = 64;
  auto img = std::make_shared<ImageData>();
  img->width = img->height = n;
  img->pixels.assign(n * n * 4, 0);
  constexpr float outer = 30, inner = 12.5f, c = n * 0.5f;
  Vec2 corner[10];
  for (int k = 0; k < 10; ++k) {
    float a = kPi * 0.5f + static_cast<float>(k) * kPi / 5;
    float r = k % 2 == 0 ? outer : inner;
    corner[k] = {c + std::cos(a) * r, c - std::sin(a) * r};
  }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Even-odd fill of the ten-cornered outline, sampled at the pixel centre.
      Vec2 p{x + 0.5f, y + 0.5f};
      bool inside = false;
      for (int i = 0, j = 9; i < 10; j = i++)
        if ((corner[i].y > p.y) != (corner[j].y > p.y) &&
            p.x < (corner[j].x - corner[i].x) * (p.y - corner[i].y) / (corner[j].y - corner[i].y) + corner[i].x)
          inside = !inside;
      if (!inside) continue;
      uint8_t* px = &img->pixels[size_t(y * n + x) * 4];
      px[0] = px[1] = px[2] = px[3] = 255;
    }
  return img;
}

/// Five stars at the top middle, lit by the police's wanted level, the next one filling on the way to it.
void BuildWantedStars(SceneObject& game) {
  SceneObject& holder = theme::Element("WantedStars", game, {0.5f, 1}, {0.5f, 1}, kStarsAt,
                                       {kStarSize * 5, kStarSize});
  // Sized rather than stretched over the holder: the hint about the stars fits its highlight to the row's size.
  SceneObject& row = theme::Element("Row", holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kStarSize * 5, kStarSize});
  auto& display = holder.Add<WantedStarsDisplay>();
  display.Row = &row;
  auto picture = Sprite::FromImage(StarPicture());
  for (int i = 0; i < 5; ++i) {
    SceneObject& star = theme::Element(fmt::format("Star{}", i), row, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {(static_cast<float>(i) - 2) * kStarSize, 0}, {kStarSize - 6, kStarSize - 6});
    Image& image = star.Add<Image>();
    image.sprite = picture;
    image.raycastTarget = false;
    display.Stars.emplace_back(&image);
    Image& heat = theme::Fill("Heat", star).Add<Image>();
    heat.sprite = picture;
    heat.type = ImageType::Filled;
    heat.fillMethod = FillMethod::Horizontal;
    heat.SetFillAmount(0);
    heat.raycastTarget = false;
    display.Heat.emplace_back(&heat);
  }
  row.SetActive(false);
}

/// A flat square ring: the frame a chosen slot wears.
std::shared_ptr<ImageData> SelectedFrame() {
  constexpr int n = 64, edge = 5;
  auto img = std::make_shared<ImageData>();
  img->width = img->height = n;
  img->pixels.assign(n * n * 4, 0);
  const palette::Srgb c = palette::kUiAccent;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (x < edge || y < edge || x >= n - edge || y >= n - edge) {
        uint8_t* p = &img->pixels[size_t(y * n + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
  return img;
}

/// A clear picture: an image with no picture at all draws a plain white square.
std::shared_ptr<ImageData> ClearPicture() {
  auto img = std::make_shared<ImageData>();
  img->width = img->height = 1;
  img->pixels.assign(4, 0);
  return img;
}

/// A padlock: the picture of a slot that must be bought first.
std::shared_ptr<ImageData> LockPicture() {
  constexpr int n = 64;
  auto img = std::make_shared<ImageData>();
  img->width = img->height = n;
  img->pixels.assign(n * n * 4, 0);
  const palette::Srgb c = palette::kUiGem;
  auto put = [&](int x, int y) {
    uint8_t* p = &img->pixels[size_t(y * n + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
  };
  for (int y = 30; y < 58; ++y)
    for (int x = 14; x < 50; ++x)
      if (!(x >= 29 && x < 35 && y >= 38 && y < 50)) put(x, y);  // the body with its keyhole
  for (int y = 8; y < 30; ++y)
    for (int x = 14; x < 50; ++x) {
      float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(std::max(y, 22)) - 22.0f;
      float r = std::sqrt(dx * dx + dy * dy);
      if (r >= 11 && r < 17 && (y < 22 || x < 21 || x > 42)) put(x, y);  // the shackle
    }
  return img;
}

/// The wheel's first showing: the ring of slots swings open from the middle, then the panel stops its animator.
std::shared_ptr<const AnimatorController> WheelIntro() {
  auto clip = std::make_shared<ClipData>();
  clip->name = "WheelIntro";
  clip->length = kIntroLength;
  const std::vector<TrackKey<float>> grow = {
      {0, kIntroStartScale}, {kIntroLength * 0.6f, kIntroOvershoot}, {kIntroLength, 1}};
  clip->floats = {{"Slots", "localScale.x", grow},
                  {"Slots", "localScale.y", grow},
                  {"Slots", "localEulerAngles.z", {{0, kIntroStartTurn}, {kIntroLength * 0.6f, 3}, {kIntroLength, 0}}}};
  clip->events.push_back({kIntroLength, "HandleAnimator", "", 0, 0, nullptr});
  auto c = std::make_shared<AnimatorController>();
  c->Layer("Base").State("WheelIntro", std::move(clip));
  c->Layer("Base").Default("WheelIntro");
  return c;
}

SceneObject& BuildWheel(SceneObject& game, WeaponController& weapons) {
  SceneObject& wheel = theme::Fill("WeaponWheel", game);
  // The controls live under the HUD's canvas; the wheel and its veil draw over the HUD's buttons, so that a tap
  // on the pause or the shop while it is open lands on the veil and not on a control it covers.
  Canvas& layer = wheel.Add<Canvas>();
  layer.overrideSorting = true;
  layer.sortOrder = kWheelSortOrder;
  // A screen over play: the HUD's lines beneath keep clear of its ring of tiles as of a card, and the screen marks
  // hide under it.
  wheel.Add<OverPlayScreen>().veil = theme::Veil(wheel);
  // The mouse that looks round during play leaves the view for the slots while the wheel is open.
  wheel.Add<FreesCursor>();
  // It holds the game's keys, so that the back key closes the wheel rather than pausing the game under it.
  wheel.Add<HoldsGameKeys>();
  auto& wheelPanel = wheel.Add<ChooseWeaponPanel>();
  // The ring's box holds every tile, so that it is the card that the HUD beneath keeps clear of.
  SceneObject& ring = theme::Element("Slots", wheel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                     Vec2(2 * kWheelRadius + kSlotSize));
  // The wheel pauses the game, so its intro runs on real time; the panel switches it on only for the first showing.
  auto& intro = wheel.Add<Animator>();
  intro.updateMode = AnimatorUpdateMode::UnscaledTime;
  intro.SetController(WheelIntro());
  intro.SetEnabled(false);
  Ref<ChooseWeaponPanel> introPanel(&wheelPanel);
  intro.BindEvent("HandleAnimator", [introPanel] {
    if (ChooseWeaponPanel* p = introPanel.Get()) p->HandleAnimator();
  }, &wheelPanel);
  wheelPanel.animator = &intro;
  const auto frame = SelectedFrame();
  const auto lock = LockPicture();
  const auto clear = ClearPicture();
  weapons.select = frame;
  weapons.unSelect = clear;  // the slots not chosen show their rounded tile alone
  const size_t count = weapons.WeaponSet.Slots.size();
  for (size_t i = 0; i < count; ++i) {
    float a = static_cast<float>(i) / static_cast<float>(count) * 2 * kPi;
    Vec2 at{std::sin(a) * kWheelRadius, std::cos(a) * kWheelRadius};
    SceneObject& slot = theme::Element(fmt::format("WeaponSlot{}", i), ring, {0.5f, 0.5f}, {0.5f, 0.5f}, at,
                                       {kSlotSize, kSlotSize});
    Image& back = theme::Panel(slot, Rgba(palette::kUiPanelLight));
    // A slot out of reach keeps its tile whole, only dimmed: a see-through tile muddies the view behind the wheel.
    slot.Add<Button>().colors.disabled = {0.7f, 0.7f, 0.7f, 1};
    SceneObject& frameObj = theme::Fill("Frame", slot);
    Image& frameImage = frameObj.Add<Image>();
    frameImage.sprite = Sprite::FromImage(clear);
    frameImage.raycastTarget = false;
    // Raised over the foot that holds "Empty".
    SceneObject& iconObj = theme::Element("Icon", slot, {0, 0}, {1, 1}, {0, 14}, {-48, -76});
    Image& icon = iconObj.Add<Image>();
    icon.sprite = Sprite::FromImage(clear);
    icon.raycastTarget = false;
    // Along the tile's foot, under a locked slot's padlock rather than over it.
    SceneObject& mark = theme::Element("Empty", slot, {0, 0}, {1, 0}, {0, 26}, {0, 44});
    theme::Label(mark, "Empty", theme::kBodySize * 0.7f, TextAnchor::MiddleCenter, Rgba(palette::kUiDisabled));
    auto& helper = slot.Add<UIWeaponHelper>();
    helper.RelatedSlotIndex = static_cast<int>(i);
    helper.ButtonIcon = &frameImage;
    helper.WeaponIcon = &icon;
    helper.WaterMark = &mark;
    helper.SelectedFrame = frame;
    helper.LockedSlotIcon = lock;
    helper.EmptySlotIcon = clear;
    (void)back;
    if (std::find(std::begin(hero::kLoanSlots), std::end(hero::kLoanSlots), static_cast<int>(i)) !=
        std::end(hero::kLoanSlots)) {
      // A loaned gun: a rewarded video (or taking it from a stand) opens the slot for good.
      helper.rewardedWeaponUnlocked = false;
      SceneObject& tag = theme::Element("AdTag", slot, {1, 1}, {1, 1}, {-8, -8}, {64, 40}, {1, 1});
      theme::Panel(tag, Rgba(palette::kUiMoney)).raycastTarget = false;
      Text& adText = theme::Label(tag, "AD", theme::kBodySize * 0.6f, TextAnchor::MiddleCenter, Rgba(palette::kUiText));
      adText.raycastTarget = false;
      helper.adTag = &tag;
      helper.adText = &adText;
    }
  }
  Button& close = theme::MakeButton(wheel, "CloseWheel", "Close", theme::ButtonStyle::Secondary, {0.5f, 0.5f},
                                    {0, kWheelCloseY}, {260, 90});
  close.Owner().Add<BackButton>();  // the back key closes it too, as it closes every other card
  close.Owner().Add<KeyShortcut>(Key::Tab);  // and the key that opened it
  // Its key cap stands just right of the button rather than on its corner, so that it hides none of "Close".
  theme::KeyCap(close.Owner(), "Tab");
  if (SceneObject* cap = close.Owner().FindChild("KeyCap"))
    if (auto* rect = cap->Get<RectTransform>()) rect->Place({1, 0.5f}, {1, 0.5f}, {10, 0}, rect->SizeDelta(), {0, 0.5f});
  Ref<ChooseWeaponPanel> panel(wheel.Get<ChooseWeaponPanel>());
  OnClick(close, panel, &ChooseWeaponPanel::ClosePanel);
  wheel.SetActive(false);
  return wheel;
}

/// The kill-chain meter at the top centre, under the wanted stars: "X3 COMBO with Knife" over a bar of
/// the time left in the window.
void BuildComboMeter(SceneObject& game, ComboManager& combos) {
  // Low enough to clear the weapon button and the car radio's panel, and right enough to clear the power-up strip
  // on a 4:3 screen.
  SceneObject& panel =
      theme::Element("ComboPanel", game, {0.5f, 1}, {0.5f, 1}, theme::kComboMeterAt, theme::kComboMeterSize);
  theme::Panel(panel, Vec4(0.05f, 0.05f, 0.08f, 0.55f)).raycastTarget = false;
  Text& text = theme::AddLabel(panel, "ComboMeterText", "", {0, 0}, {1, 1}, {0, 10}, {-20, -30}, theme::kHeadingSize);
  text.raycastTarget = false;
  text.color = Vec4(1, 0.82f, 0.2f, 1);
  // One line over the time bar: a long weapon or vehicle name takes the line a size smaller rather than a second
  // line that runs into the bar.
  text.horizontalOverflow = HorizontalOverflow::Overflow;
  text.bestFit = true;
  text.bestFitMinSize = kComboMeterMinTextSize;
  text.bestFitMaxSize = theme::kHeadingSize;
  SceneObject& bar = theme::Element("ComboMeterSlider", panel, {0, 0}, {1, 0}, {0, 14}, {-40, 12});
  theme::Panel(bar, Vec4(1, 1, 1, 0.2f)).raycastTarget = false;
  SceneObject& fill = theme::Element("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  theme::Panel(fill, Vec4(1, 0.82f, 0.2f, 0.9f)).raycastTarget = false;
  Slider& slider = theme::Gauge(bar, fill);
  slider.SetValueWithoutNotify(1);
  combos.ComboPanel = &panel;
  combos.ComboMeterText = &text;
  combos.ComboMeterSlider = &slider;
}

}  // namespace

void BuildWeaponHud(SceneObject& characterPanel, SceneObject& game, WeaponController& weapons, WeaponManager* manager,
                    ComboManager* combos) {
  SceneObject& fire = theme::TouchButton(characterPanel, "Fire", theme::kGlyphFire, {1, 0}, kFireButtonAt,
                                         theme::kTouchButtonLarge, Vec4(0.75f, 0.16f, 0.12f, 0.55f));
  auto& fireButton = fire.Add<VirtualButton>("Fire");
  // With a gun in hand the same thumb aims and fires.
  fireButton.AlsoPressed = {"Aim"};
  fire.Add<KeyShortcut>(Key::X);

  SceneObject& current = theme::Element("WeaponButton", characterPanel, {1, 1}, {1, 1}, kWeaponButtonAt,
                                        kWeaponButtonSize);
  theme::Panel(current, Rgba(palette::kUiPanel));
  Button& open = current.Add<Button>();
  current.Add<KeyShortcut>(Key::Tab);
  // The ammunition count runs along the button's foot, where a key's cap would sit over it.
  theme::KeyCap(current, "Tab", theme::kTopRight);
  SceneObject& iconObj = theme::Element("WeaponImage", current, {0, 0}, {1, 1}, {0, 14}, {-30, -44});
  Image& icon = iconObj.Add<Image>();
  icon.raycastTarget = false;
  Text& ammo = theme::AddLabel(current, "AmmoText", "", {0, 0}, {1, 0}, {0, 22}, {0, 40}, theme::kBodySize * 0.75f);
  ammo.raycastTarget = false;
  weapons.WeaponImage = &icon;
  weapons.AmmoText = &ammo;
  ammo.Owner().SetActive(false);

  BuildCrosshair(game);
  BuildWantedStars(game);
  if (combos) BuildComboMeter(game, *combos);
  SceneObject& wheel = BuildWheel(game, weapons);
  Ref<ChooseWeaponPanel> panel(wheel.Get<ChooseWeaponPanel>());
  // A hint on screen lies over the wheel. The button (its finger through the hint's veil, or Tab) does what a tap
  // on the veil does first: a hint that a tap ends ends, and the wheel opens; a hint that waits for the player to
  // use a control stays, and the wheel stays shut under it.
  Ref<Button> openButton(open);
  OnClick(open, [panel, openButton] {
    ChooseWeaponPanel* wheelPanel = panel.Get();
    if (!wheelPanel) return;
    if (TrainingManager* hints = TrainingManager::Instance(); hints && hints->CurrentTraining()) {
      if (Button* b = openButton.Get()) hints->ClickOnBlockerPanel(b->PressFrame());
      if (hints->CurrentTraining()) return;
    }
    wheelPanel->OpenPanel();
  });
  if (manager) manager->chooseWeaponPanel = &wheel;
}

}  // namespace bay::content
