#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "runtime/profile/corsava_serializier.h"
#include "runtime/profile/system_settings_list.h"

namespace bay {

/// The game's profile store: typed values kept as JSON value texts in the preferences, one text entry per value,
/// arrays as a "Length" entry plus one entry per element. Every store saves the whole preferences store before it
/// returns; an array store saves its length and elements together.
class BaseProfile {
 public:
  static constexpr std::string_view ArrayLengthInteline = "Length";
  static constexpr std::string_view kSoundVolumeKey = SystemSettingName(SystemSettingsList::SoundVolume);
  static constexpr std::string_view kMusicVolumeKey = SystemSettingName(SystemSettingsList::MusicVolume);
  static constexpr std::string_view kSkipTrainingKey = "UewbxMljdgiu";
  static constexpr int32_t kMaxArrayLength = 1 << 16;  ///< Longer stored lengths count as damaged.

  /// Raised by `GetValue` when a key holds no readable value.
  class NullValueStoredExeption : public std::runtime_error {
   public:
    NullValueStoredExeption() : std::runtime_error("") {}
  };

  template <class T>
  static void StoreValue(const T& value, std::string_view key) {
    Write(key, CorsavaSerializier::JSONSerialize(value));
  }
  static void StoreValue(std::string_view text, std::string_view key) { StoreValue(std::string(text), key); }
  static void StoreValue(const char* text, std::string_view key) { StoreValue(std::string(text), key); }

  /// A missing, unreadable or unconvertible entry stores the default and gives it back; one that held damaged text
  /// is logged.
  template <class T>
  static T ResolveValue(std::string_view key, const T& defaultValue);
  /// A missing or unreadable entry gives the kind's empty value; a scalar that cannot be converted throws.
  template <class T>
  static T ResolveValueWitoutDefault(std::string_view key);
  /// A missing or unreadable entry throws `NullValueStoredExeption`.
  template <class T>
  static T GetValue(std::string_view key);

  template <class T>
  static void StoreArray(std::span<const T> values, std::string_view key);
  template <class T>
  static void StoreArray(const std::vector<T>& values, std::string_view key) {
    StoreArray(std::span<const T>(values), key);
  }
  template <class T>
  static void StoreLastElementOfArray(const T& value, std::string_view key);
  /// Nothing (not an empty array) when the stored length is 0.
  template <class T>
  static std::optional<std::vector<T>> ResolveArray(std::string_view key);
  template <class T>
  static void ClearArray(std::string_view key);

  static void ClearValue(std::string_view key) { Preferences::DeleteKey(key); }
  static bool HasKey(std::string_view key) { return Preferences::HasKey(key); }
  static void ClearProfile() { Preferences::DeleteAll(); }
  /// Clears the game's progress and keeps the system settings and plain preferences.
  static void ClearBaseProfileWithoutSystemSettings();

  /// While one lives, stores wait, and the outermost one saves them all at once when it ends. Entries that are only
  /// read together (an array's length and its elements) are kept by one save, so a process killed in between
  /// leaves the old entries or the new ones, never a length without its element.
  class SaveTogether {
   public:
    SaveTogether() { ++heldSaves; }
    ~SaveTogether() {
      if (--heldSaves == 0) Preferences::Save();
    }
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;
  };

  static float SoundVolume();  ///< Default 1; stored widened to a double.
  static void SetSoundVolume(float volume);
  static float MusicVolume();  ///< Default 1.
  static void SetMusicVolume(float volume);
  static bool SkipTraining();  ///< Default false.
  static void SetSkipTraining(bool skip);

 private:
  enum class Outcome { Unreadable, NoValue, Value, NotConvertible, OtherRecord };
  template <class T>
  struct Read {
    Outcome outcome = Outcome::NoValue;
    std::optional<T> value;
  };
  template <class T>
  static Read<T> ReadEntry(std::string_view key);
  static void Write(std::string_view key, const std::string& text);
  static std::string Text(std::string_view key) { return Preferences::GetString(key, ""); }
  static std::string Indexed(std::string_view key, size_t index) { return std::string(key) + std::to_string(index); }
  static std::string LengthKey(std::string_view key) { return std::string(key) + std::string(ArrayLengthInteline); }
  /// The stored length of an array (a missing one is stored as 0); a negative one, or one beyond what a store
  /// writes, is damage: it is told and gives nothing.
  static std::optional<int32_t> StoredLength(std::string_view key);
  [[noreturn]] static void Mismatch(std::string_view key);

