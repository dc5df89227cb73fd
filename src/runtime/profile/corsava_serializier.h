#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/profile/json_value.h"

namespace bay {

/// Names an enumeration of the game in stored texts: its kind name and its members with their names, and
/// optionally `static constexpr bool kFlags = true` for members that combine. Specialise it for each stored one.
template <class E>
struct ProfileEnum;

/// A record that the profile text can hold: `kProfileType` names it, and its members write and read themselves
/// in declaration order (own members before those of the record it derives from).
template <class T>
concept ProfileRecord = requires(T t, const T ct, JsonValue& out, const JsonValue& in) {
  { T::kProfileType } -> std::convertible_to<std::string_view>;
  ct.WriteMembers(out);
  t.ReadMembers(in);
};

template <class E>
concept ProfileEnumeration = std::is_enum_v<E> && requires {
  { ProfileEnum<E>::kTypeName } -> std::convertible_to<std::string_view>;
  ProfileEnum<E>::Members();
};

/// What a stored text decodes to: the kind it names and its content.
struct StoredValue {
  enum class Kind { Bool, Int32, Int64, Single, Double, String, Enum, Record };
  Kind kind = Kind::Bool;
  std::string typeName;
  bool boolean = false;
  int64_t integer = 0;  ///< Integers, and an enumeration member's value.
  double real = 0;
  std::string text;  ///< Texts, and an enumeration member's name.
  JsonValue record;  ///< A record's members.
  bool IsScalar() const { return kind != Kind::Record; }
};

/// A scalar that cannot be turned into the kind asked for.
class ProfileConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
/// A record read as a kind other than the one stored.
class ProfileTypeMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The JSON text codec of the profile store: every value is written as held in a general slot, so its kind is
/// named beside it ("$content" first, "$type" last).
class CorsavaSerializier {
 public:
  static constexpr std::string_view kSystemLibrary =
      "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

  template <class T>
  static std::string JSONSerialize(const T& value);

  /// Throws `JsonParseError` for the empty text and for text that is not JSON; gives nothing for `null` and for a
  /// value that cannot be built (an unknown kind, a content that does not fit).
  static std::optional<StoredValue> JSONDeserialize(std::string_view text);
  /// Reads with the slot kind T, so no kind name is needed; throws as above, and `ProfileConversionError` when the
  /// text holds no T.
  template <class T>
  static T JSONDeserialize(std::string_view text);

  /// The JSON form of a value in a slot of its own kind (no kind name).
  template <class T>
  static JsonValue ToJson(const T& value);
  /// Reads a value in a slot of its own kind; nothing when it does not fit.
  template <class T>
  static std::optional<T> FromJson(const JsonValue& json);
  /// Reads the member `name` of a stored record of kind `record` into `member`. An absent member keeps its value;
  /// so does one whose stored value does not fit the member's kind, and that loss is logged.
  template <class T>
  static void ReadMember(const JsonValue& members, std::string_view name, T& member, std::string_view record);
  /// Logs that the member `name` of a record of kind `record` held a value that did not fit and was passed over.
  static void TellUnreadMember(std::string_view name, std::string_view record);
  template <class T>
  static std::string TypeName();
  /// "Namespace.Name`N[[Param, library],...]" for a generic collection of system kinds.
  static std::string GenericTypeName(std::string_view name, std::span<const std::string> parameters);

  /// The general value conversion of a read scalar; nothing when it cannot be made.
  template <class T>
  static std::optional<T> To(const StoredValue& value);

  /// Enumerations and records announce their kind names, so texts naming them can be read as general values.
  static void RegisterEnum(std::string typeName, std::vector<std::pair<int64_t, std::string>> members,
                           bool flags = false);
  static void RegisterRecord(std::string typeName);

