// The mission screens of the gameplay scene: the missions and achievements panels, the completion and dialog
// panels, the countdown, the trainings, the cutscene fades, the level list and the missions button on the HUD.

#include "content/missions/island_missions.h"

#include <cmath>
#include "content/missions/collectibles.h"
#include "content/missions/metro_cutscenes.h"
#include "camera_input/controls/controls_panel_manager.h"
#include <functional>
#include <string>
#include <type_traits>
#include <fmt/format.h>
#include "hud/game/level_run.h"
#include "hud/menus/back_button.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "content/art/glow.h"
#include "content/art/mesh_builder.h"
#include "content/art/textures.h"
#include "content/art/palette.h"
#include "content/shop/pick_up_kinds.h"
#include "content/shop/shop_catalogue.h"
#include "content/player/hero_bars.h"
#include "content/ui/theme.h"
#include "hud/menus/hides_touch_controls.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/menus/on_panel_activate.h"
#include "hud/menus/shows_with_keys.h"
#include "platform/audio/audio_source.h"
#include "missions/achievements/achievment_panel.h"
#include "content/shop/shop_catalogue.h"
#include "content/sound/sound_library.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest_complete_panel.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/cutscenes/cutscene_manager.h"
#include "missions/levels/level_select.h"
#include "missions/races/race_manager.h"
#include "missions/training/clickable_reverse.h"
#include "platform/core/scene.h"
#include "missions/training/training_manager.h"
#include "missions/training/vehicle_task_training.h"
#include "missions/training/weapon_wheel_training.h"
#include "missions/panel/qwest_panel_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace bay::missions {

