/*
 * Builds the default equipment record, translates between slots and their stored keys, and writes
 * the record to JSON and reads it back. One ordered list of skin keys feeds the constructor and
 * both look-up maps, while weapon keys are computed from a prefix and an index. Reading works on
 * top of the present record: weapons are replaced, but skins and superpowers keep their values
 * wherever the input holds nothing usable.
 */
#include "economy/loadout/loadout.h"

#include <charconv>

#include "runtime/profile/corsava_serializier.h"

namespace bay {

const std::vector<std::pair<std::string, SkinSlot>>& Loadout::SkinKeysInOrder() {
  // The order here becomes the order of `Skin`, and so of `AllValues` and the written JSON.
  // Renaming a key makes `ReadMembers` skip ids stored under the old name.
  static const std::vector<std::pair<std::string, SkinSlot>> keys{
      {"HeadID", SkinSlot::Head},
      {"FaceID", SkinSlot::Face},
      {"BodyID", SkinSlot::Body},
      {"ArmsID", SkinSlot::Arms},
      {"ForearmsID", SkinSlot::Forearms},
      {"HandsID", SkinSlot::Hands},
      {"UpperLegsID", SkinSlot::Thighs},
      {"LowerLegsID", SkinSlot::Shins},
      {"FootsID", SkinSlot::Foots},
      {"HatID", SkinSlot::Hat},
      {"GlassID", SkinSlot::Glass},
      {"MaskID", SkinSlot::Mask},
      {"LeftBraceletID", SkinSlot::LeftBracelet},
      {"RightBraceletID", SkinSlot::RightBracelet},
      {"LeftHuckleID", SkinSlot::LeftHuckle},
      {"RightHuckleID", SkinSlot::RightHuckle},
      {"LeftPalmID", SkinSlot::LeftPalm},
      {"RightPalmID", SkinSlot::RightPalm},
      {"LeftToeID", SkinSlot::LeftToe},
      {"RightToeID", SkinSlot::RightToe},
      {"ExternalBodyID", SkinSlot::ExternalBody},
      {"ExternalForearmsID", SkinSlot::ExternalForearms},
      {"ExternalFootsID", SkinSlot::ExternalFoots},
  };
  return keys;
}

const std::map<SkinSlot, std::string>& Loadout::KeyFromSkinSlot() {
  // Built once, on the first call. Each slot occurs once in the list, so this map and
  // `SkinSlotFromKey` are exact inverses.
  static const std::map<SkinSlot, std::string> map = [] {
    std::map<SkinSlot, std::string> m;
    for (const auto& [key, slot] : SkinKeysInOrder()) m.emplace(slot, key);
    return m;
  }();
  return map;
}

const std::map<std::string, SkinSlot, std::less<>>& Loadout::SkinSlotFromKey() {
  static const std::map<std::string, SkinSlot, std::less<>> map = [] {
    std::map<std::string, SkinSlot, std::less<>> m;
    for (const auto& [key, slot] : SkinKeysInOrder()) m.emplace(key, slot);
    return m;
  }();
  return map;
}

Loadout::Loadout() {
  // The keys must exist even when empty, because `ReadMembers` accepts only skin keys already
  // present.
  for (const auto& [key, slot] : SkinKeysInOrder()) Skin.Set(key, 0);
}

std::string Loadout::KeyFromWeaponSlot(int slotIndex) {
  return std::string(WeaponsKeyPrefix) + std::to_string(slotIndex);
}

int Loadout::WeaponSlotFromKey(std::string_view key) {
  // Rejects the bare prefix as well, and keeps `substr` from throwing on a shorter key.
  if (key.size() <= WeaponsKeyPrefix.size()) return -1;
  std::string_view digits = key.substr(WeaponsKeyPrefix.size());
  int value = -1;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, fromBase);
  // "WeaponSlot12" gives 12. Parsing stops at the first character that is no digit, so the end
  // check refuses "WeaponSlot2x"; "WeaponSlot-3" parses but fails the sign check, and a number too
  // large for int sets the error.
  if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return -1;
  return value;
}

