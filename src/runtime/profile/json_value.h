#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bay {

/// A JSON value as the profile text holds it: members keep their order, and numbers remember whether they were
/// written as integers, as doubles or as singles, since the text form differs.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Integer, Double, Single, String, Array, Object };

  JsonValue() = default;
  static JsonValue Bool(bool b);
  static JsonValue Integer(int64_t i);
  static JsonValue Double(double d);
  static JsonValue Single(float f);
  static JsonValue String(std::string s);
  static JsonValue Array(std::vector<JsonValue> items = {});
  static JsonValue Object(std::vector<std::pair<std::string, JsonValue>> members = {});

  Kind GetKind() const { return kind; }
  bool IsNull() const { return kind == Kind::Null; }
  bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Double || kind == Kind::Single; }
  bool IsObject() const { return kind == Kind::Object; }
  bool IsArray() const { return kind == Kind::Array; }
  bool IsString() const { return kind == Kind::String; }
  bool IsBool() const { return kind == Kind::Bool; }

  bool AsBool() const { return boolean; }
  int64_t AsInteger() const { return integer; }
  /// Any number as a double.
  double AsDouble() const;
  const std::string& AsString() const { return text; }
  const std::vector<JsonValue>& Items() const { return items; }
  std::vector<JsonValue>& Items() { return items; }
  const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members; }

  /// The member of that name, or nullptr.
  const JsonValue* Find(std::string_view name) const;
  JsonValue& Add(std::string name, JsonValue value);
  void Push(JsonValue value) { items.push_back(std::move(value)); }

 private:
  Kind kind = Kind::Null;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;
};

/// Raised when a text is not JSON.
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json {

/// One line, no blanks; the profile text's number and escape rules.
std::string Write(const JsonValue& value);
/// Reads standard JSON plus what the profile text adds: `\0` and `\a` escapes, bare NaN, Infinity and -Infinity.
/// Raises `JsonParseError` on a text that is not JSON, nests deeper than 256 or holds more than 100 000 values.
JsonValue Parse(std::string_view text);

/// A double in at most 15 significant digits, "." as decimal point whatever the locale, exponent form with a capital
/// E outside [1e-5, 1e15), ".0" appended to integral values.
std::string FormatDouble(double d);
/// A single rounded to 7 significant digits first, then written as a double.
std::string FormatSingle(float f);
/// Quotes a UTF-8 text, escaping every character above 127 as UTF-16 code units.
std::string QuoteText(std::string_view utf8);
/// Reads the quoted text whose opening quote is at `pos` into `out`, escapes decoded (a lone UTF-16 surrogate becomes
/// U+FFFD), and leaves `pos` past the closing quote. On malformed text returns false, `pos` where it went wrong and
/// `error` saying what.
bool ReadQuoted(std::string_view text, size_t& pos, std::string& out, const char*& error);
/// Moves `pos` past the blanks that may stand between tokens: spaces, tabs and line ends.
void SkipBlanks(std::string_view text, size_t& pos);
/// Whether `word` stands at `pos`; if it does, `pos` moves past it.
bool Consume(std::string_view text, size_t& pos, std::string_view word);

}  // namespace json
}  // namespace bay
