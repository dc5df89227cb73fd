#pragma once
/// `ScratchFolder`: a folder of one test's own under the system's temporary folder, for a profile or files it writes.

#include <filesystem>
#include <string>
#include <string_view>

namespace bay {

/// The folder `stem`-<process id> under the temporary folder, so tests running side by side keep apart. It is
/// emptied when made (a crashed run may have left one behind) and removed, with all in it, when it goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view stem);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }
  /// The path as the game's options take a profile folder.
  operator std::string() const { return path.string(); }

 private:
  std::filesystem::path path;
};

}  // namespace bay
