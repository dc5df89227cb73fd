#pragma once
/// Reports play-time milestones: at 1, 2, 3, 4, 5, 10, 15 ... 50 minutes of real time after it starts, each milestone
/// whose switch is on sends its analytics event and calls the callbacks registered for it.

#include <array>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

enum class SessionThreshold {
  Session_1_Minutes = 0,
  Session_2_Minutes,
  Session_3_Minutes,
  Session_4_Minutes,
  Session_5_Minutes,
  Session_10_Minutes,
  Session_15_Minutes,
  Session_20_Minutes,
  Session_25_Minutes,
  Session_30_Minutes,
  Session_35_Minutes,
  Session_40_Minutes,
  Session_45_Minutes,
  Session_50_Minutes
};

class QuorvSessionAnalyticsManager : public Component {
 public:
  static constexpr int kMilestoneCount = 14;
  static constexpr std::array<int, kMilestoneCount> kMinutes = {1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
  static constexpr float kStartDelay = 0.5f;  ///< Real time (s).
  static constexpr int kLastSecond = 3000;

  bool for1minutes = false, for2minutes = false, for3minutes = false, for4minutes = false, for5minutes = false,
       for10minutes = false, for15inutes = false, for20inutes = false, for25inutes = false, for30inutes = false,
       for35inutes = false, for40inutes = false, for45inutes = false, for50inutes = false;
  int currentMinutes = 0;

  static inline Event<> on1minuteMethod, on2minuteMethod, on3minuteMethod, on4minuteMethod, on5minuteMethod,
      on10minuteMethod, on15minuteMethod, on20minuteMethod, on25minuteMethod, on30minuteMethod, on35minuteMethod,
      on40minuteMethod, on45minuteMethod, on50minuteMethod;
  static QuorvSessionAnalyticsManager* Instance() { return instance.Get(); }
  static const char* EventName(SessionThreshold t);
  /// The callbacks of milestone i (0 to 13).
  static Event<>& MilestoneEvent(int i);
  bool Enabled(int i) const;
  void SetAll(bool on);

  void OnCreate() { instance = this; }
  void OnStart() { StartRoutine(Count(this)); }
  void SendAnalytics(const char* eventName);

 private:
  static Routine Count(QuorvSessionAnalyticsManager* self);
  static inline Ref<QuorvSessionAnalyticsManager> instance;
};

}  // namespace bay