namespace {

using namespace theme;

constexpr int kMissionCanvasOrder = 50;  ///< Above the HUD, below the modal question.
constexpr int kMissionRecords = 5;       ///< Record 0 (no mission) and four missions under way.
constexpr float kPointerScaling = 0.25f;  ///< A hint's highlight is this much wider than its control.
/// The highlight of a control in a screen corner: it grows as far as the corner's margin leaves room for.
constexpr float kCornerPointerScaling = 0.15f;
/// A hint's box under the skyline: its top this far below the middle of the view, narrowed towards the gap between
/// the stick and the aim controls and made taller for the lines that narrowing adds, its skip control a little
/// under it (layout units).
constexpr float kUnderTheSkyline = 20;
constexpr float kLowBoxWidth = 620;
constexpr float kLowBoxHeight = 240;
constexpr float kLowBoxGap = 15;
/// A hint's box where it usually stands: its top under the health and stamina bars (and so under the wanted stars
/// too), its skip control beside it on the right with their feet level, the two together in the middle of the
/// screen. A skip control under the box came down over the hero's head. Narrow enough that the pair stays clear of
/// the weapon's button and the round map on a squarer screen (layout units).
constexpr float kBoxTop = kHeroBarsBottom + kHeroBarsGap;
constexpr float kBoxWidth = 640;
constexpr float kBoxHeight = 200;
constexpr float kSkipWidth = 340;
constexpr float kSkipBeside = 16;  ///< From the box to its skip control.

std::shared_ptr<const Sprite> RecordSprite(bool marked) {
  static std::shared_ptr<const Sprite> sprites[2];
  auto& slot = sprites[marked ? 1 : 0];
  if (!slot) {
    auto image = std::make_shared<ImageData>(
        textures::RoundedPanel(96, 28, marked ? 6 : 0, marked ? palette::kUiPanelLight : palette::kUiPanel,
                               marked ? palette::kUiAccent : palette::kUiPanel));
    slot = Sprite::FromImage(image, {34, 34, 34, 34}, 1, marked ? "mission_marked" : "mission_record");
  }
  return slot;
}

SceneObject& BuildMissionsPanel(SceneObject& hud, SceneObject& gamePanel, MenuPanelManager& panels) {
  // Over play, which runs on: the pointer is free for its buttons and the hero stands while it shows.
  SceneObject& panel = OverPlayPanel("QwestPanel", hud, "QwestVeil");
  SceneObject& card = Element("QwestCard", panel, kCenter, kCenter, kHudCardOffset, {1180, kHudCardHeight});
  Panel(card);
  AddLabel(card, "Title", "Missions", {0, 1}, {1, 1}, {0, -36}, {-80, 80}, kTitleSize, TextAnchor::MiddleCenter,
           {0.5f, 1})
      .face = FontFace::Bold;
  QwestPanelManager& manager = panel.Add<QwestPanelManager>();
  manager.markSprite = RecordSprite(true);
  manager.defaultSprite = RecordSprite(false);
  constexpr float kRowHeight = 100, kTop = -150;
  for (int i = 0; i < kMissionRecords; ++i) {
    float y = kTop - (i == 0 ? 0 : (i - 1)) * (kRowHeight + 10);
    SceneObject& row = Element(i == 0 ? "NoMissionRecord" : fmt::format("QwestRecord{}", i), card, {0.5f, 1},
                               {0.5f, 1}, {0, y}, {1060, kRowHeight}, {0.5f, 1});
    Image& image = row.Add<Image>();
    image.sprite = RecordSprite(false);
    image.type = ImageType::Sliced;
    QwestUIRecord& record = row.Add<QwestUIRecord>();
    manager.Records.push_back(record);
    if (i == 0) {
      AddLabel(row, "Status", "No missions under way. Look for the orange lights in the streets.", {0, 0}, {1, 1},
               {0, 0}, {-60, 0}, kBodySize)
          .color = Rgba(palette::kUiTextMuted);
      continue;
    }
    // A task's count under a long task text runs to three lines: they shrink to stay inside the record.
    Text& status = AddLabel(row, "Status", "", {0, 0}, {1, 1}, {-110, 0}, {-280, 0}, kBodySize, TextAnchor::MiddleLeft);
    status.bestFit = true;
    status.bestFitMinSize = kCaptionSize;
    status.bestFitMaxSize = kBodySize;
    Button& mark = row.Add<Button>();
    mark.targetGraphic = image;
    Ref<QwestUIRecord> handle(record);
    Ref<QwestPanelManager> owner(manager);
    OnClick(mark, [handle, owner] {
      if (QwestUIRecord* r = handle.Get()) r->RecordClick();
      if (QwestPanelManager* m = owner.Get()) m->ReviewRecords();
    });
    Button& giveUp = MakeButton(row, "GiveUpButton", "Give up", ButtonStyle::Danger, {1, 0.5f}, {-130, 0},
                                {220, kButtonHeight * 0.8f}, static_cast<int>(Icon::Close));
    OnClick(giveUp, [handle, owner] {
      if (QwestUIRecord* r = handle.Get()) r->CancelQwest();
      if (QwestPanelManager* m = owner.Get()) m->ReloadRecords();
    });
  }
  Toggle& arrowToggle = MakeToggle(card, "QwestArrowToggle", "Direction arrow", {0.5f, 0}, {-220, 90}, 560);
  QwestArrowToggle& arrowSetting = arrowToggle.Owner().Add<QwestArrowToggle>();
  arrowToggle.SetIsOnWithoutNotify(QwestProfile::QwestArrow());
  Ref<QwestArrowToggle> setting(arrowSetting);
  arrowToggle.onValueChanged.Add(nullptr, 0, [setting](bool on) {
    if (QwestArrowToggle* s = setting.Get()) s->Toggle(on);
  });
  Button& close = MakeButton(card, "CloseMissionsButton", "Back", ButtonStyle::Primary, {0.5f, 0}, {330, 90},
                             {360, kButtonHeight}, static_cast<int>(Icon::Check));
  close.Owner().Add<BackButton>();
  close.Owner().Add<KeyShortcut>(Key::J);  // the key that opened the list closes it
  Ref<MenuPanelManager> switcher(panels);
  Ref<SceneObject> gameRef(gamePanel);
  OnClick(close, [switcher, gameRef] {
    if (MenuPanelManager* p = switcher.Get()) p->OpenPanel(gameRef.Get());
  });
  panel.SetActive(false);

  // The star of the map's missions, not its map sign: the map is the minimap's. J, for jobs, opens it from a keyboard.
  Button& open = MakeButton(gamePanel, "MissionsButton", "", ButtonStyle::Icon, {0, 1},
                            {kMargin + kSmallButtonSize * 2.5f + 48, -kMargin - kSmallButtonSize / 2},
                            {kSmallButtonSize, kSmallButtonSize}, static_cast<int>(Icon::Star));
  open.Owner().Add<KeyShortcut>(Key::J);
  Ref<SceneObject> panelRef(panel);
  OnClick(open, [switcher, panelRef] {
    if (MenuPanelManager* p = switcher.Get()) p->OpenPanel(panelRef.Get());
  });
  return panel;
}

std::shared_ptr<const Sprite> AchievementPicture(const std::string& name) {
  for (auto [icon, n] : {std::pair{Icon::Gun, "Gun"}, std::pair{Icon::Heart, "Heart"}, std::pair{Icon::Coin, "Coin"},
                         std::pair{Icon::Car, "Car"}, std::pair{Icon::Star, "Star"}, std::pair{Icon::Cash, "Cash"},
                         std::pair{Icon::Ammo, "Ammo"}, std::pair{Icon::ArrowUp, "ArrowUp"},
                         std::pair{Icon::Plus, "Plus"}, std::pair{Icon::Map, "Map"}, std::pair{Icon::Crown, "Crown"},
                         std::pair{Icon::Close, "Close"}})
    if (name == n) return IconSprite(icon);
  return IconSprite(Icon::Star);
}

SceneObject& AchievementRowTemplate() {
  SceneObject& row = SceneObject::CreateTemplate("AchievementRow");
  row.Add<RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {1000, 120}, {0.5f, 1});
  Panel(row, Opaque(palette::kUiPanelLight));
  AchievementPanelItem& item = row.Add<AchievementPanelItem>();
  SceneObject& icon = Element("AchievIcon", row, {0, 0.5f}, {0, 0.5f}, {70, 0}, {84, 84});
  Image& iconImage = icon.Add<Image>();
  iconImage.color = Rgba(palette::kUiStar);
  iconImage.raycastTarget = false;
  item.AchievIcon = iconImage;
  item.AchievName = AddLabel(row, "AchievName", "", {0, 1}, {1, 1}, {150, -34}, {-420, 44}, kHeadingSize * 0.8f,
                             TextAnchor::MiddleLeft, {0, 0.5f});
  item.AchievName->face = FontFace::Bold;
  item.AchievDescription = AddLabel(row, "AchievDescription", "", {0, 0}, {1, 0}, {150, 34}, {-420, 40}, kBodySize * 0.85f,
                                    TextAnchor::MiddleLeft, {0, 0.5f});
  item.AchievDescription->color = Rgba(palette::kUiTextMuted);
  SceneObject& bar = Element("StatusSlider", row, {1, 0.5f}, {1, 0.5f}, {-175, -12}, {220, 18});
  Image& back = bar.Add<Image>();
  back.color = Rgba(palette::kUiPanel);
  SceneObject& fill = Element("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  fill.Add<Image>().color = Rgba(palette::kUiAccent);
  Slider& slider = bar.Add<Slider>();
  slider.fillRect = fill.Get<RectTransform>();
  item.StatusSlider = slider;
  item.StatusText = AddLabel(row, "StatusText", "", {1, 0.5f}, {1, 0.5f}, {-175, 22}, {220, 40}, kBodySize * 0.85f);
  SceneObject& done = Element("DoneContainer", row, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {56, 56});
  AddIcon(done, "DoneIcon", Icon::Check, kCenter, {0, 0}, 52, Rgba(palette::kUiPositive));
  SceneObject& notDone = Element("NotDoneContainer", row, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {56, 56});
  AddIcon(notDone, "NotDoneIcon", Icon::Star, kCenter, {0, 0}, 44, Rgba(palette::kUiDisabled));
  item.DoneContrainer = done;
  item.NotDoneContainer = notDone;
  item.Pictures = &AchievementPicture;
  return row;
}

void BuildAchievementsPanel(SceneObject& hud, SceneObject& missionsPanel, MenuPanelManager& panels) {
  // Over play, which runs on: the pointer is free for its buttons and the hero stands while it shows.
  SceneObject& panel = OverPlayPanel("AchievementsPanel", hud, "AchievementsVeil");
  SceneObject& card = Element("AchievementsCard", panel, kCenter, kCenter, kHudCardOffset, {1180, kHudCardHeight});
  Panel(card);
  AddLabel(card, "Title", "Achievements", {0, 1}, {1, 1}, {0, -36}, {-80, 80}, kTitleSize, TextAnchor::MiddleCenter,
           {0.5f, 1})
      .face = FontFace::Bold;
  // More rows than the card holds: they scroll under a mask, between the title and the back button.
  SceneObject& list = Element("AchievList", card, {0.5f, 1}, {0.5f, 1}, {0, -140}, {1060, kHudCardHeight - 300},
                              {0.5f, 1});
  ScrollRect& scroll = list.Add<ScrollRect>();
  scroll.horizontal = false;
  SceneObject& viewport = Fill("Viewport", list);
  viewport.Add<RectMask>();
  viewport.Add<Image>().color = {0, 0, 0, 0};
  SceneObject& holder = Element("AchievHolder", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  auto& column = holder.Add<VerticalLayoutGroup>();
  column.childControlHeight = false;
  column.spacing = 16;
  holder.Add<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  scroll.viewport = viewport.Get<RectTransform>();
  scroll.content = holder.Get<RectTransform>();
  AchievmentPanel& achievements = panel.Add<AchievmentPanel>();
  achievements.achievHolder = holder;
  achievements.AchievPanelItem = AchievementRowTemplate();
  Button& back = MakeButton(card, "CloseAchievementsButton", "Back", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                            {360, kButtonHeight}, static_cast<int>(Icon::Check));
  back.Owner().Add<BackButton>();
  Ref<MenuPanelManager> switcher(panels);
  Ref<SceneObject> missionsRef(missionsPanel), panelRef(panel);
  OnClick(back, [switcher, missionsRef] {
    if (MenuPanelManager* p = switcher.Get()) p->OpenPanel(missionsRef.Get());
  });
  panel.SetActive(false);
  SceneObject* missionsCard = missionsPanel.FindDeep("QwestCard");
  Button& open = MakeButton(missionsCard ? *missionsCard : missionsPanel, "AchievementsButton", "Achievements",
                            ButtonStyle::Secondary, {0.5f, 0}, {-220, 190}, {560, kButtonHeight},
                            static_cast<int>(Icon::Star));
  OnClick(open, [switcher, panelRef] {
    if (MenuPanelManager* p = switcher.Get()) p->OpenPanel(panelRef.Get());
  });
}

void BuildCompletePanel(SceneObject& canvas) {
  // Shown over play when a mission ends: the mouse leaves the view for its button, and the game's keys wait.
  SceneObject& panel = OverPlayPanel("MissionCompletePanel", canvas, "CompleteVeil");
  SceneObject& card = Element("CompleteCard", panel, kCenter, kCenter, {0, 0}, {820, 620});
  Panel(card);
  Text& header = AddLabel(card, "CompleteHeader", "", {0, 1}, {1, 1}, {0, -40}, {-80, 90}, kTitleSize,
                          TextAnchor::MiddleCenter, {0.5f, 1});
  header.face = FontFace::Bold;
  header.color = Rgba(palette::kUiStar);
  SceneObject& content = Element("CompleteContent", card, {0.5f, 1}, {0.5f, 1}, {0, -160}, {700, 300}, {0.5f, 1});
  auto& column = content.Add<VerticalLayoutGroup>();
  column.childControlHeight = false;
  column.childForceExpandWidth = true;
  column.spacing = 10;

  SceneObject& line = SceneObject::CreateTemplate("CompleteLine");
  line.Add<RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {700, 64}, {0.5f, 1});
  Text& lineText = Label(line, "", kHeadingSize, TextAnchor::MiddleCenter, Rgba(palette::kUiMoney), FontFace::Bold);
  line.Add<QwestCompleteLineContent>().Label = lineText;
  SceneObject& picture = SceneObject::CreateTemplate("CompletePicture");
  picture.Add<RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {120, 120}, {0.5f, 1});
  Image& pictureImage = picture.Add<Image>();
  pictureImage.preserveAspect = true;
  picture.Add<QwestCompleteLineContent>().Picture = pictureImage;

