#pragma once

#include <string>

#include "platform/core/component.h"

namespace bay {

/// The social buttons: each opens a page of the game's makers and pays a one-time money bonus across both.
class FollowUs : public Component {
 public:
  static constexpr const char* kBonusUsedKey = "SocialBonus";
  static constexpr int kDefaultBonus = 2000;

  int bonus = kDefaultBonus;  ///< Money paid once.
  std::string firstPageAddress;   ///< Set in the scene.
  std::string secondPageAddress;  ///< Set in the scene.
  std::string bonusText;          ///< The label's text.

  static bool BonusUsed();
  static void SetBonusUsed(bool used);

  void OnStart() { ChangeText(); }
  void openVkPage() { OpenPage(firstPageAddress); }
  void openFBPage() { OpenPage(secondPageAddress); }
  void ChangeText();
  /// The last address asked to open; the system browser opens it once the host offers that.
  const std::string& LastOpenedAddress() const { return lastOpened; }

 private:
  void OpenPage(const std::string& address);
  std::string lastOpened;
};

}  // namespace bay
