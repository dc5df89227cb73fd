#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class SceneObject;

/// A traffic light at a crossing: shows its lamps and stop boxes colour by colour, with the phase taken from the
/// shared game clock, so a light switched off with its sector comes back in step with the others.
class TrafficLight : public Component {
 public:
  enum class TrafficLightColor { None = -1, Red = 0, Yellow = 1, Green = 2 };

  /// One colour: its time and what shows during it.
  struct LightObjects {
    TrafficLightColor TrafficLight = TrafficLightColor::Red;
    float ActiveTime = 0;  ///< s.
    std::vector<Ref<SceneObject>> Objects;
  };

  static constexpr const char* TrafficObstaclesLayerName = "TrafficPseudoObstacles";
  static inline bool IsDebug = false;

  bool RedFirst = false;                      ///< Starts the even cycles on red; crossing streets take opposite values.
  std::vector<LightObjects> LightAndObjects;  ///< Entry i holds colour i: red, yellow, green.

  void OnCreate();
  void OnEnable();
  void OnPhysicsStep();

  void ActivateLight(TrafficLightColor trafficLightType);
  void SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate);
  void SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate, float& signalLength);
  /// The colour shown at `phaseTime` into a half period, the time it has left and the walking direction.
  TrafficLightColor CalculateCurrentColor(float phaseTime, bool evenCycle, float& signalLength,
                                          bool& localRedPhase) const;
  void NextSignal();
  /// The colour value the next step would try.
  int CalculateNextLightIndex() const;

  TrafficLightColor CurrentColor() const { return currentTrafficLight; }
  float CycleTime() const { return cycleTime; }
  /// The debug colour of a light colour (r, g, b, a).
  static Vec4 DebugColor(TrafficLightColor color);

 private:
  const LightObjects* EntryOf(TrafficLightColor color) const;

  double lastSignalChangeTime = 0;
  TrafficLightColor currentTrafficLight = TrafficLightColor::Red;
  float currentSignalLength = 0;
  bool redPhase = true;
  float cycleTime = 0;
};

}  // namespace bay