  QwestCompletePanel& complete = canvas.Add<QwestCompletePanel>();
  complete.MissionCompletePanel = panel;
  complete.ContentContainer = content;
  complete.LineWithTextSample = line;
  complete.LineWithImageSample = picture;
  complete.HeaderLabel = header;
  Button& ok = MakeButton(card, "CompleteOkButton", "Great", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                          {380, kButtonHeight}, static_cast<int>(Icon::Check));
  ok.Owner().Add<BackButton>();
  Ref<QwestCompletePanel> handle(complete);
  OnClick(ok, handle, &QwestCompletePanel::HideQwestInfo);
  panel.SetActive(false);
}

void BuildDialogPanel(SceneObject& canvas, MenuPanelManager& panels) {
  SceneObject& panel = Fill("DialogPanel", canvas);
  // The whole screen takes the tap, so a player can tap anywhere to go on.
  Image& catcher = panel.Add<Image>();
  catcher.color = {0, 0, 0, 0.25f};
  Button& tap = panel.Add<Button>();
  tap.targetGraphic = catcher;
  // The world waits behind a light veil, and the controls, of no use meanwhile, would stand over the box.
  panel.Add<HidesTouchControls>();
  // Its foot stands above the banner ad along the bottom edge, so no line of a long reply goes under it.
  constexpr float kAboveBanner = 120;
  SceneObject& box = Element("DialogBox", panel, {0.5f, 0}, {0.5f, 0}, {0, kAboveBanner}, {1500, 300}, {0.5f, 0});
  Panel(box).raycastTarget = false;
  SceneObject& speaker = Element("ActorPlate", box, {0, 1}, {0, 1}, {40, 30}, {420, 72}, {0, 0.5f});
  Panel(speaker, Opaque(palette::kUiAccent)).raycastTarget = false;
  Text& actor = AddLabel(speaker, "ActorText", "", {0, 0}, {1, 1}, {0, 0}, {-30, 0}, kHeadingSize);
  actor.face = FontFace::Bold;
  Text& line = AddLabel(box, "DialogText", "", {0, 0}, {1, 1}, {0, -6}, {-100, -110}, kHeadingSize * 0.9f,
                        TextAnchor::UpperLeft);
  Text& hint = AddLabel(box, "DialogHint", "Tap to continue", {1, 0}, {1, 0}, {-40, 36}, {600, 44},
                        kBodySize * 0.85f, TextAnchor::MiddleRight, {1, 0.5f});
  hint.color = Rgba(palette::kUiTextMuted);
  // At a keyboard the mouse may be anywhere but on the game: a key goes on as well as a click.
  panel.Add<KeyShortcut>(Key::Space);
  auto& wording = hint.Owner().Add<WordedForKeys>();
  wording.Touch = "Tap to continue";
  wording.Keys = "Click or press Space to continue";

  DialogManager& dialogs = canvas.Add<DialogManager>();
  dialogs.DialogPanel = panel;
  dialogs.DialogText = line;
  dialogs.ActorText = actor;
  dialogs.MenuManager = panels;
  Ref<DialogManager> handle(dialogs);
  Ref<Button> tapRef(tap);
  OnClick(tap, [handle, tapRef] {
    DialogManager* d = handle.Get();
    Button* b = tapRef.Get();
    if (d && b) d->ContinueFromTap(b->PressFrame());
  });
  panel.SetActive(false);
}

