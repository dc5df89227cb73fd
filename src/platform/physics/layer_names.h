#pragma once
/// Names of the 32 physics layers, filled by content at boot, so rules can look a layer up by name at run time.

#include <string>
#include <string_view>

namespace bay {

class LayerNames {
 public:
  /// Names layer `number` (0..31); an empty name clears it. Out-of-range numbers are ignored.
  static void Set(int number, std::string_view name);
  /// The layer with that name, or -1.
  static int NameToLayer(std::string_view name);
  static void Clear();
};

}  // namespace bay
