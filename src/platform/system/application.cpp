/*
 * Turns the game's calls into static state or requests to the engine. Quit and pause go straight
 * to the engine and reach nobody while none exists, whereas a screenshot request waits in fields
 * until the host takes it. A link passes a character-level check before it is recorded and logged.
 */
#include "platform/system/application.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace bay {
namespace {

// `prefix` must be lower case, as only `s` is folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

/// A link worth opening: http or https, a host after the scheme, and no control characters or spaces.
bool IsWebLink(std::string_view url) {
  // `start` is the index of the host's first character, 8 or 7, and 0 when neither scheme matches.
  size_t start = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
  if (start == 0 || url.size() == start || url[start] == '/') return false;
  // The cast lets UTF-8 bytes above 0x7f through; as negative chars they would count as control
  // characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace

void Application::Quit() {
  if (Engine::Exists()) Engine::Current().RequestQuit();
}

bool Application::IsQuitting() { return Engine::Exists() && Engine::Current().QuitRequested(); }

void Application::SetPaused(bool p) {
  if (p == paused) return;
  // Stored before sending, so a handler that asks for the same state again returns at once instead
  // of recursing.
  paused = p;
  if (Engine::Exists()) Engine::Current().SendPause(p);
}

float Application::TargetFrameInterval() {
  int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
  return 1.0f / static_cast<float>(fps);
}

std::string Application::DataPath() { return dataPath.empty() ? Preferences::DefaultFolder() : dataPath; }

std::string Application::ProgramFolder() {
  std::error_code ec;
  // With the error code, a failed read gives an empty folder rather than an exception.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

bool Application::OpenUrl(std::string_view url) {
  if (!IsWebLink(url)) {
    if (!url.empty()) Log::Warning("application: refused to open \"{}\": not an http or https link", url);
    return false;
  }
  lastOpenedUrl = std::string(url);
  Log::Info("application: open link {}", url);
  return true;
}

void Application::RequestScreenshot(std::string path, int scale) {
  // An empty path means no request; a second request replaces one not yet taken.
  screenshotPath = std::move(path);
  screenshotScale = std::max(1, scale);
}

bool Application::TakeScreenshotRequest(std::string& path, int& scale) {
  if (screenshotPath.empty()) return false;
  path = std::move(screenshotPath);
  scale = screenshotScale;
  // A moved-from string has unspecified content, so this clear is what makes the next call return
  // false.
  screenshotPath.clear();
  screenshotScale = 1;
  return true;
}

void Application::Reset() {
  paused = false;
  targetFrameRate = kDefaultFrameRate;
  runInBackground = false;
  version = "1.0.0";
  dataPath.clear();
  lastOpenedUrl.clear();
  screenshotPath.clear();
  screenshotScale = 1;
}

}  // namespace bay
