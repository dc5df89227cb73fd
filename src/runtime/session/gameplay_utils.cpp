#include "runtime/session/gameplay_utils.h"

#include <ctime>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/system/application.h"
#include "platform/system/memory.h"
#include "platform/system/system_info.h"
#include "runtime/sound/sound_manager.h"
#include "services/ads/ads_manager.h"

namespace bay {

bool GameplayUtils::OnPause() { return Time::Scale() == 0; }

void GameplayUtils::PauseGame() {
  if (Time::Scale() > 0) _currentTimeScale = Time::Scale();
  Time::SetScale(0);
  AdsManager::ShowMrec(kPauseMrecPlacement);
  // A stopped game is the moment a collection costs nothing that the player sees.
  Memory::Collect();
}

void GameplayUtils::ResumeGame() {
  SoundManager::Instance().SetGameSoundMute(false);
  Time::SetScale(_currentTimeScale);
  AdsManager::HideMrec();
}

std::string GameplayUtils::PerformScreenshot(int superSize) {
  if (superSize < 1) superSize = 1;
  // The picture is the window's, also while the city is drawn at a reduced resolution, so its size names the file.
  std::string name =
      ScreenshotFileName(superSize, SystemInfo::ScreenWidth(), SystemInfo::ScreenHeight(), WallClock::NowMs());
  std::string path = Application::DataPath() + name;
  Application::RequestScreenshot(path, superSize);
  Log::Info("Screenshot saved to location: {}", name);
  return path;
}

std::string GameplayUtils::ScreenshotFileName(int superSize, int screenWidth, int screenHeight, int64_t unixMs) {
  if (superSize < 1) superSize = 1;
  auto t = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  return fmt::format("/screen-{}x{}-{:02}{:02}{:02}-{:02}{:02}{:02}.png", superSize * screenWidth,
                     superSize * screenHeight, local.tm_year % 100, local.tm_mon + 1, local.tm_mday, hour12,
                     local.tm_min, local.tm_sec);
}

}  // namespace bay
