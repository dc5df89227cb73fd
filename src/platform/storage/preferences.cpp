#include "platform/storage/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <variant>

#include "platform/core/log.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
enum Kind { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

constexpr int kBusyTimeoutMs = 250;  ///< Another process holding the file briefly must not fail a save.
constexpr const char* kSetAsideSuffix = ".unreadable-";

/// The open store: the values as the game sees them, the changes not yet saved, and the file's statements.
struct Store {
  std::map<std::string, Value, std::less<>> values;
  std::map<std::string, std::optional<Value>, std::less<>> pending;  ///< nullopt: delete the key.
  bool pendingDeleteAll = false;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  int lockFd = -1;  ///< Held while this game writes the folder's store; the kernel lets go when the process dies.
  bool wasReset = false;
  bool heldByAnotherGame = false;
  bool saveFailureReported = false;
  int savesLeft = -1;     ///< Saves that may still reach the disk before it is cut off; negative: no limit.
  bool savesCut = false;  ///< A save was held back by that limit.
  std::string setAsidePath;
  std::set<std::string, std::less<>> otherKindReported;  ///< Keys whose read of another kind was logged.
};

Store& S() {
  static Store store;
  return store;
}

void Finalize(sqlite3_stmt*& s) {
  if (s) sqlite3_finalize(s);
  s = nullptr;
}

void CloseDatabase(Store& s) {
  Finalize(s.upsert);
  Finalize(s.remove);
  Finalize(s.removeAll);
  Finalize(s.begin);
  Finalize(s.commit);
  Finalize(s.rollback);
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
}

/// Takes the folder's writer lock. False only when another game holds it; a folder where no lock file can be made
/// (a read-only one) is left to the store's own checks.
bool TakeWriterLock(Store& s, const fs::path& lockFile) {
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);  // a lock file left read-only still locks
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return errno != EWOULDBLOCK;
  }
  s.lockFd = fd;
  return true;
}

/// Lets the lock go by closing, never by unlocking: a child forked while the store was open shares the lock, and its
/// own close must not take it from the parent.
void ReleaseWriterLock(Store& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);
  s.lockFd = -1;
}

/// Errors that mean the file's content cannot be trusted, as opposed to the disk refusing access.
bool IsUnreadableContent(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
         primary == SQLITE_MISMATCH || primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA;
}

/// The file itself is damaged or is no database at all.
bool IsDamaged(int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; }

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

/// Moves a file aside under a name that does not exist yet; a hard link refuses to replace anything.
bool MoveAsideNoReplace(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

/// Sets the unreadable file (and its journal files) aside; returns the new path, empty on failure.
std::string SetAside(const fs::path& file) {
  std::string stem = file.string() + kSetAsideSuffix + Timestamp();
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? stem : stem + "-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(target, ec) || fs::exists(target + "-wal", ec) || fs::exists(target + "-shm", ec)) continue;
    if (!MoveAsideNoReplace(file, target)) continue;
    for (const char* journal : {"-wal", "-shm"}) {
      fs::path side = file.string() + journal;
      if (fs::exists(side, ec)) MoveAsideNoReplace(side, target + journal);
    }
    return target;
  }
  return {};
}

/// SQLite turns NaN into NULL, and NaN must survive: non-finite floats are kept as text.
float ReadFloat(sqlite3_stmt* st, int column) {
  if (sqlite3_column_type(st, column) != SQLITE_TEXT) return static_cast<float>(sqlite3_column_double(st, column));
  std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
  if (text == "Infinity") return std::numeric_limits<float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::numeric_limits<float>::quiet_NaN();
}

void BindFloat(sqlite3_stmt* st, int index, float f) {
  if (std::isfinite(f))
    sqlite3_bind_double(st, index, f);
  else
    sqlite3_bind_text(st, index, std::isnan(f) ? "NaN" : f > 0 ? "Infinity" : "-Infinity", -1, SQLITE_STATIC);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
}

int LoadValues(sqlite3* db, std::map<std::string, Value, std::less<>>& values) {
  int rc = SQLITE_OK;
  sqlite3_stmt* all = nullptr;
  if ((rc = Prepare(db, "SELECT key, kind, value FROM preferences", &all)) != SQLITE_OK) return rc;
  values.clear();
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(all, 0)), sqlite3_column_bytes(all, 0));
    switch (sqlite3_column_int(all, 1)) {
      case kKindInt:
        values[key] = static_cast<int>(sqlite3_column_int64(all, 2));
        break;
      case kKindFloat:
        values[key] = ReadFloat(all, 2);
        break;
      case kKindString: {
        const void* bytes = sqlite3_column_blob(all, 2);
        int n = sqlite3_column_bytes(all, 2);
        values[key] = bytes ? std::string(static_cast<const char*>(bytes), n) : std::string();
        break;
      }
      default:
        break;  // A kind from a newer build: skipped, kept in the file until overwritten.
    }
  }
  sqlite3_finalize(all);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Reads what a file holds when it cannot be written (a read-only disk or profile): the values are kept for this run.
