#pragma once

#include <string>

#include "platform/core/component.h"

namespace bay {

/// What a HUD label or picture slot shows: the text and the picture's name. The UI's text and image components
/// draw it.
class HudText : public Component {
 public:
  std::string text;
  std::string picture;
};

}  // namespace bay
