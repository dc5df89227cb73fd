// An in-memory preferences store for the tests, standing in until the file-backed store is part of the build.
// Remove this file once src/platform/storage has its implementation; the tests only use the public interface.
#include <map>
#include <string>

#include "platform/storage/preferences.h"

namespace bay {
namespace {

// kind tells which of the three values counts. A getter for another type returns its fallback, so
// a key written by SetInt reads as missing through GetFloat.
struct Entry {
  enum { Int, Float, String } kind = String;
  int i = 0;
  float f = 0;
  std::string s;
};

// Built on first use, so it is ready whichever code calls first. std::less<> lets find take a
// string_view without building a string.
std::map<std::string, Entry, std::less<>>& Store() {
  static std::map<std::string, Entry, std::less<>> store;
  return store;
}

}  // namespace

// The path is ignored, and opening starts from an empty map.
bool Preferences::Open(const std::string&) {
  Store().clear();
  return true;
}
void Preferences::Close() { Store().clear(); }
bool Preferences::WasReset() { return false; }
// Replaces the whole entry, kind included, so the last setter decides the type.
void Preferences::SetInt(std::string_view key, int value) { Store()[std::string(key)] = {Entry::Int, value, 0, {}}; }
int Preferences::GetInt(std::string_view key, int fallback) {
  auto it = Store().find(key);
  return it != Store().end() && it->second.kind == Entry::Int ? it->second.i : fallback;
}
void Preferences::SetFloat(std::string_view key, float value) {
  Store()[std::string(key)] = {Entry::Float, 0, value, {}};
}
float Preferences::GetFloat(std::string_view key, float fallback) {
  auto it = Store().find(key);
  return it != Store().end() && it->second.kind == Entry::Float ? it->second.f : fallback;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  Store()[std::string(key)] = {Entry::String, 0, 0, std::string(value)};
}
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  auto it = Store().find(key);
  return it != Store().end() && it->second.kind == Entry::String ? it->second.s : std::string(fallback);
}
// Looks at the key alone, whatever its kind.
bool Preferences::HasKey(std::string_view key) { return Store().contains(key); }
// Deleting an absent key does nothing.
void Preferences::DeleteKey(std::string_view key) {
  auto it = Store().find(key);
  if (it != Store().end()) Store().erase(it);
}
void Preferences::DeleteAll() { Store().clear(); }
// Values live only in the map, so there is nothing to write out.
void Preferences::Save() {}

}  // namespace bay
