/*
 * Keeps a table of running tweens and moves the top-level ones forward each time Step is called.
 * The factory functions add a record and return a handle that holds just its id, so handle calls
 * look the record up again and change nothing once it has ended. Step passes the frame's time to
 * Advance, which uses up the delay, counts cycles and calls Evaluate; that either eases a fraction
 * into the setter or samples the steps of a sequence. Ended records are marked killed and freed
 * later, because setters and callbacks may kill or create tweens while they run.
 */
#include "platform/core/tween.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace bay {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;

struct SequenceStep {
  float start = 0;
  uint64_t child = 0;  ///< A nested tween, or 0 for a callback.
  std::function<void()> callback;
};

struct TweenRecord {
  uint64_t id = 0;
  uint64_t parent = 0;  ///< The sequence that plays it, or 0.
  ObjectId owner;
  float delay = 0;
  float duration = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  bool isSequence = false;
  std::vector<SequenceStep> steps;
  int64_t bornFrame = 0;
  float delayLeft = -1;  ///< Below zero until the first step reads the delay.
  float time = 0;
  int cycle = 0;
  float sequencePrevious = -1;  ///< Sequence time at the last evaluation, -1 at a cycle's start.
  bool killed = false;

  // Endless loops give infinity, which is why Insert caps a step's loops before adding this to the
  // sequence's length.
  float Total() const { return loops < 0 ? std::numeric_limits<float>::infinity() : duration * loops; }
};

// Records sit behind unique_ptr, so a reference to one stays valid when a callback adds more. The
// map's order by id is also the order of creation.
std::map<uint64_t, std::unique_ptr<TweenRecord>>& Records() {
  static std::map<uint64_t, std::unique_ptr<TweenRecord>> records;
  return records;
}
// Starts at 1 because an id of 0 stands for no tween in handles, parents and steps.
uint64_t nextId = 1;

TweenRecord* FindAny(uint64_t id) {
  auto it = Records().find(id);
  return it == Records().end() ? nullptr : it->second.get();
}

/// A live tween; killed ones read as gone at once.
TweenRecord* Find(uint64_t id) {
  TweenRecord* r = FindAny(id);
  return r && !r->killed ? r : nullptr;
}

TweenRecord& Create(float duration, std::function<void(float)> apply) {
  auto r = std::make_unique<TweenRecord>();
  r->id = nextId++;
  // A negative, NaN or infinite duration becomes 0, and Advance finishes such a tween as soon as
  // its delay is over.
  r->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
  r->apply = std::move(apply);
  r->bornFrame = Time::FrameCount();
  TweenRecord& ref = *r;
  Records().emplace(ref.id, std::move(r));
  return ref;
}

/// Marks a tween and its steps as ended; they are freed after the step, since a callback of theirs may be running.
void Erase(uint64_t id) {
  TweenRecord* r = FindAny(id);
  if (!r || r->killed) return;
  r->killed = true;
  for (auto& step : r->steps)
    if (step.child) Erase(step.child);
}

void Sweep() {
  std::erase_if(Records(), [](const auto& entry) { return entry.second->killed; });
}

bool stepping = false;

// Logs a std::exception from the callback instead of passing it on, so one failing callback does
// not keep Step from reaching the remaining tweens.
void Call(const std::function<void()>& f, uint64_t id) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("tween {}: {}", id, e.what());
  }
}

void Evaluate(TweenRecord& r, float cycleTime, bool reversed);

/// Samples a tween that a sequence plays, at `t` seconds into all its cycles.
void SampleAt(TweenRecord& r, float t) {
  int loops = std::max(r.loops, 1);
  if (r.duration <= 0) {
    Evaluate(r, 0, false);
    return;
  }
  t = Clamp(t, 0.0f, r.duration * loops);
  // The cap keeps the very end inside the last cycle. With duration 2, two loops and t = 4 the
  // floor gives 2, capped to 1, so the time within the cycle is 2, its end, and not the start of a
  // third.
  int cycle = std::min(FloorToInt(t / r.duration), loops - 1);
  Evaluate(r, t - cycle * r.duration, r.loopType == LoopType::Yoyo && cycle % 2 == 1);
}

