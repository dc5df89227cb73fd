/*
 * Checks which colour a traffic light shows at given times on the game clock, and that its lamps
 * agree. A fixture builds lights with one lamp per colour and steps the engine frame by frame to
 * each sample time. Lights that start on opposite colours, lights enabled partway through a cycle
 * and a light with a single colour are sampled this way. The clock only runs forward within a
 * schedule, so sample times must ascend.
 */
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "population/traffic/traffic_light.h"

namespace bay {
namespace {

using Color = TrafficLight::TrafficLightColor;

class TrafficLights : public RuntimeFixture {
 protected:
  /// A light with red 10 s, yellow 2 s and green 10 s, one lamp object per colour.
  TrafficLight& MakeLight(bool redFirst) {
    SceneObject& o = SceneObject::Create("Light");
    // The object stays off until its colours and lamps are filled in, so the light becomes active
    // with a complete list.
    o.SetActive(false);
    TrafficLight& light = o.Add<TrafficLight>();
    light.RedFirst = redFirst;
    const float times[] = {10, 2, 10};
    for (int c = 0; c < 3; ++c) {
      SceneObject& lamp = SceneObject::Create("Lamp", &o);
      // Indexed by the colour's numeric value, and overwritten by the next MakeLight call.
      lamps[c] = &lamp;
      light.LightAndObjects.push_back({static_cast<Color>(c), times[c], {Ref<SceneObject>(&lamp)}});
    }
    o.SetActive(true);
    return light;
  }
  // The small tolerance keeps rounding in the summed frame times from adding an extra frame; a
  // time already reached runs none.
  void RunUntil(double t) {
    while (Time::Now() < t - 1e-6) engine.Frame(Time::FixedDelta());
  }
  /// The colours at the middle of each expected interval, with only that colour's lamp showing.
  void ExpectSchedule(TrafficLight& light, std::initializer_list<std::pair<double, Color>> schedule) {
    for (auto [t, color] : schedule) {
      RunUntil(t);
      EXPECT_EQ(light.CurrentColor(), color) << "at " << t;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(lamps[c]->ActiveSelf(), c == static_cast<int>(color)) << "at " << t;
    }
  }
  SceneObject* lamps[3] = {};
};

TEST_F(TrafficLights, OppositeLightsWalkRedYellowGreenAndBackOnTheGameClock) {
  TrafficLight& first = MakeLight(true);
  // Copied before the second light is made, since that call replaces the pointers in lamps.
  SceneObject* firstLamps[3] = {lamps[0], lamps[1], lamps[2]};
  TrafficLight& second = MakeLight(false);
  EXPECT_FLOAT_EQ(first.CycleTime(), 12);
  // Yellow is sampled at 6, 18 and 30, which are 12 s apart, the cycle time checked above.
  const std::pair<double, Color> a[] = {{2.5, Color::Red}, {6, Color::Yellow},  {12, Color::Green}, {18, Color::Yellow},
                                        {24, Color::Red},  {30, Color::Yellow}, {35, Color::Green}};
  const std::pair<double, Color> b[] = {{2.5, Color::Green}, {6, Color::Yellow}, {12, Color::Red},
                                        {18, Color::Yellow}, {24, Color::Green}, {30, Color::Yellow}};
  for (size_t i = 0; i < std::size(b); ++i) {
    // Entries with the same index share a time in both tables, so one run serves both lights.
    RunUntil(a[i].first);
    EXPECT_EQ(first.CurrentColor(), a[i].second) << a[i].first;
    EXPECT_EQ(second.CurrentColor(), b[i].second) << b[i].first;
    EXPECT_TRUE(firstLamps[static_cast<int>(a[i].second)]->ActiveSelf());
  }
}

TEST_F(TrafficLights, ALightEnabledLateJoinsThePhaseAndStaysInStep) {
  const struct {
    double enableAt;
    std::initializer_list<std::pair<double, Color>> schedule;
  } cases[] = {
      {6, {{6.5, Color::Yellow}, {8, Color::Green}, {16.5, Color::Green}, {18, Color::Yellow}, {20, Color::Red}}},
      {17, {{18.5, Color::Yellow}, {19.5, Color::Red}, {28.5, Color::Red}, {30, Color::Yellow}}},
      // Enabled with 2 s of green left before the turn: the turn still shows green for its whole length.
      {10, {{11, Color::Green}, {16.5, Color::Green}, {18, Color::Yellow}, {24, Color::Red}}},
  };
  for (const auto& c : cases) {
    RunUntil(c.enableAt);
    TrafficLight& light = MakeLight(true);
    ExpectSchedule(light, c.schedule);
    SceneObject::DestroyImmediate(light.Owner());
    // Each case counts from zero: after the second ends at 30 s, the third could not otherwise
    // enable its light at 10 s.
    Time::Reset();
  }
}

TEST_F(TrafficLights, ASingleColourIsQuarteredAndStaysOn) {
  SceneObject& o = SceneObject::Create("Light");
  o.SetActive(false);
  TrafficLight& light = o.Add<TrafficLight>();
  light.LightAndObjects.push_back({Color::Red, 8, {}});
  o.SetActive(true);
  EXPECT_FLOAT_EQ(light.CycleTime(), 2);
  // With 8 s quartered to 2 s, these samples fall in different 2 s spans, and the last lies beyond
  // the full 8 s.
  for (double t : {1.0, 3.0, 5.0, 9.0}) {
    RunUntil(t);
    EXPECT_EQ(light.CurrentColor(), Color::Red);
  }
}

}  // namespace
}  // namespace bay
