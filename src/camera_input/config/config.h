#pragma once
/// A camera mode's named parameter sets ("Default", "Aim", ...) with timed blends between them: the mode reads the
/// blended working values every frame. Built-in sets come from the subclass; a JSON file of the class's name can
/// override values and add parameters and sets.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class JsonValue;
class TextFaults;

class Config : public Component {
 public:
  enum class ConfigValue { Bool = 0, Range = 1, Vector3 = 2, Vector2 = 3, String = 4, Selection = 5 };

  /// One typed parameter. A Range keeps min and max only for information: nothing clamps the value.
  struct Param {
    ConfigValue type = ConfigValue::Bool;
    bool flag = false;
    float value = 0, min = 0, max = 0;
    Vec3 vec3{0};
    Vec2 vec2{0};
    std::string text;
    int index = 0;
    std::vector<std::string> options;

    static Param Bool(bool v);
    static Param Range(float v, float lo, float hi);
    static Param Vector3(Vec3 v);
    static Param Vector2(Vec2 v);
    static Param String(std::string v);
    static Param Selection(int index, std::vector<std::string> options);

    /// The file form: the kind's name, then its values.
    JsonValue Serialize() const;
    /// Nothing when the array is not a well-formed parameter.
    static std::optional<Param> Deserialize(const JsonValue& array);
    /// Flags, texts and selections jump to p1; numbers ease from p0 to p1 with t + t² − t³.
    void Interpolate(const Param& p0, const Param& p1, float t);
    void Set(const Param& p);
    /// A selection's clone carries its index only.
    Param Clone() const;
  };

  using ParamSet = std::vector<std::pair<std::string, Param>>;  ///< In insertion order.
  using TransitCallback = std::function<void(const std::string& newMode, float t)>;
  using TransitionStartCallback = std::function<void(const std::string& oldMode, const std::string& newMode)>;

  static constexpr float kDefaultTransition = 0.25f;  ///< Blend time of every built-in set (s).
  static constexpr const char* kDefaultSet = "Default";
  /// What a file may add: a camera has a dozen sets of a few dozen parameters at most.
  static constexpr size_t kMaxSets = 64;
  static constexpr size_t kMaxSetParams = 128;

  Config() = default;
  Config(const Config&) = default;
  ~Config() override = default;

  void OnCreate() { EnsureLoaded(); }
  /// Loads the sets unless that happened already (a mode may read them before its object first runs).
  void EnsureLoaded() {
    if (!loaded) LoadDefault();
  }
  void OnFrame() { StepTransition(); }

  /// The class name that names the parameter file and the packaged text.
  virtual const char* ClassName() const { return "Config"; }

  /// Builds the built-in sets, merges the file over them and makes "Default" current.
  void LoadDefault();

  /// Starts a blend to the set; false when it is unknown or already current.
  bool SetCameraMode(const std::string& mode);
  const std::string& GetCurrentMode() const { return currentMode; }
  /// Fraction of the blend to that set, 0..1; 1 when the set has no or a zero transition time.
  float GetTransitionTime(const std::string& set) const;
  void StepTransition();

  // Working (blended) values.
  float GetFloat(const std::string& key) const;
  Vec3 GetVector3(const std::string& key) const;
  Vec2 GetVector2(const std::string& key) const;
  bool IsFloat(const std::string& key) const { return currParams.count(key) > 0; }
  bool IsVector3(const std::string& key) const { return currParams.count(key) > 0; }
  // Target-set values.
  bool GetBool(const std::string& key) const { return GetBool(currentMode, key); }
  std::string GetString(const std::string& key) const { return GetString(currentMode, key).value_or(""); }
  std::optional<std::string> GetSelection(const std::string& key) const { return GetSelection(currentMode, key); }
  float GetFloatMin(const std::string& key) const { return GetFloatMin(currentMode, key); }
  float GetFloatMax(const std::string& key) const { return GetFloatMax(currentMode, key); }
  bool IsBool(const std::string& key) const { return FindParam(currentMode, key) != nullptr; }
  Vec3 GetVector3Direct(const std::string& key) const { return GetVector3(currentMode, key); }
  // Values of a named set.
  bool GetBool(const std::string& set, const std::string& key) const;
  float GetFloat(const std::string& set, const std::string& key) const;
  float GetFloatMin(const std::string& set, const std::string& key) const;
  float GetFloatMax(const std::string& set, const std::string& key) const;
  Vec3 GetVector3(const std::string& set, const std::string& key) const;
  Vec2 GetVector2(const std::string& set, const std::string& key) const;
  std::optional<std::string> GetString(const std::string& set, const std::string& key) const;
  std::optional<std::string> GetSelection(const std::string& set, const std::string& key) const;

