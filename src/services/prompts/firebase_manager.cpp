/*
 * Runs the game's rating prompts: a star dialog raised through an event, a timed popup, and a
 * waiting panel. The star dialog stops game time when it starts and restores it when it closes,
 * while the timed popup counts game time and leaves the scale alone. Good ratings lead to the
 * store's review through the ad controller's review manager. Whether the popup was shown or
 * answered is kept in the preferences, so it carries over between launches.
 */
#include "services/prompts/firebase_manager.h"

#include <memory>

#include "hud/menus/ui_menu.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/ad_constants.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/prompts/inapp_review_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

namespace {
bool ActiveSceneIndexIs(int index) {
  Scene* s = SceneManager::Active();
  return s && s->BuildIndex() == index;
}
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
// Asks for activity in the hierarchy, so a panel under a hidden parent does not count as showing.
bool IsActive(const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
}  // namespace

// FirebaseManager.

void FirebaseManager::OnCreate() {
  // Only one manager lives at a time: a second one destroys its own object and returns before
  // setting `registered`, so its OnDestroy leaves the first one's `instance` in place.
  if (instance && instance.Get() != this) {
    SceneObject::Destroy(Owner());
    return;
  }
  instance = this;
  registered = true;
  // Only an object without a parent is kept here; a child shares the fate of the object above it.
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
}

void FirebaseManager::OnDestroy() {
  if (registered && instance.Get() == this) instance = nullptr;
}

// Adding on enable and removing on disable keeps the event free of disabled managers, and
// PromptRateMenu chooses its path by whether the event is empty.
void FirebaseManager::OnEnable() { reviewDialogMethod.Add(this, &FirebaseManager::promptReviewDialog); }
void FirebaseManager::OnDisable() { reviewDialogMethod.Remove(this, &FirebaseManager::promptReviewDialog); }

// When the rate menu is due, the event's listeners put up the dialog. When it is not, the store
// page opens instead, except in the gameplay scene.
void FirebaseManager::PromptRateMenu(bool ratePopUp) {
  if (AdConstants::shouldDisplayRateMenu()) {
    if (!reviewDialogMethod.Empty())
      reviewDialogMethod.Raise();
    else if (ratePopUp)
      Time::SetScale(0);
    return;
  }
  if (!ActiveSceneIndexIs(kGameplayBuildIndex)) Application::OpenUrl(kStorePrefix + applicationIdentifier);
}

void FirebaseManager::promptReviewDialog() {
  if (AdConstants::shouldDisplayRateMenu()) {
    Log::Info("Rate event called");
    // Sources are tried in order: the template, then the maker function, then a bare object that
    // carries just the listener. The bare one has no widgets linked, which ShowState allows for by
    // testing each reference.
    if (rateDialogTemplate) {
      dialog = &Instantiate(*rateDialogTemplate);
    } else if (rateDialogMaker) {
      dialog = &rateDialogMaker();
    } else {
      SceneObject& d = SceneObject::Create(kDialogTemplate);
      d.Add<NativeAndroidRateDialogListener>();
      dialog = &d;
    }
  }
  // The menu hides its MREC while the prompt is up.
  if (ActiveSceneIndexIs(kMenuBuildIndex))
    if (UIMenu* menu = UIMenu::instance()) menu->BannerMrecForRateus(true);
}

SceneObject* FirebaseManager::Dialog() const { return dialog.Get(); }

void FirebaseManager::LogEventGame(const std::string& text) {
  Log::Info("QuorvAnalytics: {}", text);
  // The log line is written even when offline; just the sending depends on the connection.
  if (AdConstants::isInternetReachable()) AdsManager::SendFirebaseEevents(text);
}

// Star dialog.

void NativeAndroidRateDialogListener::OnStart() {
  Time::SetScale(0);
  rateButtonInteractable = false;
  title = "Enjoying " + productName;
  ShowState();
}

void NativeAndroidRateDialogListener::ShowState() {
  if (Text* t = titleText.Get()) t->text = title;
  // Stops at the shorter of the two lists, so a dialog with fewer star images than flags is fine.
  for (size_t i = 0; i < stars.size() && i < starActive.size(); ++i)
    if (Image* star = stars[i].Get()) star->sprite = starActive[i] ? activeStar : passiveStar;
  if (Button* b = rateButton.Get()) b->interactable = rateButtonInteractable;
}

void NativeAndroidRateDialogListener::starsClicked(const std::string& starName) {
  try {
    // The name is a zero-based index: "3" lights stars 0 to 3, four in all. If stoi throws,
    // `index` and the stars keep their earlier state.
    index = std::stoi(starName);
  } catch (const std::exception&) {
    Log::Warning("star \"{}\" is not named by its index", starName);
    return;
  }
  for (size_t i = 0; i < starActive.size(); ++i) starActive[i] = static_cast<int>(i) <= index;
  rateButtonInteractable = true;
  ShowState();
  if (index > kLowStarsLimit) SetActive(finalPanel, true);
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
  // A rating at or below the limit skips the store and the rated mark; both paths then close the
  // dialog through laterBtnClicked.
  if (index > kLowStarsLimit) {
    AdConstants::IsAdWasShowing = true;
    if (AdController* c = AdController::InstanceIfAny())
      if (InappReviewManager* r = c->iapInstance.Get()) r->showRateMenu();
    AdConstants::userHasRatedApp();
  }
  laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
  // Undoes the stop made in OnStart, so each way of closing the dialog should come through here or
  // game time stays at 0.
  Time::SetScale(1);
  SceneObject::Destroy(Owner());
  AdsManager::HideMrec();
}

// Rate button.

void RateUs::ShowRateUsPanel() {
  if (AdsManager* m = AdsManager::Instance()) m->PromptRateMenu();
}

// Timed popup.

bool RateUsPopup::IsRated() { return Preferences::GetInt(kIsRatedKey, 0) == 1; }
void RateUsPopup::SetIsRated(bool v) {
  Preferences::SetInt(kIsRatedKey, v ? 1 : 0);
  Preferences::Save();
}
// True means the first showing has already happened, not that it is happening now.
bool RateUsPopup::IsFirstTimeRateUsDisplayed() { return Preferences::GetInt(kFirstShownKey, 0) == 1; }
void RateUsPopup::SetIsFirstTimeRateUsDisplayed(bool v) {
  Preferences::SetInt(kFirstShownKey, v ? 1 : 0);
  Preferences::Save();
}

bool RateUsPopup::AnyShowing() {
  for (RateUsPopup* p : SceneObject::FindAllOfType<RateUsPopup>())
    if (IsActive(p->rateUsBG) || IsActive(p->thankYouPanel)) return true;
  return false;
}

void RateUsPopup::OnCreate() {
  // Once a rating of four or five stars is stored, the popup removes itself in each later scene or
  // launch that creates it.
  if (IsRated()) SceneObject::Destroy(Owner());
}

void RateUsPopup::OnFrame() {
  if (IsRated() || IsActive(rateUsBG) || IsActive(thankYouPanel)) return;
  // The timer stands still while either panel is up, as the line above returns first.
  timerCount += Time::Delta();
  bool first = !IsFirstTimeRateUsDisplayed() && timerCount >= kFirstShowSeconds;
  // After the first showing this interval alone decides: with Rate_us_popup at 300, the popup
  // returns once the timer, restarted at 0, reaches 300.
  bool again = timerCount >= static_cast<float>(QuorvRemoteConfig::Rate_us_popup);
  if (!first && !again) return;
  // The popup holds back the game's keys, which would leave a car at speed without a driver.
  if (holdBack && holdBack()) return;
  // Stored only after the hold-back test passes. The timer is not reset by a held frame, so the
  // popup appears on the first frame that is free.
  if (first) SetIsFirstTimeRateUsDisplayed(true);
  Show();
}

void RateUsPopup::Show() {
  timerCount = 0;
  // Allows a new pick, as StarClick ignores taps while this is set.
  rated = false;
  for (auto& s : stars) SetActive(s, false);
  SetActive(thankYouPanel, false);
  SetActive(rateUsBG, true);
  SetActive(rateUsPanel, true);
}

void RateUsPopup::StarClick(int index) {
  // The stars stay up until the answer lands: a double tap sends one rating and opens the store's review once.
  if (rated) return;
  rated = true;
  for (size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], static_cast<int>(i) <= index);
  StartRoutine(AfterStars(this, index));
}

