#pragma once
/// The rate prompts: `FirebaseManager` opens the star dialog while the player has not rated, else the store page;
/// `NativeAndroidRateDialogListener` is that dialog; `RateUs` is a menu's rate button; `RateUsPopup` is the timed
/// star popup during play; `IOSRateMenuSupportManager` is a short waiting panel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class SceneObject;
class Sprite;
class Text;
class Image;
class Button;

class FirebaseManager : public Component {
 public:
  static constexpr const char* kDialogTemplate = "NativeAndroidRateDialogMenu";
  static constexpr int kMenuBuildIndex = 1;
  static constexpr int kGameplayBuildIndex = 2;
  static constexpr const char* kStorePrefix = "https://play.google.com/store/apps/details?id=";
  static inline std::string applicationIdentifier = "com.bayline.game";

  /// The star dialog's template; when none is set, `rateDialogMaker` builds it, else a bare dialog object is made.
  Ref<SceneObject> rateDialogTemplate;
  std::function<SceneObject&()> rateDialogMaker;

  static FirebaseManager* Instance() { return instance.Get(); }
  static inline Event<> reviewDialogMethod;

  void OnCreate();
  void OnDestroy();
  void OnEnable();
  void OnDisable();

  void PromptRateMenu(bool ratePopUp);
  void promptReviewDialog();
  void LogEventGame(const std::string& text);
  /// The dialog last made, or null.
  SceneObject* Dialog() const;

 private:
  bool registered = false;
  Ref<SceneObject> dialog;
  static inline Ref<FirebaseManager> instance;
};

class NativeAndroidRateDialogListener : public Component {
 public:
  static constexpr int kStarCount = 5;
  static constexpr int kLowStarsLimit = 2;  ///< Above this index (four or five stars) the store is offered.
  static inline std::string productName = "Bayline";

  std::string title;
  std::vector<bool> starActive = std::vector<bool>(kStarCount, false);  ///< Active picture per star.
  Ref<SceneObject> finalPanel;
  bool rateButtonInteractable = true;
  int index = 1;
  /// The dialog's widgets, where the layout has them: the star pictures off and on, the title, one image per
  /// star and the two buttons.
  std::shared_ptr<const Sprite> passiveStar, activeStar;
  Ref<Text> titleText;
  std::vector<Ref<Image>> stars;
  Ref<Button> rateButton, exitButton;

  void OnStart();
  /// `starName` is the star object's name, its index from "0".
  void starsClicked(const std::string& starName);
  void rateInStoreClicked();
  void laterBtnClicked();

 private:
  void ShowState();
};

class RateUs : public Component {
 public:
  void ShowRateUsPanel();
};

class RateUsPopup : public Component {
 public:
  static constexpr const char* kIsRatedKey = "RateUsPopup_IsRated";
  static constexpr const char* kFirstShownKey = "IsFirstTimeRateUsDisplayed";
  static constexpr float kFirstShowSeconds = 60;  ///< Game time before the first popup (s).
  static constexpr float kThankYouDelay = 0.5f;   ///< Game time (s).
  static constexpr float kCloseDelay = 1;         ///< Game time (s).
  static constexpr int kStarCount = 5;

  Ref<SceneObject> rateUsBG, rateUsPanel, thankYouPanel;
  std::vector<Ref<SceneObject>> stars;  ///< One highlight per star.
  float timerCount = 0;
  /// While this answers true (the hero drives or walks, a job runs), a popup that is due waits, and shows as soon as
  /// it answers false.
  std::function<bool()> holdBack;

  static bool IsRated();
  static void SetIsRated(bool v);
  static bool IsFirstTimeRateUsDisplayed();
  static void SetIsFirstTimeRateUsDisplayed(bool v);
  /// Whether a popup or its thank-you card is on screen, in any scene.
  static bool AnyShowing();

  void OnCreate();
  void OnFrame();
  void Show();
  void StarClick(int index);
  /// The close buttons the layout adds: hide the popup or the thank-you panel.
  void Close();

 private:
  static Routine AfterStars(RateUsPopup* self, int index);
  bool rated = false;  ///< A star was chosen on the card now up; a second tap must not rate again.
};

class IOSRateMenuSupportManager : public Component {
 public:
  static constexpr float kCountdownRate = 1.2f;
  Ref<SceneObject> txt_Loading, txt_Ok;
  float timer = 1;

  void OnStart();
  void OnFrame();
  void okButtonCLicked();
};

}  // namespace bay
