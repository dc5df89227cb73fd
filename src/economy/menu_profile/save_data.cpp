/*
 * Gives the menu typed access to stored player values. Most calls go straight to the preferences
 * store, where the getter's default stands in for a missing key; coins go to the player's wallet
 * instead. Plain setters only hand their value to Preferences, while SaveIntList also calls
 * Preferences::Save. Integer lists travel as JSON text, so LoadIntList has to accept the shape
 * SaveIntList writes.
 */
#include "economy/menu_profile/save_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/preferences.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/json_value.h"

namespace bay {

int SaveData::speedAddition() { return Preferences::GetInt("speedAddition", 1); }
int SaveData::healthAddition() { return Preferences::GetInt("healthAddition", 1); }
int SaveData::Coins() { return PlayerInfoManager::Money(); }
// Out-of-range amounts are pulled to the nearest limit, not refused: -5 stores 0 and 100000000
// stores 99999999.
void SaveData::SetCoins(int v) { PlayerInfoManager::SetMoney(std::clamp(v, 0, kMaxCoins)); }
int SaveData::SelectedHat() { return Preferences::GetInt("SelectedHat", 0); }
void SaveData::SetSelectedHat(int v) { Preferences::SetInt("SelectedHat", v); }
int SaveData::SelectedBag() { return Preferences::GetInt("SelectedBag", 0); }
void SaveData::SetSelectedBag(int v) { Preferences::SetInt("SelectedBag", v); }
int SaveData::SelectedShoes() { return Preferences::GetInt("SelectedShoes", 0); }
void SaveData::SetSelectedShoes(int v) { Preferences::SetInt("SelectedShoes", v); }
int SaveData::SelectedPet() { return Preferences::GetInt("SelectedPet", 0); }
void SaveData::SetSelectedPet(int v) { Preferences::SetInt("SelectedPet", v); }
int SaveData::Level() { return Preferences::GetInt("Level", 1); }
void SaveData::SetLevel(int v) { Preferences::SetInt("Level", v); }
bool SaveData::Music() { return Preferences::GetInt("Music", 1) != 0; }
void SaveData::SetMusic(bool on) { Preferences::SetInt("Music", on ? 1 : 0); }
bool SaveData::Sound() { return Preferences::GetInt("Sound", 1) != 0; }
void SaveData::SetSound(bool on) { Preferences::SetInt("Sound", on ? 1 : 0); }
std::string SaveData::PlayerName() { return Preferences::GetString("PlayerName", ""); }
void SaveData::SetPlayerName(std::string_view name) { Preferences::SetString("PlayerName", name); }
int SaveData::SelectedCountry() { return Preferences::GetInt("SelectedCountry", 1); }
void SaveData::SetSelectedCountry(int v) { Preferences::SetInt("SelectedCountry", v); }

// A drawn number is padded to nine digits, so 42 reads as "ID: 000000042". Until SetPlayerID has
// stored one, two reads can give different identifiers.
std::string SaveData::PlayerID() {
  if (Preferences::HasKey("PlayerID")) return Preferences::GetString("PlayerID", "");
  return fmt::format("ID: {:09d}", Random::Shared().Range(0, kPlayerIdRange));
}

// The prefix is added here, so pass the digits alone; handing back the result of PlayerID would
// store "ID: " twice.
void SaveData::SetPlayerID(std::string_view id) { Preferences::SetString("PlayerID", "ID: " + std::string(id)); }

// Only a stored 1 counts as owned, unlike the sound switches, where any nonzero value is on.
bool SaveData::IsOwned(int id) { return Preferences::GetInt(ItemKey(id), 0) == 1; }
void SaveData::SetOwned(int id, bool owned) { Preferences::SetInt(ItemKey(id), owned ? 1 : 0); }

void SaveData::SaveIntList(std::string_view key, const std::vector<int>& list) {
  JsonValue array = JsonValue::Array();
  for (int v : list) array.Push(JsonValue::Integer(v));
  // The list 3, 7 is stored as an object whose "list" member is [3,7]. LoadIntList looks for that
  // member, so a bare array would read as empty.
  Preferences::SetString(key, json::Write(JsonValue::Object({{"list", std::move(array)}})));
  Preferences::Save();
}

// A missing key gives an empty list silently, while text of the wrong shape also logs a warning.
// Elements that are not integers are skipped, so the result can be shorter than the stored array
// and later positions shift.
std::vector<int> SaveData::LoadIntList(std::string_view key) {
  std::vector<int> list;
  if (!Preferences::HasKey(key)) return list;
  try {
    JsonValue json = json::Parse(Preferences::GetString(key, ""));
    const JsonValue* items = json.IsObject() ? json.Find("list") : nullptr;
    if (!items || !items->IsArray()) {
      Log::Warning("SaveData: {} holds no list of numbers; it reads as empty", key);
      return list;
    }
    for (const JsonValue& v : items->Items())
      if (v.GetKind() == JsonValue::Kind::Integer) list.push_back(static_cast<int>(v.AsInteger()));
  } catch (const JsonParseError& e) {
    Log::Warning("SaveData: {} is not readable ({}); it reads as empty", key, e.what());
    list.clear();
  }
  return list;
}

void SaveData::SetValue(std::string_view key, int value) { Preferences::SetInt(key, value); }
int SaveData::GetValue(std::string_view key, int defaultValue) { return Preferences::GetInt(key, defaultValue); }

}  // namespace bay
