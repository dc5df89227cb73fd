/*
 * Holds the JSON tree behind the profile codec and turns it into text and back. Writing walks the
 * tree from Write through WriteTo, which hands numbers to FormatDouble and FormatSingle and text
 * to QuoteText. Reading goes from Parse into a recursive Parser; it and the free scanning helpers
 * share one cursor, a byte offset moved past whatever was taken. The helpers report failure with
 * false and a message, which the parser throws as JsonParseError. Both directions know forms
 * beyond standard JSON, such as NaN and the \0 and \a escapes, so reader and writer must change
 * together.
 */
#include "runtime/profile/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/utf8.h"

namespace bay {

JsonValue JsonValue::Bool(bool b) {
  JsonValue v;
  v.kind = Kind::Bool;
  v.boolean = b;
  return v;
}
JsonValue JsonValue::Integer(int64_t i) {
  JsonValue v;
  v.kind = Kind::Integer;
  v.integer = i;
  return v;
}
JsonValue JsonValue::Double(double d) {
  JsonValue v;
  v.kind = Kind::Double;
  v.real = d;
  return v;
}
// The float widens to double without loss; the separate kind makes WriteTo print it with single
// precision. The parser never yields this kind, as it reads numbers as Integer or Double.
JsonValue JsonValue::Single(float f) {
  JsonValue v;
  v.kind = Kind::Single;
  v.real = f;
  return v;
}
JsonValue JsonValue::String(std::string s) {
  JsonValue v;
  v.kind = Kind::String;
  v.text = std::move(s);
  return v;
}
JsonValue JsonValue::Array(std::vector<JsonValue> items) {
  JsonValue v;
  v.kind = Kind::Array;
  v.items = std::move(items);
  return v;
}
JsonValue JsonValue::Object(std::vector<std::pair<std::string, JsonValue>> members) {
  JsonValue v;
  v.kind = Kind::Object;
  v.members = std::move(members);
  return v;
}

double JsonValue::AsDouble() const { return kind == Kind::Integer ? static_cast<double>(integer) : real; }

// Searches in insertion order, so of duplicate names the first wins. The pointer leads into the
// member vector and may dangle after the next Add.
const JsonValue* JsonValue::Find(std::string_view name) const {
  for (auto& [k, v] : members)
    if (k == name) return &v;
  return nullptr;
}

// Turns the value into an object whatever it was before. It appends without looking for an equal
// name, so order is kept, which is how "$type" ends up last. The returned reference holds only
// until the next Add, which may move the members.
JsonValue& JsonValue::Add(std::string name, JsonValue value) {
  kind = Kind::Object;
  members.emplace_back(std::move(name), std::move(value));
  return members.back().second;
}

namespace json {
namespace {

// Fifteen significant digits hide binary noise: 0.1 + 0.2 goes out as 0.3.
constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// Formats as printf's %g does: trailing zeros are dropped, and an exponent appears once it reaches
// the digit count. With 15 digits, 1e14 gives 100000000000000 and 1e15 gives 1E+15.
std::string General(double d, int digits) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, digits);
  std::string s(buffer, result.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

// Takes one UTF-16 unit; a code point above 0xFFFF would print more than four digits, so QuoteText
// splits it first.
void AppendUtf16Escape(std::string& out, uint32_t unit) { out += fmt::format("\\u{:04x}", unit); }

/// Decodes one UTF-8 sequence; malformed input reads as U+FFFD and moves on by one byte.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F,
  // so cp runs 0x2, 0x82, 0x20AC.
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is looked at afresh. A
      // quote after a stray C3 is thus still escaped by QuoteText instead of being swallowed.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

void WriteTo(std::string& out, const JsonValue& v) {
  switch (v.GetKind()) {
    case JsonValue::Kind::Null:
      out += "null";
      break;
    case JsonValue::Kind::Bool:
      out += v.AsBool() ? "true" : "false";
      break;
    case JsonValue::Kind::Integer:
      out += std::to_string(v.AsInteger());
      break;
    case JsonValue::Kind::Double:
      out += FormatDouble(v.AsDouble());
      break;
    case JsonValue::Kind::Single:
      out += FormatSingle(static_cast<float>(v.AsDouble()));
      break;
    case JsonValue::Kind::String:
      out += QuoteText(v.AsString());
      break;
    case JsonValue::Kind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& item : v.Items()) {
        if (!first) out += ',';
        first = false;
        WriteTo(out, item);
      }
      out += ']';
      break;
    }
    case JsonValue::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : v.Members()) {
        if (!first) out += ',';
        first = false;
        // Member names go out as they are named, as the stored format has always written them, except for a
        // quote, a backslash or a control character, which would end the name early or leave a text no reader can
        // take back: those are escaped as in a text value.
        if (std::ranges::any_of(key, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }))
          out += QuoteText(key);
        else
          out += '"' + key + '"';
        out += ':';
        WriteTo(out, member);
      }
      out += '}';
      break;
    }
  }
}

