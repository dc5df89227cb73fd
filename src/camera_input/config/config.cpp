/*
 * Holds named sets of camera parameters, reads and writes them as JSON and blends from one set to
 * another. LoadDefault builds the built-in sets, lays a text over them and fills currParams and
 * oldParams from the default set. SetCameraMode saves the current blend in oldParams and restarts
 * the clock; StepTransition then writes currParams on the way from that snapshot to the chosen
 * set. Getters that take only a key read the blend, while those that also take a set name read the
 * stored set. Setters and the tuning window change stored sets, so an edit reaches the blend only
 * through StepTransition.
 */
#include "camera_input/config/config.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "camera_input/utils/gui_utils.h"
#include "camera_input/utils/interpolation.h"
#include "camera_input/utils/io.h"
#include "camera_input/utils/text_faults.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/system/application.h"
#include "platform/ui/debug_gui.h"
#include "runtime/profile/json_value.h"

namespace bay {

namespace {

// These names are also the kind tags in the saved texts, so changing one makes older texts
// unreadable for that kind.
const char* KindName(Config::ConfigValue kind) {
  switch (kind) {
    case Config::ConfigValue::Bool:
      return "Bool";
    case Config::ConfigValue::Range:
      return "Range";
    case Config::ConfigValue::Vector3:
      return "Vector3";
    case Config::ConfigValue::Vector2:
      return "Vector2";
    case Config::ConfigValue::String:
      return "String";
    case Config::ConfigValue::Selection:
      return "Selection";
  }
  return "";
}

std::optional<Config::ConfigValue> KindFromName(const std::string& name) {
  // Counts up to Selection, so a kind placed after it would never be recognised.
  for (int k = 0; k <= static_cast<int>(Config::ConfigValue::Selection); ++k)
    if (name == KindName(static_cast<Config::ConfigValue>(k))) return static_cast<Config::ConfigValue>(k);
  return std::nullopt;
}

/// Texts written through the profile codec hold every value in a general slot: {"$content": v, "$type": t}.
const JsonValue& Unwrap(const JsonValue& v) {
  // Repeats for nested slots: {"$content": {"$content": 5}} gives 5. An object without that key
  // comes back as it is. The result refers into the argument, which must outlive it.
  if (v.IsObject())
    if (const JsonValue* content = v.Find("$content")) return Unwrap(*content);
  return v;
}

// A boolean counts as 1 or 0; texts, even those made of digits, and other kinds give nothing.
std::optional<float> ToFloat(const JsonValue& raw) {
  const JsonValue& v = Unwrap(raw);
  if (v.IsNumber()) {
    // A number beyond the float range would turn into an infinity and spoil every blend that reads it.
    double d = v.AsDouble();
    // Tested as a double before the cast: 1e39 is finite there but lies beyond the float range, so
    // it is refused.
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    return std::nullopt;
  }
  if (v.IsBool()) return v.AsBool() ? 1.0f : 0.0f;
  return std::nullopt;
}

// Numbers are not turned into text; a value of the wrong kind makes the whole parameter malformed.
std::optional<std::string> ToText(const JsonValue& raw) {
  const JsonValue& v = Unwrap(raw);
  if (v.IsString()) return v.AsString();
  return std::nullopt;
}

template <class T>
auto FindNamed(T& list, const std::string& name) -> decltype(&list.front().second) {
  // A plain search in list order, where the first match wins. The pointer leads into the list
  // itself, so it must not be kept while the list grows.
  for (auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

// ---- Param ----

Config::Param Config::Param::Bool(bool v) {
  Param p;
  p.type = ConfigValue::Bool;
  p.flag = v;
  return p;
}
// The value is stored as given, even outside lo to hi.
Config::Param Config::Param::Range(float v, float lo, float hi) {
  Param p;
  p.type = ConfigValue::Range;
  p.value = v;
  p.min = lo;
  p.max = hi;
  return p;
}
Config::Param Config::Param::Vector3(Vec3 v) {
  Param p;
  p.type = ConfigValue::Vector3;
  p.vec3 = v;
  return p;
}
Config::Param Config::Param::Vector2(Vec2 v) {
  Param p;
  p.type = ConfigValue::Vector2;
  p.vec2 = v;
  return p;
}
Config::Param Config::Param::String(std::string v) {
  Param p;
  p.type = ConfigValue::String;
  p.text = std::move(v);
  return p;
}
// The index is not checked against the options; GetSelection does that when it reads.
Config::Param Config::Param::Selection(int index, std::vector<std::string> options) {
  Param p;
  p.type = ConfigValue::Selection;
  p.index = index;
  p.options = std::move(options);
  return p;
}

// Writes an array with the kind name first and its values after it, such as ["Range", 60, 40, 80]
// for value, min and max. Deserialize reads the same order, so the two must change together.
JsonValue Config::Param::Serialize() const {
  JsonValue a = JsonValue::Array();
  a.Push(JsonValue::String(KindName(type)));
  switch (type) {
    case ConfigValue::Bool:
      a.Push(JsonValue::Bool(flag));
      break;
    case ConfigValue::Range:
      a.Push(JsonValue::Single(value));
      a.Push(JsonValue::Single(min));
      a.Push(JsonValue::Single(max));
      break;
    case ConfigValue::Vector3:
      for (int i = 0; i < 3; ++i) a.Push(JsonValue::Single(vec3[i]));
      break;
    case ConfigValue::Vector2:
      for (int i = 0; i < 2; ++i) a.Push(JsonValue::Single(vec2[i]));
      break;
    case ConfigValue::String:
      a.Push(JsonValue::String(text));
      break;
    case ConfigValue::Selection:
      // The chosen index stands before the options, as in ["Selection", 1, "A", "B"], where B is
      // chosen.
      a.Push(JsonValue::Integer(index));
      for (const std::string& o : options) a.Push(JsonValue::String(o));
      break;
  }
  return a;
}

// Any missing or ill-typed item gives nothing at all rather than a half-filled parameter, so
// MergeSet can skip it and keep the value it has.
std::optional<Config::Param> Config::Param::Deserialize(const JsonValue& raw) {
  const JsonValue& array = Unwrap(raw);
  if (!array.IsArray() || array.Items().empty()) return std::nullopt;
  const auto& items = array.Items();
  auto kindName = ToText(items[0]);
  if (!kindName) return std::nullopt;
  auto kind = KindFromName(*kindName);
  if (!kind) return std::nullopt;
  // Counts the kind name too, so a Range needs 4 items. Items beyond those a fixed kind needs are
  // ignored.
  auto need = [&](size_t n) { return items.size() >= n; };
  Param p;
  p.type = *kind;
  switch (*kind) {
    case ConfigValue::Bool: {
      if (!need(2)) return std::nullopt;
      const JsonValue& v = Unwrap(items[1]);
      // Stricter than ToFloat: a 0 or 1 does not pass for a flag.
      if (!v.IsBool()) return std::nullopt;
      p.flag = v.AsBool();
      break;
    }
    case ConfigValue::Range: {
      if (!need(4)) return std::nullopt;
      auto v = ToFloat(items[1]), lo = ToFloat(items[2]), hi = ToFloat(items[3]);
      if (!v || !lo || !hi) return std::nullopt;
      p.value = *v;
      p.min = *lo;
      p.max = *hi;
      break;
    }
    case ConfigValue::Vector3:
      if (!need(4)) return std::nullopt;
      for (int i = 0; i < 3; ++i) {
        // Item 0 is the kind name, so the components start at 1.
        auto c = ToFloat(items[1 + i]);
        if (!c) return std::nullopt;
        p.vec3[i] = *c;
      }
      break;
    case ConfigValue::Vector2:
      if (!need(3)) return std::nullopt;
      for (int i = 0; i < 2; ++i) {
        auto c = ToFloat(items[1 + i]);
        if (!c) return std::nullopt;
        p.vec2[i] = *c;
      }
      break;
    case ConfigValue::String: {
      if (!need(2)) return std::nullopt;
      auto t = ToText(items[1]);
      if (!t) return std::nullopt;
      p.text = *t;
      break;
    }
    case ConfigValue::Selection: {
      if (!need(2)) return std::nullopt;
      auto i = ToFloat(items[1]);
      if (!i) return std::nullopt;
      // An index outside the options is kept as read and yields nothing in GetSelection.
      p.index = FloatToInt(*i);
      // Options start after the kind name and the index; a selection with none is accepted.
      for (size_t k = 2; k < items.size(); ++k) {
        auto t = ToText(items[k]);
        if (!t) return std::nullopt;
        p.options.push_back(*t);
      }
      break;
    }
  }
  return p;
}

// This parameter's own kind decides which fields are blended, so p0 and p1 must be of the same
// kind; StepTransition checks that before it calls.
void Config::Param::Interpolate(const Param& p0, const Param& p1, float t) {
  switch (type) {
    case ConfigValue::Bool:
      // A flag has no halfway state, so it takes the new value from the first step, whatever t is.
      // Texts and selections do the same.
      flag = p1.flag;
      break;
    case ConfigValue::Range:
      value = Interpolation::LerpS2(p0.value, p1.value, t);
      // The limits move along with the value, so all three arrive together.
      min = Interpolation::LerpS2(p0.min, p1.min, t);
      max = Interpolation::LerpS2(p0.max, p1.max, t);
      break;
    case ConfigValue::Vector3:
      vec3 = Interpolation::LerpS2(p0.vec3, p1.vec3, t);
      break;
    case ConfigValue::Vector2:
      vec2 = Interpolation::LerpS2(p0.vec2, p1.vec2, t);
      break;
    case ConfigValue::String:
      text = p1.text;
      break;
    case ConfigValue::Selection:
      // Only the index is taken; the options stay as they are.
      index = p1.index;
      break;
  }
}

void Config::Param::Set(const Param& p) {
  // Taken out before the assignment below overwrites them.
  std::vector<std::string> keep = std::move(options);
  *this = p.Clone();
  // `type` is already that of `p` here. Clone brings no options along, so without this line a
  // selection would lose its list.
  if (type == ConfigValue::Selection) options = std::move(keep);
}

// Copies made for blending carry a selection's index without its list; the list stays with the
// stored set, where GetSelection looks it up.
Config::Param Config::Param::Clone() const {
  Param p = *this;
  if (type == ConfigValue::Selection) p.options.clear();
  return p;
}

// ---- Loading ----

std::string Config::ResourceDir() {
  std::string dir = Application::DataPath();
  // Adds the slash only where it is missing, so "game" and "game/" both lead to "game/Resources/".
  // An empty data path gives a relative one.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "Resources/";
}

void Config::LoadDefault() {
  loaded = true;
  // The built-in sets come first because the text is merged over them: whatever it leaves out or
  // gets wrong keeps its built-in value.
  params = BuildDefaults();
  transitions.clear();
  // Every built-in set gets a blend time before the text is read, so a "Transitions" entry can
  // replace it.
  for (const auto& [name, set] : params) transitions[name] = kDefaultTransition;
  Deserialize(DefaultConfigPath());
  currentMode = kDefaultSet;
  transitionTime = 0;
  // Fills both ends of the blend with the same values. StepTransition skips names missing from
  // either map, so without this nothing would ever blend.
  if (const ParamSet* def = FindSet(kDefaultSet)) {
    CopyInto(currParams, *def);
    CopyInto(oldParams, *def);
  }
}

void Config::Deserialize(const std::string& path) {
  std::optional<std::string> text = IO::ReadTextFile(path, IO::kMaxSettingText);
  std::string source = path;
  // An empty file holds no text, so it leaves the packaged tuning in force rather than the bare built-in values.
  if (!text || text->empty()) {
    // From here on `source` names the packaged text, so that warnings point at the text that was
    // really read.
    source = std::string(kResourceDirRel) + ClassName();
    text = TextAssets::Load(source);
  }
  // With neither text at hand the sets stay as they were.
  if (!text || text->empty()) return;
  DeserializeText(*text, source);
}

// Merges the text into the sets already present. A text that cannot be parsed or is no map changes
// nothing; a fault further in costs only the entry it sits in.
void Config::DeserializeText(const std::string& text, const std::string& source) {
  JsonValue doc;
  try {
    doc = json::Parse(text);
  } catch (const std::exception& e) {
    Log::Warning("camera parameters: {} is not valid JSON ({}); the built-in values serve", source, e.what());
    return;
  }
  const JsonValue& root = Unwrap(doc);
  if (!root.IsObject()) {
    Log::Warning("camera parameters: {} holds no map of parameter sets; the built-in values serve", source);
    return;
  }
  TextFaults faults("camera parameters: " + source);
  for (const auto& [key, rawEntry] : root.Members()) {
    const JsonValue& entry = Unwrap(rawEntry);
    if (!entry.IsObject()) {
      faults.Warn("entry \"{}\" is not a map and is skipped", key);
      continue;
    }
    // This key is reserved for the blend times, so no set read from a text can bear that name.
    if (key == "Transitions") {
      for (const auto& [set, value] : entry.Members()) {
        auto seconds = ToFloat(value);
        // Zero is accepted and means an immediate switch. The name is not checked against the
        // sets, so a time may stand before its set in the text.
        if (seconds && *seconds >= 0) {
          transitions[set] = *seconds;
        } else {
          faults.Warn("transition of \"{}\" is not a time and is skipped", set);
        }
      }
      continue;
    }
    ParamSet* set = FindSet(key);
    if (!set) {
      if (params.size() >= kMaxSets) {
        faults.Warn("set \"{}\" is one more than the {} a camera may hold and is skipped", key, kMaxSets);
        continue;
      }
      // A new set starts empty, not as a copy of the default one; StepTransition leaves the names
      // it lacks as they stand.
      params.emplace_back(key, ParamSet{});
      // Taken after the append, which may move all the sets in memory.
      set = &params.back().second;
    }
    MergeSet(*set, key, entry, faults);
  }
}

void Config::MergeSet(ParamSet& set, const std::string& setName, const JsonValue& entry, TextFaults& faults) {
  // Keeps the warning about a full set to one, however many names follow. Names the set already
  // holds are still replaced when it is full.
  bool full = false;
  for (const auto& [name, value] : entry.Members()) {
    std::optional<Param> p = Param::Deserialize(value);
    if (!p) {
      faults.Warn("\"{}\" of set \"{}\" is malformed and is skipped", name, setName);
      continue;
    }
    // The caller has found or appended `set` in params, so the front() used below exists.
    Param* existing = FindNamed(set, name);
    // A name the built-in sets hold keeps its kind: the views read it as that kind, and a field of view turned into
    // a text would read as nothing.
    const Param* known = existing ? existing : FindNamed(params.front().second, name);
    if (known && known->type != p->type) {
      faults.Warn("\"{}\" of set \"{}\" is a {}, not a {}, and is skipped", name, setName, KindName(p->type),
                  KindName(known->type));
      continue;
    }
    if (existing) {
      *existing = std::move(*p);
    } else if (set.size() < kMaxSetParams) {
      set.emplace_back(name, std::move(*p));
    } else if (!full) {
      // Each frame's blend looks every parameter up by name: a swollen set would slow every frame of the game.
      full = true;
      faults.Warn("set \"{}\" holds the {} parameters a set may hold; the ones beyond are skipped", setName,
                  kMaxSetParams);
    }
  }
}

std::string Config::SerializeText() const {
  JsonValue root = JsonValue::Object();
  for (const auto& [name, set] : params) {
    JsonValue entry = JsonValue::Object();
    for (const auto& [key, p] : set) entry.Add(key, p.Serialize());
    root.Add(name, std::move(entry));
  }
  // With a single set there is nothing to blend between, so no times are written.
  if (params.size() > 1) {
    JsonValue t = JsonValue::Object();
    // Goes by the sets rather than by the map of times, so the times keep the order of the sets
    // and one without a set is left out.
    for (const auto& [name, set] : params) {
      auto it = transitions.find(name);
      if (it != transitions.end()) t.Add(name, JsonValue::Single(it->second));
    }
    root.Add("Transitions", std::move(t));
  }
  return json::Write(root);
}

bool Config::Serialize(const std::string& path) const {
  std::string text = SerializeText();
  // An empty text is never written over a file.
  if (text.empty()) return false;
  return IO::WriteTextFile(path, text);
}

// ---- Switching and blending ----

bool Config::SetCameraMode(const std::string& mode) {
  // Asking again for the current set returns false and leaves a running blend alone, so callers
  // may ask every frame.
  if (!FindSet(mode) || mode == currentMode) return false;
  // Called before anything changes, so the callback still finds the old mode and its blend in
  // place.
  if (transitionStartCallback) transitionStartCallback(currentMode, mode);
  currentMode = mode;
  transitionTime = 0;
  // The start of the new blend is what is in force now, not the old set's own values: a switch
  // made when a 40 to 60 blend stands at 50 goes on from 50, without a jump.
  for (const auto& [name, p] : currParams) {
    auto it = oldParams.find(name);
    if (it == oldParams.end()) {
      oldParams.emplace(name, p.Clone());
    } else {
      it->second.Set(p);
    }
  }
  return true;
}

float Config::GetTransitionTime(const std::string& set) const {
  auto it = transitions.find(set);
  // A set with no or a zero blend time switches at once rather than dividing by zero.
  if (it == transitions.end() || !(it->second > 0)) return 1;
  // The fraction of the blend that has passed: 0.1 s of a 0.4 s blend gives 0.25, and once the
  // time is up it stays at 1.
  return std::min(transitionTime / it->second, 1.0f);
}

void Config::StepTransition() {
  transitionTime += Time::Delta();
  float t = GetTransitionTime(currentMode);
  // Reports only while a blend is under way; neither its end at 1 nor an immediate switch is
  // reported.
  if (t > 0 && t < 1 && transitCallback) transitCallback(currentMode, t);
  if (params.empty()) return;
  const ParamSet* target = FindSet(currentMode);
  // The current set may have been deleted; the blended values then stay as they are.
  if (!target) return;
  // The first set decides which names are blended, so a name found only in another set never
  // reaches the blend.
  for (const auto& [name, first] : params.front().second) {
    auto cur = currParams.find(name);
    auto old = oldParams.find(name);
    const Param* goal = FindNamed(*target, name);
    // A file's set may lack a parameter or give it another kind: that name is left as it stands.
    if (cur == currParams.end() || old == oldParams.end() || !goal) continue;
    if (cur->second.type != goal->type || old->second.type != goal->type) continue;
    // Starts from the snapshot each time rather than from the last result, so t alone decides how
    // far the value has come.
    cur->second.Interpolate(old->second, *goal, t);
  }
}

// Adds and overwrites but never removes: names that only `dst` holds stay. Selections already in
// `dst` keep their options, while new ones arrive without any.
void Config::CopyInto(std::map<std::string, Param>& dst, const ParamSet& src) {
  for (const auto& [name, p] : src) {
    auto it = dst.find(name);
    if (it == dst.end()) {
      dst.emplace(name, p.Clone());
    } else {
      it->second.Set(p);
    }
  }
}

// ---- Reading ----

Config::ParamSet* Config::FindSet(const std::string& name) { return FindNamed(params, name); }
const Config::ParamSet* Config::FindSet(const std::string& name) const { return FindNamed(params, name); }

// Null when either the set or the name is missing. The pointer leads into the stored set and does
// not outlast a change in the number of sets or parameters.
Config::Param* Config::FindParam(const std::string& set, const std::string& key) {
  ParamSet* s = FindSet(set);
  return s ? FindNamed(*s, key) : nullptr;
}
const Config::Param* Config::FindParam(const std::string& set, const std::string& key) const {
  const ParamSet* s = FindSet(set);
  return s ? FindNamed(*s, key) : nullptr;
}

// Reads the blended value. A missing name or another kind reads as 0, whereas the getter that
// takes a set name answers -1.
float Config::GetFloat(const std::string& key) const {
  auto it = currParams.find(key);
  if (it == currParams.end() || it->second.type != ConfigValue::Range) {
    Log::Debug("camera parameters: {} has no number \"{}\"", ClassName(), key);
    return 0;
  }
  return it->second.value;
}

Vec3 Config::GetVector3(const std::string& key) const {
  auto it = currParams.find(key);
  // A missing name or another kind reads as zero and leaves no trace in the log, unlike GetFloat.
  if (it == currParams.end() || it->second.type != ConfigValue::Vector3) return kVec3Zero;
  return it->second.vec3;
}

Vec2 Config::GetVector2(const std::string& key) const {
  auto it = currParams.find(key);
  if (it == currParams.end() || it->second.type != ConfigValue::Vector2) return Vec2(0);
  return it->second.vec2;
}

bool Config::GetBool(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  // A missing flag and one of another kind both read as false.
  return p && p->type == ConfigValue::Bool && p->flag;
}
float Config::GetFloat(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  // -1 stands for missing or of another kind, so a stored -1 cannot be told apart from it.
  return p && p->type == ConfigValue::Range ? p->value : -1.0f;
}
float Config::GetFloatMin(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  return p && p->type == ConfigValue::Range ? p->min : -1.0f;
}
float Config::GetFloatMax(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  return p && p->type == ConfigValue::Range ? p->max : -1.0f;
}
Vec3 Config::GetVector3(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  return p && p->type == ConfigValue::Vector3 ? p->vec3 : kVec3Zero;
}
Vec2 Config::GetVector2(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  return p && p->type == ConfigValue::Vector2 ? p->vec2 : Vec2(0);
}
std::optional<std::string> Config::GetString(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  // No value means missing or of another kind, which a caller can tell from a stored empty text.
  if (!p || p->type != ConfigValue::String) return std::nullopt;
  return p->text;
}
std::optional<std::string> Config::GetSelection(const std::string& set, const std::string& key) const {
  const Param* p = FindParam(set, key);
  // The index comes unchecked from texts and from SetSelection, so it is tested here, before it is
  // used.
  if (!p || p->type != ConfigValue::Selection || p->index < 0 || p->index >= static_cast<int>(p->options.size()))
    return std::nullopt;
  return p->options[p->index];
}

// ---- Writing ----

Config::Param* Config::FindSettable(const std::string& set, const std::string& key, ConfigValue kind) {
  Param* p = FindParam(set, key);
  // A missing name returns null without a word, while a wrong kind is logged. Either way the
  // setter changes nothing, so setters never create a parameter or change its kind.
  if (p && p->type != kind) {
    Log::Error("camera parameters: \"{}\" of set \"{}\" is a {}, not a {}", key, set, KindName(p->type),
               KindName(kind));
    return nullptr;
  }
  return p;
}

void Config::SetBool(const std::string& set, const std::string& key, bool v) {
  if (Param* p = FindSettable(set, key, ConfigValue::Bool)) *p = Param::Bool(v);
}
void Config::SetFloat(const std::string& set, const std::string& key, float v) {
  // Writes the value alone, because a new Range would lose the limits. The value is not held
  // within them.
  if (Param* p = FindSettable(set, key, ConfigValue::Range)) p->value = v;
}
void Config::SetVector3(const std::string& set, const std::string& key, Vec3 v) {
  if (Param* p = FindSettable(set, key, ConfigValue::Vector3)) *p = Param::Vector3(v);
}
void Config::SetVector2(const std::string& set, const std::string& key, Vec2 v) {
  if (Param* p = FindSettable(set, key, ConfigValue::Vector2)) *p = Param::Vector2(v);
}
void Config::SetString(const std::string& set, const std::string& key, std::string v) {
  if (Param* p = FindSettable(set, key, ConfigValue::String)) *p = Param::String(std::move(v));
}
void Config::SetSelection(const std::string& set, const std::string& key, int index) {
  // The options are copied into the new parameter before it replaces the old one, so the list
  // survives.
  if (Param* p = FindSettable(set, key, ConfigValue::Selection)) *p = Param::Selection(index, p->options);
}
void Config::SetSelection(const std::string& set, const std::string& key, const std::string& option) {
  Param* p = FindSettable(set, key, ConfigValue::Selection);
  if (!p) return;
  auto it = std::find(p->options.begin(), p->options.end(), option);
  // The position in the list is the index: "C" in A, B, C gives 2. An unknown option leaves the
  // choice as it was.
  if (it != p->options.end()) p->index = static_cast<int>(it - p->options.begin());
}

bool Config::AddMode(const std::string& name) {
  if (FindSet(name)) {
    Log::Error("camera parameters: set \"{}\" exists already", name);
    return false;
  }
  const ParamSet* def = FindSet(kDefaultSet);
  // The conditional copies the default set before the list grows, because growing may move the set
  // that `def` points to. The new set then changes independently of the default one.
  params.emplace_back(name, def ? *def : ParamSet{});
  transitions[name] = kDefaultTransition;
  return true;
}

void Config::DeleteMode(const std::string& name) {
  // Deleting the current set does not switch to another: currentMode keeps the name and
  // StepTransition finds no goal for it.
  std::erase_if(params, [&](const auto& entry) { return entry.first == name; });
  transitions.erase(name);
  ModeIndex = 0;
}

// ---- Tuning window ----

void Config::GUIWindow(int id) {
  // "All" takes place 0, so params[i] stands at i + 1 in the list.
  std::vector<std::string> shown{"All"};
  for (const auto& [name, set] : params) shown.push_back(name);
  Gui::SetNextWindowPlacement(WindowPos, WindowSize);
  if (Gui::Begin(fmt::format("{} parameters##{}", ClassName(), id))) {
    // Sets may have been deleted since the last frame. The upper bound is the number of sets
    // itself, because "All" adds one entry.
    modeIndex = std::clamp(modeIndex, 0, static_cast<int>(params.size()));
    Gui::Combo("Show modes", &modeIndex, shown);
    for (size_t i = 0; i < params.size(); ++i) {
      // A choice of 2 shows only params[1]; 0 shows every set.
      if (modeIndex != 0 && modeIndex != static_cast<int>(i) + 1) continue;
      auto& [setName, set] = params[i];
      GUIUtils::Separator(setName, 20);
      for (auto& [key, p] : set) {
        // The set name after ## keeps apart the widgets of a key that occurs in several sets.
        std::string label = fmt::format("{}##{}", key, setName);
        switch (p.type) {
          case ConfigValue::Bool:
            GUIUtils::Toggle(label, p.flag);
            break;
          case ConfigValue::Range:
            // The widgets edit the stored parameter in place, without going through the setters.
            GUIUtils::SliderEdit(label, p.min, p.max, p.value);
            break;
          case ConfigValue::Vector3:
            GUIUtils::Vector3(label, p.vec3);
            break;
          case ConfigValue::Vector2:
            GUIUtils::Vector2(label, p.vec2);
            break;
          case ConfigValue::String:
            GUIUtils::String(label, p.text);
            break;
          case ConfigValue::Selection:
            GUIUtils::Selection(label, p.options, p.index);
            break;
        }
      }
    }
    if (params.size() > 1) {
      GUIUtils::Toggle("Show transitions", showTransitions);
      if (showTransitions) {
        GUIUtils::Separator("Transitions", 20);
        for (const auto& [setName, set] : params) {
          // Looks before it indexes, since indexing a map adds the missing key and merely showing
          // the window would then create a time.
          float seconds = transitions.count(setName) ? transitions[setName] : 0.0f;
          if (GUIUtils::SliderEdit(fmt::format("{}##transition", setName), 0.0f, 2.0f, seconds)) {
            transitions[setName] = seconds;
            break;
          }
        }
      }
    }
  }
  // Stands outside the if because End has to match Begin even when the window is collapsed.
  Gui::End();
}

std::optional<std::string> TextAssets::Load(const std::string& key) {
  // When a root is set, only files under it count: a missing one gives nothing and does not fall
  // back to the built-in texts.
  if (!root.empty()) return IO::ReadTextFile(root + "/" + key + ".json", IO::kMaxSettingText);
  for (const auto& [name, text] : BuiltIn())
    if (name == key) return std::string(text);
  return std::nullopt;
}

}  // namespace bay
