#include "content/missions/daily_bonus_screen.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/ui/theme.h"
#include "hud/menus/back_button.h"
#include "platform/input/input.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay::missions {

namespace {
using namespace theme;

constexpr Vec2 kTileSize{170, 210};

/// The week: money and gems that grow towards the seventh day.
std::vector<DailyBonus> Week() {
  auto money = [](int amount) { return DailyBonus{.Icon = "coin", .ReceivedIcon = "bonus_taken", .Money = amount}; };
  auto gems = [](int amount) { return DailyBonus{.Icon = "gem", .ReceivedIcon = "bonus_taken", .Gems = amount}; };
  DailyBonus big{.Icon = "bonus_chest", .ReceivedIcon = "bonus_taken", .Money = 2500, .Gems = 25};
  // The first day's money and the least a man knocked down in the street drops buy the pistol and its rounds.
  return {money(280), gems(5), money(500), gems(10), money(1000), gems(15), big};
}

std::shared_ptr<const Sprite> BonusPicture(const std::string& name) {
  if (name == "bonus_taken") return IconSprite(Icon::Check);
  if (name == "bonus_chest") return IconSprite(Icon::Crown);
  return nullptr;  // the shop's own pictures serve the rest
}

SceneObject& DayTileTemplate() {
  SceneObject& tile = SceneObject::CreateTemplate("DailyBonusDay");
  tile.Add<RectTransform>().Place(kCenter, kCenter, {0, 0}, kTileSize);
  Image& face = Panel(tile, Rgba(palette::kUiPanelLight));
  Button& tap = tile.Add<Button>();
  tap.targetGraphic = face;
  DailyBonusUIButton& day = tile.Add<DailyBonusUIButton>();
  Text& label = AddLabel(tile, "DayText", "", {0, 1}, {1, 1}, {0, -30}, {0, 50}, kCaptionSize);
  label.raycastTarget = false;
  day.DayText = label;
  SceneObject& picture = Element("Picture", tile, kCenter, kCenter, {0, -18}, {104, 104});
  Image& image = picture.Add<Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  day.ImageView = image;
  return tile;
}

SceneObject& RewardLineTemplate() {
  SceneObject& line = SceneObject::CreateTemplate("DailyBonusRewardLine");
  line.Add<RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {0, 64});
  LayoutElement& size = line.Add<LayoutElement>();
  size.preferredHeight = 64;
  BonusInfoPrimitive& primitive = line.Add<BonusInfoPrimitive>();
  SceneObject& icon = Element("Icon", line, {0, 0.5f}, {0, 0.5f}, {40, 0}, {56, 56});
  Image& image = icon.Add<Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  primitive.IconView = image;
  Text& text = AddLabel(line, "InfoText", "", {0, 0}, {1, 1}, {50, 0}, {-100, 0}, kHeadingSize * 0.8f,
                        TextAnchor::MiddleLeft);
  text.raycastTarget = false;
  primitive.TextView = text;
  return line;
}

}  // namespace

void BuildDailyBonus(SceneObject& canvas) {
  // It comes up by itself over play: the mouse leaves the view for the claim button, and the game's keys wait.
  SceneObject& panel = OverPlayPanel("DailyBonusPanel", canvas, "DailyBonusVeil");
  // As tall as a card over play may be and lifted by as much, so the shortest screens keep it clear of the banner;
  // the days, the reward lines and the button below ride on the same lift.
  SceneObject& card = Element("DailyBonusCard", panel, kCenter, kCenter, kHudCardOffset, {1500, kHudCardHeight});
  Panel(card);
  AddLabel(card, "Title", "Daily bonus", {0, 1}, {1, 1}, {0, -60}, {0, 80}, kTitleSize).face = FontFace::Bold;
  AddLabel(card, "Subtitle", "Come back every day: the seventh day pays the most.", {0, 1}, {1, 1}, {0, -130},
           {0, 50}, kBodySize)
      .color = Rgba(palette::kUiTextMuted);

  // The scroll view of the days: its parent is the panel the manager shows and hides.
  SceneObject& list = Element("BonusList", panel, kCenter, kCenter, kHudCardOffset + Vec2(0, 120), {1400, 250});
  SceneObject& days = Fill("BonusListContent", list);
  HorizontalLayoutGroup& row = days.Add<HorizontalLayoutGroup>();
  // Room for the day picked, drawn larger, to stand clear of its neighbours.
  row.spacing = std::ceil(kTileSize.x * (DailyBonusesManager::kSelectedScale - 1) / 2) + 4;
  row.childAlignment = TextAnchor::MiddleCenter;
  row.childControlWidth = row.childControlHeight = false;

  // As narrow as the longest line ("Money: 2500" beside its icon), so a line sits under the middle of the days.
  SceneObject& lines = Element("BonusRewardLines", panel, kCenter, kCenter, kHudCardOffset + Vec2(0, -120), {380, 200});
  VerticalLayoutGroup& column = lines.Add<VerticalLayoutGroup>();
  column.spacing = 6;
  column.childControlHeight = false;
  column.childAlignment = TextAnchor::UpperCenter;

  Button& claim = MakeButton(panel, "GetBonusButton", "Claim", ButtonStyle::Primary, kCenter, kHudCardOffset + Vec2(0, -320),
                             {460, kButtonHeight}, static_cast<int>(Icon::Check));

  DailyBonusesManager& manager = canvas.Add<DailyBonusesManager>();
  manager.Bonuses = Week();
  manager.Pictures = &BonusPicture;
  manager.BonusListRect = list;
  manager.BonusListContent = days;
  manager.EmptyBonus = DayTileTemplate();
  manager.InfoPrimitivePrefab = RewardLineTemplate();
  manager.GetBonusButton = claim.Owner();
  manager.ContentContainer = lines;
  Ref<DailyBonusesManager> handle(manager);
  OnClick(claim, handle, &DailyBonusesManager::ProceedCurrentBonus);
  // The claim is the card's only way out, so the back key takes the bonus, as it leaves every other card over play;
  // at a keyboard Enter takes it too, as the cap on the button says.
  claim.Owner().Add<BackButton>();
  claim.Owner().Add<KeyShortcut>(Key::Enter);
  KeyCap(claim.Owner(), "Enter");
  // The older reward-line panel rides on the same card and shares its lines and claim button.
  BonusInfoPanelManager& info = panel.Add<BonusInfoPanelManager>();
  info.InfoPrimitivePrefab = manager.InfoPrimitivePrefab;
  info.GetBonusButton = claim.Owner();
  info.ContentContainer = lines;
  panel.SetActive(false);
}

}  // namespace bay::missions