void EvaluateSequence(TweenRecord& r, float local) {
  float previous = r.sequencePrevious;
  r.sequencePrevious = local;
  // Steps run in the order they were added; a step started or ended since the last look is brought up to date.
  for (size_t i = 0; i < r.steps.size(); ++i) {
    // A copy, since the callback may append to this sequence and so move the vector's storage
    // while it runs.
    SequenceStep step = r.steps[i];
    if (!step.child) {
      // Fires when the start lies after the last look and no later than this one. The -1 at a
      // cycle's start lets a callback at time 0 fire too.
      if (previous < step.start && step.start <= local) Call(step.callback, r.id);
      continue;
    }
    TweenRecord* child = Find(step.child);
    if (!child) continue;
    float end = step.start + child->Total();
    // Skips a tween that has not begun or that the last look already saw ended. The look that
    // crosses the end still samples it, and SampleAt clamps the time so it lands on its final
    // value.
    if (local < step.start || previous >= end) continue;
    SampleAt(*child, local - step.start);
    if (previous < end && end <= local) {
      // Copied and not moved: the step stays alive after it completes, because a looping sequence
      // plays it again.
      auto done = child->onComplete;
      Call(done, child->id);
    }
  }
}

void Evaluate(TweenRecord& r, float cycleTime, bool reversed) {
  if (r.isSequence) {
    EvaluateSequence(r, reversed ? r.duration - cycleTime : cycleTime);
    return;
  }
  if (!r.apply) return;
  float p = r.duration > 0 ? Clamp01(cycleTime / r.duration) : 1.0f;
  // Flipped before easing, so the way back retraces the same curve. A quarter into a reversed
  // cycle p is 0.75, which OutQuad turns into 0.9375.
  if (reversed) p = 1 - p;
  try {
    r.apply(EaseValue(r.ease, p));
  } catch (const std::exception& e) {
    Log::Error("tween {}: {}", r.id, e.what());
    // SetLoops cannot store 0, so Advance can read it as a sign to finish this tween.
    r.loops = 0;
  }
}

bool Reversed(const TweenRecord& r, int cycle) { return r.loopType == LoopType::Yoyo && cycle % 2 == 1; }

/// Runs the end of the last cycle and the completion call, then drops the tween.
void Finish(uint64_t id) {
  TweenRecord* r = Find(id);
  if (!r) return;
  // An endless tween ends at its current cycle. For a yoyo of two loops the last cycle is 1, which
  // is reversed, so it ends on its start value.
  int last = r->loops < 0 ? r->cycle : std::max(r->loops, 1) - 1;
  Evaluate(*r, r->duration, Reversed(*r, last));
  if ((r = Find(id))) {
    // Taken out and the tween erased before the call, so the handle already reads as inactive
    // inside the callback and killing it there does nothing.
    auto done = std::move(r->onComplete);
    Erase(id);
    Call(done, id);
  }
}

