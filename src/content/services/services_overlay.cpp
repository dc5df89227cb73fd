#include "content/services/services_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/scenes/flow_scenes.h"
#include "content/ui/over_play_screen.h"
#include "content/ui/theme.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/sdk/ads_mediation.h"
#include "platform/sdk/ads_network.h"
#include "platform/sdk/native_dialogs.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "economy/shop/shop_manager.h"
#include "hud/menus/back_button.h"
#include "hud/menus/shows_with_keys.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/values/danger_indicator.h"
#include "services/ads/ads_manager.h"
#include "services/offline/offline_ads_mediation.h"
#include "services/offline/offline_ads_network.h"
#include "services/offline/overlay_dialogs.h"

namespace bay {

namespace {

using namespace theme;

constexpr Vec4 kShade{0.02f, 0.03f, 0.05f, 0.9f};  ///< Behind a full-screen ad: the game barely shows.
constexpr Vec4 kAdPaper{0.97f, 0.97f, 0.98f, 1};   ///< Banner and MREC: light, so they read as ads, not HUD.
constexpr Vec4 kAdInk{0.12f, 0.13f, 0.16f, 1};
constexpr Vec4 kAdInkMuted{0.38f, 0.41f, 0.46f, 1};
constexpr Vec2 kCardSize{1120, 640};
constexpr float kDialogButtonSpacing = 330;
constexpr Vec2 kToastSize{900, 84};
// The MREC keeps its 300 x 250 shape in layout units everywhere, so it fits the strip left of a centred card even at
// 4:3. Over the menus it sits at the top left, on the title; over play it goes lower, into the gap of the left edge
// between the pause and phone buttons and the move stick, so a tip pointing at the shop button shows it. Over the
// shop it stands in the lower left corner, clear of the shop's centred dialogs and their buttons; the shelves end
// above it while it shows.
constexpr Vec2 kMrecSize{300, 250};
constexpr float kMrecCentreX = kMargin + kMrecSize.x / 2;
constexpr Vec2 kMrecMenuPosition{kMrecCentreX, -200};
constexpr Vec2 kMrecPlayPosition{kMrecCentreX, -440};
constexpr Vec2 kMrecShopPosition{kMrecCentreX, ServicesOverlayView::kShopMrecTop - kMrecSize.y / 2};

OfflineAdsMediation* Mediation() { return dynamic_cast<OfflineAdsMediation*>(SdkRegistry::Get<AdsMediation>()); }
OfflineAdsNetwork* Network() { return dynamic_cast<OfflineAdsNetwork*>(SdkRegistry::Get<AdsNetwork>()); }
OverlayDialogs* Dialogs() { return dynamic_cast<OverlayDialogs*>(SdkRegistry::Get<NativeDialogs>()); }

/// What the placeholder card says for each full-screen format.
struct CardText {
  const char* kind;
  const char* title;
  const char* note;
};

CardText TextFor(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return {"Rewarded video", "Watch and earn", "Watch to the end to collect your reward."};
    case AdFormat::AppOpen:
      return {"App open", "Welcome back", "Your city is waiting for you."};
    default:
      return {"Advertisement", "A short break", "Ads keep Bayline free to play."};
  }
}

/// The full-screen ad on screen from either service, for drawing.
struct Showing {
  bool on = false;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  double shownAt = 0;
  float seconds = 0;        ///< It closes by itself after this long (0: only when closed).
  float rewardSeconds = 0;  ///< Rewarded: it pays after this long.
  bool rewarded = false;
};

Showing FindShowing() {
  Showing s;
  if (OfflineAdsMediation* ads = Mediation(); ads && ads->Current().showing) {
    const auto& c = ads->Current();
    s = {true, c.format, c.placement, c.shownAt, ads->FullScreenSeconds(), ads->RewardedSeconds(), c.rewarded};
  } else if (OfflineAdsNetwork* net = Network(); net && net->AppOpenShowing()) {
    s = {true, AdFormat::AppOpen, "", net->AppOpenShownAt(), net->FullScreenSeconds(), 0, false};
  }
  return s;
}

void CloseShowing() {
  if (OfflineAdsMediation* ads = Mediation(); ads && ads->Current().showing)
    ads->CloseFullScreen();
  else if (OfflineAdsNetwork* net = Network())
    net->CloseAppOpen();
}

std::string Seconds(double s) { return fmt::format("{} s", static_cast<int>(std::ceil(std::max(0.0, s)))); }

void Show(const Ref<SceneObject>& o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

/// An ad-coloured rounded badge with "AD" in it, as real ads carry.
void AdBadge(SceneObject& parent, Vec2 anchor, Vec2 position, float height) {
  SceneObject& badge = Element("AdBadge", parent, anchor, anchor, position, {height * 1.8f, height});
  Panel(badge, Opaque(palette::kUiStar)).raycastTarget = false;
  Label(badge, "AD", height * 0.55f, TextAnchor::MiddleCenter, kAdInk, FontFace::Bold);
}

/// A light placeholder that takes no pointers, so the controls under or beside it keep working.
SceneObject& AdSpace(const char* name, SceneObject& root, Vec2 anchor, Vec2 position, Vec2 size, const char* caption,
                     const char* subcaption) {
  SceneObject& o = Element(name, root, anchor, anchor, position, size);
  Panel(o, kAdPaper).raycastTarget = false;
  bool tall = size.y > 160;
  AdBadge(o, {0, 1}, {62, tall ? -34.0f : -size.y / 2}, tall ? 44 : 40);
  Text& title = AddLabel(o, "Label", caption, {0, 0}, {1, 1}, {tall ? 0.0f : 60.0f, tall ? 10.0f : 0.0f},
                         {tall ? -40.0f : -180.0f, tall ? -120.0f : 0.0f}, tall ? kHeadingSize : kBodySize);
  title.color = kAdInk;
  title.face = FontFace::Bold;
  Text& sub =
      AddLabel(o, "Sub", subcaption, {0, 0}, {1, 0}, {0, tall ? 40.0f : 18.0f}, {-40, 36}, kCaptionSize * 0.85f);
  sub.color = kAdInkMuted;
  if (!tall) Show(Ref<SceneObject>(&sub.Owner()), false);
  return o;
}

}  // namespace

void ServicesOverlayView::OnCreate() {
  // Kept from its waking on: an object moved out of a scene while that scene is being built is never woken.
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
  current = Ref<ServicesOverlayView>(*this);
}

void ServicesOverlayView::OnLateFrame() {
  ShowFullScreen();
  // The banner comes from either service: the mediation's, or the second network's when the remote values pick it.
  OfflineAdsMediation* ads = Mediation();
  OfflineAdsNetwork* network = Network();
  Show(banner, (ads && ads->ViewOf(AdFormat::Banner).visible) || (network && network->BannerVisible()));
  Show(mrec, ads && ads->ViewOf(AdFormat::Mrec).visible);
  PlaceMrec();
  Show(adBreak, AdsManager::AdBreakShowing());
  ShowDialog();
  ShowToast();
}

void ServicesOverlayView::ShowToast() {
  OverlayDialogs* dialogs = Dialogs();
  const std::string* text = dialogs ? dialogs->CurrentToast() : nullptr;
  Show(toast, text != nullptr);
  if (text && toastText && toastText->text != *text) toastText->text = *text;
}

void ServicesOverlayView::PlaceMrec() {
  SceneObject* o = mrec.Get();
  RectTransform* r = o && o->ActiveSelf() ? o->Get<RectTransform>() : nullptr;
  mrecOverShop = false;
  if (!r) return;
  Scene* scene = SceneManager::Active();
  const bool play = scene && (scene->Name() == kGameScene || scene->Name() == "GamePlay");
  mrecOverShop = play && ShopManager::IsOpen();
  if (mrecOverShop)
    r->Place({0, 0}, {0, 0}, kMrecShopPosition, kMrecSize);
  else
    r->Place({0, 1}, {0, 1}, play ? kMrecPlayPosition : kMrecMenuPosition, kMrecSize);
}

std::optional<Rect> ServicesOverlayView::MrecOnShow() {
  ServicesOverlayView* view = current.Get();
  SceneObject* o = view ? view->mrec.Get() : nullptr;
  RectTransform* r = o && o->ActiveInHierarchy() ? o->Get<RectTransform>() : nullptr;
  if (!r) return std::nullopt;
  return r->ScreenRect();
}

void StepsAsideForMrec::OnStart() {
  if (RectTransform* r = Owner().Get<RectTransform>()) home = r->AnchoredPosition();
  started = true;
}

void StepsAsideForMrec::OnLateFrame() {
  RectTransform* r = Owner().Get<RectTransform>();
  if (!r || !started) return;
  // Where the element stands at home, in pixels (y up), from where it is drawn now.
  Rect now = r->ScreenRect();
  Vec2 size = r->Size();
  if (size.y <= 0 || now.height <= 0) return;
  float pixelsPerUnit = now.height / size.y;
  Rect atHome = now;
  atHome.y -= (r->AnchoredPosition().y - home.y) * pixelsPerUnit;
  Vec2 target = home;
  if (std::optional<Rect> ad = ServicesOverlayView::MrecOnShow()) {
    bool covers = atHome.x < ad->x + ad->width && ad->x < atHome.x + atHome.width && atHome.y < ad->y + ad->height &&
                  ad->y < atHome.y + atHome.height;
    if (covers) target.y -= (atHome.y + atHome.height - ad->y) / pixelsPerUnit + kGap;
  }
  if (r->AnchoredPosition() != target) r->SetAnchoredPosition(target);
}

void MakesRoomForMrec::OnLateFrame() {
  RectTransform* r = Owner().Get<RectTransform>();
  if (!r) return;
  const Vec2 at = ServicesOverlayView::MrecOnShow() ? pushed : Vec2(0, pushed.y);
  if (r->AnchoredPosition() != at) r->SetAnchoredPosition(at);
}

void HidesUnderMrec::OnLateFrame() {
  RectTransform* r = Owner().Get<RectTransform>();
  if (!r) return;
  CanvasGroup* group = Owner().Get<CanvasGroup>();
  if (!group) group = &Owner().Add<CanvasGroup>();
  bool covered = false;
  if (std::optional<Rect> ad = ServicesOverlayView::MrecOnShow()) {
    const Rect at = r->ScreenRect();
    covered = at.x < ad->x + ad->width && ad->x < at.x + at.width && at.y < ad->y + ad->height &&
              ad->y < at.y + at.height;
  }
  group->alpha = covered ? 0.0f : 1.0f;
}

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void HidesLineUnderCover::OnLateFrame() {
  Text* t = Owner().Get<Text>();
  if (!t || !Owner().Get<RectTransform>()) return;
  // The words, not the box: a short line takes less than its box.
  const Rect words = t->WordsScreenRect();
  bool covered = false;
  if (std::optional<Rect> ad = ServicesOverlayView::MrecOnShow()) covered = Overlap(words, *ad);
  for (const Rect& card : OverPlayScreen::CardsOnShow()) covered = covered || Overlap(words, card);
  if (std::optional<Rect> warning = DangerIndicator::PanelOnShow()) covered = covered || Overlap(words, *warning);
  CanvasGroup* group = Owner().Get<CanvasGroup>();
  if (!group && !covered) return;
  if (!group) group = &Owner().Add<CanvasGroup>();
  group->alpha = covered ? 0.0f : 1.0f;
}

void FeedWaitsUnderCover::OnLateFrame() {
  SceneObject* o = start.Get();
  RectTransform* r = o ? o->Get<RectTransform>() : nullptr;
  if (!r) return;
  const Rect place = r->ScreenRect();
  bool covered = false;
  if (std::optional<Rect> ad = ServicesOverlayView::MrecOnShow()) covered = Overlap(place, *ad);
  for (const Rect& card : OverPlayScreen::CardsOnShow()) covered = covered || Overlap(place, card);
  // The danger warning stands across the way the lines rise, above the place where they come up: the next line
  // waits if its words would reach it within a moment and run under it.
  const InGameLogManager* feed = InGameLogManager::TryInstance();
  const std::string* next = feed ? feed->NextText() : nullptr;
  Text* gauge = this->gauge.Get();
  RectTransform* column = Owner().Get<RectTransform>();
  if (std::optional<Rect> warning = DangerIndicator::PanelOnShow(); warning && next && gauge && column) {
    gauge->text = *next;
    const Rect words = gauge->WordsScreenRect();
    const Rect rise = column->ScreenRect();
    covered = covered || Overlap({words.x, rise.y, words.width, rise.height}, *warning);
  }
  if (o->ActiveSelf() == covered) o->SetActive(!covered);
}

void FeedWaitsUnderCover::OnDisable() {
  if (SceneObject* o = start.Get()) o->SetActive(true);
}

void HidesLineUnderCover::OnDisable() {
  // A pooled line comes back for another message: it starts in sight.
  if (CanvasGroup* group = Owner().Get<CanvasGroup>()) group->alpha = 1;
}

void ServicesOverlayView::ShowFullScreen() {
  Showing s = FindShowing();
  Show(fullScreen, s.on);
  if (!s.on) return;
  // A key closes the placeholder too; the panel holds the game's keys, so the raw keys are read.
  if (Input* in = Input::Current();
      in && (BackButton::KeyDown(*in) || in->RawKeyDown(Key::Space) || in->RawKeyDown(Key::Enter))) {
    in->TakeBackPress();
    CloseShowing();
    return;
  }
  CardText text = TextFor(s.format);
  // The app-open card of the very first launch greets a newcomer, not a returning player.
  if (s.format == AdFormat::AppOpen && s.placement == "AppOpenFirstTime") {
    text.title = "Welcome to Bayline";
    text.note = "Your city is about to open.";
  }
  if (fullScreenKind) fullScreenKind->text = text.kind;
  if (fullScreenPlacement) fullScreenPlacement->text = s.placement.empty() ? "" : "Placement " + s.placement;
  if (fullScreenTitle) fullScreenTitle->text = text.title;
  if (fullScreenNote) fullScreenNote->text = text.note;
  double shown = Time::RealNow() - s.shownAt;
  bool paying = s.format == AdFormat::Rewarded;
  float span = paying ? s.rewardSeconds : s.seconds;
  if (fullScreenProgress) fullScreenProgress->SetFillAmount(span > 0 ? static_cast<float>(shown / span) : 1);
  if (!fullScreenCountdown) return;
  if (paying)
    fullScreenCountdown->text = s.rewarded ? std::string("Reward earned") : "Reward in " + Seconds(span - shown);
  else
    fullScreenCountdown->text = span > 0 ? "Closes in " + Seconds(span - shown) : std::string("Close when you like");
}

void ServicesOverlayView::ShowDialog() {
  OverlayDialogs* dialogs = Dialogs();
  const DialogRequest* d = dialogs ? dialogs->Current() : nullptr;
  Show(dialog, d != nullptr);
  if (!d) return;
  // The back key closes a dialog that may be cancelled, without an answer.
  if (Input* in = Input::Current(); in && BackButton::KeyDown(*in) && d->cancelable) {
    in->TakeBackPress();
    dialogs->Cancel();
    return;
  }
  if (dialogTitle) dialogTitle->text = d->title;
  if (dialogMessage) dialogMessage->text = d->message;
  if (InputField* field = dialogField.Get()) {
    Show(Ref<SceneObject>(&field->Owner()), d->textField);
    if (dialogs->Shown() != dialogShown) {
      dialogShown = dialogs->Shown();
      field->SetTextWithoutNotify("");
      if (Text* hint = field->placeholder.Get()) hint->text = d->hint;
    }
  }
  size_t used = std::min(d->buttons.size(), dialogButtons.size());
  for (size_t i = 0; i < dialogButtons.size(); ++i) {
    if (!dialogButtons[i]) continue;
    SceneObject& b = dialogButtons[i]->Owner();
    Show(Ref<SceneObject>(&b), i < used);
    if (i >= used) continue;
    // Laid out in screen order, centred as a group.
    float x = (static_cast<float>(i) - (static_cast<float>(used) - 1) / 2) * kDialogButtonSpacing;
    if (RectTransform* r = b.Get<RectTransform>()) r->Place({0.5f, 0}, {0.5f, 0}, {x, 90}, {300, kButtonHeight});
    if (dialogLabels[i]) dialogLabels[i]->text = d->buttons[i];
  }
}

namespace services_content {

SceneObject& BuildServicesOverlay() {
  if (ServicesOverlayView* existing = SceneObject::FindOfType<ServicesOverlayView>(true)) return existing->Owner();
  SceneObject& root = MakeCanvas("ServicesOverlay", ServicesOverlayView::kSortOrder);
  ServicesOverlayView& view = root.Add<ServicesOverlayView>();

  // Banner along the bottom edge and MREC at the top left: both clear of the HUD's controls, and they let clicks
  // through.
  view.banner = &AdSpace("BannerPlaceholder", root, {0.5f, 0}, {0, kBannerBand.y / 2}, kBannerBand, "Banner ad", "");
  // Left of the centred revive, pause and question cards, and of the wide cards pushed right by `kWideCardOffset`.
  view.mrec = &AdSpace("MrecPlaceholder", root, {0, 1}, kMrecMenuPosition, kMrecSize, "Sponsored",
                       "MREC · 300 × 250");

  view.adBreak = &Fill("AdBreakNotice", root);
  view.adBreak->Add<Image>().color = kShade;
  SceneObject& notice = Element("Card", *view.adBreak, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 300});
  Panel(notice);
  AdBadge(notice, {0.5f, 1}, {0, -70}, 56);
  AddLabel(notice, "Label", "Ad break", {0, 0}, {1, 1}, {0, -10}, {-40, -200}, kTitleSize).face = FontFace::Bold;
  AddLabel(notice, "Sub", "The ad starts in a moment.", {0, 0}, {1, 0}, {0, 60}, {-40, 50}, kBodySize).color =
      Rgba(palette::kUiTextMuted);