Routine RateUsPopup::AfterStars(RateUsPopup* self, int index) {
  // Indexes start at 0, so 3 and 4 are four and five stars; index 3 sends "Rate_US_4_Star".
  if (index == 3 || index == 4) {
    if (QuorvAnalysisManager* a = QuorvAnalysisManager::instance())
      a->CustomEvent("Rate_US_" + std::to_string(index + 1) + "_Star");
    // Stored before the wait, so the rating counts even if the game ends during the closing delay.
    SetIsRated(true);
    if (AdController* c = AdController::InstanceIfAny())
      if (InappReviewManager* r = c->iapInstance.Get()) r->showRateMenu();
    co_await Seconds(kCloseDelay);
    SceneObject::Destroy(self->Owner());
  } else {
    co_await Seconds(kThankYouDelay);
    SetActive(self->rateUsPanel, false);
    SetActive(self->thankYouPanel, true);
    // A low rating is not stored as rated, so the popup can return after a full interval once
    // Close hides the panels.
    self->timerCount = 0;
    if (QuorvAnalysisManager* a = QuorvAnalysisManager::instance()) a->CustomEvent("Rate_US_Less_Then_4");
  }
}

void RateUsPopup::Close() {
  SetActive(rateUsBG, false);
  SetActive(thankYouPanel, false);
  timerCount = 0;
}

// Waiting panel.

void IOSRateMenuSupportManager::OnStart() {
  Time::SetScale(0);
  SetActive(txt_Loading, true);
  SetActive(txt_Ok, false);
}

void IOSRateMenuSupportManager::OnFrame() {
  // Repeated each frame so that other code setting the time scale cannot leave the game running
  // behind the panel.
  Time::SetScale(0);
  if (timer >= 0) {
    // Uses unscaled time, because scaled time does not advance while the scale is 0.
    timer -= kCountdownRate * Time::UnscaledDelta();
    // Crossing below 0 happens once: the outer test then fails on later frames, so the text is
    // swapped for the OK button a single time.
    if (timer < 0) {
      SetActive(txt_Loading, false);
      SetActive(txt_Ok, true);
    }
  }
}

void IOSRateMenuSupportManager::okButtonCLicked() {
  // The panel goes at the end of the frame; its frame step must not stop the game again before then.
  SetEnabled(false);
  Time::SetScale(1);
  SceneObject::Destroy(Owner());
}

}  // namespace bay
