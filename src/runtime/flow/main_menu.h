#pragma once
/// The main menu scene's handlers: the play button's 4 s loading bar before the gameplay load, the privacy
/// link and the player's name and avatar.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Image;
class Profile;
class Text;

class MainMenu : public Component {
 public:
  static constexpr float kPlayLoadingSeconds = 4;
  static constexpr const char* kGameplayScene = "GamePlay";

  Ref<SceneObject> removeAdsPanel;
  Ref<SceneObject> loadingPanel;
  Ref<Image> loadingFillBar;  ///< Filled from 0 to 1 while loading.
  Ref<Profile> profile;       ///< The profile panel, whose pictures the avatar is chosen from.
  Ref<Image> avatarImage;
  Ref<Text> playerNameText;
  std::string privacyAddress;  ///< Empty opens nothing.

  void OnStart();
  /// Shows the stored name and the chosen avatar, as the profile panel keeps them.
  void UpdateProfile();
  /// The play button: the loading bar for 4 s, then the gameplay scene loads.
  void LoadGamePlay();
  /// Shows the loading panel and fills its bar over `time` seconds of real time, then runs `onComplete`.
  void ShowFakeLoading(std::function<void()> onComplete, float time);
  /// Opens the store's review prompt through the ads controller; without one, nothing.
  void RateUs();
  void Privacy();
  /// True from the play button until the gameplay load starts.
  bool Loading() const { return loading; }

 private:
  bool loading = false;
};

}  // namespace bay