  view.fullScreen = &Fill("FullScreenAd", root);
  view.fullScreen->Add<Image>().color = kShade;
  SceneObject& card = Element("Card", *view.fullScreen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize);
  Panel(card);
  AdBadge(card, {0, 1}, {90, -70}, 56);
  view.fullScreenKind =
      &AddLabel(card, "Kind", "", {0, 1}, {1, 1}, {10, -70}, {-320, 56}, kHeadingSize * 0.8f, TextAnchor::MiddleLeft);
  view.fullScreenKind->face = FontFace::Bold;
  view.fullScreenTitle = &AddLabel(card, "Title", "", {0, 0.5f}, {1, 0.5f}, {0, 90}, {-80, 120}, kDisplaySize);
  view.fullScreenTitle->face = FontFace::Bold;
  view.fullScreenNote = &AddLabel(card, "Note", "", {0, 0.5f}, {1, 0.5f}, {0, -20}, {-80, 60}, kBodySize);
  view.fullScreenPlacement = &AddLabel(card, "Placement", "", {0, 0.5f}, {1, 0.5f}, {0, -80}, {-80, 44}, kCaptionSize);
  view.fullScreenPlacement->color = Rgba(palette::kUiTextMuted);
  view.fullScreenProgress = &MakeBar(card, "Progress", {0.5f, 0}, {0, 190}, {880, 28}, Opaque(palette::kUiAccent));
  view.fullScreenCountdown = &AddLabel(card, "Countdown", "", {0.5f, 0}, {0.5f, 0}, {0, 130}, {880, 56}, kHeadingSize);
  view.fullScreenCountdown->face = FontFace::Bold;
  Text& closeHint =
      AddLabel(card, "Hint", "Tap the cross to close", {0, 0}, {1, 0}, {0, 60}, {-80, 44}, kCaptionSize);
  closeHint.color = Rgba(palette::kUiTextMuted);
  auto& closeWording = closeHint.Owner().Add<WordedForKeys>();
  closeWording.Touch = "Tap the cross to close";
  closeWording.Keys = "Tap the cross, or press Esc, to close";
  Button& close = MakeButton(card, "Close", "", ButtonStyle::Icon, {1, 1}, {-76, -76},
                             {kSmallButtonSize * 0.8f, kSmallButtonSize * 0.8f}, static_cast<int>(Icon::Close));
  close.onClick.Add(&close.Owner(), 0, [] { CloseShowing(); });

