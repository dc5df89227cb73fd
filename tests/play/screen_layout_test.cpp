#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "play_support.h"
#include "vehicle_probe.h"
#include "player/character/player.h"
#include "camera_input/touch/touch_widgets.h"
#include "combat/combo/combo_manager.h"
#include "content/shop/shop_catalogue.h"
#include "content/ui/theme.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/items/power_up_time_status.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/marks/ui_mark_manager.h"
#include "hud/menus/shows_with_keys.h"
#include "missions/races/race_task.h"
#include "platform/render/camera.h"
#include "missions/engine/qwest_complete_panel.h"
#include "missions/engine/universal_reward.h"
#include "hud/values/danger_indicator.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/level/level_manager.h"
#include "runtime/hub/game_manager.h"
#include "population/factions/factions_manager.h"
#include <fmt/format.h>
#include "runtime/benchmark/performance_detecting.h"
#include "services/ads/in_game_ad.h"
#include "platform/storage/preferences.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay {
namespace {

constexpr float kEdgeSlack = 1;  ///< Pixels of rounding allowed at the screen edge.
constexpr float kTouchSlack = 2;  ///< Pixels by which a line of words may touch a control.

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(SceneObject& o, SceneObject& ancestor) {
  for (SceneObject* p = &o; p; p = p->Parent())
    if (p == &ancestor) return true;
  return false;
}

/// The touch controls that draw something, on show: the round buttons, the aim pads, the sticks' rings and the
/// wheel. The look pad and a floating stick's wide zone draw nothing.
std::vector<SceneObject*> DrawnTouchControlsOnShow(Ui& ui) {
  std::vector<SceneObject*> shown;
  for (VirtualButton* b : SceneObject::FindAllOfType<VirtualButton>()) shown.push_back(&b->Owner());
  for (JoyPad* pad : SceneObject::FindAllOfType<JoyPad>()) shown.push_back(&pad->Owner());
  for (Joystick* stick : SceneObject::FindAllOfType<Joystick>())
    if (SceneObject* base = stick->Base.Get()) shown.push_back(base);
  for (Wheel* wheel : SceneObject::FindAllOfType<Wheel>()) shown.push_back(&wheel->Owner());
  std::erase_if(shown, [&](SceneObject* o) { return !ui.IsVisible(*o); });
  return shown;
}

/// Every control on show lies inside the screen, no two overlap, none lies under an ad space on show (the banner
/// and the MREC let taps through, but a player cannot see what they cover), and no text needs more height than it
/// has.
void ExpectTidy(GameDriver& driver, const std::string& screen, IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = screen + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) {
    std::string file = where;
    std::replace(file.begin(), file.end(), ' ', '_');
    driver.Shot(std::string(dir) + "/layout_" + file + ".png");
  }
  std::vector<std::pair<SceneObject*, Rect>> ads;
  for (const char* name : {"BannerPlaceholder", "MrecPlaceholder"})
    if (SceneObject* ad = SceneObject::Find(name); ad && ui.IsVisible(*ad))
      ads.push_back({ad, ad->Get<RectTransform>()->ScreenRect()});
  std::vector<std::pair<SceneObject*, Rect>> controls;
  for (Selectable* s : SceneObject::FindAllOfType<Selectable>()) {
    SceneObject& o = s->Owner();
    if (!ui.IsVisible(o)) continue;
    // A control that a scrolled list's mask cuts shows, and takes taps, only inside the mask.
    Rect r = o.Get<RectTransform>()->ScreenRect();
    for (SceneObject* p = o.Parent(); p; p = p->Parent())
      if (p->Get<RectMask>() || p->Get<Mask>()) r = r.Intersect(p->Get<RectTransform>()->ScreenRect());
    if (r.width <= 0 || r.height <= 0) continue;
    EXPECT_GE(r.x, -kEdgeSlack) << where << ": " << o.Name();
    EXPECT_GE(r.y, -kEdgeSlack) << where << ": " << o.Name();
    EXPECT_LE(r.x + r.width, size.x + kEdgeSlack) << where << ": " << o.Name();
    EXPECT_LE(r.y + r.height, size.y + kEdgeSlack) << where << ": " << o.Name();
    // Only controls that a tap can reach somewhere count; a modal veil covers the rest on purpose. The centre
    // alone would miss a control half under another one.
    bool reachable = false;
    for (float fx : {1 / 6.0f, 0.5f, 5 / 6.0f})
      for (float fy : {1 / 6.0f, 0.5f, 5 / 6.0f})
        reachable = reachable || ui.WouldReach(o, {r.x + r.width * fx, r.y + r.height * fy});
    if (!reachable) continue;
    controls.push_back({&o, r});
    for (const auto& [ad, at] : ads) EXPECT_FALSE(Overlap(r, at)) << where << ": " << o.Name() << " under " << ad->Name();
  }
  // Content that is no control but must be seen whole: the full map's picture, the cards of the screens and the
  // game's word mark.
  std::vector<std::pair<std::string, Rect>> cards;
  for (const char* name : {"WordMark", "FullMapFrame", "PolicyCard", "AvatarCard", "ProfileCard", "PickerCard", "PlayerFormCard",
                           "SettingsCard", "PauseCard", "Dialog", "MetroMap", "CheatCodePanel", "DailyBonusCard",
                           "AdBreakCard", "WeaponBoothPanel", "InfoPanel", "BuyBar",
                           "UpgradeCard", "LevelsCard", "CompleteCard",
                           "WeaponDialog", "PowerDialog", "OutfitDialog"}) {
    SceneObject* o = SceneObject::Find(name);
    if (!o || !ui.IsVisible(*o)) continue;
    cards.push_back({name, o->Get<RectTransform>()->ScreenRect()});
    for (const auto& [ad, at] : ads)
      EXPECT_FALSE(Overlap(o->Get<RectTransform>()->ScreenRect(), at)) << where << ": " << name << " under " << ad->Name();
    // A card's words run under none of its controls but the one they label: a line as wide as its words, a
    // wrapped text as wide as its box, and as high as its lines.
    std::vector<Text*> texts;
    o->GetAllInChildren<Text>(texts);
    for (Text* t : texts) {
      if (t->text.empty() || !ui.IsVisible(t->Owner())) continue;
      Rect words = t->Owner().Get<RectTransform>()->ScreenRect();
      const float wide = t->PreferredWidth(), high = t->PreferredHeight();
      if (wide < words.width) {
        const int column = static_cast<int>(t->alignment) % 3;  // left, centre, right
        words.x += (words.width - wide) * 0.5f * static_cast<float>(column);
        words.width = wide;
      }
      if (high < words.height) {
        const int row = static_cast<int>(t->alignment) / 3;  // upper, middle, lower; screen y grows upwards
        words.y += (words.height - high) * 0.5f * static_cast<float>(2 - row);
        words.height = high;
      }
      for (const auto& [control, at] : controls) {
        if (!Inside(*control, *o) || Inside(t->Owner(), *control)) continue;
        // Lines that only touch a control, as a label set close over its row does, pass.
        const Rect both = words.Intersect(at);
        EXPECT_LT(std::min(both.width, both.height), kTouchSlack)
            << where << ": the words " << t->PlainText() << " under " << control->Name();
      }
    }
  }
  // The message lines on show while a tip, an offer or a card holds play lie clear of the ads, the card and the
  // touch controls, so what is left in sight reads whole: the words each line takes, not its whole box.
  const std::vector<SceneObject*> touch = DrawnTouchControlsOnShow(ui);
  if (InGameLogManager* feed = InGameLogManager::TryInstance())
    for (const Ref<SceneObject>& line : feed->ShownMessages()) {
      SceneObject* o = line.Get();
      if (!o || !ui.IsVisible(*o)) continue;
      const Rect r = o->Get<Text>()->WordsScreenRect();
      const Text* t = o->Get<Text>();
      for (const auto& [ad, at] : ads)
        EXPECT_FALSE(Overlap(r, at)) << where << ": the line " << t->PlainText() << " under " << ad->Name();
      for (const auto& [card, at] : cards)
        EXPECT_FALSE(Overlap(r, at)) << where << ": the line " << t->PlainText() << " under " << card;
      for (SceneObject* control : touch)
        EXPECT_FALSE(Overlap(r, control->Get<RectTransform>()->ScreenRect()))
            << where << ": the line " << t->PlainText() << " over " << control->Name();
    }
  EXPECT_FALSE(controls.empty()) << where;
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(Overlap(controls[i].second, controls[j].second)) << where << ": " << controls[i].first->Name() << " and " << controls[j].first->Name();
    }
  for (Text* t : SceneObject::FindAllOfType<Text>()) {
    if (t->text.empty() || t->bestFit || !ui.IsVisible(t->Owner())) continue;
    Rect r = t->Owner().Get<RectTransform>()->ScreenRect();
    EXPECT_GE(r.x, -kEdgeSlack) << where << ": text " << t->PlainText();
    EXPECT_LE(r.x + r.width, size.x + kEdgeSlack) << where << ": text " << t->PlainText();
    Vec2 box = t->GetRectTransform().Size();
    EXPECT_LE(t->PreferredHeight(), box.y * 1.02f + 1) << where << ": text cut off: " << t->PlainText();
  }
}