void BuildCountdown(SceneObject& gamePanel, SceneObject& hud) {
  SceneObject& plate =
      Element("QwestTimer", gamePanel, {0.5f, 1}, {0.5f, 1}, {0, -kMargin - 10}, {220, 90}, {0.5f, 1});
  // On a dark plate of its own: bare white figures were lost against a bright sky.
  Panel(plate, kTouchFill).raycastTarget = false;
  Text& timer = Label(plate, "", kTitleSize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  timer.raycastTarget = false;
  QwestTimerManager& manager = hud.Add<QwestTimerManager>();
  manager.TimerText = plate;
  plate.SetActive(false);
}

/// A training on its own inactive object under the overlay, pointing at `element`.
template <class T>
T& AddTraining(SceneObject& parent, const char* name, SceneObject& element, const char* description,
                const char* keysDescription = "") {
  SceneObject& o = SceneObject::Create(name, &parent);
  T& t = o.Add<T>();
  // While a hint that holds the game shows, the mouse is let go, so it can reach "Skip tips" rather than tap the veil
  // at the middle. One that waits for the player to use a control leaves the mouse looking round as he plays on.
  if constexpr (!std::is_same_v<T, TrainingInput>) o.Add<FreesCursor>();
  t.TrainingName = name;
  t.ObjectForActive = element.Get<RectTransform>();
  t.ObjectDescription = description;
  t.KeysDescription = keysDescription;
  t.AdditionalPointerScalling = kPointerScaling;
  o.SetActive(false);
  return t;
}

}  // namespace

