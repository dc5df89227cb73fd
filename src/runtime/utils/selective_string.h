#pragma once

#include <array>
#include <string_view>

namespace bay {

/// The fixed lists of values that an editor may offer for a text field.
struct SelectiveStringTagsContainer {
  static constexpr std::array<std::string_view, 6> MarkType{"None", "Pickup", "Kill", "Enter", "Exit", "Use"};
};

/// Names the list of valid values of a text field.
struct SelectiveStringAttribute {
  std::string_view ValidTagsContainerName;
};

}  // namespace bay
