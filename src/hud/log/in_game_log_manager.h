#pragma once
/// The HUD message feed: short coloured lines (a pick-up, a mission started) queued by type and text, brought up
/// one at a time at a start position, kept for a lifetime on game time, and a few on screen at once.

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace bay {

class RectTransform;
class Text;

enum class MessageType : int {
  Money = 0,
  HealthPack = 1,
  Item = 2,
  Bullets = 3,
  QuestItem = 4,
  QuestStart = 5,
  QuestFinished = 6,
  QuestFailed = 7,
  SitInCar = 8,
  AddQuestTime = 9,
  RadioName = 10,
  Enegry = 11,
  Experience = 12,
  Gems = 13,
  Collect = 14,
  NegativeMoney = 15,
};

class InGameLogManager : public Component {
 public:
  static constexpr int kTypeCount = 16;

  Ref<Text> TextSample;             ///< Template of one line; lines come from the object pool.
  Ref<SceneObject> InGameLogPanel;  ///< Parent of shown lines.
  Ref<RectTransform> StartTextPosition;
  int MaxMessageCount = 4;
  float StartedShowTime = 0;  ///< Least gap between two lines coming up (s, game time).
  float MessageLifeTime = 0;  ///< How long a line stays (s, game time).

  /// Throws "InGameLogManager is not initialized" when the scene has no feed.
  static InGameLogManager& Instance();
  static bool Exists() { return instance.Get() != nullptr; }
  static InGameLogManager* TryInstance() { return instance.Get(); }

  /// A post as it was made, kept for checks and debugging (the last `kPostRecord` posts).
  struct Message {
    MessageType type;
    std::string text;
  };
  static constexpr size_t kPostRecord = 64;
  const std::vector<Message>& Messages() const { return messages; }

  void OnCreate();
  void OnDestroy();
  void OnFrame();

  void RegisterNewMessage(MessageType messageType, const std::string& specificString);
  bool LogFree() const;
  void RemoveMessageImmediate(SceneObject* message);

  static std::string Format(MessageType type, const std::string& text);
  static Vec4 ColorOf(MessageType type);
  size_t Queued() const { return messageStack.size(); }
  /// The words of the message that comes up next, if one waits.
  const std::string* NextText() const { return messageStack.empty() ? nullptr : &messageStack.front().text; }
  size_t Shown() const { return showedMessage.size(); }
  const std::deque<Ref<SceneObject>>& ShownMessages() const { return showedMessage; }

 private:
  Routine Removal(Ref<SceneObject> message, float lifeTime);
  bool WouldPushOutUnread() const;
  std::vector<Message> messages;
  double lastMessageShowedTime = 0;
  /// A shown line's pending removal, with when it came up and how long it has been out of sight since.
  struct Pending {
    RoutineHandle routine;
    double shownAt = 0;
    double unseen = 0;
  };
  std::map<ObjectId, Pending> removals;
  /// A message waiting to come up; it takes its line from the pool only then, so a burst holds no more lines
  /// than are on show.
  struct Waiting {
    std::string text;
    Vec4 color;
  };
  std::deque<Waiting> messageStack;
  SceneObject* TakeLine(Waiting& message);
  void Show(SceneObject& line, Vec2 at);
  std::deque<Ref<SceneObject>> showedMessage;
  static inline Ref<InGameLogManager> instance;
};

/// A feed line's motion: it rises and fades out over its lifetime on game time, and starts again each time the
/// line is shown, so lines that come up one after another never cover each other. While the line is out of sight
/// it stands still, as its lifetime does.
class FeedLineMotion : public Component {
 public:
  float rise = 150;         ///< Layout units travelled over the lifetime.
  float lifeTime = 3;       ///< Seconds, game time.
  float fadeShare = 0.35f;  ///< Last share of the lifetime spent fading out.
  void OnEnable();
  void OnFrame();

 private:
  float elapsed = 0;
  Vec2 start{0};
  bool started = false;
};

}  // namespace bay