/// Long lines in the message feed (a long task's count, a lost race's reason) read whole on every screen: at each
/// step of their rise the words of every line on show lie clear of the kill-chain meter, which a knock-down brings up
/// with its count, and start right of a screen mark on the left edge, with its distance, at the height of the feed.
void ExpectLongFeedLinesClear(GameDriver& driver, IVec2 size) {
  const std::string where = "long feed lines at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  Ui& ui = *Ui::Current();
  UIMarkManager* marks = UIMarkManager::Instance();
  Camera* camera = Camera::Main();
  ASSERT_TRUE(marks && camera) << where;
  const Transform& view = camera->Owner().transform;
  SceneObject& probe = SceneObject::Create("FarLeft");
  // Far off to the left and a little up, where the feed's lines rise on a wide screen.
  probe.transform.SetPosition(view.Position() + view.Forward() * 10.0f - view.Right() * 80.0f + view.Up() * 15.0f);
  marks->SetTargetStaticMark(&probe);
  marks->ActivateStaticMark(true);
  InGameLogManager& feed = InGameLogManager::Instance();
  for (const char* text : {"Knock down the yard's three men and its boss with the bat: 1/4",
                           RaceTask::kRivalsAheadText, "Take three phones from the gang: 2/3"})
    feed.RegisterNewMessage(MessageType::QuestItem, text);
  SceneObject* meter = SceneObject::Find("ComboPanel", true);
  SceneObject* mark = SceneObject::Find("WaypointScreenMark");
  ASSERT_TRUE(meter && mark) << where;
  int seen = 0;
  for (int step = 0; step < 12; ++step) {
    // The meter stays up as a chain of knock-downs keeps it.
    ComboManager::Instance()->UpdateComboMeter(3, "Baseball bat", false);
    driver.Wait(0.15f);
    ComboManager::Instance()->UpdateComboMeter(3, "Baseball bat", false);
    ui.UpdateLayout();
    ASSERT_TRUE(ui.IsVisible(*meter)) << where << ": the meter";
    ASSERT_TRUE(ui.IsVisible(*mark)) << where << ": the mark";
    const Rect at = meter->Get<RectTransform>()->ScreenRect();
    float markRight = mark->Get<RectTransform>()->ScreenRect().Max().x;
    for (Transform* part : mark->transform.Children())
      if (part->Owner().ActiveInHierarchy())
        if (Text* label = part->Owner().Get<Text>())
          markRight = std::max(markRight, label->WordsScreenRect().Max().x);
    EXPECT_LT(mark->transform.Position().x, size.x * 0.5f) << where << ": the mark is on the left edge";
    for (const Ref<SceneObject>& line : feed.ShownMessages()) {
      SceneObject* o = line.Get();
      if (!o || !ui.IsVisible(*o) || o->Get<Text>()->text.size() < 30) continue;
      ++seen;
      const Rect words = o->Get<Text>()->WordsScreenRect();
      EXPECT_FALSE(Overlap(words, at)) << where << ": " << o->Get<Text>()->text << " under the meter";
      EXPECT_GE(words.x, markRight) << where << ": " << o->Get<Text>()->text << " on the strip of the left marks";
    }
  }
  EXPECT_GT(seen, 6) << where << ": the long lines came up";
  if (const char* dir = std::getenv("BAYLINE_SHOTS"))
    driver.Shot(fmt::format("{}/layout_long_feed_lines_at_{}x{}.png", dir, size.x, size.y));
  marks->SetTargetStaticMark(nullptr);
  marks->ActivateStaticMark(false);
  SceneObject::Destroy(probe);
}

