#include "support/scratch_folder.h"

#include <unistd.h>

#include <system_error>

namespace bay {

ScratchFolder::ScratchFolder(std::string_view stem)
    : path(std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;  // a folder that cannot go is left for the system to clear
  std::filesystem::remove_all(path, ignored);
}

}  // namespace bay
