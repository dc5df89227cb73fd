/*
 * Moves or turns scene objects from the pose they had at the call to a target, a share per physics
 * step, then runs a finish callback. One shared instance, found or made on demand, holds the
 * running tweens. Each step advances them, drops the finished ones and only then takes in those
 * queued meanwhile.
 */
#include "player/motor/tweener.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

void Tweener::TweenPos::Update(float dt) {
  Timeout += dt;
  // With `Time` 0.5 and 0.1 elapsed the share is 0.2; a zero time lands on the target in the first
  // step.
  float s = Time > 0 ? Clamp01(Timeout / Time) : 1.0f;
  if (SceneObject* o = object.Get()) o->transform.SetPosition(Lerp(StartPos, TargetPos, s));
}

void Tweener::TweenRot::Update(float dt) {
  Timeout += dt;
  float s = Time > 0 ? Clamp01(Timeout / Time) : 1.0f;
  if (SceneObject* o = object.Get()) o->transform.SetRotation(Slerp(StartRot, TargetRot, s));
}

Tweener& Tweener::Instance() {
  if (Tweener* t = instance.Get()) return *t;
  SceneObject* root = SceneObject::Find("CameraRoot");
  if (!root) root = &SceneObject::Create("CameraRoot");
  if (Tweener* existing = root->GetInChildren<Tweener>(true)) {
    instance = existing;
    return *existing;
  }
  Tweener& t = SceneObject::Create("Tweener", root).Add<Tweener>();
  instance = &t;
  return t;
}

void Tweener::OnCreate() {
  if (!instance) instance = this;
}

void Tweener::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void Tweener::OnPhysicsStep() { Step(Time::Delta()); }

void Tweener::Step(float dt) {
  stepping = true;
  // Finish callbacks may start tweens; those wait in `added` so this pass over the list stays valid.
  for (auto& tw : tweens) {
    tw->Update(dt);
    // The target pose is already set when the callback runs. A tween whose object is gone still
    // runs out its time and calls back.
    if (tw->Time <= tw->Timeout) {
      if (tw->callback) tw->callback();
      tw->object = nullptr;
    }
  }
  std::erase_if(tweens, [](const std::shared_ptr<Tween>& tw) { return tw->Time <= tw->Timeout; });
  stepping = false;
  // Queued tweens first move on the next step, so chained legs never share one.
  for (auto& tw : added) tweens.push_back(std::move(tw));
  added.clear();
}

void Tweener::Stop(const SceneObject& o) {
  // A stopped tween keeps its place in the list until the step over it is done; it no longer moves anything.
  for (auto* list : {&tweens, &added})
    for (auto& tw : *list)
      if (tw->object.Get() == &o) {
        tw->object = nullptr;
        tw->callback = nullptr;
        // Meets the same test that ends a finished tween, so the next sweep removes it; its
        // callback never runs.
        tw->Timeout = tw->Time;
      }
}

void Tweener::MoveTo(Transform& t, const Vec3& targetPos, float time, OnFinish onFinish) {
  auto tw = std::make_shared<TweenPos>();
  tw->object = &t.Owner();
  tw->Time = time;
  tw->StartPos = t.Position();
  tw->TargetPos = targetPos;
  tw->callback = std::move(onFinish);
  (stepping ? added : tweens).push_back(std::move(tw));
}

void Tweener::RotateTo(Transform& t, const Quat& rotation, float time, OnFinish onFinish) {
  auto tw = std::make_shared<TweenRot>();
  tw->object = &t.Owner();
  tw->Time = time;
  tw->StartRot = t.Rotation();
  tw->TargetRot = rotation;
  tw->callback = std::move(onFinish);
  (stepping ? added : tweens).push_back(std::move(tw));
}

}  // namespace bay
