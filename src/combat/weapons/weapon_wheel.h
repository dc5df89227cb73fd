#pragma once
/// The weapon wheel: a HUD panel with one button per slot of the player's weapon set. Opening it pauses the game;
/// choosing a filled slot switches the weapon and closes it. A slot the authored set marks as unlocked by a
/// rewarded video stays closed until the reward was granted once.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

class Animator;
class Button;
class Image;
class Text;
struct ImageData;

class ChooseWeaponPanel : public Component {
 public:
  static constexpr const char* kAnimPlayedKey = "WeaponAnim";

  Ref<Animator> animator;  ///< The intro, played only the first time the wheel is ever shown.

  void OnStart();
  /// For the HUD's weapon button: nothing while the player drives.
  void OpenPanel();
  void ClosePanel();
  void HandleAnimator();
};

class UIWeaponHelper : public Component {
 public:
  static constexpr float kSelectDelay = 0.2f;  ///< Real seconds between the pick and the switch.

  int RelatedSlotIndex = 0;
  Ref<bay::Button> Button;
  Ref<Image> ButtonIcon;
  Ref<Image> WeaponIcon;
  std::shared_ptr<ImageData> EmptySlotIcon;
  std::shared_ptr<ImageData> LockedSlotIcon;
  std::shared_ptr<ImageData> SelectedFrame;  ///< The button's picture while its slot is the chosen one.
  Ref<SceneObject> WaterMark;
  Ref<Text> adText;
  Ref<SceneObject> adTag;
  bool testGuns = false;
  bool rewardedWeaponUnlocked = true;

  void OnCreate();
  void OnEnable();
  void OnStart();
  bool SlotIsLocked() const;
  void OnClick();
  void SelectWeapon();
  void UpdateImage();
  void HandleSprites();
  /// The rewarded video's grant: the slot opens for good and is chosen.
  void GrantReward();

 private:
  void ReadSavedUnlock();
  void Clicked();
  Routine EquipSequence();
};

}  // namespace bay
