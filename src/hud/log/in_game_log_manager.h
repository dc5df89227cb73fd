#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

/// Presets of HUD feed lines.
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

/// The HUD message feed. Only the queue of lines exists so far; their presets and drawing come with the HUD.
class InGameLogManager : public Component {
 public:
  struct Message {
    MessageType type;
    std::string text;
  };

  /// Throws "InGameLogManager is not initialized" when the scene has none.
  static InGameLogManager& Instance() {
    InGameLogManager* m = instance.Get();
    if (!m) throw std::runtime_error("InGameLogManager is not initialized");
    return *m;
  }
  static InGameLogManager* TryInstance() { return instance.Get(); }

  void RegisterNewMessage(MessageType type, std::string text) { messages.push_back({type, std::move(text)}); }
  const std::vector<Message>& Messages() const { return messages; }

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  std::vector<Message> messages;
  static inline Ref<InGameLogManager> instance;
};

}  // namespace bay