  void SetBool(const std::string& set, const std::string& key, bool v);
  void SetFloat(const std::string& set, const std::string& key, float v);
  void SetVector3(const std::string& set, const std::string& key, Vec3 v);
  void SetVector2(const std::string& set, const std::string& key, Vec2 v);
  void SetString(const std::string& set, const std::string& key, std::string v);
  void SetSelection(const std::string& set, const std::string& key, int index);
  void SetSelection(const std::string& set, const std::string& key, const std::string& option);

  /// A new set copying "Default", with a 0.25 s transition; false for a name that exists.
  bool AddMode(const std::string& name);
  void DeleteMode(const std::string& name);
  const std::vector<std::pair<std::string, ParamSet>>& Sets() const { return params; }
  std::map<std::string, float>& Transitions() { return transitions; }

  /// Writes the file form; false when it could not be written.
  bool Serialize(const std::string& path) const;
  std::string SerializeText() const;
  /// Merges a file (or, without one, the packaged text) over the sets.
  void Deserialize(const std::string& path);
  /// Merges a text; `source` names it in log lines.
  void DeserializeText(const std::string& text, const std::string& source);

  /// The application data folder's "Resources/" subfolder, separator included.
  static std::string ResourceDir();
  static constexpr const char* kResourceDirRel = "Config/";
  std::string DefaultConfigPath() const { return ResourceDir() + ClassName() + ".json"; }

  /// Draws the tuning window while its owner wants it (`enableLiveGUI`) and the debug windows show.
  void OnDebugGui() {
    if (enableLiveGUI) GUIWindow(0);
  }
  /// The tuning window: the sets chosen under "Show modes" ("All" or one), one widget per parameter editing that
  /// set, and with more than one set the blend times under "Show transitions". Choices are not editable here.
  void GUIWindow(int id);
  void EnableLiveGUI(bool on) { enableLiveGUI = on; }

  TransitCallback transitCallback;
  TransitionStartCallback transitionStartCallback;
  int ModeIndex = 0;
  bool enableLiveGUI = false;
  Vec2 WindowPos{10, 10};     ///< Where the tuning window first opens (points from the top left).
  Vec2 WindowSize{400, 800};  ///< Its first size.
  int modeIndex = 0;          ///< The set the window shows: 0 for all, else the set's place plus one.
  bool showTransitions = false;

 protected:
  /// The built-in sets, in their order.
  virtual std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const { return {{kDefaultSet, {}}}; }

  ParamSet* FindSet(const std::string& name);
  const ParamSet* FindSet(const std::string& name) const;
  Param* FindParam(const std::string& set, const std::string& key);
  const Param* FindParam(const std::string& set, const std::string& key) const;

 private:
  void CopyInto(std::map<std::string, Param>& dst, const ParamSet& src);
  /// Stores a file's parameters of one set over the set's own.
  void MergeSet(ParamSet& set, const std::string& setName, const JsonValue& entry, TextFaults& faults);
  Param* FindSettable(const std::string& set, const std::string& key, ConfigValue kind);

  std::vector<std::pair<std::string, ParamSet>> params;
  std::map<std::string, float> transitions;
  std::string currentMode = kDefaultSet;
  float transitionTime = 0;
  bool loaded = false;
  std::map<std::string, Param> currParams;
  std::map<std::string, Param> oldParams;
};

/// Where packaged texts live: "<root>/<key>.json", root "data" by default (the repository's data folder). With no
/// root (a game that found no data folder) the copies of the shipped parameter files built into the program serve.
class TextAssets {
 public:
  static std::optional<std::string> Load(const std::string& key);
  static void SetRoot(std::string folder) { root = std::move(folder); }
  static const std::string& Root() { return root; }
  /// The shipped texts built into the program, by key ("Config/ThirdPersonConfig", ...).
  static const std::vector<std::pair<std::string_view, std::string_view>>& BuiltIn();

 private:
  static inline std::string root = "data";
};

}  // namespace bay
