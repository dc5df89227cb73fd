#pragma once
/// Whole-file text reading and writing for the camera parameter files; paths are absolute or relative to the
/// working folder.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace bay {

class IO {
 public:
  /// A setting text (parameter sets, a touch layout) holds a few kilobytes; one of more is damaged or foreign.
  static constexpr size_t kMaxSettingText = size_t{1} << 20;
  /// The whole text, or nothing when no file is there (an empty file gives an empty text). A file larger than
  /// `maxBytes` is not read: it is logged by name and gives nothing, as a missing one does.
  static std::optional<std::string> ReadTextFile(const std::string& path,
                                                 size_t maxBytes = std::numeric_limits<size_t>::max());
  /// Creates or replaces the file; false when it cannot be written.
  static bool WriteTextFile(const std::string& path, const std::string& content);
  static bool FileExists(const std::string& path);
};

}  // namespace bay
