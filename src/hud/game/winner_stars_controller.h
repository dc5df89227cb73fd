#pragma once
/// The stars of the win panel: all hidden when the panel is first shown, then as many lit as the level earned.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;

class WinnerStarsController : public Component {
 public:
  std::vector<Ref<SceneObject>> Stars;

  void OnCreate();
  /// Shows the first `count` stars (no more than there are) and hides the rest.
  void SetStarts(int count);
  int Shown() const;
};

}  // namespace bay