bool AdShows(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy();
}

class ScreenLayout : public ::testing::TestWithParam<play::ScreenSize> {};

/// The HUD's readouts on show (level badge, bars, wanted stars, kill-chain meter, danger warning, power-up strip,
/// a level run's clock, the car radio, a race's place and lap, message lines, minimap) stand apart from each other,
/// from the controls that a tap reaches and from the banner.
void ExpectReadoutsApart(const std::string& screen, IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = screen + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  std::vector<std::pair<SceneObject*, Rect>> readouts;
  auto add = [&](SceneObject* o) {
    if (o && ui.IsVisible(*o)) readouts.push_back({o, o->Get<RectTransform>()->ScreenRect()});
  };
  for (const char* name :
       {"LevelBadge", "HealthBar", "StaminaBar", "WantedStars", "ComboPanel", "DangerPanel", "MiniMapFrame"}) {
    SceneObject* o = SceneObject::Find(name);
    EXPECT_TRUE(o && ui.IsVisible(*o)) << where << ": " << name << " is not on show";
    add(o);
  }
  if (SceneObject* strip = SceneObject::Find("PowerUpStatus"))
    if (auto* panel = strip->Get<PowerUpTimeStatusPanel>(); panel && panel->Shown) add(strip);
  add(SceneObject::Find("LevelTimer"));
  add(SceneObject::Find("LevelUpBanner"));
  add(SceneObject::Find("RadioPanel"));
  add(SceneObject::Find("RacePosition"));
  add(SceneObject::Find("RaceLap"));
  add(SceneObject::Find("VehicleHealth"));
  // A message line's box is drawn nothing of: its words are what must stand apart.
  for (const Ref<SceneObject>& line : InGameLogManager::Instance().ShownMessages())
    if (SceneObject* o = line.Get(); o && ui.IsVisible(*o)) readouts.push_back({o, o->Get<Text>()->WordsScreenRect()});
  // A readout's own parts (the level-up banner on the level badge) lie on it.
  for (size_t i = 0; i < readouts.size(); ++i)
    for (size_t j = i + 1; j < readouts.size(); ++j)
      if (!Inside(*readouts[i].first, *readouts[j].first) && !Inside(*readouts[j].first, *readouts[i].first)) {
        EXPECT_FALSE(Overlap(readouts[i].second, readouts[j].second))
            << where << ": " << readouts[i].first->Name() << " and " << readouts[j].first->Name();
      }
  std::vector<std::pair<SceneObject*, Rect>> others;
  if (SceneObject* banner = SceneObject::Find("BannerPlaceholder"); banner && ui.IsVisible(*banner))
    others.push_back({banner, banner->Get<RectTransform>()->ScreenRect()});
  for (Selectable* s : SceneObject::FindAllOfType<Selectable>()) {
    SceneObject& o = s->Owner();
    if (!ui.IsVisible(o) || !s->interactable) continue;
    Rect r = o.Get<RectTransform>()->ScreenRect();
    if (ui.WouldReach(o, r.Center())) others.push_back({&o, r});
  }
  // A key cap hangs half outside its control, so it is met apart from the control's own rect.
  for (ShowsWithKeys* shows : SceneObject::FindAllOfType<ShowsWithKeys>())
    if (SceneObject& cap = shows->Owner(); ui.IsVisible(cap)) others.push_back({&cap, cap.Get<RectTransform>()->ScreenRect()});
  // A readout's own buttons (the radio's arrows) lie on it, and a readout's parts on the button they belong to.
  for (const auto& [readout, at] : readouts)
    for (const auto& [other, rect] : others)
      if (!Inside(*other, *readout) && !Inside(*readout, *other)) {
        EXPECT_FALSE(Overlap(at, rect)) << where << ": " << readout->Name() << " over " << other->Name()
                                        << (other->Parent() ? " of " + other->Parent()->Name() : "");
      }
}

