#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

/// One task of a mission. Only its text exists so far.
struct BaseTask {
  std::string TaskText;
};

/// A mission. Only its name and current task exist so far.
struct Qwest {
  std::string Name;
  std::shared_ptr<BaseTask> CurrentTask;
};

/// The scene's game-event bus and mission list. Only the active missions exist so far.
class GameEventManager : public Component {
 public:
  /// Throws "GameEventManager is not initialized" when the scene lacks it.
  static GameEventManager& Instance();
  static GameEventManager* TryInstance() { return instance.Get(); }
  std::vector<std::shared_ptr<Qwest>> ActiveQwests;
  void OnCreate();
  void OnDestroy();

 private:
  static inline Ref<GameEventManager> instance;
};

}  // namespace bay