SceneObject& BuildAchievementPopup(SceneObject& gamePanel) {
  SceneObject& popup = Element("AchievementPopup", gamePanel, {0.5f, 1}, {0.5f, 1}, {0, -250}, {720, 120}, {0.5f, 1});
  Panel(popup, Rgba(palette::kUiPanelLight)).raycastTarget = false;
  SceneObject& picture = Element("Picture", popup, {0, 0.5f}, {0, 0.5f}, {70, 0}, {84, 84});
  Image& icon = picture.Add<Image>();
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  icon.color = Rgba(palette::kUiStar);
  Text& name = AddLabel(popup, "AchevmentNameText", "", {0, 0}, {1, 1}, {60, 0}, {-160, 0}, kHeadingSize,
                        TextAnchor::MiddleLeft);
  name.face = FontFace::Bold;
  name.raycastTarget = false;
  AchievementPanelItem& view = popup.Add<AchievementPanelItem>();
  view.AchievName = name;
  view.AchievIcon = icon;
  view.Pictures = &AchievementPicture;
  AudioSource& chime = popup.Add<AudioSource>();
  chime.mixerGroup = kScreenSoundGroup;
  FollowSoundVolume(chime);
  popup.Add<OnPanelActivate>();
  popup.SetActive(false);
  return popup;
}

