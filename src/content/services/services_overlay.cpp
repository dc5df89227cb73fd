#include "content/services/services_overlay.h"

#include <fmt/format.h>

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
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ads/ads_manager.h"
#include "services/offline/offline_ads_mediation.h"
#include "services/offline/offline_ads_network.h"
#include "services/offline/overlay_dialogs.h"

namespace bay {

namespace {

namespace palette {
constexpr Vec4 kShade{0, 0, 0, 0.72f};
constexpr Vec4 kAdCard{0.13f, 0.47f, 0.71f, 1};
constexpr Vec4 kBanner{0.96f, 0.76f, 0.18f, 1};
constexpr Vec4 kMrec{0.30f, 0.69f, 0.31f, 1};
constexpr Vec4 kDialog{0.97f, 0.97f, 0.98f, 1};
constexpr Vec4 kButton{0.13f, 0.47f, 0.71f, 1};
constexpr Vec4 kInk{0.12f, 0.13f, 0.16f, 1};
constexpr Vec4 kWhite{1, 1, 1, 1};
}  // namespace palette

SceneObject& Box(const char* name, SceneObject& parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Vec4 color,
                 bool blocks = true) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.Add<RectTransform>().Place(aMin, aMax, pos, size);
  Image& i = o.Add<Image>();
  i.color = color;
  i.raycastTarget = blocks;
  return o;
}

Text& Label(const char* name, SceneObject& parent, Vec2 pos, Vec2 size, float fontSize, Vec4 color) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.Add<RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  Text& t = o.Add<Text>();
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return "Rewarded ad";
    case AdFormat::AppOpen:
      return "Welcome back";
    default:
      return "Advertisement";
  }
}

void Show(const Ref<SceneObject>& o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

}  // namespace

void ServicesOverlayView::OnCreate() {
  // Kept from its waking on: an object moved out of a scene while that scene is being built is never woken.
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
}

void ServicesOverlayView::OnLateFrame() {
  auto* ads = dynamic_cast<OfflineAdsMediation*>(SdkRegistry::Get<AdsMediation>());
  bool full = ads && ads->Current().showing;
  Show(fullScreen, full);
  // A key closes the placeholder too; the panel holds the game's keys, so the raw keys are read.
  if (full && ads->Current().format != AdFormat::Banner) {
    if (Input* in = Input::Current();
        in && (in->RawKeyDown(Key::Escape) || in->RawKeyDown(Key::Space) || in->RawKeyDown(Key::Enter)))
      ads->CloseFullScreen();
  }
  if (full) {
    const auto& c = ads->Current();
    if (fullScreenTitle) fullScreenTitle->text = FormatName(c.format);
    double shown = Time::RealNow() - c.shownAt;
    if (fullScreenNote)
      fullScreenNote->text = c.format == AdFormat::Rewarded && !c.rewarded
                                 ? fmt::format("Reward in {:.0f} s · \"{}\"", std::max(0.0, 3.0 - shown), c.placement)
                                 : fmt::format("Placement \"{}\" · click or press a key to close", c.placement);
  }
  // The banner comes from either service: the mediation's, or the second network's when the remote values pick it.
  auto* network = dynamic_cast<OfflineAdsNetwork*>(SdkRegistry::Get<AdsNetwork>());
  Show(banner, (ads && ads->ViewOf(AdFormat::Banner).visible) || (network && network->BannerVisible()));
  Show(mrec, ads && ads->ViewOf(AdFormat::Mrec).visible);
  Show(adBreak, AdsManager::AdBreakShowing());
  auto* dialogs = dynamic_cast<OverlayDialogs*>(SdkRegistry::Get<NativeDialogs>());
  const DialogRequest* d = dialogs ? dialogs->Current() : nullptr;
  Show(dialog, d != nullptr);
  if (!d) return;
  if (dialogTitle) dialogTitle->text = d->title;
  if (dialogMessage) dialogMessage->text = d->message;
  for (size_t i = 0; i < dialogButtons.size(); ++i) {
    bool used = i < d->buttons.size();
    if (dialogButtons[i]) Show(Ref<SceneObject>(&dialogButtons[i]->Owner()), used);
    if (used && dialogLabels[i]) dialogLabels[i]->text = d->buttons[i];
  }
}

