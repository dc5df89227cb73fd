#pragma once
/// What the game may know of the machine: screen, refresh rate, processors, memory, model and system names, battery
/// and a device id. Values are read from the machine at first use and every one can be set (the window, tests and
/// the services' stand-ins do). The device id is random per install and never derived from the machine.

#include <string>

namespace bay {

class SystemInfo {
 public:
  static constexpr int kDefaultRefreshRate = 60;  ///< Reported when the display gives none (Hz).
  static constexpr float kDefaultDpi = 96;
  static constexpr int kDefaultGraphicsMemoryMb = 512;
  static constexpr int kDefaultApiLevel = 32;

  static int ScreenWidth();   ///< Pixels of the game's window, default 1280.
  static int ScreenHeight();  ///< Default 720.
  static float ScreenDpi();
  /// Hz; never 0 or negative, so a frame-rate target built from it stays usable.
  static int RefreshRate();
  static int ProcessorCount();
  static int SystemMemoryMb();
  static int GraphicsMemoryMb();
  static std::string DeviceModel();
  static std::string OperatingSystem();
  /// 0..1; -1 means unknown. A desktop reports 1.
  static float BatteryLevel();
  static int ApiLevel();
  /// A random id made once per install and kept in the data folder.
  static std::string DeviceId();

  /// The window calls this on creation and resize.
  static void SetScreen(int width, int height, float dpi = 0);
  static void SetRefreshRate(int hz);
  static void SetProcessorCount(int n);
  static void SetSystemMemoryMb(int mb);
  static void SetGraphicsMemoryMb(int mb);
  static void SetDeviceModel(std::string model);
  static void SetOperatingSystem(std::string os);
  static void SetBatteryLevel(float level);
  static void SetApiLevel(int level);
  static void SetDeviceId(std::string id);
  /// Reads the display's refresh rate and density again, when the window system is up.
  static void ReadDisplay();
  /// Forgets what was set and read, so the next query reads the machine again.
  static void Reset();
};

}  // namespace bay