void BuildTrainings(Scene& scene) {
  // The scene is still being built, so its controls are looked up among its own objects.
  auto find = [&scene](std::string_view name) -> SceneObject* {
    for (SceneObject* root : scene.Roots())
      if (SceneObject* o = root->name == name ? root : root->FindDeep(name)) return o;
    return nullptr;
  };
  SceneObject& canvas = MakeCanvas("TrainingCanvas", kMissionCanvasOrder - 1);
  SceneObject& panel = Fill("TrainingPanel", canvas);
  Image& veil = panel.Add<Image>();
  veil.color = {0, 0, 0, 0.45f};
  Button& tap = panel.Add<Button>();
  tap.targetGraphic = veil;
  // The controls under the veil still take the finger: a hint that asks for the stick leaves it usable.
  panel.Add<ClickableReverse>();
  // At a keyboard a hint that a tap ends is ended by a key as well.
  panel.Add<KeyShortcut>(Key::Space);
  SceneObject& pointer = Element("TrainingPointer", panel, kCenter, kCenter, {0, 0}, {100, 100});
  Image& frame = pointer.Add<Image>();
  // A see-through highlight: the control it lies on stays readable under it.
  frame.color = Rgba(palette::kUiAccent);
  frame.color.w = 0.4f;
  frame.raycastTarget = false;
  SceneObject& helper = Element("TrainingHelper", panel, kCenter, kCenter, {0, 0}, {100, 100});
  // The text sits at the top under the bars, clear of the controls a hint points at.
  SceneObject& box = Element("TrainingBox", panel, {0.5f, 1}, {0.5f, 1}, {-(kSkipWidth + kSkipBeside) / 2, -kBoxTop},
                             {kBoxWidth, kBoxHeight}, {0.5f, 1});
  Panel(box).raycastTarget = false;
  Text& message = AddLabel(box, "TrainingMessage", "", {0, 0.4f}, {1, 1}, {0, 0}, {-60, 0}, kHeadingSize);
  message.raycastTarget = false;
  // A longer hint takes a smaller size rather than run over the line below it.
  message.bestFit = true;
  message.bestFitMinSize = kBodySize;
  message.bestFitMaxSize = kHeadingSize;
  Text& hint = AddLabel(box, "TrainingContinue", "", {0, 0}, {1, 0.4f}, {0, 0}, {-60, 0}, kBodySize);
  hint.color = Rgba(palette::kUiTextMuted);
  hint.raycastTarget = false;
  Button& skip = MakeButton(panel, "SkipTrainingButton", "Skip tips", ButtonStyle::Secondary, {0.5f, 1},
                            {(kBoxWidth + kSkipBeside) / 2, -kBoxTop - kBoxHeight + kButtonHeight / 2},
                            {kSkipWidth, kButtonHeight});
  // A hint that waits for the player to walk or punch leaves the mouse looking round, aimed at the middle of the
  // screen: a click cannot reach this control then, so it has a key of its own, shown on it.
  skip.Owner().Add<KeyShortcut>(Key::K);
  KeyCap(skip.Owner(), "K");

  TrainingManager& manager = canvas.Add<TrainingManager>();
  manager.TrainingPanel = panel;
  manager.MessageText = message;
  manager.ToContinueMessageText = hint;
  manager.Pointers = {pointer.Get<RectTransform>()};
  manager.EmptyHelper = helper.Get<RectTransform>();
  Ref<TrainingManager> handle(manager);
  // A tap counts for the hint only once the hint was on screen when the finger went down.
  Ref<Button> veilTap(tap);
  OnClick(tap, [handle, veilTap] {
    if (TrainingManager* m = handle.Get(); m && veilTap) m->ClickOnBlockerPanel(veilTap->PressFrame());
  });
  OnClick(skip, handle, &TrainingManager::SkipTraining);

  for (const char* screen : {"PausePanel", "PauseSettingsPanel"})
    if (SceneObject* o = find(screen)) manager.WaitBehindScreens.emplace_back(o);

  // The trainings point at controls built before them; without one, that training is left out.
  // Where the money is comes first, while the hero still stands where he came in: a hint that holds the game
  // stops no walk then, and the walking training after it lets him go straight up the street to the job.
  if (SceneObject* map = find("MiniMapFrame")) {
    // The light stands on this sidewalk beyond the avenue: a walk straight up it from the spawn goes into it.
    auto& jobs = AddTraining<TrainingBase>(
        panel, "JobsTraining", *map,
        "Orange marks are paid jobs: the first is the column of light up this sidewalk. Walk into it.");
    // The map stands in the corner, its rim a margin from the screen's edge: a ring a little wider than the map
    // still lies whole inside the screen.
    jobs.AdditionalPointerScalling = kCornerPointerScaling;
    // That light stands far up the sidewalk, in the middle of the view at the height of the text box: the box and
    // its skip control go just under the skyline, the middle of the view, for this hint, so the light it speaks of
    // stays in sight over them.
    auto& below = jobs.Owner().Add<TrainingBoxPlacement>();
    const float skipTop = -kUnderTheSkyline - kLowBoxHeight - kLowBoxGap;
    below.Places = {{box.Get<RectTransform>(), {0.5f, 0.5f}, {0, -kUnderTheSkyline}, {kLowBoxWidth, kLowBoxHeight}},
                    {skip.Owner().Get<RectTransform>(), {0.5f, 0.5f}, {0, skipTop - kButtonHeight / 2}}};
    manager.StartTrainings.emplace_back(&jobs);
  }
  if (SceneObject* stick = find("MoveStick")) {
    auto& move = AddTraining<TrainingInput>(panel, "MoveTraining", *stick,
                                            "Drag the stick to walk the streets.",
                                            "Drag the stick, or use the WASD keys, to walk the streets.");
    move.AdditionalPointerScalling = 0;  // the stick's area is already a good part of the screen
    // A walk in any direction is a walk: a player who first drags the stick sideways, or holds A or D, passes too.
    move.TestableAxis = {{.AxisName = "Vertical", .HoldTime = 2, .CanBeNegative = true, .OrAxisName = "Horizontal"}};
    manager.StartTrainings.emplace_back(&move);
    // Then where the money between jobs comes from: nothing else says that a passer-by knocked down drops it. A
    // punch passes it, with the game running, so the first fight starts under it. It waits for the punch button to
    // come back after his first ride, which for a new player is the first job's pickup left at the hospital, between
    // two jobs. With the opening hints it would come as he walks up to the first job's light, and come back over the
    // job once the giver's lines are over: a punch asked for where the job asks for the pickup, and the car's hint
    // held back behind it.
    Transform* character = stick->Parent() ? stick->Parent()->transform.Parent() : nullptr;
    if (Transform* fire = character ? character->Find("Fire") : nullptr) {
      // A gun bought before the first ride is in hand by then, and the button fires it: the words hold for both.
      auto& fight = AddTraining<TrainingInput>(panel, "FightTraining", fire->Owner(),
                                               "Fight with this button: someone knocked down drops money to pick up.",
                                               "Fight with X, or this button: someone knocked down drops money to "
                                               "pick up.");
      fight.TestableAxis = {{.AxisName = "Fire", .HoldTime = 0.02f, .IsButton = true}};
      manager.OnActiveTrainings.emplace_back(&fight);
    }
  }
  // The shop's hint waits for the first job that sends the hero shopping, when the ring lights round the shop's
  // button: then he has the money and a reason, and the game stops for it between two tasks rather than mid-walk.
  if (SceneObject* ring = find("ShopButtonHighlight")) {
    auto& hintShop = AddTraining<TrainingBase>(panel, "ShopTraining", *ring,
                                               "The shop sells guns, rounds and powers for your money.",
                                               "The shop, or B, sells guns, rounds and powers for your money.");
    manager.OnActiveTrainings.emplace_back(&hintShop);
  }
  // The wanted stars' hint comes the first time they show, at a first crime: nothing else tells a player how the
  // police are lost, but the stars draining away.
  SceneObject* stars = find("WantedStars");
  if (SceneObject* row = stars ? stars->FindDeep("Row") : nullptr) {
    auto& wanted = AddTraining<TrainingBase>(
        panel, "WantedTraining", *row,
        "Crimes light these stars, and a whole star sends the police after you. Keep out of trouble a while and "
        "they fade.");
    manager.OnActiveTrainings.emplace_back(&wanted);
  }
  // The car's hint waits for the first job that asks for a car, and comes once its giver's lines are over, by the
  // car he spoke of: the first parked car on the way to him may be a police car. It says that the button waits a
  // moment after getting out, when F does nothing and nothing else shows why.
  if (SceneObject* getIn = find("GetInVehicle")) {
    auto& car = AddTraining<TrainingOffSceneObject>(
        panel, "GetInTraining", *getIn,
        "Near a car this button takes the wheel. Right after you get out, it waits a few seconds.",
        "Near a car this button, or F, takes the wheel. Right after you get out, it waits a few seconds.");
    canvas.Add<VehicleTaskTraining>().Training = &car;
  }
  // A weapon bought, picked up or won goes into a slot of the wheel, not into his hand: once one waits there and he
  // holds his fists out in the street, a hint shows the button that opens the wheel.
  if (SceneObject* wheel = find("WeaponButton")) {
    auto& weapon = AddTraining<TrainingOffSceneObject>(
        panel, "WeaponWheelTraining", *wheel, "Your weapons wait in the wheel: this button takes one in hand.",
        "Your weapons wait in the wheel: this button, or Tab, takes one in hand.");
    canvas.Add<WeaponWheelTraining>().Training = &weapon;
  }
  // The metro map's hint lives outside the lists: it is watched from the first press of the way down, and comes
  // up over the map once the map is open.
  SceneObject* card = find("MetroMap");
  SceneObject* map = card ? card->FindDeep("Island") : nullptr;
  SceneObject* station = nullptr;
  if (map)
    for (Transform* child : map->transform.Children())
      if (child->Owner().name.starts_with("MetroMark")) {
        station = &child->Owner();
        break;
      }
  SceneObject* metroButton = find("MetroButton");
  if (station && metroButton && metroButton->Get<Button>()) {
    auto& metro = AddTraining<TrainingOffSceneObject>(panel, "MetroMapTraining", *station,
                                                      "Tap a station to choose it, then again to ride.");
    Ref<TrainingOffSceneObject> hint(metro);
    metroButton->Get<Button>()->authoredClick.Add(nullptr, 0, [handle, hint] {
      if (TrainingManager* m = handle.Get(); m && hint) m->InitOffSceneTraining(*hint.Get());
    });
  }
  panel.SetActive(false);
}