// Keeps just the pointer, so the message must outlive the call; string literals do.
bool Failed(const char*& error, const char* what) {
  error = what;
  return false;
}

bool Hex4(std::string_view s, size_t& pos, uint32_t& unit, const char*& error) {
  if (pos + 4 > s.size()) return Failed(error, "short \\u escape");
  unit = 0;
  auto r = std::from_chars(s.data() + pos, s.data() + pos + 4, unit, 16);
  // from_chars stops at the first character that is not a hex digit, so "12g4" ends two characters
  // early and is refused here. The cursor moves only when all four digits were read.
  if (r.ptr != s.data() + pos + 4) return Failed(error, "bad \\u escape");
  pos += 4;
  return true;
}

// Serves one document: the cursor and the value count are not reset. It holds a view, so the text
// must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) : s(text) {}

  JsonValue Document() {
    SkipBlanks();
    JsonValue v = Value(0);
    SkipBlanks();
    // Also catches words that merely begin like a literal: "nullx" reads as null and then fails
    // here at offset 4.
    if (pos != s.size()) Fail("text after the value");
    return v;
  }

 private:
  // Each level of nesting is a further recursion, so this bounds the stack used. The outermost
  // value has depth 0, and depth 256 is still accepted.
  static constexpr int kMaxDepth = 256;
  /// Every text the game reads holds a few thousand values at most. A damaged or hostile one of millions of tiny
  /// values ("[[],[],...") would take some hundred bytes of memory for each byte of text; it is refused instead.
  static constexpr size_t kMaxValues = 100000;

  [[noreturn]] void Fail(const char* what) const {
    throw JsonParseError(fmt::format("JSON: {} at offset {}", what, pos));
  }
  void SkipBlanks() { json::SkipBlanks(s, pos); }
  bool Consume(std::string_view word) { return json::Consume(s, pos, word); }
  JsonValue Value(int depth) {
    if (depth > kMaxDepth) Fail("nesting too deep");
    // Counts containers as well as scalars, but not member names: "[1,2]" makes three values.
    if (++values > kMaxValues) Fail("too many values");
    if (pos >= s.size()) Fail("unexpected end");
    char c = s[pos];
    if (c == '{') return ObjectValue(depth);
    if (c == '[') return ArrayValue(depth);
    if (c == '"') return JsonValue::String(StringValue());
    if (Consume("true")) return JsonValue::Bool(true);
    if (Consume("false")) return JsonValue::Bool(false);
    if (Consume("null")) return JsonValue();
    if (Consume("NaN")) return JsonValue::Double(std::numeric_limits<double>::quiet_NaN());
    if (Consume("Infinity")) return JsonValue::Double(std::numeric_limits<double>::infinity());
    // Must come before the number test, since Number would take the '-' and fail at the 'I'.
    if (Consume("-Infinity")) return JsonValue::Double(-std::numeric_limits<double>::infinity());
    if (c == '-' || (c >= '0' && c <= '9')) return Number();
    Fail("unexpected character");
  }
  // Expects the cursor on '{'. Duplicate names are all kept. After a comma the loop demands
  // another name, so a trailing comma is an error.
  JsonValue ObjectValue(int depth) {
    ++pos;
    JsonValue v = JsonValue::Object();
    SkipBlanks();
    if (pos < s.size() && s[pos] == '}') {
      ++pos;
      return v;
    }
    for (;;) {
      SkipBlanks();
      if (pos >= s.size() || s[pos] != '"') Fail("member name expected");
      std::string key = StringValue();
      SkipBlanks();
      if (pos >= s.size() || s[pos] != ':') Fail("':' expected");
      ++pos;
      SkipBlanks();
      v.Add(std::move(key), Value(depth + 1));
      SkipBlanks();
      if (pos < s.size() && s[pos] == ',') {
        ++pos;
        continue;
      }
      if (pos < s.size() && s[pos] == '}') {
        ++pos;
        return v;
      }
      Fail("',' or '}' expected");
    }
  }
  JsonValue ArrayValue(int depth) {
    ++pos;
    JsonValue v = JsonValue::Array();
    SkipBlanks();
    if (pos < s.size() && s[pos] == ']') {
      ++pos;
      return v;
    }
    for (;;) {
      SkipBlanks();
      // After a trailing comma, Value meets the ']' and fails, so "[1,]" is refused.
      v.Push(Value(depth + 1));
      SkipBlanks();
      if (pos < s.size() && s[pos] == ',') {
        ++pos;
        continue;
      }
      if (pos < s.size() && s[pos] == ']') {
        ++pos;
        return v;
      }
      Fail("',' or ']' expected");
    }
  }
  std::string StringValue() {
    std::string out;
    const char* why = nullptr;
    if (!json::ReadQuoted(s, pos, out, why)) Fail(why);
    return out;
  }
  // Gathers every character that could belong to a number and lets from_chars judge the run. "1-2"
  // is taken whole, but the conversion stops at the second '-', giving "bad number".
  JsonValue Number() {
    size_t start = pos;
    if (s[pos] == '-') ++pos;
    bool integral = true;
    while (pos < s.size()) {
      char c = s[pos];
      if (c >= '0' && c <= '9') {
        ++pos;
      } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
        integral = false;
        ++pos;
      } else {
        break;
      }
    }
    std::string_view digits = s.substr(start, pos - start);
    if (integral) {
      int64_t i = 0;
      auto r = std::from_chars(digits.data(), digits.data() + digits.size(), i);
      // An integer beyond int64_t falls through and is read as a double: 9223372036854775808
      // becomes about 9.22E+18.
      if (r.ec == std::errc() && r.ptr == digits.data() + digits.size()) return JsonValue::Integer(i);
    }
    double d = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (r.ptr != digits.data() + digits.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
      Fail("bad number");
    if (r.ec == std::errc::result_out_of_range) {
      // Too large reads as infinity and too small as zero, as a lenient reader does.
      bool tiny = digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos;
      double huge = std::numeric_limits<double>::infinity();
      d = tiny ? 0.0 : (digits[0] == '-' ? -huge : huge);
    }
    return JsonValue::Double(d);
  }

  std::string_view s;
  size_t pos = 0;
  size_t values = 0;
};

}  // namespace

