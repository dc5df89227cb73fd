#pragma once
/// The main menu's profile panel: an avatar page (the first avatar free, the others each unlocked by a rewarded
/// view) and a form of name, age and country flag. Every choice is written at once as a plain preference.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class Button;
class InputField;
class Sprite;
class UIMenu;

class Profile : public Component {
 public:
  static constexpr float kFakeLoadingSeconds = 5;
  static constexpr const char* kDefaultName = "user name";

  Ref<UIMenu> menu;
  Ref<SceneObject> countryPanel;  ///< Not read.
  Ref<SceneObject> avatarPanel;   ///< The first page.
  Ref<SceneObject> profilePanel;  ///< The second page: the form.
  Ref<InputField> playerNameField, ageField;
  std::vector<std::shared_ptr<const Sprite>> flags;
  std::vector<Ref<Button>> flagButtons;
  std::vector<std::shared_ptr<const Sprite>> avatars;
  std::vector<Ref<Button>> avatarButtons;
  bool skipAvatarAD = false;  ///< An avatar was unlocked by a view since the panel opened.
  Ref<SceneObject> blackscrene;

  // The stored values, with their defaults.
  static std::string PlayerName();
  /// The name the menu's card shows: the one typed here, else the one the player-details form saved, else that
  /// form's default. The stored default is a hint for the empty field, never a name to show on the menu, and a
  /// player who named himself in either form sees that name on both the card and the badge.
  static std::string ShownName();
  static void SetPlayerName(std::string_view name);
  static int playerAge();
  static void SetPlayerAge(int age);
  static int SelectedCountry();
  static void SetSelectedCountry(int index);
  static int SelectedAvatar();
  static void SetSelectedAvatar(int index);
  static bool IsAvatarUnlocked(int index);
  static void UnlockAvatar(int index);
  static void SetBoolValue(std::string_view key, bool value);
  static bool GetBoolValue(std::string_view key, bool defaultValue);

  void OnEnable();
  void SetCountry(int index);
  void SetAvatar(int index);
  void UpdateAvatarUI();
  void CacheButtons();
  void UnlockAvatarAd(int index);
  void OnInputChange(const std::string& name);
  void OnAgeInputChange(const std::string& age);
  /// The avatar page's confirm button.
  void SaveAvatar();
  /// The form's save button.
  void SaveProfile();

 private:
  void ShowForm();
};

}  // namespace bay
