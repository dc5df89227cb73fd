#include <filesystem>
#include <iostream>

#include "content/services/services_overlay.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/offscreen_surface.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "runtime/threading/main_thread_executer.h"
#include "services/ads/ads_manager.h"
#include "services/prompts/native_popups.h"
#include "services_fixture.h"

namespace bay {
namespace {

/// The overlay drawn into memory over a started ad controller.
class Overlay : public ServicesFixture {
 public:
  void SetUp() override {
    ServicesFixture::SetUp();
    input.SetPumpEvents(false);
    engine.AddModule(&input);
    engine.AddModule(&ui);
    // Both modules get the same size, so a centre taken from a RectTransform can be injected as a
    // finger position without scaling.
    ui.SetScreenSize({1280, 720});
    input.SetScreenSize({1280, 720});
  }
  void TearDown() override {
    // The modules are members of this class and are destroyed before the base's engine, so they
    // must be out of it by then. The base TearDown calls Shutdown a second time.
    engine.Shutdown();
    engine.RemoveModule(&ui);
    engine.RemoveModule(&input);
    ServicesFixture::TearDown();
  }
  // The single frame draws the UI over the clear colour and also moves time on by 0.02 s. Only the
  // saving is checked; nothing compares the image.
  std::string Picture(OffscreenSurface& surface, const char* name) {
    surface.Clear({0.25f, 0.3f, 0.35f, 1});
    Real(0.02f);
    std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
    EXPECT_TRUE(OffscreenSurface::SavePng(surface.ReadPixels(), path));
    std::cout << "services overlay: " << path << "\n";
    return path;
  }
  // Press and release go into separate frames under the same finger id, so the UI sees a finger
  // held and then lifted.
  void Tap(Vec2 p) {
    input.InjectFinger(3, InputEvent::Kind::FingerDown, p);
    Real(0.02f);
    input.InjectFinger(3, InputEvent::Kind::FingerUp, p);
    Real(0.02f);
  }
  static Vec2 CenterOf(SceneObject& o) { return o.Get<RectTransform>()->ScreenRect().Center(); }
  Input input;
  Ui ui;
};

TEST_F(Overlay, DrawsTheAdPlaceholderAndTheDialogAndTheirButtonsWork) {
  OffscreenSurface surface;
  if (!surface.Open(1280, 720)) GTEST_SKIP() << surface.Error();
  QuorvRemoteConfig::Use_AppOpen_Ad = false;
  Boot(0, R"({"fullScreenSeconds": 0})");
  SceneObject& ads = SceneObject::Create("Ads");
  ads.Add<MainThreadExecuter>();
  ads.Add<AdsManager>();
  AdController& c = ads.Add<AdController>();
  SceneObject& overlay = services_content::BuildServicesOverlay();
  auto& view = *overlay.Get<ServicesOverlayView>();
  c.StartAdController();
  Real(2.5f);
  c.ShowBanner("Banner");
  AdsManager::ShowMrec("Pause_mrec");
  // A count rather than a flag, so a reward paid twice would fail the check below.
  int paid = 0;
  AdsManager::ShowRewardedAd("Player_Health_Revived_Rewarded_Video", [&] { ++paid; });
  Real(0.1f);
  Picture(surface, "bayline-services-rewarded.png");
  ASSERT_TRUE(view.fullScreen->ActiveSelf());
  Real(3);
  Tap(CenterOf(*view.fullScreen->FindDeep("Close")));
  Real(0.1f);
  EXPECT_FALSE(Mediation().Current().showing) << "the close button closes the ad";
  EXPECT_EQ(paid, 1);
  // A key closes an interstitial too; the game's keys are held meanwhile.
  Real(11);
  c.ShowInterstitial("Inter_setting");
  Real(0.1f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_TRUE(view.fullScreen->ActiveInHierarchy());
  EXPECT_TRUE(view.fullScreen->Get<HoldsGameKeys>()->IsActiveAndEnabled());
  EXPECT_TRUE(input.GameKeysHeld());
  input.InjectKey(Key::Escape, true);
  Real(0.02f);
  input.InjectKey(Key::Escape, false);
  Real(0.1f);
  EXPECT_FALSE(Mediation().Current().showing);
  EXPECT_FALSE(input.GameKeysHeld());
  // Starts as the opposite of the expected answer, so the check fails if the callback never runs.
  bool answer = true;
  NativePopups::ShowConfirm("Quit game?", "Your progress is saved.", "Yes", "No", [&](bool v) { answer = v; });
  Real(0.02f);
  Picture(surface, "bayline-services-dialog.png");
  ASSERT_TRUE(view.dialog->ActiveSelf());
  EXPECT_TRUE(view.banner->ActiveSelf());
  EXPECT_TRUE(view.mrec->ActiveSelf());
  Tap(CenterOf(view.dialogButtons[1]->Owner()));
  Real(0.1f);
  EXPECT_FALSE(answer);
  EXPECT_FALSE(view.dialog->ActiveSelf());
  // A prompt's text entry: what is typed is the answer of its first button, and the next prompt starts empty.
  std::string typed = "unset";
  NativePopups::ShowPrompt("Your name", "Type a name", "OK", "Cancel", [&](bool, const std::string& t) { typed = t; });
  Real(0.02f);
  ASSERT_TRUE(view.dialogField->Owner().ActiveInHierarchy());
  EXPECT_EQ(view.dialogField->placeholder->text, "Type a name");
  view.dialogField->SetText("Sam");
  Picture(surface, "bayline-services-prompt.png");
  Tap(CenterOf(view.dialogButtons[0]->Owner()));
  Real(0.1f);
  EXPECT_EQ(typed, "Sam");
  NativePopups::ShowConfirm("Quit game?", "Your progress is saved.", "Yes", "No", [](bool) {});
  Real(0.02f);
  EXPECT_FALSE(view.dialogField->Owner().ActiveSelf()) << "a dialog without a text entry shows none";
  Tap(CenterOf(view.dialogButtons[0]->Owner()));
  // The field held "Sam" two dialogs ago, so an empty text here shows that it is cleared for each
  // prompt.
  NativePopups::ShowPrompt("Your name", "Type a name", "OK", "Cancel", [](bool, const std::string&) {});
  Real(0.02f);
  EXPECT_EQ(view.dialogField->GetText(), "");
}

TEST_F(Overlay, ToastShowsAboveTheBannerForItsTimeAndTheNewestReplacesIt) {
  Boot();
  auto& view = *services_content::BuildServicesOverlay().Get<ServicesOverlayView>();
  struct Case {
    bool longer;
    float upAt, goneAt;  ///< Real time after the call (s).
  };
  // Each pair brackets the toast's life: a short one is still up after 90 frames (1.8 s) and gone
  // after 110 (2.2 s).
  for (Case c : {Case{false, 1.8f, 2.2f}, Case{true, 3.8f, 4.2f}}) {
    SCOPED_TRACE(c.longer ? "long" : "short");
    NativePopups::ShowToast("Saved", c.longer);
    Real(c.upAt);
    ASSERT_TRUE(view.toast->ActiveSelf());
    EXPECT_EQ(view.toastText->text, "Saved");
    Real(c.goneAt - c.upAt);
    EXPECT_FALSE(view.toast->ActiveSelf());
  }
  NativePopups::ShowToast("First", true);
  Real(0.5f);
  NativePopups::ShowToast("Second", false);
  Real(0.1f);
  EXPECT_EQ(view.toastText->text, "Second");
  // This ends 2.6 s after the first toast and 2.1 s after the second. The long first one would
  // still be up, so only the second's time can have hidden it.
  Real(2);
  EXPECT_FALSE(view.toast->ActiveSelf()) << "the newest toast's time counts, not the one it replaced";
  OffscreenSurface surface;
  // Returns instead of skipping, because the checks above have already run and should count as a
  // pass.
  if (!surface.Open(1280, 720)) return;
  NativePopups::ShowToast("Check your connection and try again.", false);
  Picture(surface, "bayline-services-toast.png");
}

}  // namespace
}  // namespace bay