/// Advances a top-level tween; false once it has ended.
bool Advance(uint64_t id, float delta) {
  TweenRecord* r = Find(id);
  if (!r) return false;
  if (!r->owner.IsNone() && !ObjectRegistry::Resolve(r->owner)) {
    Erase(id);
    return false;
  }
  if (r->bornFrame == Time::FrameCount()) delta = 0;  // that frame's time passed before the tween existed
  // Read at the first step and not at creation, so a SetDelay chained after the factory call still
  // counts.
  if (r->delayLeft < 0) r->delayLeft = r->delay;
  if (r->delayLeft > 0) {
    r->delayLeft -= delta;
    if (r->delayLeft > 0) return true;
    // Time left over from the delay goes into the tween. With 0.1 s of delay left and a 0.25 s
    // frame, it starts 0.15 s in.
    delta = -r->delayLeft;
    r->delayLeft = 0;
  }
  if (r->duration <= 0 || r->loops == 0) {
    Finish(id);
    return false;
  }
  r->time += delta;
  // A long frame may cross several cycles, and each is evaluated at its end so that a sequence
  // misses no step. With duration 1, three loops and time 2.5, two passes leave cycle 2 at time
  // 0.5.
  while (r->time >= r->duration && (r->loops < 0 || r->cycle < r->loops - 1)) {
    Evaluate(*r, r->duration, Reversed(*r, r->cycle));
    // The setter or a callback may have killed the tween, so it is looked up again before its
    // fields are changed.
    if (!(r = Find(id))) return false;
    r->time -= r->duration;
    ++r->cycle;
    r->sequencePrevious = -1;
  }
  if (r->loops >= 0 && r->time >= r->duration) {
    Finish(id);
    return false;
  }
  Evaluate(*r, r->time, Reversed(*r, r->cycle));
  return Find(id) != nullptr;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InBack:
      // Dips below zero before it rises: t = 0.5 gives about -0.088.
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case Ease::InOutBack: {
      float s = kBackInOutOvershoot;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InElastic:
      // The ends are returned exactly, since the formula alone would give about -0.0005 at t = 0.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - kElasticPeriod / 4) * (2 * kPi) / kElasticPeriod);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t - kElasticPeriod / 4) * (2 * kPi) / kElasticPeriod) + 1;
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      float period = kElasticPeriod * 1.5f;
      float u = t * 2 - 1;
      if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - period / 4) * (2 * kPi) / period);
      return std::pow(2.0f, -10 * u) * std::sin((u - period / 4) * (2 * kPi) / period) * 0.5f + 1;
    }
  }
  return t;
}

// ---- Handle ----

bool TweenHandle::IsActive() const { return Find(id) != nullptr; }

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenRecord* r = Find(id)) r->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenRecord* r = Find(id)) r->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (TweenRecord* r = Find(id)) {
    // A count of 0 becomes 1, and any negative count is stored as -1 for endless.
    r->loops = count < 0 ? -1 : std::max(count, 1);
    r->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool real) {
  if (TweenRecord* r = Find(id)) r->realTime = real;
  return *this;
}

TweenHandle& TweenHandle::SetOwner(const Object& owner) {
  if (TweenRecord* r = Find(id)) r->owner = owner.Id();
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> call) {
  if (TweenRecord* r = Find(id)) r->onComplete = std::move(call);
  return *this;
}

TweenHandle& TweenHandle::Insert(float at, TweenHandle step) {
  TweenRecord* r = Find(id);
  TweenRecord* child = Find(step.id);
  // A tween can be a step of one sequence at most. A rejected one keeps no parent, so Step goes on
  // playing it by itself.
  if (!r || !r->isSequence || !child || child == r || child->parent || child->isSequence) {
    if (r && child && child->isSequence) Log::Warning("tween {}: sequences do not nest", id);
    return *this;
  }
  child->parent = id;
  if (child->loops < 0) child->loops = 1;
  // A step's own delay becomes a gap before it.
  float start = std::max(at, 0.0f) + child->delay;
  r->steps.push_back({start, child->id, {}});
  // The length is fixed here, so set a step's duration-changing options and its delay before
  // adding it. At 1 s, with delay 0.5, duration 2 and two loops, it starts at 1.5 and the sequence
  // lasts at least 5.5.
  r->duration = std::max(r->duration, start + child->Total());
  return *this;
}

TweenHandle& TweenHandle::Append(TweenHandle step) {
  TweenRecord* r = Find(id);
  return r ? Insert(r->duration, step) : *this;
}

