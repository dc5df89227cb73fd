/*
 * Reads and writes whole files as bytes, reporting failure through an empty optional or false;
 * filesystem errors go into error codes rather than exceptions.
 */
#include "camera_input/utils/io.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace bay {

std::optional<std::string> IO::ReadTextFile(const std::string& path, size_t maxBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  // Only a size that is known and over the limit refuses the file; if the size query fails, the
  // read is still tried.
  if (!ec && size > maxBytes) {
    Log::Warning("{}: {} bytes, more than the {} such a text may hold; it is not read", path, size, maxBytes);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IO::WriteTextFile(const std::string& path, const std::string& content) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // The error code is not looked at here, since a folder that could not be made shows up as a
  // failed open below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << content;
  return static_cast<bool>(out);
}

bool IO::FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace bay
