#pragma once
/// Reports play-time milestones: at 1, 2, 3, 4, 5, 10, 15 ... 50 minutes of real time after it starts, each milestone
/// whose switch is on sends its analytics event and calls the callbacks registered for it.

#include <array>
#include <functional>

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

/// The listener of one milestone: a parameterless callback, a type of its own for each minute.
template <int Minute>
struct MilestoneCallback : std::function<void()> {
  using std::function<void()>::function;
};
using on1minute = MilestoneCallback<1>;
using on2minute = MilestoneCallback<2>;
using on3minute = MilestoneCallback<3>;
using on4minute = MilestoneCallback<4>;
using on5minute = MilestoneCallback<5>;
using on10minute = MilestoneCallback<10>;
using on15minute = MilestoneCallback<15>;
using on20minute = MilestoneCallback<20>;
using on25minute = MilestoneCallback<25>;
using on30minute = MilestoneCallback<30>;
using on35minute = MilestoneCallback<35>;
using on40minute = MilestoneCallback<40>;
using on45minute = MilestoneCallback<45>;
using on50minute = MilestoneCallback<50>;

/// The callbacks of one milestone, called in the order they were added. A listener is a callback of the
/// milestone's own type, or a member function of an object.
template <int Minute>
class MilestoneCallbacks {
 public:
  using Callback = MilestoneCallback<Minute>;
  void Add(const Object* owner, int tag, Callback callback) { list.Add(owner, tag, std::move(callback)); }
  void Remove(const Object* owner, int tag) { list.Remove(owner, tag); }
  template <class T>
  void Add(T* owner, void (T::*method)()) {
    list.Add(owner, method);
  }
  template <class T>
  void Remove(T* owner, void (T::*method)()) {
    list.Remove(owner, method);
  }
  void Clear() { list.Clear(); }
  size_t Count() const { return list.Count(); }
  Event<>& Listeners() { return list; }

 private:
  Event<> list;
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

  static inline MilestoneCallbacks<1> on1minuteMethod;
  static inline MilestoneCallbacks<2> on2minuteMethod;
  static inline MilestoneCallbacks<3> on3minuteMethod;
  static inline MilestoneCallbacks<4> on4minuteMethod;
  static inline MilestoneCallbacks<5> on5minuteMethod;
  static inline MilestoneCallbacks<10> on10minuteMethod;
  static inline MilestoneCallbacks<15> on15minuteMethod;
  static inline MilestoneCallbacks<20> on20minuteMethod;
  static inline MilestoneCallbacks<25> on25minuteMethod;
  static inline MilestoneCallbacks<30> on30minuteMethod;
  static inline MilestoneCallbacks<35> on35minuteMethod;
  static inline MilestoneCallbacks<40> on40minuteMethod;
  static inline MilestoneCallbacks<45> on45minuteMethod;
  static inline MilestoneCallbacks<50> on50minuteMethod;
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
