#include "content/scenes/settings_rows.h"

#include "content/scenes/flow_screens.h"
#include "content/ui/theme.h"
#include "economy/menu_profile/save_data.h"
#include "hud/settings/settings.h"
#include "missions/training/training_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "player/aiming/target_manager.h"
#include "population/traffic/traffic_slider.h"
#include "runtime/performance/quality_settings_adjuster_script.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/base_sound_controller.h"
#include "runtime/sound/sound_manager.h"

namespace bay {

using namespace theme;

namespace {

constexpr float kRowGap = 100;
constexpr float kSwitchWidth = 360, kSliderWidth = 480;
constexpr float kQualityButtonWidth = 210;
constexpr float kColumnInset = 20;  ///< From the card's middle to a column's inner edge.
constexpr float kHalfRowSliderWidth = kSettingsColumnsEdge - kColumnInset;
constexpr float kLeftColumn = -kSettingsColumnsEdge, kRightColumn = kColumnInset;  ///< The columns' left edges.
/// The tips switch under the view distance, the auto-aim switch under the traffic: each wide enough for its label on
/// one line, with the width of a column between them.
constexpr float kTipsSwitchWidth = 250, kAutoAimSwitchWidth = 240;
constexpr float kResolutionLabelWidth = 140, kResolutionButtonWidth = 110, kResolutionButtonGap = 12;
constexpr float kResolutionBarLift = 3, kResolutionBarThickness = 6;  ///< The chosen one's bar, under a low label.

/// The switch and the slider of one channel. The mixer switch of `switches` follows the channel, so a slider drawn
/// up from 0 is heard again and a channel at 0 shows its switch off.
void VolumeRow(SceneObject& card, Settings& switches, LocalSoundManager& local, SoundManager::SoundType type,
               const char* name, const char* label, float y) {
  bool music = type == SoundManager::SoundType::Music;
  Toggle& toggle = MakeToggle(card, std::string(name) + "Toggle", label, {0.5f, 0.5f}, {-280, y}, kSwitchWidth);
  Slider& slider = MakeSlider(card, std::string(name) + "Volume", "", {0.5f, 0.5f}, {190, y + 22}, kSliderWidth);
  slider.SetRange(0, 1);
  SoundSliderController& sliderController = slider.Owner().Add<SoundSliderController>();
  sliderController.SoundType = type;
  SoundButtonToggle& soundToggle = toggle.Owner().Add<SoundButtonToggle>();
  soundToggle.Type = type;
  soundToggle.ValueSlider = slider;
  (music ? switches.musicToggle : switches.soundToggle) = toggle;

  Ref<Settings> s(switches);
  Ref<LocalSoundManager> l(local);
  Ref<SoundButtonToggle> t(soundToggle);
  toggle.onValueChanged.Add(nullptr, 0, [s, t, music](bool on) {
    if (Settings* x = s.Get()) music ? x->SetMusic(on) : x->SetSound(on);
    if (SoundButtonToggle* x = t.Get()) x->ToggleAction(on);
  });
  slider.onValueChanged.Add(nullptr, 0, [s, l, music](float value) {
    if (LocalSoundManager* x = l.Get()) music ? x->SetMusicVolume(value) : x->SetSoundVolume(value);
    Settings* x = s.Get();
    if (!x) return;
    bool audible = value > 0;
    if (audible != (music ? SaveData::Music() : SaveData::Sound())) music ? x->SetMusic(audible) : x->SetSound(audible);
  });
}

/// The accent bar under a button's label that marks it as the chosen one of its row; a low button keeps it nearer
/// its foot, clear of the label.
SceneObject& SelectedBar(Button& b, float lift = 6, float thickness = 8) {
  SceneObject& on = Element("Selected", b.Owner(), {0, 0}, {1, 0}, {0, lift}, {-40, thickness}, {0.5f, 0});
  Panel(on, Rgba(palette::kUiAccent)).raycastTarget = false;
  return on;
}

void QualityRow(SceneObject& card, float y, bool applyNow) {
  AddLabel(card, "QualityLabel", "Graphics", {0.5f, 0.5f}, {0.5f, 0.5f}, {-280, y + 62}, {360, 44}, kBodySize,
           TextAnchor::MiddleLeft);
  const std::pair<QualityLvls, const char*> levels[] = {
      {QualityLvls::Low, "Low"}, {QualityLvls::Mid, "Medium"}, {QualityLvls::High, "High"}, {QualityLvls::Ultra, "Ultra"}};
  float x = -1.5f * (kQualityButtonWidth + 16);
  for (auto [level, text] : levels) {
    Button& b = MakeButton(card, std::string("Quality") + text, text, ButtonStyle::Secondary, {0.5f, 0.5f}, {x, y},
                           {kQualityButtonWidth, 84});
    QualityButton& q = b.Owner().Add<QualityButton>();
    q.QualityLvl = level;
    q.ApplyNow = applyNow;
    q.OnStateObject = SelectedBar(b);
    Ref<QualityButton> qr(q);
    b.authoredClick.Add(nullptr, 0, [qr] {
      if (QualityButton* z = qr.Get()) z->SetQualityLvl();
    });
    x += kQualityButtonWidth + 16;
  }
}

void DistanceRow(SceneObject& card, float y, bool applyNow) {
  Slider& slider = MakeSlider(card, "ViewDistance", "View distance", {0.5f, 0.5f},
                              {kLeftColumn + kHalfRowSliderWidth / 2, y}, kHalfRowSliderWidth);
  SceneObject& group = *slider.Owner().Parent();
  QualitySlider& q = group.Add<QualitySlider>();
  q.ApplyNow = applyNow;
  q.slider = slider;
  Ref<QualitySlider> qr(q);
  slider.onValueChanged.Add(nullptr, 0, [qr](float value) {
    if (QualitySlider* z = qr.Get()) z->ChangeValue(value);
  });
}

/// How busy the streets are: the pedestrian cap it shows and, moved, both caps of the traffic.
void TrafficRow(SceneObject& card, float y) {
  Slider& slider = MakeSlider(card, "TrafficDensity", "Traffic", {0.5f, 0.5f},
                              {kRightColumn + kHalfRowSliderWidth / 2, y}, kHalfRowSliderWidth);
  // Range first, while nothing listens: the clamp into it must not store a cap.
  slider.SetWholeNumbers(true);
  slider.SetRange(TrafficSlider::kMinValue, TrafficSlider::kMaxValue);
  slider.Owner().Parent()->Add<TrafficSlider>();
  slider.onValueChanged.Add(nullptr, 0, [](float value) { TrafficSlider::ChangeDensity(value); });
}

/// The tutorial hints on or off, named as the hints call themselves; turning them on shows every hint again.
void TrainingsRow(SceneObject& card, float y) {
  Toggle& toggle = MakeToggle(card, "TrainingsToggle", "Show tips", {0.5f, 0.5f},
                              {kLeftColumn + kTipsSwitchWidth / 2, y}, kTipsSwitchWidth);
  TrainingToggle& trainings = toggle.Owner().Add<TrainingToggle>();
  trainings.toggle = toggle;
  Ref<TrainingToggle> t(trainings);
  toggle.onValueChanged.Add(nullptr, 0, [t](bool on) {
    if (TrainingToggle* x = t.Get()) x->ToggleAction(on);
  });
}

/// Auto-aim on or off, beside the tips in play, where the aiming lives: the switch mirrors the stored setting from
/// the start of play, and a tap flips it there, which stores it.
void AutoAimRow(SceneObject& card, float y) {
  Toggle& toggle = MakeToggle(card, "AutoAimToggle", "Auto-aim", {0.5f, 0.5f},
                              {kRightColumn + kAutoAimSwitchWidth / 2, y}, kAutoAimSwitchWidth);
  if (TargetManager* aiming = SceneObject::FindOfType<TargetManager>(true)) aiming->AutoAimToggle = toggle;
  toggle.onValueChanged.Add(nullptr, 0, [](bool on) {
    TargetManager* aiming = TargetManager::Instance();
    if (aiming && aiming->UseAutoAim != on) aiming->ChangeAutoAim();
  });
}

/// The screen resolution in play: the device's own, the reduced one the frame-rate watch last chose, or the watch's
/// choice applied again after a moment. The watch lives in the city, so the menu's card has no such row.
void ResolutionRow(SceneObject& card, float y) {
  AddLabel(card, "ResolutionLabel", "Screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {kLeftColumn + kResolutionLabelWidth / 2, y},
           {kResolutionLabelWidth, 44}, kBodySize, TextAnchor::MiddleLeft);
  using Adjuster = QualitySettingsAdjusterScript;
  using Choice = Adjuster::ScreenChoice;
  struct Row {
    const char* text;
    Choice choice;
    void (Adjuster::*choose)();
  };
  const Row choices[] = {{"Full", Choice::Full, &Adjuster::UseOriginalResolution},
                         {"Fast", Choice::Fast, &Adjuster::UseOptimalResolution},
                         {"Auto", Choice::Auto, &Adjuster::QualityAdjustInSetting}};
  float x = kLeftColumn + kResolutionLabelWidth + kResolutionButtonWidth / 2;
  for (auto [text, choice, choose] : choices) {
    Button& b = MakeButton(card, std::string("Resolution") + text, text, ButtonStyle::Secondary, {0.5f, 0.5f}, {x, y},
                           {kResolutionButtonWidth, 64});
    // The chosen one carries the accent bar of the chosen graphics level.
    ScreenChoiceButton& mark = b.Owner().Add<ScreenChoiceButton>();
    mark.choice = choice;
    mark.OnStateObject = SelectedBar(b, kResolutionBarLift, kResolutionBarThickness);
    OnClick(b, [choose] {
      if (Adjuster* a = Adjuster::instance.Get()) (a->*choose)();
    });
    x += kResolutionButtonWidth + kResolutionButtonGap;
  }
}

}  // namespace

void BuildSoundAndQualityRows(SceneObject& card, Settings& switches, float top, bool applyNow) {
  LocalSoundManager* local = SceneObject::FindOfType<LocalSoundManager>(true);
  if (!local) local = &card.Add<LocalSoundManager>();
  VolumeRow(card, switches, *local, SoundManager::SoundType::Music, "Music", "Music", top);
  VolumeRow(card, switches, *local, SoundManager::SoundType::Sound, "Sound", "Sound", top - kRowGap);
  QualityRow(card, top - 2 * kRowGap - 40, applyNow);
  DistanceRow(card, top - 3 * kRowGap - 60, applyNow);
  TrafficRow(card, top - 3 * kRowGap - 60);
  TrainingsRow(card, top - 4 * kRowGap - 60);
  if (applyNow) {
    AutoAimRow(card, top - 4 * kRowGap - 60);
    ResolutionRow(card, kSettingsBackLift - flow_screens::kSettingsCardSize.y / 2);
  }

  // The cover of a quality switch: the hitch happens behind it.
  SceneObject& waiting = Fill("WaitingPanel", card);
  Panel(waiting, Vec4(0.02f, 0.03f, 0.05f, 0.85f));
  AddLabel(waiting, "WaitingText", "Applying...", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kHeadingSize);
  waiting.SetActive(false);
  card.Add<WaitingPanelController>().PanelWaiting = waiting;
}

}  // namespace bay
