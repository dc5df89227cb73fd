#include "hud/log/in_game_log_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

namespace {

struct Preset {
  const char* format;
  Vec4 color;
};

const std::array<Preset, InGameLogManager::kTypeCount>& Presets() {
  static const std::array<Preset, InGameLogManager::kTypeCount> presets = {{
      {"{0}$", {0.8f, 1, 0.8f, 1}},
      {"+{0}HP", {1, 0.8f, 0.8f, 1}},
      {"{0}", {0.7f, 0.4f, 0.7f, 1}},
      {"{0} ammo", {0.8f, 0.8f, 0.8f, 1}},
      {"{0}", {0.8f, 0.8f, 1, 1}},
      {"'{0}' starting.", {1, 1, 0.8f, 1}},
      {"'{0}' complete!", {1, 1, 0.8f, 1}},
      {"'{0}' failed!", {1, 0, 0, 1}},
      {"{0}", {1, 0.8f, 0.1f, 1}},
      {"+{0} seconds", {1, 0.5f, 0.5f, 1}},
      {"{0}", {0, 0.5f, 1, 1}},
      {"+{0} enegry", {1, 0.5f, 1, 1}},
      {"+{0} EXP", {0, 0.8f, 0, 1}},
      {"+{0} Gems", {1, 1, 1, 1}},
      {"+{0}", {1, 1, 1, 1}},
      {"{0}$", {1, 0, 0, 1}},
  }};
  return presets;
}

/// False while something in front keeps the line out of sight (its canvas group at no alpha): its time stands
/// still meanwhile, so it is read once the cover goes.
bool InSight(const SceneObject& line) {
  const CanvasGroup* group = line.Get<CanvasGroup>();
  return !group || group->alpha > 0;
}

const Preset& PresetOf(MessageType type) {
  int i = std::clamp(static_cast<int>(type), 0, InGameLogManager::kTypeCount - 1);
  return Presets()[static_cast<size_t>(i)];
}

}  // namespace

InGameLogManager& InGameLogManager::Instance() {
  InGameLogManager* feed = instance.Get();
  if (!feed) throw std::runtime_error("InGameLogManager is not initialized");
  return *feed;
}

void InGameLogManager::OnCreate() { instance = this; }

void InGameLogManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

std::string InGameLogManager::Format(MessageType type, const std::string& text) {
  std::string out = PresetOf(type).format;
  // The text is inserted as it stands: braces in it are never read as placeholders.
  size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, text);
  return out;
}

Vec4 InGameLogManager::ColorOf(MessageType type) { return PresetOf(type).color; }

void InGameLogManager::RegisterNewMessage(MessageType messageType, const std::string& specificString) {
  if (messages.size() >= kPostRecord) messages.erase(messages.begin());
  messages.push_back({messageType, specificString});
  if (!TextSample.Get()) return;
  messageStack.push_back({Format(messageType, specificString), ColorOf(messageType)});
}

bool InGameLogManager::LogFree() const { return Time::Now() > lastMessageShowedTime + StartedShowTime; }

void InGameLogManager::OnFrame() {
  RectTransform* start = StartTextPosition.Get();
  if (!start || !start->Owner().ActiveInHierarchy()) return;
  if (!messageStack.empty() && LogFree() && !WouldPushOutUnread()) {
    SceneObject* line = TakeLine(messageStack.front());
    messageStack.pop_front();
    if (line) Show(*line, start->AnchoredPosition());
  }
  if (static_cast<int>(showedMessage.size()) >= MaxMessageCount && !showedMessage.empty()) {
    SceneObject* oldest = showedMessage.front().Get();
    RemoveMessageImmediate(oldest);
    if (!oldest) showedMessage.pop_front();
  }
}