/// At the weapon booth the game goes on, so its card takes no control's place that the hero still has: every
/// control on show outside the card (buttons, the stick with its key cap, the touch buttons) lies clear of it, the
/// card's own buttons and the move stick take taps, and the aim pad, whose place the card takes, is put away.
void ExpectBoothClear(IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = "weapon booth at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  SceneObject* card = SceneObject::Find("WeaponBoothPanel");
  ASSERT_TRUE(card && ui.IsVisible(*card)) << where;
  const Rect at = card->Get<RectTransform>()->ScreenRect();
  for (const char* name : {"BoothPrevious", "BoothNext", "BoothBuy", "BoothLeave"}) {
    auto w = ui.FindWidget(name);
    EXPECT_TRUE(w && w->reachable) << where << ": " << name;
  }
  std::vector<SceneObject*> shown;
  for (Selectable* s : SceneObject::FindAllOfType<Selectable>()) shown.push_back(&s->Owner());
  for (VirtualButton* b : SceneObject::FindAllOfType<VirtualButton>()) shown.push_back(&b->Owner());
  for (JoyPad* pad : SceneObject::FindAllOfType<JoyPad>()) shown.push_back(&pad->Owner());
  int sticks = 0;
  for (Joystick* stick : SceneObject::FindAllOfType<Joystick>()) {
    SceneObject* base = stick->Base.Get();
    if (!base || !ui.IsVisible(*base)) continue;
    ++sticks;
    shown.push_back(base);
    if (SceneObject* cap = base->FindChild("KeyCap")) shown.push_back(cap);
    EXPECT_TRUE(ui.WouldReach(stick->Owner(), base->Get<RectTransform>()->ScreenRect().Center()))
        << where << ": the move stick takes no tap";
  }
  EXPECT_EQ(sticks, 1) << where << ": the move stick is on show";
  for (SceneObject* o : shown) {
    if (!ui.IsVisible(*o) || Inside(*o, *card)) continue;
    EXPECT_FALSE(Overlap(o->Get<RectTransform>()->ScreenRect(), at)) << where << ": " << o->Name() << " under the card";
  }
  SceneObject* aim = SceneObject::Find("AimPad", true);
  ASSERT_TRUE(aim) << where;
  EXPECT_FALSE(ui.IsVisible(*aim)) << where << ": the aim pad is left on show";
}

/// The touch buttons on show (jump, sprint, fire, the powers' buttons) stand clear of the ad spaces, where a thumb
/// would tap the ad instead.
void ExpectTouchButtonsClearOfAds(const std::string& screen, IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = screen + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  std::vector<std::pair<SceneObject*, Rect>> ads;
  for (const char* name : {"BannerPlaceholder", "MrecPlaceholder"})
    if (SceneObject* ad = SceneObject::Find(name); ad && ui.IsVisible(*ad))
      ads.push_back({ad, ad->Get<RectTransform>()->ScreenRect()});
  EXPECT_FALSE(ads.empty()) << where << ": no ad space on show";
  int shown = 0;
  for (VirtualButton* b : SceneObject::FindAllOfType<VirtualButton>()) {
    if (!ui.IsVisible(b->Owner())) continue;
    ++shown;
    const Rect r = b->Owner().Get<RectTransform>()->ScreenRect();
    for (const auto& [ad, at] : ads) EXPECT_FALSE(Overlap(r, at)) << where << ": " << b->Owner().Name() << " under " << ad->Name();
  }
  EXPECT_GT(shown, 0) << where;
}

/// The touch controls on show (the round buttons, the aim pad, the sticks, levers and the steering wheel) overlap
/// neither one another nor the HUD's own buttons, where a thumb meant for one would press the other. A floating
/// stick's wide zone, under the buttons that take a finger before it, and a stick of no size of its own (the keys'
/// push on the wheel) are no control to keep clear.
void ExpectTouchControlsClear(const std::string& screen, IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = screen + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  std::vector<SceneObject*> touch, buttons;
  for (VirtualButton* b : SceneObject::FindAllOfType<VirtualButton>()) touch.push_back(&b->Owner());
  for (JoyPad* pad : SceneObject::FindAllOfType<JoyPad>()) touch.push_back(&pad->Owner());
  for (Joystick* stick : SceneObject::FindAllOfType<Joystick>())
    if (stick->StaticPosition) touch.push_back(&stick->Owner());
  for (Wheel* wheel : SceneObject::FindAllOfType<Wheel>()) touch.push_back(&wheel->Owner());
  for (Selectable* s : SceneObject::FindAllOfType<Selectable>()) buttons.push_back(&s->Owner());
  std::erase_if(touch, [&](SceneObject* o) {
    const Rect r = o->Get<RectTransform>()->ScreenRect();
    return !ui.IsVisible(*o) || r.width <= 0 || r.height <= 0;
  });
  std::erase_if(buttons, [&](SceneObject* o) { return !ui.IsVisible(*o); });
  auto rect = [](SceneObject* o) { return o->Get<RectTransform>()->ScreenRect(); };
  for (size_t i = 0; i < touch.size(); ++i) {
    for (size_t j = i + 1; j < touch.size(); ++j)
      EXPECT_FALSE(Overlap(rect(touch[i]), rect(touch[j]))) << where << ": " << touch[i]->Name() << " and "
                                                            << touch[j]->Name();
    for (SceneObject* b : buttons)
      EXPECT_FALSE(Overlap(rect(touch[i]), rect(b))) << where << ": " << touch[i]->Name() << " and " << b->Name();
  }
}

