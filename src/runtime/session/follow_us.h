#pragma once

#include <string>

#include "platform/core/component.h"

namespace bay {

class Text;

/// The social buttons: each opens a page of the game's makers and pays a one-time money bonus across both.
class FollowUs : public Component {
 public:
  static constexpr const char* kBonusUsedKey = "SocialBonus";
  static constexpr int kDefaultBonus = 2000;

  int bonus = kDefaultBonus;      ///< Money paid once.
  std::string firstPageAddress;   ///< Web address, set in the scene.
  std::string secondPageAddress;  ///< Web address, set in the scene.
  Ref<Text> bonusText;            ///< The label.

  static bool BonusUsed();
  static void SetBonusUsed(bool used);

  void OnStart() { ChangeText(); }
  void openVkPage() { OpenPage(firstPageAddress); }
  void openFBPage() { OpenPage(secondPageAddress); }
  void ChangeText();

 private:
  void OpenPage(const std::string& address);
};

}  // namespace bay
