/*
 * Answers questions about the machine from one shared record, and lets a setter supply the answer
 * instead. Most facts are optional fields: a getter that finds one empty reads it from SDL, the
 * system or a file, stores it and returns the stored value from then on. A value set earlier is
 * therefore never replaced by a read, and Reset() empties the record so reading starts over. The
 * device id also lives on disk and so outlasts the record. Getters write to the record too and no
 * lock guards it, so calls must not overlap across threads.
 */
#include "platform/system/system_info.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/system/application.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDeviceIdFile = "device-id";
constexpr size_t kDeviceIdLength = 32;
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

// An empty optional means neither set nor read yet; the plain fields have a usable default and are
// changed only by setters.
struct Info {
  int width = kDefaultWidth, height = kDefaultHeight;
  std::optional<float> dpi;
  std::optional<int> refreshRate;
  std::optional<int> processors;
  std::optional<int> memoryMb;
  int graphicsMemoryMb = SystemInfo::kDefaultGraphicsMemoryMb;
  std::optional<std::string> model, os, deviceId;
  float battery = 1;
  int apiLevel = SystemInfo::kDefaultApiLevel;
  bool displayRead = false;
};

// Built on first call, so it is ready even for code that runs during static initialisation.
Info& I() {
  static Info info;
  return info;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

// A file that cannot be opened gives an empty string, as an empty file does; callers treat both as
// no value.
std::string FirstLine(const fs::path& p) {
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  return Trim(line);
}

std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of PRETTY_NAME= with its equals sign. One pair of double quotes around the
    // value is dropped; escapes inside it stay as written.
    std::string v = line.substr(12);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
  }
  return {};
}

bool IsDeviceId(const std::string& s) {
  if (s.size() != kDeviceIdLength) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string NewDeviceId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  // The low four bits of each draw pick one hex digit, so 32 digits carry 128 bits.
  for (size_t i = 0; i < kDeviceIdLength; ++i) id += hex[rd() & 15u];
  return id;
}

// An id on disk is reused only if it is exactly 32 hex digits; a missing, cut short or altered
// file leads to a new id. A failure to store it is logged and the id is still returned, so the
// caller gets a usable one either way.
std::string LoadOrMakeDeviceId() {
  fs::path file = fs::path(Application::DataPath()) / kDeviceIdFile;
  std::string id = FirstLine(file);
  if (IsDeviceId(id)) return id;
  id = NewDeviceId();
  std::error_code ec;
  // The error is not checked here: if the folder is missing, opening the file below fails and is
  // reported there.
  fs::create_directories(file.parent_path(), ec);
  fs::path temp = file.string() + ".new";
  {
    // The id goes to a neighbouring file first, and this block closes it before the rename, so the
    // real name never holds a half-written id.
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    if (!out) {
      Log::Warning("system: cannot keep the device id in {}; it lasts for this run only", file.string());
      return id;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) Log::Warning("system: cannot keep the device id in {}; it lasts for this run only", file.string());
  return id;
}

}  // namespace

void SystemInfo::ReadDisplay() {
  Info& i = I();
  // Marked even when video is not up, so the getters try only once; after video starts,
  // ReadDisplay() must be called directly to fill what is still empty.
  i.displayRead = true;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_DisplayMode mode{};
  // SDL reports a rate of 0 when it does not know it; the field then stays empty and the getter
  // falls back to the default.
  if (!i.refreshRate && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    i.refreshRate = mode.refresh_rate;
  float ddpi = 0;
  if (!i.dpi && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) i.dpi = ddpi;
}

int SystemInfo::ScreenWidth() { return I().width; }
int SystemInfo::ScreenHeight() { return I().height; }

float SystemInfo::ScreenDpi() {
  if (!I().displayRead) ReadDisplay();
  return I().dpi.value_or(kDefaultDpi);
}

int SystemInfo::RefreshRate() {
  if (!I().displayRead) ReadDisplay();
  int hz = I().refreshRate.value_or(kDefaultRefreshRate);
  // SetRefreshRate() stores its argument unchecked, so 0 or a negative rate is caught here.
  return hz > 0 ? hz : kDefaultRefreshRate;
}

int SystemInfo::ProcessorCount() {
  // hardware_concurrency() may return 0 when the count is unknown.
  if (!I().processors) I().processors = std::max(1u, std::thread::hardware_concurrency());
  return *I().processors;
}

int SystemInfo::SystemMemoryMb() {
  if (!I().memoryMb) {
    long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
    // The product is taken in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384 MB.
    // A failed sysconf gives 0, which is stored like any other answer.
    I().memoryMb = pages > 0 && size > 0 ? static_cast<int>(static_cast<int64_t>(pages) * size / (1024 * 1024)) : 0;
  }
  return *I().memoryMb;
}

int SystemInfo::GraphicsMemoryMb() { return I().graphicsMemoryMb; }

std::string SystemInfo::DeviceModel() {
  if (!I().model) {
    std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
    std::string product = FirstLine("/sys/class/dmi/id/product_name");
    // Trimming removes the joining space when either part is empty, and leaves nothing when both
    // are, which selects "PC".
    std::string model = Trim(vendor + " " + product);
    I().model = model.empty() ? "PC" : model;
  }
  return *I().model;
}

std::string SystemInfo::OperatingSystem() {
  if (!I().os) {
    utsname u{};
    std::string kernel = ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
    std::string distro = OsReleaseName();
    I().os = distro.empty() ? kernel : kernel + " (" + distro + ")";
  }
  return *I().os;
}

float SystemInfo::BatteryLevel() { return I().battery; }
int SystemInfo::ApiLevel() { return I().apiLevel; }

std::string SystemInfo::DeviceId() {
  if (!I().deviceId) I().deviceId = LoadOrMakeDeviceId();
  return *I().deviceId;
}

// A size is taken only when both sides are positive, so a minimised window reporting 0 keeps the
// last good one. The density is judged on its own, and its default of 0 leaves it unchanged.
void SystemInfo::SetScreen(int width, int height, float dpi) {
  if (width > 0 && height > 0) {
    I().width = width;
    I().height = height;
  }
  if (dpi > 0) I().dpi = dpi;
}
void SystemInfo::SetRefreshRate(int hz) { I().refreshRate = hz; }
void SystemInfo::SetProcessorCount(int n) { I().processors = std::max(1, n); }
void SystemInfo::SetSystemMemoryMb(int mb) { I().memoryMb = mb; }
void SystemInfo::SetGraphicsMemoryMb(int mb) { I().graphicsMemoryMb = mb; }
void SystemInfo::SetDeviceModel(std::string model) { I().model = std::move(model); }
void SystemInfo::SetOperatingSystem(std::string os) { I().os = std::move(os); }
void SystemInfo::SetBatteryLevel(float level) { I().battery = level; }
void SystemInfo::SetApiLevel(int level) { I().apiLevel = level; }
void SystemInfo::SetDeviceId(std::string id) { I().deviceId = std::move(id); }
void SystemInfo::Reset() { I() = Info{}; }

}  // namespace bay
