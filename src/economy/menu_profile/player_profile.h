#pragma once
/// The menu's second profile: an avatar picker, a form of name, age and gender, and the badge that shows name and
/// avatar. Its values live under keys of their own, apart from the profile panel's.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace bay {

class Image;
class InputField;
class Sprite;
class Text;

class AvatarSelectionManager;

class PlayerProfile : public Component {
 public:
  static constexpr const char* NAME_KEY = "PLAYER_NAME";
  static constexpr const char* AGE_KEY = "PLAYER_AGE";
  static constexpr const char* GENDER_KEY = "PLAYER_GENDER";
  static constexpr const char* kDefaultName = "user_197";
  static constexpr const char* kDefaultAge = "18";
  static constexpr float kFakeLoadingSeconds = 5;

  Ref<InputField> nameInput, ageInput;
  Ref<Text> genderText;
  std::vector<std::string> genders{"MALE", "FEMALE"};
  int genderIndex = 0;
  Ref<SceneObject> loadingscene;  ///< Not used.
  Ref<SceneObject> profilerpanel, blackscrene;

  void OnStart();
  void LoadProfile();
  void NextGender();
  void PreviousGender();
  void SaveProfile();

 private:
  void ShowGender();
};

class AvatarSelectionManager : public Component {
 public:
  static constexpr const char* AVATAR_KEY = "SELECTED_AVATAR";
  static constexpr float kFakeLoadingSeconds = 5;

  std::vector<Ref<SceneObject>> avatarParents;  ///< Each with an image and a "SelectedAvatar" mark child.
  int selectedIndex = -1;
  Ref<SceneObject> loadingscene;  ///< Not used.
  Ref<SceneObject> profilepanel, avatarpanel, blackscrene;
  std::vector<Ref<SceneObject>> selectedIndicators;
  /// Game time of the last accepted pick; none yet, so the first pick always counts.
  double lastClickTime = std::numeric_limits<double>::lowest();
  float clickDelay = 0.1f;

  void OnCreate();
  void OnStart();
  void SelectAvatar(int index);
  void LoadSavedAvatar();
  void ConfirmAvatar();

 private:
  void ShowMark(int index);
};

/// Sits on one avatar of the picker: a press picks it.
class AvatarButton : public Component, public PointerHandler {
 public:
  int index = 0;
  Ref<AvatarSelectionManager> manager;

  uint32_t PointerEvents() const override { return kPointerDown; }
  void OnPointerDown(PointerEvent&) override;
};

/// The menu's badge of this profile: the stored name and the confirmed avatar.
class MenuProfileManager : public Component {
 public:
  static constexpr const char* NAME_KEY = "PLAYER_NAME";
  static constexpr const char* AVATAR_KEY = "SELECTED_AVATAR";

  Ref<Text> playerNameText;
  Ref<Image> avatarDisplayImage;
  std::shared_ptr<const Sprite> defaultAvatarSprite;
  Ref<AvatarSelectionManager> avatarManager;

  void OnEnable() { UpdateProfileUI(); }
  void UpdateProfileUI();
};

}  // namespace bay
