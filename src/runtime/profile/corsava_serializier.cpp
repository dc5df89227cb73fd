/*
 * Turns stored JSON texts into typed values and converts those to the kind a caller asks for.
 * `JSONDeserialize` parses the text and finds its type, from "$type" or from the bare JSON kind;
 * `Build` checks the content against that type, and the `To...` functions convert the result.
 * Enums and records are recognised through one shared table, so a kind must be registered before a
 * text naming it is read. A value that does not fit gives nothing, while malformed text leaves
 * `JSONDeserialize` as the parser's exception.
 */
#include "runtime/profile/corsava_serializier.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace bay {
namespace {

// Lookups run through `members` in order, so where two share a name or a value the first
// registered wins.
struct EnumKind {
  std::vector<std::pair<int64_t, std::string>> members;
  bool flags = false;
};

// For `records` the presence of the name is what counts; the bool is not read.
struct KindTable {
  std::map<std::string, EnumKind, std::less<>> enums;
  std::map<std::string, bool, std::less<>> records;
};

// Built on the first call, so kinds can be registered from static initialisers in other sources
// whatever their order.
KindTable& Kinds() {
  static KindTable table;
  return table;
}

// The whole text must be the number: "12" passes, while "12a", " 12", "+12" and "" fail. `out` may
// have been written even on failure ("12a" leaves 12), so check the result before using it.
bool ParseWhole(std::string_view s, int64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseWhole(std::string_view s, double& out) {
  if (s == "NaN") {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (s == "Infinity" || s == "-Infinity") {
    out = s[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  // A number too large for a double, such as 1e999, is reported as an error here and does not
  // become infinity.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

}  // namespace

// Registering a name again replaces its earlier members and flags setting.
void CorsavaSerializier::RegisterEnum(std::string typeName, std::vector<std::pair<int64_t, std::string>> members,
                                      bool flags) {
  Kinds().enums[std::move(typeName)] = {std::move(members), flags};
}

void CorsavaSerializier::TellUnreadMember(std::string_view name, std::string_view record) {
  Log::Warning("CorsavaSerializier: Error loading member = {0} of {1}; its fallback serves", name, record);
}

void CorsavaSerializier::RegisterRecord(std::string typeName) { Kinds().records[std::move(typeName)] = true; }

// One parameter "System.Int32" under the name "List" gives "List`1[[System.Int32, L]]", where L is
// `kSystemLibrary`; further parameters follow after a comma, each in its own brackets.
std::string CorsavaSerializier::GenericTypeName(std::string_view name, std::span<const std::string> parameters) {
  std::string s = std::string(name) + "`" + std::to_string(parameters.size()) + "[";
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i) s += ",";
    s += "[" + parameters[i] + ", " + std::string(kSystemLibrary) + "]";
  }
  return s + "]";
}

// Checks strictly and converts almost nothing: a "System.Boolean" holding 1, or a "System.String"
// holding a number, gives nothing. Looser conversion is left to the `To...` functions, which work
// on the finished value.
std::optional<StoredValue> CorsavaSerializier::Build(const std::string& typeName, const JsonValue& c, bool) {
  StoredValue v;
  v.typeName = typeName;
  // Fills `v.integer` as well as testing it. A floating number counts when it has no fraction, so
  // 5.0 is taken as 5 and 5.5 is refused.
  auto integral = [&](int64_t lo, int64_t hi) -> bool {
    if (c.GetKind() == JsonValue::Kind::Integer) {
      v.integer = c.AsInteger();
    } else if (c.IsNumber() && std::isfinite(c.AsDouble()) && std::trunc(c.AsDouble()) == c.AsDouble() &&
               std::fabs(c.AsDouble()) < 9.2e18) {
      // The bound of 9.2e18 lies just below the int64 limit of about 9.223e18; casting a double
      // beyond that limit would be undefined.
      v.integer = static_cast<int64_t>(c.AsDouble());
    } else {
      return false;
    }
    // An Int32 entry holding 3000000000 is refused here, not wrapped.
    return v.integer >= lo && v.integer <= hi;
  };
  if (typeName == "System.Boolean") {
    if (!c.IsBool()) return std::nullopt;
    v.kind = StoredValue::Kind::Bool;
    v.boolean = c.AsBool();
    return v;
  }
  if (typeName == "System.Int32") {
    if (!integral(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) return std::nullopt;
    v.kind = StoredValue::Kind::Int32;
    return v;
  }
  if (typeName == "System.Int64") {
    if (!integral(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())) return std::nullopt;
    v.kind = StoredValue::Kind::Int64;
    return v;
  }
  if (typeName == "System.Single" || typeName == "System.Double") {
    if (!c.IsNumber()) return std::nullopt;
    v.kind = typeName == "System.Single" ? StoredValue::Kind::Single : StoredValue::Kind::Double;
    v.real = c.AsDouble();
    if (v.kind == StoredValue::Kind::Single) {
      // A finite number beyond a single's range does not fit one.
      if (std::isfinite(v.real) && std::fabs(v.real) > std::numeric_limits<float>::max()) return std::nullopt;
      // Drops the digits a single cannot hold, so the value equals what a float would have stored.
      // NaN and the infinities pass the range test above and stay as they are.
      v.real = static_cast<float>(v.real);
    }
    return v;
  }
  if (typeName == "System.String") {
    if (!c.IsString()) return std::nullopt;
    v.kind = StoredValue::Kind::String;
    v.text = c.AsString();
    return v;
  }
  auto& kinds = Kinds();
  if (auto e = kinds.enums.find(typeName); e != kinds.enums.end()) {
    v.kind = StoredValue::Kind::Enum;
    // The pointer leads into the registered table and holds only until that enum is registered
    // again, so its fields are copied at once.
    auto named = [&](std::string_view text) -> const std::pair<int64_t, std::string>* {
      for (const auto& member : e->second.members)
        if (member.second == text) return &member;
      return nullptr;
    };
    if (c.IsString()) {
      if (const auto* member = named(c.AsString())) {
        v.integer = member->first;
        v.text = member->second;
        return v;
      }
      // The whole text was tried as one name first; only a flags enum may go on to be split at
      // commas.
      if (!e->second.flags) return std::nullopt;
      int64_t bits = 0;
      std::string_view rest = c.AsString();
      // With members A = 1 and B = 4, "A,B" gives 1 | 4 = 5. One unknown piece refuses the whole
      // value, and an empty text gives 0.
      while (!rest.empty()) {
        size_t comma = rest.find(',');
        const auto* member = named(rest.substr(0, comma));
        if (!member) return std::nullopt;
        bits |= member->first;
        // Without a further comma the piece just read was the last, and the emptied `rest` ends
        // the loop.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      }
      v.integer = bits;
      v.text = c.AsString();
      return v;
    }
    // A number must equal one registered member's value; it is not split into flags. The member's
    // name is filled in too, because `ToText` answers with `text` for enums.
    if (c.GetKind() == JsonValue::Kind::Integer) {
      for (const auto& [value, name] : e->second.members)
        if (value == c.AsInteger()) {
          v.integer = value;
          v.text = name;
          return v;
        }
    }
    return std::nullopt;
  }
  // The record stays raw JSON, its "$type" member included; `BaseProfile::ReadEntry` turns it into
  // the caller's type later.
  if (kinds.records.contains(typeName)) {
    if (!c.IsObject()) return std::nullopt;
    v.kind = StoredValue::Kind::Record;
    v.record = c;
    return v;
  }
  return std::nullopt;
}

// A value without "$type" takes the widest kind of its sort. `ToInteger` then applies the range of
// the type really wanted, so a bare 7 can still be read as an Int32. Arrays and null give nothing.
std::optional<StoredValue> CorsavaSerializier::FromBare(const JsonValue& c) {
  switch (c.GetKind()) {
    case JsonValue::Kind::Bool:
      return Build("System.Boolean", c, false);
    case JsonValue::Kind::Integer:
      return Build("System.Int64", c, false);
    case JsonValue::Kind::Double:
    case JsonValue::Kind::Single:
      return Build("System.Double", c, false);
    case JsonValue::Kind::String:
      return Build("System.String", c, false);
    default:
      return std::nullopt;
  }
}

std::optional<StoredValue> CorsavaSerializier::JSONDeserialize(std::string_view text) {
  JsonValue json = json::Parse(text);
  if (json.IsNull()) return std::nullopt;
  if (!json.IsObject()) return FromBare(json);
  const JsonValue* type = json.Find("$type");
  if (!type || !type->IsString()) return std::nullopt;
  const std::string& name = type->AsString();
  // Records are tested before "$content" is looked for, since their members lie beside "$type" in
  // the same object. Other types need the wrapper, as in {"$type":"System.Int32","$content":7}.
  if (Kinds().records.contains(name)) return Build(name, json, false);
  const JsonValue* content = json.Find("$content");
  if (!content) return std::nullopt;
  return Build(name, *content, true);
}

// Numbers are true when not zero, NaN included. Text must spell true or false in any ASCII case;
// "1" gives nothing, as do enums and records.
std::optional<bool> CorsavaSerializier::ToBool(const StoredValue& v) {
  switch (v.kind) {
    case StoredValue::Kind::Bool:
      return v.boolean;
    case StoredValue::Kind::Int32:
    case StoredValue::Kind::Int64:
      return v.integer != 0;
    case StoredValue::Kind::Single:
    case StoredValue::Kind::Double:
      return v.real != 0;
    case StoredValue::Kind::String: {
      std::string lower;
      for (char ch : v.text) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      if (lower == "true") return true;
      if (lower == "false") return false;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// `lo` and `hi` are the inclusive limits of the wanted type; a value outside them gives nothing
// and is not clamped. Text must be a whole integer, so "2.5" fails although the number 2.5 is
// rounded.
std::optional<int64_t> CorsavaSerializier::ToInteger(const StoredValue& v, int64_t lo, int64_t hi) {
  double real = 0;
  switch (v.kind) {
    case StoredValue::Kind::Bool:
      return v.boolean ? 1 : 0;
    case StoredValue::Kind::Int32:
    case StoredValue::Kind::Int64:
      if (v.integer < lo || v.integer > hi) return std::nullopt;
      return v.integer;
    case StoredValue::Kind::String: {
      int64_t i = 0;
      if (!ParseWhole(v.text, i) || i < lo || i > hi) return std::nullopt;
      return i;
    }
    case StoredValue::Kind::Single:
    case StoredValue::Kind::Double:
      real = v.real;
      break;
    default:
      return std::nullopt;
  }
  // Floating values round to the nearest integer, halves to even.
  if (!std::isfinite(real)) return std::nullopt;
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. Rounding comes before the range
  // test, so for an Int32 2147483647.4 still fits and 2147483647.6 does not.
  double rounded = std::nearbyint(real);
  if (rounded < static_cast<double>(lo) || rounded > static_cast<double>(hi)) return std::nullopt;
  return static_cast<int64_t>(rounded);
}

std::optional<double> CorsavaSerializier::ToReal(const StoredValue& v) {
  switch (v.kind) {
    case StoredValue::Kind::Bool:
      return v.boolean ? 1.0 : 0.0;
    case StoredValue::Kind::Int32:
    case StoredValue::Kind::Int64:
      // Integers beyond 2^53 may lose their last digits: 9007199254740993 becomes
      // 9007199254740992.
      return static_cast<double>(v.integer);
    case StoredValue::Kind::Single:
    case StoredValue::Kind::Double:
      return v.real;
    case StoredValue::Kind::String: {
      double d = 0;
      if (!ParseWhole(v.text, d)) return std::nullopt;
      return d;
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::string> CorsavaSerializier::ToText(const StoredValue& v) {
  switch (v.kind) {
    case StoredValue::Kind::Bool:
      // The capitals do no harm on the way back, as `ToBool` ignores case.
      return std::string(v.boolean ? "True" : "False");
    case StoredValue::Kind::Int32:
    case StoredValue::Kind::Int64:
      return std::to_string(v.integer);
    case StoredValue::Kind::Single:
    case StoredValue::Kind::Double: {
      std::string s = json::FormatDouble(v.real);
      // Whole numbers lose their ending, so "5.0" becomes "5", which `ToInteger` can read again as
      // text.
      if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
      return s;
    }
    case StoredValue::Kind::String:
    case StoredValue::Kind::Enum:
      // For an enum this is the member's name, or the comma-joined names as they were stored.
      return v.text;
    default:
      return std::nullopt;
  }
}

}  // namespace bay
