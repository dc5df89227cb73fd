#pragma once
/// Whole-file text reading and writing for the camera parameter files; paths are absolute or relative to the
/// working folder.

#include <optional>
#include <string>

namespace bay {

class IO {
 public:
  /// The whole text, or nothing when no file is there (an empty file gives an empty text).
  static std::optional<std::string> ReadTextFile(const std::string& path);
  /// Creates or replaces the file; false when it cannot be written.
  static bool WriteTextFile(const std::string& path, const std::string& content);
  static bool FileExists(const std::string& path);
};

}  // namespace bay
