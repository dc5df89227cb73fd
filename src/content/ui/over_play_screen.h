#pragma once
/// Marks a screen that comes up over play, a veil with a card on it, so that what stays on the HUD beneath can keep
/// clear of its card: a passing line cut in two by a card reads worse than none.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace bay {

class OverPlayScreen : public Component {
 public:
  Ref<SceneObject> veil;  ///< The screen's veil, which covers everything and is no card.

  void OnEnable();
  void OnDisable();
  /// The cards of the screens over play on show, in screen pixels: every part of them but their veils.
  static std::vector<Rect> CardsOnShow();

 private:
  static inline std::vector<Ref<OverPlayScreen>> shown;
};

}  // namespace bay
