#pragma once
/// Finds the folder of editable game data (service settings, remote values, camera parameter sets). A relative
/// name is looked for in the working folder first, then beside the program and up to two folders above it, so a
/// game started from elsewhere still finds the data folder of its build or installation.

#include <optional>
#include <string>

namespace bay {

class DataFolder {
 public:
  /// How many folders above the program's own are searched (the build puts the program in build/bin).
  static constexpr int kParentsSearched = 2;

  /// The folder to read, or nothing when there is none; `programFolder` may be empty when it is unknown.
  static std::optional<std::string> Resolve(const std::string& configured, const std::string& programFolder);
};

}  // namespace bay
