#pragma once

#include "platform/core/component.h"

namespace bay {

/// A world object's minimap icon and edge arrow. Only whether the icon shows exists so far.
class MarkForMiniMap : public Component {
 public:
  void ShowIcon() { iconShown = true; }
  void HideIcon() { iconShown = false; }
  bool IconShown() const { return iconShown; }

 private:
  bool iconShown = true;
};

}  // namespace bay
