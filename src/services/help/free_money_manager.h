#pragma once
/// A free-money button: follows the help manager's readiness on a 1 s tick and, when clicked, offers the help
/// FreeMoney (or FreeGems). The improved kind also hides or disables its button after a click until the next tick.

#include <memory>

#include "platform/core/component.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class SceneObject;
class Button;

class FreeMoneyManager : public Component {
 public:
  static constexpr float kTickSeconds = 1;

  bool ByGems = false;
  Ref<SceneObject> MoneyButton;

  FreeMoneyManager() = default;
  FreeMoneyManager(const FreeMoneyManager& other);
  virtual ~FreeMoneyManager() = default;

  void OnCreate() { Setup(); }
  void OnPhysicsStep();
  virtual void Setup();
  virtual void ButtonClick();
  virtual void SlowUpdate();
  float UpdateTime() const;

 protected:
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
};

class FreeMoneyManagerImproved : public FreeMoneyManager {
 public:
  bool HideOnDeactivate = false;  ///< Hide the button after a click, rather than only making it non-interactive.
  Ref<Button> button;             ///< `MoneyButton`'s own button, else the first one under it; found at set-up.

  void Setup() override;
  /// Finds the button once more: a button given after creation is taken up before the first tick.
  void OnStart();
  void ButtonClick() override;
  void SlowUpdate() override;

 private:
  void FindButton();
};

}  // namespace bay
