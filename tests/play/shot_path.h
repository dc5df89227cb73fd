#pragma once
/// Where playthrough tests put their pictures.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/game_driver.h"

namespace bay::play {

/// Where a test's picture of `name` goes: the folder that `BAYLINE_SHOTS` names, else a folder of its own under the
/// system's temporary folder, made when missing.
inline std::string ShotPath(std::string_view name) {
  const char* asked = std::getenv("BAYLINE_SHOTS");
  std::filesystem::path dir = asked ? std::filesystem::path(asked)
                                    : std::filesystem::temp_directory_path() / "bayline-shots";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return (dir / (std::string(name) + ".png")).string();
}

/// A picture of `name` in the folder that `BAYLINE_SHOTS` names, and none when it names none: a picture makes the
/// frame draw, which play otherwise skips.
inline void ShotIfAsked(GameDriver& driver, std::string_view name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + std::string(name) + ".png");
}

}  // namespace bay::play
