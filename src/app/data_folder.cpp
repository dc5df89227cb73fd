/*
 * Tries the name as given, then climbs from the program's folder and returns the first candidate
 * that is a directory.
 */
#include "app/data_folder.h"

#include <filesystem>
#include <system_error>

namespace bay {

namespace fs = std::filesystem;

std::optional<std::string> DataFolder::Resolve(const std::string& configured, const std::string& programFolder) {
  std::error_code ec;
  if (configured.empty()) return std::nullopt;
  if (fs::is_directory(configured, ec)) return configured;
  fs::path name(configured);
  if (name.is_absolute() || programFolder.empty()) return std::nullopt;
  fs::path base(programFolder);
  // For "data" and /game/build/bin: /game/build/bin/data, /game/build/data, then /game/data.
  for (int up = 0; up <= kParentsSearched && !base.empty(); ++up) {
    fs::path candidate = base / name;
    if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    // A root is its own parent, which ends the climb.
    if (!base.has_parent_path() || base.parent_path() == base) break;
    base = base.parent_path();
  }
  return std::nullopt;
}

}  // namespace bay