/// A card on show covers none of the named readouts or buttons that stay on show beside it.
void ExpectCardClearOf(const char* card, std::initializer_list<const char*> beside, const std::string& screen,
                       IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = screen + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  SceneObject* c = SceneObject::Find(card);
  ASSERT_TRUE(c && ui.IsVisible(*c)) << where << ": " << card << " is not on show";
  const Rect at = c->Get<RectTransform>()->ScreenRect();
  for (const char* name : beside) {
    SceneObject* o = SceneObject::Find(name);
    if (!o || !ui.IsVisible(*o)) continue;
    EXPECT_FALSE(Overlap(at, o->Get<RectTransform>()->ScreenRect())) << where << ": " << card << " over " << name;
  }
}

/// The shop's right-hand column stays whole: the facts panel ends above the buy bar, and every text of the facts on
/// show lies inside the panel.
void ExpectShopColumnWhole(const std::string& screen, IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = screen + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  SceneObject* info = SceneObject::Find("InfoPanel");
  SceneObject* bar = SceneObject::Find("BuyBar");
  ASSERT_TRUE(info && bar && ui.IsVisible(*info) && ui.IsVisible(*bar)) << where;
  const Rect facts = info->Get<RectTransform>()->ScreenRect();
  EXPECT_FALSE(Overlap(facts, bar->Get<RectTransform>()->ScreenRect())) << where << ": the facts over the buy bar";
  int texts = 0;
  for (Text* t : SceneObject::FindAllOfType<Text>()) {
    if (t->text.empty() || !ui.IsVisible(t->Owner()) || !Inside(t->Owner(), *info)) continue;
    ++texts;
    const Rect r = t->Owner().Get<RectTransform>()->ScreenRect();
    EXPECT_TRUE(r.y >= facts.y - kEdgeSlack && r.y + r.height <= facts.y + facts.height + kEdgeSlack)
        << where << ": " << t->PlainText() << " runs out of the facts panel";
  }
  EXPECT_GT(texts, 0) << where;
}

/// The settings' switches, the screen buttons and the way back stand at least a finger's gap apart, side by side or
/// one above the other; the screen buttons are one group and stand closer among themselves.
void ExpectSettingsControlsApart(IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  const std::string where = "settings in play at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  constexpr float kApart = 20;  ///< Layout units.
  const char* const names[] = {"TrainingsToggle", "AutoAimToggle",      "ResolutionFull",
                               "ResolutionFast",  "ResolutionAuto",     "SettingsBackButton"};
  std::vector<std::pair<std::string, Rect>> shown;
  for (const char* name : names) {
    SceneObject* o = SceneObject::Find(name);
    ASSERT_TRUE(o && ui.IsVisible(*o)) << where << ": " << name;
    shown.push_back({name, o->Get<RectTransform>()->ScreenRect()});
  }
  // Pixels per layout unit, from the way back's known height.
  const float unit = shown.back().second.height / theme::kButtonHeight;
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const auto& [a, ra] = shown[i];
      const auto& [b, rb] = shown[j];
      if (a.starts_with("Resolution") && b.starts_with("Resolution")) continue;
      const float across = std::max(ra.x - (rb.x + rb.width), rb.x - (ra.x + ra.width));
      const float down = std::max(ra.y - (rb.y + rb.height), rb.y - (ra.y + ra.height));
      EXPECT_GE(std::max(across, down), kApart * unit) << where << ": " << a << " and " << b;
    }
}

/// A full-screen ad that came up by itself is closed by its cross, as a player closes it.
void CloseAnyAd(GameDriver& driver, float within) {
  if (driver.WaitUntil([] { return AdShows("FullScreenAd"); }, within)) driver.Tap("Close");
  driver.Step(2);
}

/// Taps a control and lets the screen it opens settle, failing the test when the tap cannot land.
void Open(GameDriver& driver, const char* what) {
  play::TapOrFail(driver, what);
  driver.Step(2);
}