std::vector<int> Loadout::AllValues() const {
  std::vector<int> all = Skin.Values();
  for (const auto& [key, id] : Weapons) all.push_back(id);
  return all;
}

namespace {

JsonValue IdsObject(const InsertionMap<std::string, int>& map) {
  JsonValue o = JsonValue::Object();
  for (const auto& [key, id] : map) o.Add(key, JsonValue::Integer(id));
  return o;
}

template <size_t N>
JsonValue IdsArray(const std::array<int, N>& ids) {
  JsonValue a = JsonValue::Array();
  for (int id : ids) a.Push(JsonValue::Integer(id));
  return a;
}

/// Takes a stored id into `id`; one that is no id keeps `id` as it was, and that loss is logged.
bool ReadId(const JsonValue& v, std::string_view member, int& id) {
  // The range is checked before narrowing: 3000000000 is an integer in JSON but does not fit an
  // int, so `id` stays as it was.
  if (v.GetKind() == JsonValue::Kind::Integer && v.AsInteger() >= INT32_MIN && v.AsInteger() <= INT32_MAX) {
    id = static_cast<int>(v.AsInteger());
    return true;
  }
  CorsavaSerializier::TellUnreadMember(member, Loadout::kProfileType);
  return false;
}

/// The member of that name when it holds the kind `is` asks for; one of another kind is logged, and its fallback
/// serves as for a missing member.
const JsonValue* MemberOfKind(const JsonValue& in, std::string_view member, bool (JsonValue::*is)() const) {
  const JsonValue* v = in.Find(member);
  // A missing member returns null here without a log, before `is` could be called on it.
  if (!v || (v->*is)()) return v;
  CorsavaSerializier::TellUnreadMember(member, Loadout::kProfileType);
  return nullptr;
}

template <size_t N>
void ReadIds(const JsonValue* in, std::string_view member, std::array<int, N>& ids) {
  if (!in) return;
  // The shorter side sets the count: two stored ids fill the first two of three slots and leave
  // the third alone. An unreadable entry keeps its place, so later ids do not shift.
  for (size_t i = 0; i < N && i < in->Items().size(); ++i) ReadId(in->Items()[i], member, ids[i]);
}

}  // namespace

void Loadout::WriteMembers(JsonValue& out) const {
  // `ReadMembers` looks up these same names, "PasiveSuperpowers" included, so a spelling changed
  // on one side only loses the stored data.
  out.Add("Weapons", IdsObject(Weapons));
  out.Add("Skin", IdsObject(Skin));
  out.Add("ActiveSuperpowers", IdsArray(ActiveSuperpowers));
  out.Add("PasiveSuperpowers", IdsArray(PasiveSuperpowers));
}

void Loadout::ReadMembers(const JsonValue& in) {
  // Cleared before the member is looked for, so input without "Weapons" leaves no weapon slots.
  Weapons.Clear();
  if (const JsonValue* w = MemberOfKind(in, "Weapons", &JsonValue::IsObject))
    for (const auto& [key, v] : w->Members()) {
      if (WeaponSlotFromKey(key) < 0) continue;
      // An unreadable id leaves the slot without a key, whereas an unreadable skin id below leaves
      // the present value.
      if (int id = 0; ReadId(v, key, id)) Weapons.Set(key, id);
    }
  if (const JsonValue* s = MemberOfKind(in, "Skin", &JsonValue::IsObject))
    for (const auto& [key, v] : s->Members()) {
      // Skipping unknown keys keeps `Skin` at exactly its fixed set.
      if (!Skin.Contains(key)) continue;
      if (int id = 0; ReadId(v, key, id)) Skin.Set(key, id);
    }
  ReadIds(MemberOfKind(in, "ActiveSuperpowers", &JsonValue::IsArray), "ActiveSuperpowers", ActiveSuperpowers);
  ReadIds(MemberOfKind(in, "PasiveSuperpowers", &JsonValue::IsArray), "PasiveSuperpowers", PasiveSuperpowers);
}

}  // namespace bay
