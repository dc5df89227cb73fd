#pragma once
/// Runs the main menu scene: the privacy consent asked once per installation, the profile step that follows it,
/// the main panel with play, customisation, settings, new game, quit and the links, and the fake loading cover.
/// Almost every step is also an ad placement and an analytics event; small labels tell which buttons show an ad.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Image;
class MenuPanelManager;
class RectTransform;
class Sprite;
class Text;

class UIMenu : public Component {
 public:
  static constexpr const char* POLICY_ACCEPTED_KEY = "POLICY_ACCEPTED";  ///< Plain int, 1 once accepted.
  static constexpr float kPolicyLoadingSeconds = 5;  ///< The fake loading after consent when its ad is on (s).
  static constexpr float kMenuUiAnchorY = 0.5f;
  static constexpr float kMenuUiX = 576, kMenuUiY = -78.503f;  ///< `InitMenu`'s place of the button column.

  static UIMenu* instance() { return registered.Get(); }

  Ref<MenuPanelManager> PanelManager;
  Ref<SceneObject> menuPanel, LoadingPanel, customizationPanel;
  Ref<SceneObject> playerObj;  ///< The 3D character shown while customising.
  Ref<SceneObject> Background1;
  std::string moreGamesLink;  ///< Empty opens nothing.
  std::string pplink;         ///< The privacy policy's address; empty opens nothing.
  std::string storeAddress;   ///< The app store's web address; empty opens nothing.
  std::string applicationId;  ///< This application's store identifier.
  Ref<RectTransform> menuUI;  ///< The menu's button column.
  Ref<SceneObject> mainpanel, profilePnel;
  Ref<SceneObject> policyadText, AvataradText, profileadText, settingadText, playadText, outfitadText, outfirText1;
  Ref<SceneObject> removeadPanel;
  Ref<Image> avatarImage;
  Ref<Text> playerNameText;
  std::vector<std::shared_ptr<const Sprite>> avatars;  ///< The profile's avatar pictures.
  Ref<SceneObject> policyPanel, loadingscrene, blackscrene;
  Ref<Image> loadingFill;  ///< The fake loading's bar, filled over its time (may be none).
  std::vector<Ref<SceneObject>> cams;  ///< The outfit preview cameras.
  /// Starts the game's load once a new game has cleared the progress and opened the loading panel; empty loads
  /// nothing.
  std::function<void()> onNewGameLoading;

  void OnCreate();
  void OnStart();
  void OnDestroy();

  /// True when the player has accepted the privacy policy on this installation.
  static bool PolicyAccepted();

  void policyIAgree();
  void UpdateProfile();
  void SetMenuPanelActive(bool active);
  /// Shows the loading cover for `time` seconds of real time, then runs `onComplete` (may be empty).
  void ShowFakeLoading(std::function<void()> onComplete, float time);
  void BannerMrecForRateus(bool temp);

  void InitMenu();
  void OpenCustomisation();
  void CloseCustomisation();
  void CustomisationNext(bool);
  void SelectOutfit(int id);
  void PlayButton();
  void StartNewGame();
  void CloseApplication();
  void settingsButton(SceneObject& gm);
  void HandleEvents(const std::string& msg);
  void OpenPrivacyLink();
  void OpenMoreapps();
  void rateUsApp();
  void openprofilepanel();
  void openRemovead();

 private:
  void ShowAdLabels();
  void RunConsentFlow();
  static inline Ref<UIMenu> registered;
};

/// Opens the level-select panel first when the gameplay asked for it on the way back to the menu.
class MenuPreSetter : public Component {
 public:
  Ref<bay::MenuPanelManager> MenuPanelManager;
  Ref<SceneObject> LevelsPanel;
  void OnCreate();
};

}  // namespace bay