// The road of a returning player from the splash, so the ad layer is up and the banner shows as in play.
TEST_P(ScreenLayout, MenuAndHudFitWithoutOverlapOrCuts) {
  play::ScreenSize s = GetParam();
  IVec2 size{s.w, s.h};
  RegisterScenes();
  GameDriver driver({.width = s.w, .height = s.h});
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  ASSERT_TRUE(driver.WaitUntil([] { return play::ActiveScene() == "Menu"; }, 12));
  CloseAnyAd(driver, 1.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return AdShows("BannerPlaceholder"); }, 5)) << "the consent asks for the banner";
  ExpectTidy(driver, "consent", size);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  SceneManager::Load("Menu");
  driver.Step(3);
  ASSERT_TRUE(driver.WaitUntil([] { return AdShows("BannerPlaceholder"); }, 5)) << "the menu asks for the banner";
  ExpectTidy(driver, "menu", size);
  const std::pair<const char*, const char*> menuScreens[] = {{"SettingsButton", "BackButton"},
                                                             {"QuitButton", "No"},
                                                             {"LevelsButton", "LevelsBackButton"},
                                                             {"WardrobeButton", "WardrobeDone"},
                                                             {"CoinsStoreButton", "CloseCoinsStore"}};
  for (auto [open, close] : menuScreens) {
    Open(driver, open);
    CloseAnyAd(driver, 0.2f);
    ExpectTidy(driver, open, size);
    Open(driver, close);
    CloseAnyAd(driver, 0.5f);
  }

  Open(driver, "PlayButton");
  ASSERT_TRUE(driver.WaitUntil([] { return play::ActiveScene() == "Game"; }, 10));
  CloseAnyAd(driver, 2.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return AdShows("BannerPlaceholder"); }, 5)) << "play asks for the banner";
  ExpectTidy(driver, "hud", size);
  {
    // Every button that comes and goes by itself, shown at once: the powers', the kick, the way into a car, and
    // the video offers of health, stamina and the police.
    std::vector<SceneObject*> shown;
    for (const char* name : {"ShootRope", "Fly", "SuperKick", "GetInVehicle", "HealthOfferButton",
                             "StaminaOfferButton", "PoliceOfferButton"}) {
      SceneObject* o = SceneObject::Find(name, true);
      ASSERT_NE(o, nullptr) << name;
      if (o->ActiveSelf()) continue;
      o->SetActive(true);
      shown.push_back(o);
    }
    GameManager::watchVideoHealthBtn = GameManager::watchVideoStaminaBtn = GameManager::watchVideoPoliceBtn = true;
    driver.Step(1);
    ExpectTidy(driver, "hud with every button", size);
    ExpectTouchControlsClear("hud with every button", size);
    GameManager::watchVideoHealthBtn = GameManager::watchVideoStaminaBtn = GameManager::watchVideoPoliceBtn = false;
    for (SceneObject* o : shown) o->SetActive(false);
    driver.Step(1);
  }
  // In the shop, a gun with its ammunition row and a car that the level still locks.
  Open(driver, "ShopButton");
  struct ShelfItem {
    const char* tab;
    const char* item;
    bool atFoot;  ///< Stands at the foot of its shelf, so the shelf scrolls down to it first.
  };
  for (auto [tab, item, atFoot] : {ShelfItem{"Weapons", "Pistol", false}, ShelfItem{"Cars", "Taxi", true}}) {
    Open(driver, tab);
    if (ShopManager* shop = ShopManager::Instance(); atFoot && shop && shop->activeCategory)
      if (SceneObject* shelf = shop->activeCategory->Container.Get())
        if (auto* scroll = shelf->GetInChildren<ScrollRect>()) scroll->SetNormalizedPosition({0, 0});
    driver.Step(2);
    Open(driver, item);
    ExpectTidy(driver, std::string("shop on ") + item, size);
    ExpectShopColumnWhole(std::string("shop on ") + item, size);
  }
  // The slot dialogs over the shelves stand clear of the MREC in the shop's corner.
  SceneObject* dialogs = SceneObject::Find("DialogPanelPlaceholder", true);
  ASSERT_NE(dialogs, nullptr);
  dialogs->SetActive(true);
  for (const char* name : {"WeaponDialog", "PowerDialog", "OutfitDialog"}) {
    SceneObject* dialog = SceneObject::Find(name, true);
    ASSERT_NE(dialog, nullptr) << name;
    dialog->SetActive(true);
    driver.Step(1);
    ExpectTidy(driver, std::string("shop's ") + name, size);
    dialog->SetActive(false);
  }
  dialogs->SetActive(false);
  Open(driver, "CloseShopButton");
  CloseAnyAd(driver, 0.5f);
  // At the weapon booth across the street the card stands clear of what the hero can still do; leaving it brings
  // the aim pad back.
  SceneObject* front = SceneObject::Find("BoothFront");
  ASSERT_TRUE(front);
  Vec3 counter = front->transform.Position();
  counter.y = front->Parent()->transform.Position().y + 0.1f;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(counter, LookRotation(Vec3(0, 0, -1)));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("BoothBuy"); }, 5)) << "the booth's card comes up";
  driver.Step(2);
  ExpectTidy(driver, "weapon booth", size);
  ExpectBoothClear(size);
  // The longest names on offer fit the narrower card on one line.
  Text* name = SceneObject::Find("BoothItem")->Get<Text>();
  for (int gun = 0; gun < 4; ++gun) {
    EXPECT_LE(name->PreferredWidth(), name->GetRectTransform().Size().x) << size.x << "x" << size.y << ": " << name->text;
    ExpectTidy(driver, "weapon booth offering " + name->text, size);
    Open(driver, "BoothNext");
  }
  Open(driver, "BoothLeave");
  EXPECT_TRUE(Ui::Current()->IsVisible(*SceneObject::Find("AimPad"))) << "the aim pad is back";
  // The powers' buttons come up once the powers are worn, in the thumb's cluster and clear of the banner.
  for (auto [id, slot] : {std::pair{content::item_ids::kFlight, 0}, std::pair{content::item_ids::kRope, 2}})
    if (auto* power = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id)))
      StuffManager::Instance()->EquipAbility(power, slot);
  driver.Step(2);
  ASSERT_TRUE(Ui::Current()->IsVisible(*SceneObject::Find("Fly"))) << "the flight button comes up";
  ExpectTouchButtonsClearOfAds("hud with powers", size);
  // The phone stands below the top bar: the wallet and the free-money offer stay whole while dialling.
  // Nothing that it covers peeks out round its edges: the round map and the touch buttons go while it is out.
  Open(driver, "PhoneButton");
  ExpectCardClearOf("PhonePanel", {"TopBar", "FreeMoneyButton", "MiniMapFrame"}, "phone", size);
  {
    Ui& ui = *Ui::Current();
    const Rect phone = SceneObject::Find("PhonePanel")->Get<RectTransform>()->ScreenRect();
    for (SceneObject* control : DrawnTouchControlsOnShow(ui))
      EXPECT_FALSE(Overlap(phone, control->Get<RectTransform>()->ScreenRect()))
          << "phone at " << size.x << "x" << size.y << ": " << control->Name() << " under it";
    EXPECT_TRUE(ui.WouldReach(*SceneObject::Find("MoveStick"),
                              SceneObject::Find("MoveStick")->Get<RectTransform>()->ScreenRect().Center()))
        << "phone at " << size.x << "x" << size.y << ": the move stick takes no finger";
  }
  // On the keypad the number, the twelve keys and the bottom row stand apart on every screen shape.
  Open(driver, "KeypadApp");
  Ui::Current()->UpdateLayout();
  std::vector<std::pair<std::string, Rect>> pad;
  for (std::string name : {"PhoneNumber", "KeypadHome", "CallButton", "DeleteDigit"})
    pad.push_back({name, SceneObject::Find(name.c_str())->Get<RectTransform>()->ScreenRect()});
  for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"})
    pad.push_back({std::string("Key") + key, SceneObject::Find((std::string("Key") + key).c_str())->Get<RectTransform>()->ScreenRect()});
  for (size_t i = 0; i < pad.size(); ++i)
    for (size_t j = i + 1; j < pad.size(); ++j)
      EXPECT_FALSE(Overlap(pad[i].second, pad[j].second))
          << "keypad at " << size.x << "x" << size.y << ": " << pad[i].first << " and " << pad[j].first;
  Open(driver, "KeypadHome");
  Open(driver, "ClosePhone");
  // Everything that the HUD can show at once: a wanted hero in a kill chain who picked up money, then flew too high
  // (lines wait while the warning shows).
  FactionsManager::Instance().CopRelationSlider.Value = 3;
  ComboManager::Instance()->UpdateComboMeter(3, "Knife", false);
  for (const char* amount : {"250", "120", "75"}) {
    InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, amount);
    driver.Wait(0.7f);
  }
  DangerIndicator::Instance()->Activate("You are too hight. \u0421ome down!");
  // The chain's last kill brings a level: its banner comes up among all the rest.
  LevelManager* levels = LevelManager::Instance();
  ASSERT_TRUE(levels);
  levels->AddExperience(levels->ExpForNextLevel, false);
  driver.Step(2);
  ASSERT_TRUE(Ui::Current()->IsVisible(*SceneObject::Find("LevelUpBanner"))) << size.x << "x" << size.y;
  // A race's place and lap come up beside all of that, as they do when a line comes up during a race.
  auto raceTexts = [](bool shown) {
    for (const char* name : {"RacePosition", "RaceLap"})
      if (SceneObject* o = SceneObject::Find(name, true)) o->SetActive(shown);
  };
  // They lie clear of the touch controls on show, where a thumb would cover them.
  auto raceTextsClearOfControls = [&size](const char* where) {
    Ui& ui = *Ui::Current();
    ui.UpdateLayout();
    for (const char* name : {"RacePosition", "RaceLap"}) {
      const Rect at = SceneObject::Find(name)->Get<RectTransform>()->ScreenRect();
      for (SceneObject* control : DrawnTouchControlsOnShow(ui))
        EXPECT_FALSE(Overlap(at, control->Get<RectTransform>()->ScreenRect()))
            << where << " at " << size.x << "x" << size.y << ": " << name << " over " << control->Name();
    }
  };
  raceTexts(true);
  SceneObject::Find("RacePosition")->GetInChildren<Text>()->text = "4/4";
  SceneObject::Find("RaceLap")->GetInChildren<Text>()->text = "LAP 3/3";
  driver.Step(2);
  if (const char* dir = std::getenv("BAYLINE_SHOTS"))
    driver.Shot(fmt::format("{}/layout_busy_hud_at_{}x{}.png", dir, size.x, size.y));
  ExpectReadoutsApart("busy hud", size);
  raceTextsClearOfControls("busy hud");
  raceTexts(false);
  // A level run's clock comes up beside all of that, and clear of the place where a boost's strip comes up.
  SceneObject* clock = SceneObject::Find("LevelTimer", true);
  ASSERT_NE(clock, nullptr);
  clock->SetActive(true);
  ExpectReadoutsApart("busy hud in a level run", size);
  EXPECT_FALSE(Overlap(clock->Get<RectTransform>()->ScreenRect(),
                       SceneObject::Find("PowerUpStatus")->Get<RectTransform>()->ScreenRect()))
      << size.x << "x" << size.y << ": the level's clock over the power-up strip";
  // Its narrow box holds a two-figure level and a long run on one line.
  SceneObject::Find("LevelName")->Get<Text>()->text = "LEVEL 10";
  SceneObject::Find("LevelTime")->Get<Text>()->text = "59:59.9";
  for (const char* label : {"LevelName", "LevelTime"}) {
    Text* t = SceneObject::Find(label)->Get<Text>();
    EXPECT_LE(t->PreferredWidth(), t->GetRectTransform().Size().x) << size.x << "x" << size.y << ": " << t->text;
  }
  clock->SetActive(false);
  // At the wheel the radio's panel comes up at the top too, beside a kill chain that a crash or a shot runs on.
  {
    auto* interactions = PlayerInteractionsManager::Instance();
    Player* hero = interactions ? interactions->CurrentPlayer() : nullptr;
    SceneObject* car = hero ? NearestCar(hero->GetTransform().Position()) : nullptr;
    ASSERT_TRUE(car) << size.x << "x" << size.y << ": a parked car near the spawn";
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
    Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10));
    driver.Step(2);
    ASSERT_TRUE(Ui::Current()->IsVisible(*SceneObject::Find("RadioPanel"))) << "the radio comes up";
    ComboManager::Instance()->UpdateComboMeter(3, "Knife", false);
    raceTexts(true);
    driver.Step(2);
    if (const char* dir = std::getenv("BAYLINE_SHOTS"))
      driver.Shot(fmt::format("{}/layout_busy_hud_in_a_car_at_{}x{}.png", dir, size.x, size.y));
    ExpectReadoutsApart("busy hud in a car", size);
    ExpectTouchControlsClear("hud in a car", size);
    raceTextsClearOfControls("busy hud in a car");
    raceTexts(false);
    // A boost's strip comes up under the car's health (the robot suit folds into a car), clear of the readouts.
    Rect strip = SceneObject::Find("PowerUpStatus")->Get<RectTransform>()->ScreenRect();
    for (const char* name : {"VehicleHealth", "ComboPanel", "DangerPanel", "RadioPanel"})
      EXPECT_FALSE(Overlap(strip, SceneObject::Find(name)->Get<RectTransform>()->ScreenRect()))
          << size.x << "x" << size.y << ": the power-up strip over " << name << " at the wheel";
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
    Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 5));
    driver.Step(2);
  }
  DangerIndicator::Instance()->Deactivate();
  ExpectLongFeedLinesClear(driver, size);
  Open(driver, "MiniMapFrame");
  ExpectTidy(driver, "full map", size);
  Open(driver, "CloseMapButton");
  // The weapon wheel, once its first showing has swung it open: its tiles and its close button above the banner.
  // A line that came up just before it reads whole or not at all: no tile cuts its words.
  InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestStart, "Harbour run");
  ASSERT_TRUE(driver.WaitUntil([] { return InGameLogManager::Instance().Shown() > 0; }, 3));
  Open(driver, "WeaponButton");
  driver.Wait(1);
  ExpectTidy(driver, "weapon wheel", size);
  {
    Ui& ui = *Ui::Current();
    ui.UpdateLayout();
    for (const Ref<SceneObject>& line : InGameLogManager::Instance().ShownMessages()) {
      SceneObject* o = line.Get();
      if (!o || !ui.IsVisible(*o)) continue;
      const Rect words = o->Get<Text>()->WordsScreenRect();
      for (int slot = 0; SceneObject* tile = SceneObject::Find(fmt::format("WeaponSlot{}", slot).c_str()); ++slot)
        EXPECT_FALSE(Overlap(words, tile->Get<RectTransform>()->ScreenRect()))
            << "weapon wheel at " << size.x << "x" << size.y << ": the line " << o->Get<Text>()->PlainText()
            << " under " << tile->Name();
    }
  }
  Open(driver, "CloseWheel");
  // Lines that have just come up are held by the pause, beside the MREC that it brings up.
  InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, "250");
  InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestStart, "Harbour run");
  driver.Wait(0.8f);
  ASSERT_GE(InGameLogManager::Instance().Shown(), 2u);
  Open(driver, "PauseButton");
  ASSERT_TRUE(AdShows("MrecPlaceholder")) << "the pause asks for the MREC";
  ExpectTidy(driver, "pause", size);
  Open(driver, "PauseSettingsButton");
  ExpectTidy(driver, "settings in play", size);
  ExpectSettingsControlsApart(size);
  Open(driver, "SettingsBackButton");
  Open(driver, "Resume");
  // A mission's result card, which holds play beside the MREC over the HUD, cuts no line that came up before it.
  InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestFinished, "Centre circuit race");
  driver.Wait(0.8f);
  UniversalReward paid;
  paid.MoneyReward = 500;
  QwestCompletePanel::Instance().ShowCompletedQwestInfo("Mission complete", paid);
  driver.Step(2);
  ExpectTidy(driver, "mission complete", size);
  Open(driver, "CompleteOkButton");
  // The timed ad break, called up at once: its card and its button stand clear of the ad spaces.
  InGameAd* adBreak = InGameAd::Instance();
  ASSERT_NE(adBreak, nullptr);
  adBreak->ActiveAdBreakPanel();
  driver.Step(2);
  ExpectTidy(driver, "ad break", size);
  Open(driver, "ContinueButton");
  CloseAnyAd(driver, 3);
  // The upgrades pause play, which brings the MREC up beside their card; the longest values fit their rows.
  Open(driver, "UpgradesButton");
  ExpectTidy(driver, "upgrades", size);
  for (const char* tab : {"TabArmour", "TabDriving"}) {
    Open(driver, tab);
    ExpectTidy(driver, std::string("upgrades on ") + tab, size);
    for (Text* t : SceneObject::FindAllOfType<Text>()) {
      if (t->Owner().Name() != "Value" || !Ui::Current()->IsVisible(t->Owner())) continue;
      EXPECT_LE(t->PreferredWidth(), t->GetRectTransform().Size().x) << size.x << "x" << size.y << ": " << t->text;
    }
  }
  Open(driver, "CloseButton");
  Open(driver, "MissionsButton");
  ExpectTidy(driver, "missions", size);
  Open(driver, "AchievementsButton");
  ExpectTidy(driver, "achievements", size);

  // Back in the menu: the badge's look picker and the player's form, with the MREC up beside them.
  SceneManager::Load("Menu");
  driver.Step(3);
  ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("PlayerBadge") != nullptr; }, 12));
  CloseAnyAd(driver, 1.5f);
  Open(driver, "PlayerBadge");
  ExpectTidy(driver, "look picker", size);
  Open(driver, "ConfirmPickButton");
  ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("SavePlayerFormButton") != nullptr; }, 12));
  driver.Step(2);
  ExpectTidy(driver, "player form", size);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, play::kHudScreens, play::ScreenName);

}  // namespace
}  // namespace bay
