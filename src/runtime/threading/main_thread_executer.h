#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/core/component.h"

namespace bay {

/// Carries work posted from other threads to the main thread, a few actions per frame in posting order.
/// One copy lives across scene changes; a later copy destroys its own object.
class MainThreadExecuter : public Component {
 public:
  using Runnable = std::function<void()>;
  static constexpr int kDefaultRunsPerFrame = 5;

  int RunsPerFrame = kDefaultRunsPerFrame;  ///< Most actions run in one frame.

  MainThreadExecuter() = default;
  MainThreadExecuter(const MainThreadExecuter& other) : Component(other), RunsPerFrame(other.RunsPerFrame) {}

  /// The registered executer, or nullptr; it is never made on demand.
  static MainThreadExecuter* Instance() { return instance.Get(); }
  /// Appends an action; safe from any thread, returns at once.
  void Run(Runnable action);
  size_t Pending() const;

  void OnCreate();
  void OnDestroy();
  void OnFrame();

 private:
  mutable std::mutex lock;
  std::deque<Runnable> runnables;
  bool registered = false;
  static inline Ref<MainThreadExecuter> instance;
};

}  // namespace bay
