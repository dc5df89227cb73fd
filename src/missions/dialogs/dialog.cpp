/*
 * Turns a dialog's JSON text into a Dialog, checks that it can be played, and splits text into
 * characters for the typing effect. Reading and checking are separate: FromJson rejects values of
 * the wrong type, but lets missing or empty lines through for Problem to report.
 */
#include "missions/dialogs/dialog.h"

#include <stdexcept>

#include <fmt/format.h>

#include "runtime/profile/json_value.h"

namespace bay {

namespace {
// Missing and null members both give the fallback. The result refers to the JSON value or to the
// fallback, so both must outlive its use; FromJson copies it straight away.
const std::string& StringMember(const JsonValue& object, std::string_view key, const std::string& fallback) {
  const JsonValue* v = object.Find(key);
  if (!v || v->IsNull()) return fallback;
  if (!v->IsString()) throw std::invalid_argument(fmt::format("dialog member \"{}\" is not a text", key));
  return v->AsString();
}
}  // namespace

Dialog Dialog::FromJson(std::string_view text) {
  JsonValue json = json::Parse(text);
  if (!json.IsObject()) throw std::invalid_argument("a dialog text must be a JSON object");
  Dialog d;
  static const std::string kNone;
  // The tag may be absent, but one that is present must match exactly; even null is refused here,
  // unlike in the other members.
  if (const JsonValue* type = json.Find("$type"); type && (!type->IsString() || type->AsString() != kTypeName))
    throw std::invalid_argument("the text holds no dialog");
  d.DialogName = StringMember(json, "DialogName", kNone);
  if (const JsonValue* save = json.Find("SaveDialog"); save && !save->IsNull()) {
    if (!save->IsBool()) throw std::invalid_argument("dialog member \"SaveDialog\" is not true or false");
    d.SaveDialog = save->AsBool();
  }
  if (const JsonValue* lines = json.Find("Replics"); lines && !lines->IsNull()) {
    if (!lines->IsArray()) throw std::invalid_argument("dialog member \"Replics\" is not an array");
    for (const JsonValue& line : lines->Items()) {
      if (!line.IsObject()) throw std::invalid_argument("a dialog line is not an object");
      d.Replics.push_back({StringMember(line, "Actor", kNone), StringMember(line, "Replica", kNone)});
    }
  }
  return d;
}

std::string Dialog::Problem() const {
  if (Replics.empty()) return "it has no lines";
  for (size_t i = 0; i < Replics.size(); ++i)
    if (Replics[i].Replica.empty()) return fmt::format("line {} is empty", i + 1);
  return {};
}

// The pieces are views into the caller's text, which must outlive them. Joined in order they give
// back exactly the same bytes, which the typewriter needs for its length check.
std::vector<std::string_view> Utf8Characters(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0x41 gives 1, 0xD0 gives 2, 0xE2 gives 3 and 0xF0
    // gives 4. Anything else, such as a stray 0x80, counts as one.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short by the end of the text or by a byte that does not continue it counts byte by byte.
    size_t n = 1;
    while (n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    // For a text ending in E2 82, length is 3 but n stops at 2, so E2 and then 82 come out as
    // single bytes.
    if (n < length) length = 1;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace bay
