/*
 * Runs a traffic light as a walk along its list of colours, forward in the red phase and backward
 * in the other, turning round at each end. On creation it works out the length of one walk; on
 * enabling it finds the colour due from the global clock, so no progress need be saved while
 * disabled. After that the physics step moves to the next colour whenever the current length runs
 * out.
 */
#include "population/traffic/traffic_light.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

namespace {
constexpr float kEndEntryShare = 0.5f;  ///< The end colours join across the turn, so each shows half its time.
}

void TrafficLight::OnCreate() {
  // Must run before the sum below: times of 10, 2 and 10 become 5, 2 and 5, so one walk lasts 12
  // s.
  if (!LightAndObjects.empty()) {
    LightAndObjects.front().ActiveTime *= kEndEntryShare;
    LightAndObjects.back().ActiveTime *= kEndEntryShare;
  }
  cycleTime = 0;
  for (LightObjects& entry : LightAndObjects) {
    cycleTime += entry.ActiveTime;
    SetLightObjectsStatus(entry.TrafficLight, false);
  }
}

void TrafficLight::OnEnable() {
  if (cycleTime <= 0) return;  // nothing to show, and no phase to find
  double t = Time::Now();
  double n = std::floor(t / cycleTime);
  auto phase = static_cast<float>(t - n * cycleTime);
  bool even = std::fmod(n, 2.0) == 0;
  float left = 0;
  TrafficLightColor color = CalculateCurrentColor(phase, even, left, redPhase);
  ActivateLight(color);
  // Has to follow ActivateLight, which sets the colour's full time; only the remainder is due
  // here.
  currentSignalLength = left;
}

void TrafficLight::OnPhysicsStep() {
  if (Time::Now() >= lastSignalChangeTime + currentSignalLength) NextSignal();
}

const TrafficLight::LightObjects* TrafficLight::EntryOf(TrafficLightColor color) const {
  for (const LightObjects& entry : LightAndObjects)
    if (entry.TrafficLight == color) return &entry;
  return nullptr;
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate) {
  float ignored = 0;
  SetLightObjectsStatus(trafficLightType, activate, ignored);
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate, float& signalLength) {
  signalLength = 0;
  const LightObjects* entry = EntryOf(trafficLightType);
  if (!entry) return;
  signalLength = entry->ActiveTime;
  for (const Ref<SceneObject>& object : entry->Objects)
    if (SceneObject* o = object.Get()) o->SetActive(activate);
}

void TrafficLight::ActivateLight(TrafficLightColor trafficLightType) {
  if (currentTrafficLight != TrafficLightColor::None) SetLightObjectsStatus(currentTrafficLight, false);
  SetLightObjectsStatus(trafficLightType, true, currentSignalLength);
  currentTrafficLight = trafficLightType;
  lastSignalChangeTime = Time::Now();
}

// Finds the colour at a given time into a walk. With times 5, 2 and 5 in the red phase, phaseTime
// 6 passes the first entry and stops at the second, with 2 - (6 - 5) = 1 s left.
TrafficLight::TrafficLightColor TrafficLight::CalculateCurrentColor(float phaseTime, bool evenCycle,
                                                                    float& signalLength, bool& localRedPhase) const {
  localRedPhase = RedFirst ? evenCycle : !evenCycle;
  signalLength = 0;
  if (LightAndObjects.empty()) return TrafficLightColor::None;
  int count = static_cast<int>(LightAndObjects.size());
  float before = 0;
  const LightObjects* entry = nullptr;
  for (int k = 0; k < count; ++k) {
    entry = &LightAndObjects[static_cast<size_t>(localRedPhase ? k : count - 1 - k)];
    if (before + entry->ActiveTime > phaseTime) break;
    // The last entry's time is not added, so a phaseTime rounded up to the full cycle still yields
    // that entry with nothing left.
    if (k + 1 < count) before += entry->ActiveTime;
  }
  signalLength = entry->ActiveTime - (phaseTime - before);
  return entry->TrafficLight;
}

int TrafficLight::CalculateNextLightIndex() const {
  // Colour values double as list positions, so the entries must be in enum order.
  return static_cast<int>(currentTrafficLight) + (redPhase ? 1 : -1);
}

void TrafficLight::NextSignal() {
  int candidate = CalculateNextLightIndex();
  if (candidate >= 0 && candidate < static_cast<int>(LightAndObjects.size())) {
    ActivateLight(static_cast<TrafficLightColor>(candidate));
    return;
  }
  // Past either end the colour stays lit and only the direction turns.
  redPhase = !redPhase;
  lastSignalChangeTime = Time::Now();
  // The colour at the end of the walk shows its full length once more; after a mid-phase enable the current
  // length is only what was left, which would pull this light out of step with the others.
  float length = 0;
  if (const LightObjects* entry = EntryOf(currentTrafficLight)) length = entry->ActiveTime;
  currentSignalLength = length;
}

Vec4 TrafficLight::DebugColor(TrafficLightColor color) {
  switch (color) {
    case TrafficLightColor::Red:
      return {1, 0, 0, 1};
    case TrafficLightColor::Yellow:
      return {1, 0.92156863f, 0.015686275f, 1};
    case TrafficLightColor::Green:
      return {0, 1, 0, 1};
    case TrafficLightColor::None:
      break;
  }
  // None and unlisted values give white.
  return {1, 1, 1, 1};
}

}  // namespace bay