  view.dialog = &Fill("Dialog", root);
  view.dialog->Add<Image>().color = {0.02f, 0.03f, 0.05f, 0.72f};
  SceneObject& sheet = Element("Sheet", *view.dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1040, 480});
  Panel(sheet);
  view.dialogTitle = &AddLabel(sheet, "Title", "", {0, 1}, {1, 1}, {0, -70}, {-80, 70}, kHeadingSize);
  view.dialogTitle->face = FontFace::Bold;
  view.dialogMessage = &AddLabel(sheet, "Message", "", {0, 0.5f}, {1, 0.5f}, {0, 30}, {-100, 130}, kBodySize);
  // Where a message would stand: a dialog that asks for text has none.
  SceneObject& field = Element("TextField", sheet, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {800, 92});
  Panel(field, Opaque(palette::kUiPanelLight));
  InputField& input = field.Add<InputField>();
  input.textComponent = AddLabel(field, "Text", "", {0, 0}, {1, 1}, {0, 0}, {-48, 0}, kBodySize, TextAnchor::MiddleLeft);
  Text& hint = AddLabel(field, "Placeholder", "", {0, 0}, {1, 1}, {0, 0}, {-48, 0}, kBodySize, TextAnchor::MiddleLeft);
  hint.color = Rgba(palette::kUiTextMuted);
  input.placeholder = hint;
  view.dialogField = input;
  field.SetActive(false);
  for (int i = 0; i < ServicesOverlayView::kMaxDialogButtons; ++i) {
    Button& button = MakeButton(sheet, "Button", "Button", i == 0 ? ButtonStyle::Primary : ButtonStyle::Secondary,
                                {0.5f, 0}, {0, 90}, {300, kButtonHeight});
    Ref<ServicesOverlayView> handle(view);
    button.onClick.Add(&button.Owner(), 0, [i, handle] {
      ServicesOverlayView* v = handle.Get();
      InputField* field = v ? v->dialogField.Get() : nullptr;
      if (OverlayDialogs* d = Dialogs()) d->Press(i, field ? field->GetText() : std::string());
    });
    SceneObject* label = button.Owner().FindDeep("Label");
    view.dialogButtons.push_back(&button);
    view.dialogLabels.push_back(Ref<Text>(label ? label->Get<Text>() : nullptr));
  }
  // The toast sits above the banner's band and takes no pointers: it only tells, and fades by itself.
  view.toast = &Element("Toast", root, {0.5f, 0}, {0.5f, 0}, {0, kBannerBand.y + kToastSize.y / 2 + kMargin}, kToastSize);
  Panel(*view.toast, Vec4{0.08f, 0.09f, 0.11f, 0.92f}).raycastTarget = false;
  view.toastText = &Label(*view.toast, "", kBodySize, TextAnchor::MiddleCenter, Rgba(palette::kUiText));

  // Panels that appear unasked over play free a captured mouse and hold back the game's keys while they show.
  for (SceneObject* o : {view.adBreak.Get(), view.fullScreen.Get(), view.dialog.Get()}) {
    o->Add<FreesCursor>();
    o->Add<HoldsGameKeys>();
  }
  for (SceneObject* o :
       {view.banner.Get(), view.mrec.Get(), view.adBreak.Get(), view.fullScreen.Get(), view.dialog.Get(),
        view.toast.Get()})
    o->SetActive(false);
  return root;
}

}  // namespace services_content
}  // namespace bay
