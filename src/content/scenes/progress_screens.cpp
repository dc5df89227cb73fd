#include "content/scenes/progress_screens.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "content/scenes/scene_sound.h"
#include "content/sound/sound_library.h"
#include "content/ui/theme.h"
#include "hud/menus/on_panel_activate.h"
#include "hud/menus/upgrade_screen.h"
#include "hud/settings/ui_set_up_helper.h"
#include "hud/values/player_info_display.h"
#include "hud/values/ui_descriptor.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"
#include "player/level/level_manager.h"
#include "player/stats/stats_manager.h"
#include "player/stats/upgrade_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/scene_tools/scene_tools.h"

namespace bay {
namespace {

using namespace theme;

constexpr float kRowHeight = 118;
/// A wide card, pushed right of the MREC that pausing brings up on the left.
constexpr Vec2 kCardSize{kWideCardSize.x, 780};
constexpr int kGlyphMelee = 0xe925;  ///< An open hand.

constexpr int kTabsPerLine = 3;
constexpr float kTabWidth = 300, kTabHeight = 88, kTabGap = 20, kTabLineGap = 20;
constexpr float kTabsTop = -175;  ///< The first line's middle, from the card's top.
/// The pages start under the second line of tabs.
constexpr float kPagesTop = kTabsTop - kTabHeight - kTabLineGap - kTabHeight / 2 - 20;
constexpr float kPagesBottom = 20;  ///< Above the card's foot.

struct StatRow {
  StatsList stat;
  const char* name;
  const char* hint;
  UpgradeScreen::ValueStyle style;
};

struct Tab {
  PanelsList type;
  const char* title;
  int icon;  ///< A content kit icon, or an icon font code point.
  std::vector<StatRow> rows;
};

/// Every stat that the hero's play reads has its row, so each bought level shows in play.
const std::vector<Tab>& Tabs() {
  using V = UpgradeScreen::ValueStyle;
  static const std::vector<Tab> tabs{
      {PanelsList::Personage,
       "Hero",
       static_cast<int>(Icon::Heart),
       {{StatsList::Health, "Health", "Most health you can have", V::Plain},
        {StatsList::HealthRegeneration, "Recovery", "Health back each second", V::PerSecond},
        {StatsList::Stamina, "Stamina", "For sprints, jumps and swims", V::Plain}}},
      {PanelsList::Defence,
       "Armour",
       static_cast<int>(Icon::Star),
       {{StatsList::BulletsDefence, "Bullet armour", "Share of bullet damage stopped", V::Percent},
        {StatsList::EnergyDefence, "Energy armour", "Share of energy damage stopped", V::Percent},
        {StatsList::ExplosionsDefence, "Blast armour", "Share of blast damage stopped", V::Percent}}},
      {PanelsList::Car,
       "Driving",
       static_cast<int>(Icon::Car),
       {{StatsList::DrivingMaxSpeed, "Top speed", "Of every car you drive", V::Multiplier},
        {StatsList::CarAcceleration, "Acceleration", "Of every car you drive", V::Multiplier}}},
      {PanelsList::MeleeWeapon,
       "Melee",
       kGlyphMelee,
       {{StatsList::MeleeWeaponDamage, "Melee damage", "Of fists, bats and blades", V::Multiplier},
        {StatsList::MeleeWeaponAttackSpeed, "Melee speed", "How fast you punch and swing", V::Multiplier}}},
      {PanelsList::RangeWeapon,
       "Guns",
       static_cast<int>(Icon::Gun),
       {{StatsList::ScatterBullets, "Aim spread", "Spread of your shots: less is tighter", V::Percent},
        {StatsList::ExplosionDamageMult, "Blast damage", "Of your rockets and grenades", V::Multiplier},
        {StatsList::ExplosionForceMult, "Blast force", "How far your blasts throw things", V::Multiplier}}},
      {PanelsList::Fly,
       "Flight",
       kGlyphFly,
       {{StatsList::SuperFlySpeedMult, "Flight speed", "How fast you fly", V::Multiplier},
        {StatsList::SuperFlySprintStaminaCost, "Sprint cost", "Stamina a flying sprint burns", V::PerSecond}}},
  };
  return tabs;
}

constexpr float kBadgeTipSeconds = 3;  ///< The badge's tooltip stays this long (real time).

/// One stat's row: name and hint, its value now and next, a bar of the levels bought, and the buy button.
void Row(SceneObject& page, const StatRow& spec, PanelsList tab, UpgradeScreen& screen) {
  SceneObject& row = Element(std::string("Row") + spec.name, page, {0, 1}, {1, 1}, {0, 0}, {-80, kRowHeight - 14},
                             {0.5f, 1});
  Panel(row, Rgba(palette::kUiPanelLight)).raycastTarget = false;
  AddLabel(row, "Name", spec.name, {0, 0.5f}, {0, 0.5f}, {36, 18}, {420, 48}, kHeadingSize * 0.8f,
           TextAnchor::MiddleLeft, {0, 0.5f})
      .face = FontFace::Bold;
  AddLabel(row, "Hint", spec.hint, {0, 0.5f}, {0, 0.5f}, {36, -24}, {460, 36}, kCaptionSize, TextAnchor::MiddleLeft,
           {0, 0.5f})
      .color = Rgba(palette::kUiTextMuted);
  Text& value = AddLabel(row, "Value", "", {0, 0.5f}, {0, 0.5f}, {500, 0}, {240, 56}, kBodySize, TextAnchor::MiddleLeft,
                         {0, 0.5f});
  value.face = FontFace::Bold;
  value.color = Rgba(palette::kUiStar);

  Image& fill = MakeBar(row, "Levels", {1, 0.5f}, {-310, 12}, {220, 22}, Rgba(palette::kUiAccent));
  fill.type = ImageType::Simple;
  SceneObject& track = *fill.Owner().Parent();
  // Darker than the row it stands on, in the bar's own light shade it would not show until a level is bought.
  if (Image* back = track.Get<Image>()) back->color = Rgba(palette::kUiPanel);
  Slider& bar = Gauge(track, fill.Owner());
  bar.SetRange(0, static_cast<float>(StatsManager::kMaxStatLevel));
  bar.SetWholeNumbers(true);
  bar.SetValueWithoutNotify(0);
  Text& state = AddLabel(row, "State", "", {1, 0.5f}, {1, 0.5f}, {-310, -26}, {220, 34}, kCaptionSize);
  state.color = Rgba(palette::kUiTextMuted);

  Button& buy = MakeButton(row, "UpgradeButton", "", ButtonStyle::Primary, {1, 0.5f}, {-100, 0}, {120, 86},
                           static_cast<int>(Icon::Plus));
  UpgradeElement& element = row.Add<UpgradeElement>();
  element.panel = tab;
  element.stat = spec.stat;
  element.progressBar = bar;
  if (SceneObject* icon = buy.Owner().FindDeep("Icon")) element.ButtonImage = icon->Get<Image>();
  Ref<UpgradeElement> e(element);
  OnClick(buy, e, &UpgradeElement::Upgrade);
  screen.rows.push_back({element, value, state, buy, spec.style});
}

void Badge(SceneObject& gamePanel, ProgressScreens& out) {
  SceneObject& badge = Element("LevelBadge", gamePanel, kTopLeft, kTopLeft, {kLevelBadgeLeft, -kMargin},
                               {400, kSmallButtonSize}, kTopLeft);
  Panel(badge);
  SceneObject& circle = Element("LevelCircle", badge, {0, 0.5f}, {0, 0.5f}, {12, 0}, {88, 88}, {0, 0.5f});
  Image& disc = circle.Add<Image>();
  disc.sprite = CircleSprite();
  disc.color = Rgba(palette::kUiAccent);
  disc.raycastTarget = false;
  Text& level = Label(circle, "1", kHeadingSize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  level.raycastTarget = false;
  AddLabel(badge, "Caption", "LEVEL", {0, 1}, {0, 1}, {118, -14}, {200, 32}, kCaptionSize, TextAnchor::MiddleLeft,
           {0, 1})
      .color = Rgba(palette::kUiTextMuted);
  Image& fill = MakeBar(badge, "ExperienceBar", {0, 0.5f}, {118 + 130, -2}, {260, 20}, Rgba(palette::kUiStar));
  Text& exp = AddLabel(badge, "ExperienceText", "", {0, 0}, {0, 0}, {118, 10}, {270, 30}, kCaptionSize * 0.9f,
                       TextAnchor::MiddleLeft, {0, 0});
  exp.color = Rgba(palette::kUiTextMuted);

  // In the second row, beside the phone under the pause: the top row has no room for it left of the free-money
  // button and the wallet on a 4:3 screen.
  Button& open = MakeButton(gamePanel, "UpgradesButton", "", ButtonStyle::Icon, {0, 1},
                            {kMargin + kSmallButtonSize * 1.5f + 24, -kMargin - kSmallButtonSize * 1.5f - 24},
                            {kSmallButtonSize, kSmallButtonSize}, static_cast<int>(Icon::ArrowUp));
  // Its count sits low enough on the corner to clear the shop's key cap, which hangs below the button above.
  SceneObject& points = Element("PointsBadge", open.Owner(), {1, 1}, {1, 1}, {-4, -14}, {46, 46});
  Image& dot = points.Add<Image>();
  dot.sprite = CircleSprite();
  dot.color = Rgba(palette::kUiNegative);
  dot.raycastTarget = false;
  Text& count = Label(points, "0", kCaptionSize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  count.raycastTarget = false;
  open.Owner().Add<KeyShortcut>().key = Key::U;

  // Each part of the badge follows its own value.
  auto& levelValue = level.Owner().Add<PlayerIntInfoDisplay>();
  levelValue.InfoType = PlayerInfoType::LvL;
  levelValue.TextLink = level;
  levelValue.grouped = false;
  Slider& expSlider = Gauge(*fill.Owner().Parent(), fill.Owner());
  fill.type = ImageType::Simple;
  auto& expValue = badge.Add<PlayerExperienceDisplay>();
  expValue.SliderLink = expSlider;
  expValue.TextLink = exp;
  points.Add<LevelUpedButton>();
  auto& pointsValue = count.Owner().Add<PlayerIntInfoDisplay>();
  pointsValue.InfoType = PlayerInfoType::UpgradePoints;
  pointsValue.TextLink = count;
  pointsValue.grouped = false;
  // The VIP crown beside the caption: dim until a VIP level is bought.
  Image& crown = AddIcon(badge, "VipBadge", Icon::Crown, {0, 1}, {118 + 130 + 60, -30}, 36,
                         Vec4(1, 1, 1, 0.22f));
  crown.raycastTarget = false;
  badge.Add<PlayerVipLevelDisplay>().ImageLink = crown;
  // A tap on the badge explains it for a few seconds.
  Ref<RectTransform> badgeRect(*badge.Get<RectTransform>());
  OnClick(badge.Add<Button>(), [badgeRect] {
    UIDescriptor* tooltip = UIDescriptor::Instance();
    if (!tooltip || !badgeRect) return;
    LevelManager* levels = LevelManager::Instance();
    int level = PlayerInfoManager::Level();
    int threshold = levels ? levels->ThresholdOfLevel(level) : 0;
    tooltip->ShowInfo(*badgeRect.Get(),
                      fmt::format("Level {}: {} more XP to the next level. Each level brings an upgrade point.",
                                  level, std::max(threshold - PlayerInfoManager::Experience(), 0)),
                      kBadgeTipSeconds);
  });
  out.badge = &badge;
  out.upgradesButton = &open.Owner();
}

/// A short "Level up!" banner laid over the level badge itself; it switches itself off. The top of the screen has no
/// room of its own for it: the wanted stars, a level run's clock, the car radio and the kill chain come up there, and a
/// level comes with a kill as often as not.
void LevelUpBanner(SceneObject& badge, LevelManager& levels) {
  SceneObject& banner = Fill("LevelUpBanner", badge);
  Panel(banner, Rgba(palette::kUiAccent)).raycastTarget = false;
  Text& title = AddLabel(banner, "Title", "Level up!", {0, 0.5f}, {1, 1}, {0, -4}, {-24, 0}, kHeadingSize * 0.8f);
  title.face = FontFace::Bold;
  title.raycastTarget = false;
  AddLabel(banner, "Point", "New upgrade point", {0, 0}, {1, 0.5f}, {0, 6}, {-24, 0}, kCaptionSize).raycastTarget =
      false;
  banner.SetActive(false);  // before its closer is added, which would start the countdown at once
  AudioSource& voice = banner.Add<AudioSource>();
  voice.mixerGroup = kScreenSoundGroup;
  FollowSoundVolume(voice);
  OnPanelActivate& closer = banner.Add<OnPanelActivate>();
  closer.OnPanelEnableClip = SharedClip("LevelUp");
  closer.OnPanelDisableClip = SharedClip("UiBack");
  Ref<SceneObject> b(banner);
  auto previous = levels.OnLevelUpAction;
  levels.OnLevelUpAction = [b, previous] {
    if (previous) previous();
    if (SceneObject* x = b.Get()) {
      x->SetActive(false);
      x->SetActive(true);
    }
  };
}

}  // namespace

ProgressScreens BuildProgressScreens(SceneObject& canvas, SceneObject& gamePanel) {
  ProgressScreens out;
  SceneObject& managers = SceneObject::Create("Progress");
  LevelManager& levels = managers.Add<LevelManager>();
  UpgradeManager& upgrades = managers.Add<UpgradeManager>();
  upgrades.LevelPerStatLevel.assign(std::begin(kLevelPerStatLevel), std::end(kLevelPerStatLevel));
  Badge(gamePanel, out);
  LevelUpBanner(*out.badge, levels);

  SceneObject& panel = OverPlayPanel("UpgradePanel", canvas, "UpgradeVeil");
  SceneObject& card = Element("UpgradeCard", panel, kCenter, kCenter, {kWideCardOffset.x, 0}, kCardSize);
  Panel(card);
  AddLabel(card, "Title", "Upgrades", {0, 1}, {0, 1}, {48, -36}, {600, 80}, kTitleSize, TextAnchor::MiddleLeft, {0, 1})
      .face = FontFace::Bold;
  UpgradeScreen& screen = panel.Add<UpgradeScreen>();
  Text& points = AddLabel(card, "Points", "", {1, 1}, {1, 1}, {-170, -50}, {520, 56}, kBodySize, TextAnchor::MiddleRight,
                          {1, 1});
  points.color = Rgba(palette::kUiStar);
  screen.PointsText = points;
  Button& close = MakeButton(card, "CloseButton", "", ButtonStyle::Icon, {1, 1}, {-80, -80}, {96, 96},
                             static_cast<int>(Icon::Close));
  out.closeButton = &close.Owner();

  // The HUD root keeps the tabs' pages; the player's set-up hands them to the upgrade manager.
  UISetUpHelper& tabs = canvas.Add<UISetUpHelper>();
  const float pagesHeight = kCardSize.y + kPagesTop - kPagesBottom;
  int index = 0;
  for (const Tab& tab : Tabs()) {
    const float x = 48 + kTabWidth / 2 + static_cast<float>(index % kTabsPerLine) * (kTabWidth + kTabGap);
    const float y = kTabsTop - static_cast<float>(index / kTabsPerLine) * (kTabHeight + kTabLineGap);
    Button& button = MakeButton(card, std::string("Tab") + tab.title, tab.title, ButtonStyle::Secondary, {0, 1},
                                {x, y}, {kTabWidth, kTabHeight}, tab.icon);
    SceneObject& page = Element(std::string("Page") + tab.title, card, {0, 1}, {1, 1}, {0, kPagesTop},
                                {0, pagesHeight}, {0.5f, 1});
    // Right under its own tab, in whichever line that stands.
    SceneObject& underline = Element("Selected", page, {0, 1}, {0, 1}, {x, y - kTabHeight / 2 - 10 - kPagesTop},
                                     {kTabWidth - 40, 8});
    Panel(underline, Rgba(palette::kUiAccent)).raycastTarget = false;
    SceneObject& list = Element("Rows", page, {0, 1}, {1, 1}, {0, -10}, {0, 0}, {0.5f, 1});
    for (const StatRow& row : tab.rows) Row(list, row, tab.type, screen);
    ChildArranger& arranger = list.Add<ChildArranger>();
    arranger.alignmentAxis = ChildArranger::Axis::Y;
    arranger.spacing = -kRowHeight;
    arranger.ArrangeChildren();
    tabs.Panels.push_back({tab.title, tab.type, page, {}});
    UpgradeElement* first = list.transform.ChildCount() ? list.transform.Child(0)->Owner().Get<UpgradeElement>() : nullptr;
    Ref<UpgradeElement> tabElement(first);
    OnClick(button, tabElement, &UpgradeElement::SwitchButton);
    ++index;
  }
  for (const UpgradePanel& page : tabs.Panels)  // the first tab open
    if (SceneObject* on = page.OnState.Get()) on->SetActive(page.type == PanelsList::Personage);
  panel.SetActive(false);
  out.upgradePanel = &panel;
  out.levels = &levels;
  return out;
}

void AddLevelUpEffect(SceneObject& hero, LevelManager& levels) {
  SceneObject& effect = SceneObject::Create("LevelUpEffect", &hero);
  effect.transform.SetLocalPosition({0, 0.1f, 0});
  effect.transform.SetLocalRotation(QuatFromEuler({-90, 0, 0}));
  ParticleSystem& sparks = effect.Add<ParticleSystem>();
  sparks.loop = false;
  sparks.playOnEnable = true;
  sparks.duration = 1.5f;
  sparks.rate = 30;
  sparks.bursts = {{0, 50}};
  sparks.shape = EmitterShape::Cone;
  sparks.radius = 0.6f;
  sparks.coneAngle = 8;
  sparks.lifetimeMin = 1.0f;
  sparks.lifetimeMax = 1.6f;
  sparks.speedMin = 1.5f;
  sparks.speedMax = 3.0f;
  sparks.sizeMin = 0.08f;
  sparks.sizeMax = 0.16f;
  sparks.startColor = {1.0f, 0.85f, 0.3f, 1};
  sparks.startColorAlt = {1.0f, 0.55f, 0.2f, 1};
  sparks.colorOverLifeEnd = {1, 1, 1, 0};
  sparks.worldSpace = false;
  effect.Add<AutoDisable>().duration = 2;
  OnLevelUpEffectEnabler& enabler = hero.Add<OnLevelUpEffectEnabler>();
  enabler.Effect = effect;
  effect.SetActive(false);
  // Handed in rather than looked up: while the scene is built its managers are not registered yet.
  Ref<OnLevelUpEffectEnabler> fx(enabler);
  auto previous = levels.OnLevelUpAction;
  levels.OnLevelUpAction = [fx, previous] {
    if (previous) previous();
    if (OnLevelUpEffectEnabler* e = fx.Get()) e->Activate();
  };
}

}  // namespace bay