  static inline int heldSaves = 0;  ///< Open `SaveTogether` scopes.
};

// ---- Implementation of the templates ----

template <class T>
BaseProfile::Read<T> BaseProfile::ReadEntry(std::string_view key) {
  Read<T> r;
  std::string text = Text(key);
  try {
    if constexpr (detail::IsStdMap<T>::value) {
      JsonValue json = json::Parse(text);
      const JsonValue* type = json.IsObject() ? json.Find("$type") : nullptr;
      if (!type || !type->IsString() || type->AsString() != CorsavaSerializier::TypeName<T>()) return r;
      const JsonValue* content = json.Find("$content");
      JsonValue members = JsonValue::Object();
      if (!content) {
        for (const auto& [k, v] : json.Members())
          if (k != "$type") members.Add(k, v);
        content = &members;
      }
      r.value = CorsavaSerializier::FromJson<T>(*content);
      r.outcome = r.value ? Outcome::Value : Outcome::NoValue;
      return r;
    } else {
      if constexpr (ProfileEnumeration<T> || ProfileRecord<T>) {
        // Make the kind known before the text is read as a general value.
        (void)CorsavaSerializier::FromJson<T>(JsonValue());
      }
      std::optional<StoredValue> stored = CorsavaSerializier::JSONDeserialize(text);
      if (!stored) return r;
      if (stored->IsScalar()) {
        r.value = CorsavaSerializier::To<T>(*stored);
        r.outcome = r.value ? Outcome::Value : Outcome::NotConvertible;
        return r;
      }
      if constexpr (ProfileRecord<T>) {
        if (stored->typeName == T::kProfileType) {
          r.value = CorsavaSerializier::FromJson<T>(stored->record);
          r.outcome = r.value ? Outcome::Value : Outcome::NoValue;
          return r;
        }
      }
      r.outcome = Outcome::OtherRecord;
      return r;
    }
  } catch (const JsonParseError&) {
    r.outcome = Outcome::Unreadable;
    return r;
  }
}

template <class T>
T BaseProfile::ResolveValue(std::string_view key, const T& defaultValue) {
  Read<T> r = ReadEntry<T>(key);
  if (r.outcome == Outcome::Value) return std::move(*r.value);
  // A record of another kind is the caller's to handle when it reads a record. Where a single value or a collection
  // belongs a record can only be damage: thrown, it would stop the start of whatever reads the key, launch after
  // launch, so it is told and the default takes its place as for any other unreadable entry.
  if constexpr (ProfileRecord<T>)
    if (r.outcome == Outcome::OtherRecord) Mismatch(key);
  // A first read of a missing entry is the normal way to a default; an entry that held something unreadable is
  // damage, and its loss is told.
  if (std::string text = Text(key); !text.empty() && text != "null")
    Log::Warning("BaseProfile: Error loading value with key = {0}; the default serves", key);
  StoreValue(defaultValue, key);
  return defaultValue;
}

template <class T>
T BaseProfile::ResolveValueWitoutDefault(std::string_view key) {
  Read<T> r = ReadEntry<T>(key);
  switch (r.outcome) {
    case Outcome::Value:
      return std::move(*r.value);
    case Outcome::Unreadable:
      Log::Warning("BaseProfile: Error loading value with key = {0}", key);
      return T{};
    case Outcome::NoValue:
      // A stored null is no value by right; anything else that reads as none was damaged, and its loss is told.
      if (std::string text = Text(key); !text.empty() && text != "null")
        Log::Warning("BaseProfile: Error loading value with key = {0}", key);
      return T{};
    case Outcome::NotConvertible:
      throw ProfileConversionError(fmt::format("BaseProfile: the value under {} cannot be converted", key));
    case Outcome::OtherRecord:
      Mismatch(key);
  }
  return T{};
}

template <class T>
T BaseProfile::GetValue(std::string_view key) {
  Read<T> r = ReadEntry<T>(key);
  switch (r.outcome) {
    case Outcome::Value:
      return std::move(*r.value);
    case Outcome::NotConvertible:
      throw ProfileConversionError(fmt::format("BaseProfile: the value under {} cannot be converted", key));
    case Outcome::OtherRecord:
      Mismatch(key);
    default:
      throw NullValueStoredExeption();
  }
}

template <class T>
void BaseProfile::StoreArray(std::span<const T> values, std::string_view key) {
  SaveTogether oneSave;
  StoreValue(static_cast<int32_t>(values.size()), LengthKey(key));
  for (size_t i = 0; i < values.size(); ++i) StoreValue(values[i], Indexed(key, i));
}

template <class T>
void BaseProfile::StoreLastElementOfArray(const T& value, std::string_view key) {
  SaveTogether oneSave;
  // A damaged length starts the array again rather than wrapping around or writing under a nonsense index.
  int32_t n = StoredLength(key).value_or(0);
  StoreValue(n + 1, LengthKey(key));
  StoreValue(value, Indexed(key, static_cast<size_t>(n)));
}

template <class T>
std::optional<std::vector<T>> BaseProfile::ResolveArray(std::string_view key) {
  // A damaged length must not turn into a read of billions of entries.
  std::optional<int32_t> n = StoredLength(key);
  if (!n || *n == 0) return std::nullopt;
  std::vector<T> values;
  values.reserve(static_cast<size_t>(*n));
  for (int32_t i = 0; i < *n; ++i) {
    std::string element = Indexed(key, static_cast<size_t>(i));
    try {
      values.push_back(ResolveValueWitoutDefault<T>(element));
    } catch (const std::exception&) {
      // One damaged element costs only itself.
      Log::Warning("BaseProfile: Error loading value with key = {0}", element);
      values.push_back(T{});
    }
  }
  return values;
}

template <class T>
void BaseProfile::ClearArray(std::string_view key) {
  std::optional<int32_t> stored = StoredLength(key);
  if (stored == 0) return;
  // Under a damaged length the elements are the entries present from index 0 on.
  int32_t n = stored.value_or(0);
  if (!stored)
    while (n < kMaxArrayLength && HasKey(Indexed(key, static_cast<size_t>(n)))) ++n;
  for (int32_t i = 0; i < n; ++i) ClearValue(Indexed(key, static_cast<size_t>(i)));
  StoreValue(int32_t{0}, LengthKey(key));
}

}  // namespace bay