bool InGameLogManager::WouldPushOutUnread() const {
  // A line that comes up while the list is one short of full pushes out the oldest. If that one spent part of its
  // time out of sight, it first gets the time in sight that the rhythm of the feed gives any line.
  if (showedMessage.empty() || static_cast<int>(showedMessage.size()) + 1 < MaxMessageCount) return false;
  const SceneObject* oldest = showedMessage.front().Get();
  auto it = oldest ? removals.find(oldest->Id()) : removals.end();
  if (it == removals.end() || it->second.unseen <= 0) return false;
  const double inSight = Time::Now() - it->second.shownAt - it->second.unseen;
  return inSight < (MaxMessageCount - 1) * StartedShowTime;
}

SceneObject* InGameLogManager::TakeLine(Waiting& message) {
  Text* sample = TextSample.Get();
  PoolManager* pools = PoolManager::TryInstance();
  // An exhausted pool drops the message.
  SceneObject* line = sample && pools ? pools->GetFromPool(sample->Owner()) : nullptr;
  if (!line) return nullptr;
  if (SceneObject* panel = InGameLogPanel.Get())
    line->transform.SetParent(&panel->transform, !line->Get<RectTransform>());
  line->transform.SetLocalScale(Vec3(1));
  if (Text* t = line->Get<Text>()) {
    t->text = std::move(message.text);
    t->color = message.color;
  }
  return line;
}

void InGameLogManager::Show(SceneObject& line, Vec2 at) {
  if (RectTransform* r = line.Get<RectTransform>()) r->SetAnchoredPosition(at);
  line.SetActive(true);
  showedMessage.push_back(&line);
  RoutineHandle handle = StartRoutine(Removal(&line, MessageLifeTime));
  if (removals.count(line.Id())) {
    std::string text = line.Get<Text>() ? line.Get<Text>()->text : "";
    Log::Warning("InGameLogManager: Unexpected logic, skipping message: {}", text);
  } else {
    removals[line.Id()] = {handle, Time::Now(), 0};
    lastMessageShowedTime = Time::Now();
  }
}

Routine InGameLogManager::Removal(Ref<SceneObject> message, float lifeTime) {
  auto shown = [&] {
    return std::any_of(showedMessage.begin(), showedMessage.end(), [&](auto& m) { return m.Get() == message.Get(); });
  };
  if (!message.Get() || !shown()) co_return;
  double left = lifeTime;
  do {
    co_await NextFrame();
    if (!message.Get()) co_return;
    if (InSight(*message.Get())) left -= Time::Delta();
    else if (auto it = removals.find(message->Id()); it != removals.end()) it->second.unseen += Time::Delta();
  } while (left > 0);
  RemoveMessageImmediate(message.Get());
}

void InGameLogManager::RemoveMessageImmediate(SceneObject* message) {
  if (!message) return;
  std::erase_if(showedMessage, [&](auto& m) { return m.Get() == message; });
  // The line goes back to the pool and may come up again for another message: its old removal must not take it.
  if (auto it = removals.find(message->Id()); it != removals.end()) {
    StopRoutine(it->second.routine);
    removals.erase(it);
  }
  if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(message);
}

void FeedLineMotion::OnEnable() {
  RectTransform* r = Owner().Get<RectTransform>();
  start = r ? r->AnchoredPosition() : Vec2(0);
  elapsed = 0;
  started = false;
}

void FeedLineMotion::OnFrame() {
  RectTransform* r = Owner().Get<RectTransform>();
  Text* t = Owner().Get<Text>();
  if (!r || lifeTime <= 0) return;
  if (!started) {
    // The feed places the line after enabling it; take the start from the first frame.
    start = r->AnchoredPosition();
    started = true;
  }
  if (InSight(Owner())) elapsed += Time::Delta();
  float f = Clamp01(elapsed / lifeTime);
  r->SetAnchoredPosition(start + Vec2(0, rise * f));
  float fadeFrom = 1 - fadeShare;
  if (t) t->SetAlpha(f <= fadeFrom ? 1 : Clamp01((1 - f) / fadeShare));
}

}  // namespace bay
