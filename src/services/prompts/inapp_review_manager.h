#pragma once
/// Runs the store's in-app review flow: a short real-time wait, then the store's prompt. The player's rating is
/// never known to the game.

#include "platform/core/component.h"

namespace bay {

class InappReviewManager : public Component {
 public:
  static constexpr float kStartDelay = 0.1f;  ///< Real time before the request (s).

  void showRateMenu();
  int Started() const { return started; }

 private:
  static Routine requireRate(InappReviewManager* self);
  int started = 0;
  int answer = -1;  ///< The store's last answer: -1 waiting, 0 declined, 1 shown.
};

}  // namespace bay
