#pragma once
/// Turns raw input into a fixed table of typed input slots (move stick, look, aim, fire, jump...) that the hero,
/// the camera modes and a few vehicles read. Each frame the current preset fills the slots.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

enum class InputType {
  Pan = 0,
  Zoom,
  Rotate,
  Move,
  Reset,
  Aim,
  Fire,
  Crouch,
  Walk,
  Sprint,
  Jump,
  Die,
  WaypointPos,
  ShootRope,
  MeleeArm,
  MeleeFoot,
  Fly,
  Action,
  InputLast
};
enum class InputPreset { ThirdPerson = 0, RTS = 1, RPG = 2, Orbit = 3, FPS = 4, Custom = 5 };
enum class InputGroup { CameraMove = 0, Character = 1, All = 2, None = 3 };

/// One slot: written this frame or not, and its value (none, a flag, a number, a 2- or 3-vector).
struct InputSlot {
  using Value = std::variant<std::monostate, bool, float, Vec2, Vec3>;
  bool Valid = false;
  InputType Type = InputType::Pan;
  Value value;
  bool Enabled = false;  ///< Accepts values from presets.
};

inline constexpr int kInputSlotCount = static_cast<int>(InputType::InputLast) + 1;
using InputTable = std::array<InputSlot, kInputSlotCount>;

/// Weighted moving average of the newest samples minus one (the oldest held sample carries no weight).
template <class V>
class WeightedFilter {
 public:
  WeightedFilter(int samplesNum = 10, float coef = 0.5f) : samples(std::max(1, samplesNum), V(0)), weightCoef(coef) {}
  void AddSample(const V& s) {
    for (size_t i = samples.size() - 1; i > 0; --i) samples[i] = samples[i - 1];
    samples[0] = s;
    if (samples.size() < 2) {
      value = s;
      return;
    }
    V sum(0);
    float weights = 0, w = 1;
    for (size_t i = 0; i + 1 < samples.size(); ++i, w *= weightCoef) {
      sum += samples[i] * w;
      weights += w;
    }
    value = weights > 0 ? sum / weights : s;
  }
  V GetValue() const { return value; }
  const std::vector<V>& GetSamples() const { return samples; }
  void Reset(const V& v) { std::fill(samples.begin(), samples.end(), v); }

 private:
  std::vector<V> samples;
  float weightCoef;
  V value{0};
};
using InputFilter = WeightedFilter<Vec2>;
using PositionFilter = WeightedFilter<Vec3>;

/// A preset: fills the slots from one kind of input.
class GameInput : public Component {
 public:
  virtual InputPreset PresetType() const = 0;
  /// Invalidates every slot before the preset runs each frame.
  virtual bool ResetInputArray() const { return true; }
  virtual void UpdateInput(InputTable& inputs) = 0;
  /// Stores the value when the slot accepts values.
  static void SetInput(InputTable& inputs, InputType type, InputSlot::Value value);
  /// The ground point under a screen position (pixels from the bottom left): the nearest hit of the rig camera's
  /// ray that the camera collides with, zero when only see-through or ignored colliders lie there. True whenever
  /// the ray hit anything.
  static bool FindWaypointPosition(Vec2 screen, Vec3& pos);

 protected:
  InputFilter mouseFilter{10, 0.5f};
  InputFilter padFilter{10, 0.6f};
};

/// The game's preset: the on-screen controls' names through `Controls`.
class ThirdPersonInput : public GameInput {
 public:
  InputPreset PresetType() const override { return InputPreset::ThirdPerson; }
  void UpdateInput(InputTable& inputs) override;
};

/// Outside code pushes the values; they stay between frames.
class CustomInput : public GameInput {
 public:
  InputPreset PresetType() const override { return InputPreset::Custom; }
  bool ResetInputArray() const override { return false; }
  void UpdateInput(InputTable&) override {}
  void OnMove(Vec2 v) { Push(InputType::Move, v); }
  void OnRotate(Vec2 v) { Push(InputType::Rotate, v); }
  void OnPan(Vec2 v) { Push(InputType::Pan, v); }
  void OnZoom(float v) { Push(InputType::Zoom, v); }
  void OnAim(bool v) { Push(InputType::Aim, v); }
  void OnFire(bool v) { Push(InputType::Fire, v); }
  void OnCrouch(bool v) { Push(InputType::Crouch, v); }
  void OnWalk(bool v) { Push(InputType::Walk, v); }
  void OnSprint(bool v) { Push(InputType::Sprint, v); }
  void OnJump(bool v) { Push(InputType::Jump, v); }
  void OnDie(bool v) { Push(InputType::Die, v); }
  /// The waypoint under the pointer, when the search finds one.
  void OnWaypoint(Vec2 pointer);

 private:
  void Push(InputType type, InputSlot::Value v);
};

class InputManager : public Component {
 public:
  static constexpr float DoubleClickTimeout = 0.25f;  ///< Seconds.
  static constexpr int kExecutionOrder = -50;         ///< Before the rig, whose first activation binds it.

  bool FilterInput = true;
  InputPreset inputPreset = InputPreset::ThirdPerson;  ///< The preset asked for.
  bool MobileInput = false;
  bool IsValid = false;
  /// On this platform the touch preset runs (the game's device path).
  bool forceDevicePreset = true;

  void OnCreate();
  void OnStart();
  /// The scene's manager, or one made under the camera root.
  static InputManager& Instance();
  static InputManager* Existing() { return instance.Get(); }

  void GameUpdate();
  const InputSlot& GetInput(InputType type) const;
  template <class T>
  T GetInput(InputType type, T defaultValue) const {
    const InputSlot& s = GetInput(type);
    if (!s.Valid) return defaultValue;
    if (const T* v = std::get_if<T>(&s.value)) return *v;
    return defaultValue;
  }
  void SetInputPreset(InputPreset preset);
  void EnableInputGroup(InputGroup group, bool status);
  void ResetInputArray();
  InputTable& GetInputArray() { return inputs; }
  GameInput* GetInputPresetCurrent() const { return currInput.Get(); }

 private:
  static inline Ref<InputManager> instance;
  InputTable inputs{};
  Ref<GameInput> currInput;
};

}  // namespace bay