 private:
  template <class T>
  static void Register();
  static std::optional<StoredValue> Build(const std::string& typeName, const JsonValue& content, bool wrapped);
  static std::optional<StoredValue> FromBare(const JsonValue& v);
  static std::optional<int64_t> ToInteger(const StoredValue& v, int64_t lo, int64_t hi);
  static std::optional<double> ToReal(const StoredValue& v);
  static std::optional<bool> ToBool(const StoredValue& v);
  static std::optional<std::string> ToText(const StoredValue& v);
};

// ---- Implementation of the templates ----

namespace detail {
template <class T>
struct IsStdMap : std::false_type {};
template <class K, class V>
struct IsStdMap<std::map<K, V>> : std::true_type {};
template <class T>
inline constexpr bool kIsText = std::is_same_v<T, std::string>;
template <class E>
constexpr bool IsFlags() {
  if constexpr (requires { ProfileEnum<E>::kFlags; }) {
    return ProfileEnum<E>::kFlags;
  } else {
    return false;
  }
}
}  // namespace detail

template <class T>
std::string CorsavaSerializier::TypeName() {
  if constexpr (std::is_same_v<T, bool>) {
    return "System.Boolean";
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return "System.Int32";
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return "System.Int64";
  } else if constexpr (std::is_same_v<T, float>) {
    return "System.Single";
  } else if constexpr (std::is_same_v<T, double>) {
    return "System.Double";
  } else if constexpr (detail::kIsText<T>) {
    return "System.String";
  } else if constexpr (ProfileEnumeration<T>) {
    return std::string(ProfileEnum<T>::kTypeName);
  } else if constexpr (ProfileRecord<T>) {
    return std::string(T::kProfileType);
  } else if constexpr (detail::IsStdMap<T>::value) {
    const std::string params[] = {TypeName<typename T::key_type>(), TypeName<typename T::mapped_type>()};
    return GenericTypeName("System.Collections.Generic.Dictionary", params);
  } else {
    static_assert(sizeof(T) == 0, "this kind cannot be stored in the profile");
  }
}

template <class T>
void CorsavaSerializier::Register() {
  if constexpr (ProfileEnumeration<T>) {
    static const bool once = [] {
      std::vector<std::pair<int64_t, std::string>> members;
      for (const auto& [value, name] : ProfileEnum<T>::Members())
        members.emplace_back(static_cast<int64_t>(value), std::string(name));
      RegisterEnum(std::string(ProfileEnum<T>::kTypeName), std::move(members), detail::IsFlags<T>());
      return true;
    }();
    (void)once;
  } else if constexpr (ProfileRecord<T>) {
    static const bool once = [] {
      RegisterRecord(std::string(T::kProfileType));
      return true;
    }();
    (void)once;
  }
}

template <class T>
JsonValue CorsavaSerializier::ToJson(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return JsonValue::Bool(value);
  } else if constexpr (std::is_integral_v<T>) {
    return JsonValue::Integer(static_cast<int64_t>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    return JsonValue::Single(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return JsonValue::Double(value);
  } else if constexpr (detail::kIsText<T>) {
    return JsonValue::String(value);
  } else if constexpr (ProfileEnumeration<T>) {
    for (const auto& [member, name] : ProfileEnum<T>::Members())
      if (member == value) return JsonValue::String(std::string(name));
    if constexpr (detail::IsFlags<T>()) {
      auto bits = static_cast<int64_t>(value);
      int64_t covered = 0;
      std::string joined;
      for (const auto& [member, name] : ProfileEnum<T>::Members()) {
        auto m = static_cast<int64_t>(member);
        if (m == 0 || (bits & m) != m) continue;
        if (!joined.empty()) joined += ',';
        joined += name;
        covered |= m;
      }
      if (covered == bits) return JsonValue::String(joined);
    }
    // A value outside the members is written as its number, as the reader accepts.
    return JsonValue::Integer(static_cast<int64_t>(value));
  } else if constexpr (ProfileRecord<T>) {
    JsonValue object = JsonValue::Object();
    value.WriteMembers(object);
    return object;
  } else if constexpr (detail::IsStdMap<T>::value) {
    using K = typename T::key_type;
    if constexpr (detail::kIsText<K> || ProfileEnumeration<K>) {
      JsonValue object = JsonValue::Object();
      for (const auto& [k, v] : value) object.Add(ToJson(k).AsString(), ToJson(v));
      return object;
    } else {
      JsonValue array = JsonValue::Array();
      for (const auto& [k, v] : value) array.Push(JsonValue::Object({{"Key", ToJson(k)}, {"Value", ToJson(v)}}));
      return array;
    }
  } else {
    static_assert(sizeof(T) == 0, "this kind cannot be stored in the profile");
  }
}

template <class T>
std::string CorsavaSerializier::JSONSerialize(const T& value) {
  Register<T>();
  JsonValue form = ToJson(value);
  if (form.IsObject()) {
    form.Add("$type", JsonValue::String(TypeName<T>()));
    return json::Write(form);
  }
  JsonValue wrapped = JsonValue::Object();
  wrapped.Add("$content", std::move(form));
  wrapped.Add("$type", JsonValue::String(TypeName<T>()));
  return json::Write(wrapped);
}

template <class T>
std::optional<T> CorsavaSerializier::To(const StoredValue& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return ToBool(v);
  } else if constexpr (std::is_integral_v<T>) {
    auto i = ToInteger(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!i) return std::nullopt;
    return static_cast<T>(*i);
  } else if constexpr (std::is_floating_point_v<T>) {
    auto d = ToReal(v);
    if (!d) return std::nullopt;
    // A finite number beyond the kind's range does not fit it; infinities are values of their own.
    if (std::isfinite(*d) && std::fabs(*d) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(*d);
  } else if constexpr (detail::kIsText<T>) {
    return ToText(v);
  } else if constexpr (ProfileEnumeration<T>) {
    if (v.kind != StoredValue::Kind::Enum || v.typeName != ProfileEnum<T>::kTypeName) return std::nullopt;
    return static_cast<T>(v.integer);
  } else {
    return std::nullopt;
  }
}

template <class T>
std::optional<T> CorsavaSerializier::FromJson(const JsonValue& json) {
  Register<T>();
  if constexpr (ProfileRecord<T>) {
    if (!json.IsObject()) return std::nullopt;
    T record{};
    record.ReadMembers(json);
    return record;
  } else if constexpr (detail::IsStdMap<T>::value) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    T map;
    if (json.IsObject()) {
      for (const auto& [k, v] : json.Members()) {
        auto key = FromJson<K>(JsonValue::String(k));
        auto value = FromJson<V>(v);
        if (!key || !value) return std::nullopt;
        map[*key] = *value;
      }
      return map;
    }
    if (!json.IsArray()) return std::nullopt;
    for (const JsonValue& pair : json.Items()) {
      const JsonValue* k = pair.Find("Key");
      const JsonValue* v = pair.Find("Value");
      if (!k || !v) return std::nullopt;
      auto key = FromJson<K>(*k);
      auto value = FromJson<V>(*v);
      if (!key || !value) return std::nullopt;
      map[*key] = *value;
    }
    return map;
  } else {
    auto built = Build(TypeName<T>(), json, true);
    if (!built) return std::nullopt;
    return To<T>(*built);
  }
}

template <class T>
void CorsavaSerializier::ReadMember(const JsonValue& members, std::string_view name, T& member,
                                    std::string_view record) {
  const JsonValue* stored = members.Find(name);
  if (!stored) return;
  if (std::optional<T> value = FromJson<T>(*stored)) {
    member = std::move(*value);
    return;
  }
  TellUnreadMember(name, record);
}

template <class T>
T CorsavaSerializier::JSONDeserialize(std::string_view text) {
  JsonValue json = json::Parse(text);
  if (const JsonValue* content = json.IsObject() ? json.Find("$content") : nullptr) json = *content;
  auto value = FromJson<T>(json);
  if (!value) throw ProfileConversionError("the text holds no " + TypeName<T>());
  return std::move(*value);
}

}  // namespace bay