bool LoadReadOnly(const fs::path& file, std::map<std::string, Value, std::less<>>& values) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  // Plain read-only first, which still sees a journal left by a killed run; then the immutable form, which needs
  // no lock or shared-memory file beside it.
  for (std::string name : {uri + "?mode=ro", uri + "?immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = LoadValues(db, values);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) return true;
  }
  values.clear();
  return false;
}

/// Opens the file, checks it and reads every value. Returns an SQLite code; SQLITE_OK leaves `s.db` ready.
int OpenAndLoad(Store& s, const fs::path& file) {
  int rc =
      sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
  // WAL with NORMAL sync keeps every committed save across a killed process; only a power cut may lose the last.
  if ((rc = Exec(s.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return rc;
  if ((rc = Exec(s.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return rc;
  sqlite3_stmt* check = nullptr;
  if ((rc = Prepare(s.db, "PRAGMA quick_check", &check)) != SQLITE_OK) return rc;
  rc = sqlite3_step(check);
  bool healthy =
      rc == SQLITE_ROW && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return rc == SQLITE_ROW ? SQLITE_CORRUPT : rc;
  rc =
      Exec(s.db, "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK) return rc;

  if ((rc = LoadValues(s.db, s.values)) != SQLITE_OK) return rc;

  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
       &s.upsert},
      {"DELETE FROM preferences WHERE key = ?1", &s.remove},
      {"DELETE FROM preferences", &s.removeAll},
      {"BEGIN IMMEDIATE", &s.begin},
      {"COMMIT", &s.commit},
      {"ROLLBACK", &s.rollback},
  };
  for (auto& [sql, out] : statements)
    if ((rc = Prepare(s.db, sql, out)) != SQLITE_OK) return rc;
  return SQLITE_OK;
}

int Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int WriteValue(Store& s, const std::string& key, const Value& v) {
  sqlite3_stmt* st = s.upsert;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (auto* i = std::get_if<int>(&v)) {
    sqlite3_bind_int(st, 2, kKindInt);
    sqlite3_bind_int64(st, 3, *i);
  } else if (auto* f = std::get_if<float>(&v)) {
    sqlite3_bind_int(st, 2, kKindFloat);
    BindFloat(st, 3, *f);
  } else {
    const std::string& text = std::get<std::string>(v);
    sqlite3_bind_int(st, 2, kKindString);
    sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  int rc = Run(st);
  sqlite3_clear_bindings(st);
  return rc;
}

int WritePending(Store& s) {
  int rc = SQLITE_OK;
  if (s.pendingDeleteAll && (rc = Run(s.removeAll)) != SQLITE_OK) return rc;
  for (auto& [key, value] : s.pending) {
    if (value) {
      rc = WriteValue(s, key, *value);
    } else {
      sqlite3_bind_text(s.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      rc = Run(s.remove);
      sqlite3_clear_bindings(s.remove);
    }
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

const char* KindName(size_t index) {
  static constexpr const char* kNames[] = {"a whole number", "a decimal number", "a text"};
  return index < 3 ? kNames[index] : "an unknown kind";
}

/// The value of the key when it holds a T. A key that holds another kind is read as missing, and the first such read
/// of each key says so in the log: the reader's default then stands in for a value that was damaged or written by
/// something else.
template <class T>
const T* Find(std::string_view key) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return nullptr;
  if (const T* v = std::get_if<T>(&it->second)) return v;
  if (S().otherKindReported.insert(std::string(key)).second)
    Log::Warning("preferences: {} holds {} where {} is read; the default serves", key, KindName(it->second.index()),
                 KindName(Value(T{}).index()));
  return nullptr;
}

void Put(std::string_view key, Value v) {
  Store& s = S();
  std::string k(key);
  s.pending[k] = v;
  s.values[std::move(k)] = std::move(v);
}

}  // namespace

std::string Preferences::DefaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return (fs::path(xdg) / "bayline").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "bayline").string();
  return (fs::temp_directory_path() / "bayline").string();
}

bool Preferences::Open(const std::string& folderArg) {
  Close();
  Store& s = S();
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = false;
  s.wasReset = false;
  s.heldByAnotherGame = false;
  s.saveFailureReported = false;
  s.savesLeft = -1;
  s.savesCut = false;
  s.setAsidePath.clear();
  s.otherKindReported.clear();
  fs::path folder = folderArg.empty() ? fs::path(DefaultFolder()) : fs::path(folderArg);
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path file = folder / kFileName;
  if (!TakeWriterLock(s, folder / kLockFileName)) {
    // Two games writing one profile would each save the values it read at its start over the other's progress.
    s.heldByAnotherGame = true;
    bool loaded = LoadReadOnly(file, s.values);
    Log::Warning("preferences: {} is in use by another game; {}this one keeps its changes in memory only",
                 file.string(), loaded ? "the saved values were read and " : "");
    return false;
  }

  int rc = OpenAndLoad(s, file);
  std::string reason = rc == SQLITE_OK ? "" : s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
  if (rc != SQLITE_OK && IsUnreadableContent(rc) && !IsDamaged(rc)) {
    // A file that reads well while setting up for writing failed is kept: only the disk or the setup is at fault.
    CloseDatabase(s);
    if (LoadReadOnly(file, s.values)) {
      Log::Warning("preferences: cannot write {} ({}); the saved values were read and are kept in memory only",
                   file.string(), reason);
      return false;
    }
    rc = SQLITE_CORRUPT;
  }
  if (rc != SQLITE_OK && IsUnreadableContent(rc)) {
    CloseDatabase(s);
    s.values.clear();
    s.setAsidePath = SetAside(file);
    if (s.setAsidePath.empty()) {
      Log::Warning("preferences: {} is unreadable ({}) and cannot be moved aside; playing without saving",
                   file.string(), reason);
      return false;
    }
    s.wasReset = true;
    Log::Warning("preferences: {} was unreadable ({}); moved it to {} and started fresh", file.string(), reason,
                 s.setAsidePath);
    rc = OpenAndLoad(s, file);
    if (rc != SQLITE_OK) reason = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
  }
  if (rc != SQLITE_OK) {
    CloseDatabase(s);
    bool loaded = LoadReadOnly(file, s.values);
    Log::Warning("preferences: cannot write {} ({}); {}values are kept in memory only", file.string(), reason,
                 loaded ? "the saved values were read and " : "");
    return false;
  }
  return true;
}

void Preferences::Close() {
  Store& s = S();
  if (s.db) Save();
  CloseDatabase(s);
  ReleaseWriterLock(s);
}

bool Preferences::WasReset() { return S().wasReset; }
bool Preferences::HeldByAnotherGame() { return S().heldByAnotherGame; }
std::string Preferences::SetAsidePath() { return S().setAsidePath; }
bool Preferences::InMemoryOnly() { return !S().db || S().saveFailureReported; }

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

int Preferences::GetInt(std::string_view key, int fallback) {
  const int* v = Find<int>(key);
  return v ? *v : fallback;
}
float Preferences::GetFloat(std::string_view key, float fallback) {
  const float* v = Find<float>(key);
  return v ? *v : fallback;
}
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(fallback);
}
bool Preferences::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void Preferences::DeleteKey(std::string_view key) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
  s.pending[std::string(key)] = std::nullopt;
}

void Preferences::DeleteAll() {
  Store& s = S();
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = true;
}

void Preferences::Save() {
  Store& s = S();
  if (!s.db || (s.pending.empty() && !s.pendingDeleteAll)) return;
  if (s.savesLeft == 0) {
    s.savesCut = true;
    return;
  }
  int rc = Run(s.begin);
  if (rc == SQLITE_OK) rc = WritePending(s);
  if (rc == SQLITE_OK) rc = Run(s.commit);
  if (rc != SQLITE_OK) {
    if (sqlite3_get_autocommit(s.db) == 0) Run(s.rollback);
    // Changes stay pending, so a later save retries them once the disk has room again.
    if (!s.saveFailureReported)
      Log::Warning("preferences: cannot save ({}); play goes on and values are kept in memory", sqlite3_errstr(rc));
    s.saveFailureReported = true;
    return;
  }
  if (s.saveFailureReported) Log::Info("preferences: saving works again");
  s.saveFailureReported = false;
  s.pending.clear();
  s.pendingDeleteAll = false;
  if (s.savesLeft > 0) --s.savesLeft;
}

void Preferences::CutOffDiskAfter(int saves) {
  S().savesLeft = saves;
  S().savesCut = false;
}

bool Preferences::DiskWasCutOff() { return S().savesCut; }

}  // namespace bay