namespace {

/// A cutscene of one fade step on its own object under `parent`.
CutsceneManager& FadeCutscene(SceneObject& parent, const char* name, Vec4 from, Vec4 to, float timeOut, float speed) {
  SceneObject& o = SceneObject::Create(name, &parent);
  CutsceneManager& manager = o.Add<CutsceneManager>();
  AnimatePanel& fade = o.Add<AnimatePanel>();
  fade.Name = name;
  fade.StartColor = from;
  fade.EndColor = to;
  fade.TimeOut = timeOut;
  fade.Speed = speed;
  fade.IsMainAction = true;
  manager.Scenes.push_back({.Name = name, .Scenes = {Ref<Cutscene>(&fade)}, .Time = timeOut + 2});
  return manager;
}

}  // namespace

void BuildCutscenes(Scene& scene, SceneObject& canvas, SceneObject& gamePanel, MenuPanelManager& panels) {
  SceneObject& panel = Fill("CutscenePanel", canvas);
  Image& screen = panel.Add<Image>();
  screen.color = Vec4(0);  // the fade steps colour it; a tap on it reaches nothing below
  CutscenePanel& cutscenes = canvas.Add<CutscenePanel>();
  cutscenes.CutsceneAnimator = panel;
  cutscenes.mainAnimator = gamePanel;
  cutscenes.MenuManager = panels;
  // The touch controls go with the HUD, and so does what stands beside them on their layer: the crosshair, the
  // wanted stars, the kill-chain meter. An aiming mark over a walk down the metro stairs reads as a fault.
  for (SceneObject* root : scene.Roots())
    if (root->name == "UI")
      if (SceneObject* controls = root->FindDeep("Controls"); controls && controls->Get<ControlsPanelManager>())
        cutscenes.Controls = controls->Parent() ? controls->Parent() : controls;
  panel.SetActive(false);
  BuildMetroCutscenes(scene);

  // A race starts behind a short fade to black: the hero is seated in the race car while the screen is dark. The
  // dark holds from half a second in until he sits: he is moved to the car's door a second after the fade begins and
  // climbs in within about half a second more, which the lifting fade would otherwise show with the HUD away.
  constexpr float kRaceDarkSeconds = 1.7f;
  RaceManager* races = nullptr;
  for (SceneObject* root : scene.Roots())
    if ((races = root->Get<RaceManager>())) break;
  if (!races) return;
  SceneObject& holder = SceneObject::Create("RaceCutscenes", &races->Owner());
  races->enterCutsceneManager = FadeCutscene(holder, "RaceEnterFade", {0, 0, 0, 0}, {0, 0, 0, 1}, kRaceDarkSeconds, 30);
  races->exitCutsceneManager = FadeCutscene(holder, "RaceExitFade", {0, 0, 0, 1}, {0, 0, 0, 0}, 1.2f, 6);
}