TweenHandle& TweenHandle::Join(TweenHandle step) {
  TweenRecord* r = Find(id);
  if (!r) return *this;
  float start = 0;
  // Looks back past callbacks to the newest tween. Its start already includes its own delay, and
  // Insert adds the joined tween's delay on top; with no tween yet the start is 0.
  for (auto it = r->steps.rbegin(); it != r->steps.rend(); ++it)
    if (it->child) {
      start = it->start;
      break;
    }
  return Insert(start, step);
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
  if (TweenRecord* r = Find(id); r && r->isSequence && std::isfinite(seconds)) r->duration += std::max(seconds, 0.0f);
  return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> call) {
  // Sits at the current end without lengthening the sequence. A callback at the very end still
  // fires, because Finish evaluates the full duration.
  if (TweenRecord* r = Find(id); r && r->isSequence) r->steps.push_back({r->duration, 0, std::move(call)});
  return *this;
}

void TweenHandle::Kill(bool complete) {
  TweenRecord* r = Find(id);
  if (!r) return;
  // A step of a sequence is not completed by itself; it is just dropped, and the sequence plays on
  // without it.
  if (complete && !r->parent)
    Finish(id);
  else
    Erase(id);
}

// ---- Factory ----

TweenHandle Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
  // The end points and the setter are captured by value. The lerp is unclamped because back and
  // elastic easings go outside 0 to 1.
  return TweenHandle(Create(duration, [=](float e) { setter(LerpUnclamped(from, to, e)); }).id);
}

TweenHandle Tween::Vector2(const Vec2& from, const Vec2& to, float duration, std::function<void(Vec2)> setter) {
  return TweenHandle(Create(duration, [=](float e) { setter(from + (to - from) * e); }).id);
}

TweenHandle Tween::Vector3(const Vec3& from, const Vec3& to, float duration, std::function<void(Vec3)> setter) {
  return TweenHandle(Create(duration, [=](float e) { setter(from + (to - from) * e); }).id);
}

TweenHandle Tween::Color(const Vec4& from, const Vec4& to, float duration, std::function<void(Vec4)> setter) {
  return TweenHandle(Create(duration, [=](float e) { setter(from + (to - from) * e); }).id);
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> call) {
  // A tween of no length and no setter: once the delay is over Advance goes straight to Finish,
  // which runs the call. Even a zero delay waits for a Step.
  TweenRecord& r = Create(0, nullptr);
  r.delay = std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f;
  r.onComplete = std::move(call);
  return TweenHandle(r.id);
}

TweenHandle Tween::Sequence() {
  TweenRecord& r = Create(0, nullptr);
  r.isSequence = true;
  return TweenHandle(r.id);
}

int Tween::KillOwner(const Object& owner, bool complete) {
  // Ids are gathered first because completing a tween runs callbacks that may change the table.
  // Steps are left out, as they end with their sequence.
  std::vector<uint64_t> ids;
  for (auto& [id, r] : Records())
    if (!r->parent && !r->killed && r->owner == owner.Id()) ids.push_back(id);
  for (uint64_t id : ids) TweenHandle(id).Kill(complete);
  return static_cast<int>(ids.size());
}

void Tween::KillAll() {
  // During a step Advance still holds a reference to a record, so records are marked here and left
  // to Sweep.
  if (stepping) {
    for (auto& [id, r] : Records()) r->killed = true;
  } else {
    Records().clear();
  }
}

int Tween::ActiveCount() {
  int n = 0;
  for (auto& [id, r] : Records())
    if (!r->parent && !r->killed) ++n;
  return n;
}

void Tween::Step() {
  // A snapshot, so tweens created by callbacks wait for the next Step, and Find skips those killed
  // by an earlier one in the list.
  std::vector<uint64_t> ids;
  for (auto& [id, r] : Records())
    if (!r->parent) ids.push_back(id);
  float gameDelta = Time::Delta();
  float realDelta = Time::UnscaledDelta();
  stepping = true;
  for (uint64_t id : ids)
    if (TweenRecord* r = Find(id)) Advance(id, r->realTime ? realDelta : gameDelta);
  stepping = false;
  Sweep();
}

}  // namespace bay
