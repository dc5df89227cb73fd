#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

enum class MessageType : int {
  Money = 0,
  HealthPack = 1,
  Item = 2,
  QuestItem = 4,
  QuestStart = 5,
  QuestFinished = 6,
  QuestFailed = 7,
  AddQuestTime = 9,
  Enegry = 11,
  Experience = 12,
  Gems = 13,
  Collect = 14,
};

/// The HUD message feed. Only the queue of registered lines exists so far; the display comes with the HUD.
class InGameLogManager : public Component {
 public:
  struct Message {
    MessageType type;
    std::string text;
  };

  /// Throws "InGameLogManager is not initialized" when the scene has none.
  static InGameLogManager& Instance();
  static InGameLogManager* TryInstance() { return instance.Get(); }
  void RegisterNewMessage(MessageType type, std::string text) { queued.push_back({type, std::move(text)}); }
  const std::vector<Message>& Queued() const { return queued; }

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  std::vector<Message> queued;
  static inline Ref<InGameLogManager> instance;
};

}  // namespace bay