std::string FormatDouble(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  std::string s = General(d, kDoubleDigits);
  // Without the ".0", 5.0 would go out as "5" and be read back as an Integer.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

// Rounds to seven digits in decimal first, because the widened 0.1f would print as
// 0.100000001490116 instead of 0.1. The two extreme floats skip the rounding, as seven digits
// would turn them into neighbouring values nearer zero.
std::string FormatSingle(float f) {
  if (std::isnan(f) || std::isinf(f) || f == std::numeric_limits<float>::max() ||
      f == std::numeric_limits<float>::lowest())
    return FormatDouble(f);
  double rounded = 0;
  std::string seven = General(f, kSingleDigits);
  std::from_chars(seven.data(), seven.data() + seven.size(), rounded);
  return FormatDouble(rounded);
}

std::string QuoteText(std::string_view utf8) {
  std::string out = "\"";
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      ++i;
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case 0:
          out += "\\0";
          break;
        case 7:
          out += "\\a";
          break;
        case 8:
          out += "\\b";
          break;
        case 9:
          out += "\\t";
          break;
        case 10:
          out += "\\n";
          break;
        case 12:
          out += "\\f";
          break;
        case 13:
          out += "\\r";
          break;
        default:
          out += static_cast<char>(c);
      }
      continue;
    }
    uint32_t cp = DecodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D
      // and lower ten bits DE00.
      cp -= 0x10000;
      AppendUtf16Escape(out, 0xD800 + (cp >> 10));
      AppendUtf16Escape(out, 0xDC00 + (cp & 0x3FF));
    } else {
      AppendUtf16Escape(out, cp);
    }
  }
  out += '"';
  return out;
}

std::string Write(const JsonValue& value) {
  std::string out;
  WriteTo(out, value);
  return out;
}

JsonValue Parse(std::string_view text) { return Parser(text).Document(); }

void SkipBlanks(std::string_view s, size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) ++pos;
}

// Leaves the cursor alone on a mismatch, so alternatives can be tried in turn. The cursor may
// equal the size but not exceed it, or substr throws.
bool Consume(std::string_view s, size_t& pos, std::string_view word) {
  if (s.substr(pos, word.size()) != word) return false;
  pos += word.size();
  return true;
}

// Expects the cursor on the opening quote, which it skips unchecked, and leaves it after the
// closing one. On failure the output may hold part of the text.
bool ReadQuoted(std::string_view s, size_t& pos, std::string& out, const char*& error) {
  ++pos;
  out.clear();
  for (;;) {
    if (pos >= s.size()) return Failed(error, "unterminated text");
    char c = s[pos++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos >= s.size()) return Failed(error, "unterminated escape");
    char e = s[pos++];
    switch (e) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '/':
        out += '/';
        break;
      // Takes exactly one digit, so "\01" is a zero byte followed by the character 1.
      case '0':
        out += '\0';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'f':
        out += '\f';
        break;
      case 'r':
        out += '\r';
        break;
      case 'u': {
        uint32_t unit = 0;
        if (!Hex4(s, pos, unit, error)) return false;
        // A high surrogate needs the low one from the next escape: D83D with DE00 gives 0x10000 +
        // 0xF400 + 0x200, which is 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && s.substr(pos, 2) == "\\u") {
          size_t save = pos;
          pos += 2;
          uint32_t low = 0;
          if (!Hex4(s, pos, low, error)) return false;
          if (low >= 0xDC00 && low < 0xE000) {
            out += EncodeUtf8(static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
            break;
          }
          pos = save;
        }
        out += EncodeUtf8(static_cast<char32_t>(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit));
        break;
      }
      default:
        return Failed(error, "unknown escape");
    }
  }
}

}  // namespace json
}  // namespace bay
