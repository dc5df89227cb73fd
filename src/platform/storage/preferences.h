#pragma once
/// The persistent key-value preferences store: integers, floats and strings, kept in an SQLite file in the
/// user's data folder. Every store reaches the disk atomically; `Save` is cheap and may follow each store.

#include <string>
#include <string_view>

namespace bay {

class Preferences {
 public:
  /// Opens (or creates) the store in `folder`. An unreadable file is set aside, never overwritten, and a fresh
  /// store starts; `WasReset()` then says so. Returns false if nothing can be stored (play goes on in memory), which
  /// is also the case while another game has the same folder open: that one alone writes it.
  static bool Open(const std::string& folder);
  static void Close();
  static bool WasReset();
  /// True when the last `Open` found the folder open in another game.
  static bool HeldByAnotherGame();

  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float fallback = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Writes pending changes; reports (once) and goes on if the disk is full or read-only.
  static void Save();

  /// The user's data folder: $XDG_DATA_HOME/bayline, else ~/.local/share/bayline. `Open("")` uses it.
  static std::string DefaultFolder();
  /// The file inside the folder that holds the store.
  static constexpr const char* kFileName = "preferences.db";
  /// The file beside it whose lock the writing game holds.
  static constexpr const char* kLockFileName = "preferences.lock";
  /// Where the last unreadable file was moved to (empty when none was set aside).
  static std::string SetAsidePath();
  /// True while values are kept in memory only, because the disk refused the last save or the open.
  static bool InMemoryOnly();

  /// Leaves the disk as a game killed at that moment would: once `saves` more saves have landed, later saves and the
  /// close write nothing, until the next `Open`. A negative count lifts the limit. Lets a test stop a game between
  /// any two of its saves.
  static void CutOffDiskAfter(int saves);
  /// True when a save was held back by `CutOffDiskAfter` since it was set.
  static bool DiskWasCutOff();
};

}  // namespace bay