namespace services_content {

SceneObject& BuildServicesOverlay() {
  if (ServicesOverlayView* existing = SceneObject::FindOfType<ServicesOverlayView>(true)) return existing->Owner();
  SceneObject& root = SceneObject::Create("ServicesOverlay");
  root.Add<RectTransform>();
  Canvas& canvas = root.Add<Canvas>();
  canvas.sortOrder = ServicesOverlayView::kSortOrder;
  ServicesOverlayView& view = root.Add<ServicesOverlayView>();

  // Banner along the bottom edge and MREC at the top left: both clear of the HUD's controls, and they let clicks
  // through.
  view.banner = &Box("BannerPlaceholder", root, {0.5f, 0}, {0.5f, 0}, {0, 50}, {640, 100}, palette::kBanner, false);
  Label("Label", *view.banner, {0, 0}, {620, 90}, 34, palette::kInk).text = "Banner ad";
  // 300 × 250 scaled to stay left of the centred revive, pause and question cards.
  view.mrec = &Box("MrecPlaceholder", root, {0, 1}, {0, 1}, {242, -250}, {420, 350}, palette::kMrec, false);
  Label("Label", *view.mrec, {0, 0}, {400, 100}, 38, palette::kWhite).text = "MREC 300 × 250";

  view.adBreak = &Box("AdBreakNotice", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, palette::kShade);
  Label("Label", *view.adBreak, {0, 0}, {1200, 160}, 96, palette::kWhite).text = "Ad break";

  view.fullScreen = &Box("FullScreenAd", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, palette::kShade);
  SceneObject& card = Box("Card", *view.fullScreen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1400, 800}, palette::kAdCard);
  view.fullScreenTitle = &Label("Title", card, {0, 180}, {1300, 160}, 110, palette::kWhite);
  view.fullScreenNote = &Label("Note", card, {0, -60}, {1300, 80}, 44, palette::kWhite);
  SceneObject& close = Box("Close", card, {1, 1}, {1, 1}, {-70, -70}, {100, 100}, palette::kWhite);
  Label("X", close, {0, 0}, {100, 100}, 60, palette::kInk).text = "×";
  close.Add<Button>().onClick.Add(&close, 0, [] {
    if (auto* ads = dynamic_cast<OfflineAdsMediation*>(SdkRegistry::Get<AdsMediation>())) ads->CloseFullScreen();
  });

  view.dialog = &Box("Dialog", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, palette::kShade);
  SceneObject& sheet = Box("Sheet", *view.dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 460}, palette::kDialog);
  view.dialogTitle = &Label("Title", sheet, {0, 150}, {920, 80}, 54, palette::kInk);
  view.dialogMessage = &Label("Message", sheet, {0, 40}, {920, 120}, 38, palette::kInk);
  for (int i = 0; i < ServicesOverlayView::kMaxDialogButtons; ++i) {
    SceneObject& b =
        Box("Button", sheet, {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f - 300.0f * i, -150}, {260, 90}, palette::kButton);
    Text& label = Label("Label", b, {0, 0}, {250, 80}, 36, palette::kWhite);
    Button& button = b.Add<Button>();
    button.onClick.Add(&b, 0, [i] {
      if (auto* d = dynamic_cast<OverlayDialogs*>(SdkRegistry::Get<NativeDialogs>())) d->Press(i);
    });
    view.dialogButtons.push_back(&button);
    view.dialogLabels.push_back(&label);
  }
  // Panels that appear unasked over play free a captured mouse and hold back the game's keys while they show.
  for (SceneObject* o : {view.adBreak.Get(), view.fullScreen.Get(), view.dialog.Get()}) {
    o->Add<FreesCursor>();
    o->Add<HoldsGameKeys>();
  }
  for (SceneObject* o :
       {view.banner.Get(), view.mrec.Get(), view.adBreak.Get(), view.fullScreen.Get(), view.dialog.Get()})
    o->SetActive(false);
  return root;
}

}  // namespace services_content
}  // namespace bay