SceneObject& BuildLevelSelect(SceneObject& canvas, SceneObject& back, SceneObject& loading, MenuPanelManager& panels) {
  SceneObject& panel = Fill("LevelsPanel", canvas);
  Veil(panel, "LevelsVeil");
  SceneObject& card = Element("LevelsCard", panel, kCenter, kCenter, {0, 0}, {980, 560});
  Panel(card);
  AddLabel(card, "LevelsTitle", "Levels", {0, 1}, {1, 1}, {0, -60}, {0, 80}, kTitleSize).face = FontFace::Bold;
  // What a level is, since the tiles alone do not say: the rules are the timed run's. It keeps clear of the corner's
  // reload control.
  AddLabel(card, "LevelsHint",
           fmt::format("A level is a timed run: finish a mission within {} minutes for three stars. A win opens "
                       "the next level.",
                       static_cast<int>(LevelRun::kThreeStarSeconds / 60)),
           {0, 1}, {1, 1}, {0, -130}, {-240, 60}, kCaptionSize, TextAnchor::MiddleCenter)
      .color = Rgba(palette::kUiTextMuted);

  // One numbered tile per level with three stars under the number.
  SceneObject& tile = SceneObject::CreateTemplate("LevelButton");
  tile.Add<RectTransform>().Place(kCenter, kCenter, {0, 0}, {150, 150});
  // The face is white and its state tints give the colour, so a locked level shows plain grey: a tint over the
  // accent would only dim it, and a dimmed orange tile still reads as a button to press.
  Image& face = tile.Add<Image>();
  face.color = Vec4(1);
  Button& press = tile.Add<Button>();
  press.targetGraphic = face;
  const Vec4 open = Opaque(palette::kUiAccent);
  press.colors.normal = open;
  press.colors.highlighted = Vec4(Vec3(open) * 0.96f, 1);
  press.colors.pressed = Opaque(palette::kUiAccentPressed);
  press.colors.disabled = Opaque(palette::kUiDisabled);
  LevelButtonController& controller = tile.Add<LevelButtonController>();
  controller.Button = press;
  controller.LevelText = AddLabel(tile, "LevelNumber", "", {0, 0.3f}, {1, 1}, {0, 0}, {0, 0}, kTitleSize);
  controller.LevelText->raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    SceneObject& star = Element(fmt::format("Star{}", i), tile, {0.5f, 0}, {0.5f, 0}, {(i - 1) * 36.0f, 26}, {26, 26});
    Image& look = star.Add<Image>();
    look.color = Rgba(palette::kUiText);
    look.raycastTarget = false;
    star.SetActive(false);
    controller.Stars.emplace_back(&star);
  }

  SceneObject& grid = Element("LevelButtons", card, kCenter, kCenter, {0, -10}, {880, 170});
  GridLayoutGroup& layout = grid.Add<GridLayoutGroup>();
  layout.cellSize = {150, 150};
  layout.cellSpacing = {26, 0};
  LevelSelectManager& levels = grid.Add<LevelSelectManager>();
  levels.MenuPanelManager = panels;
  levels.LoadingPanel = loading;
  levels.LevelButtonPrefab = tile;
  levels.LevelsCount = 5;

  // A small round control in the card's corner reads the levels afresh by reloading the scene.
  Button& reload = MakeButton(card, "LevelResetButton", "", ButtonStyle::Icon, {1, 1}, {-70, -70}, {88, 88},
                              kGlyphRefresh);
  reload.Owner().Add<LevelReset>();

  Button& close = MakeButton(card, "LevelsBackButton", "Back", ButtonStyle::Primary, {0.5f, 0}, {0, 80},
                             {420, kButtonHeight});
  close.Owner().Add<BackButton>();
  Ref<MenuPanelManager> p(panels);
  Ref<SceneObject> backRef(back);
  OnClick(close, [p, backRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(backRef.Get());
  });
  panel.SetActive(false);
  return panel;
}

void BuildMissionHud(SceneObject& gamePanel, MenuPanelManager& panels) {
  SceneObject& hud = panels.Owner();
  BuildCountdown(gamePanel, hud);
  SceneObject& missionsPanel = BuildMissionsPanel(hud, gamePanel, panels);
  BuildAchievementsPanel(hud, missionsPanel, panels);
  // The dialog panel comes after the completion panel, so a closing dialog draws over the reward it leads to.
  SceneObject& canvas = MakeCanvas("MissionCanvas", kMissionCanvasOrder);
  BuildCompletePanel(canvas);
  BuildDialogPanel(canvas, panels);
}

}  // namespace bay::missions
