#pragma once
/// Installs the local stand-ins of every outside service in the SDK registry and adds their answer pump to the
/// engine. The app calls `Install` at boot and `Uninstall` before the engine goes.

#include <memory>
#include <string>

namespace bay {

class Engine;
class HttpClient;

struct OfflineServicesSetup {
  std::string dataFolder = "data";  ///< Holds services.json and remote_config.json.
  std::string profileFolder;        ///< Holds the analytics log; empty keeps events in memory.
  HttpClient* http = nullptr;       ///< For the country look-up.
};

class OfflineServices {
 public:
  static constexpr const char* kSettingsFile = "services.json";
  static constexpr const char* kRemoteFile = "remote_config.json";

  static void Install(Engine& engine, const OfflineServicesSetup& setup);
  static void Uninstall(Engine& engine);
  /// Puts the services' process-wide switches, flags and remote values back to their first-use values, as a new
  /// process has them; a launch that follows another in the same process calls it first.
  static void ResetForLaunch();
  /// For a launch that starts past the splash, whose services fetch the remote values: fetches and activates them
  /// at once and copies them into the game's fields, so that the first scene plays by the shipped values rather
  /// than the built-in defaults. A failed fetch leaves the defaults; the log filter stays as it was.
  static void FetchRemoteValuesNow();
  static HttpClient* Http();
};

}  // namespace bay
