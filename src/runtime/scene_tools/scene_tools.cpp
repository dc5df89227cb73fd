/*
 * Gives scenes small behaviours and hand-run tools. The timed and conditional ones act from enable
 * or frame callbacks by switching objects off or on, and keep their progress in a flag, a timer or
 * a routine. TestsHelper picks its target at creation, and its debug window calls the actions on
 * it. TransformTweaker checks its settings first and then walks two hierarchies in step, from
 * parent to child.
 */
#include "runtime/scene_tools/scene_tools.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/debug_gui.h"
#include "player/character/human.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "runtime/scene_tools/debug_aids.h"
#include "services/ads/helpfull_ads_manager.h"
#include "player/character/player.h"

namespace bay {

void ChildArranger::ArrangeChildren() {
  Vec3 axis = alignmentAxis == Axis::X ? kVec3Right : alignmentAxis == Axis::Y ? kVec3Up : kVec3Forward;
  // A copy: placing a child never reorders them, but the walk must not depend on it.
  std::vector<Transform*> children = GetTransform().Children();
  // With a spacing of 2 along X, three children land at x = 0, 2 and 4; their other two local
  // coordinates become zero.
  for (size_t i = 0; i < children.size(); ++i) children[i]->SetLocalPosition(axis * (static_cast<float>(i) * spacing));
}

void AutoDisable::OnEnable() {
  if (destroy)
    SceneObject::Destroy(Owner(), duration);
  else
    StartRoutine(SwitchOff(duration));
}

// The delay is taken by value when the routine starts, so changing `duration` later does not alter
// a wait already under way.
Routine AutoDisable::SwitchOff(float after) {
  co_await Seconds(after);
  Owner().SetActive(false);
}

void TurnOffIn10sec::OnEnable() {
  timer = timeDelay;
  isTimerOn = true;
}

void TurnOffIn10sec::OnFrame() {
  if (!isTimerOn) return;
  timer -= Time::Delta();
  if (timer > 0) return;
  timer = timeDelay;
  isTimerOn = false;
  Owner().SetActive(false);
}

void EnableEnvironment::OnEnable() {
  // A copy, so that a call may add to the list or clear it without breaking this walk.
  auto calls = OnStartGame;
  for (auto& call : calls)
    if (call) call();
}

void HideMe::OnFrame() {
  if (Models.empty()) return;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // No manager counts as not sitting, so hidden models come back. The flag limits SetActive to the
  // moments of change; between them the models' own state is left alone.
  bool sits = interactions && interactions->sitInVehicle;
  if (sits && !isHiden) {
    for (auto& m : Models)
      if (SceneObject* o = m.Get()) o->SetActive(false);
    isHiden = true;
  } else if (!sits && isHiden) {
    for (auto& m : Models)
      if (SceneObject* o = m.Get()) o->SetActive(true);
    isHiden = false;
  }
}

void TestsHelper::OnCreate() {
  // A target set beforehand wins over the player.
  if (CurrentHitEntity) return;
  if (PlayerManager* m = PlayerManager::Instance()) CurrentHitEntity = Ref<HitEntity>(m->Player.Get());
}

void TestsHelper::SetDamage() {
  HitEntity* e = CurrentHitEntity.Get();
  if (!e) throw std::runtime_error("Don't have hit entity for set damage");
  e->OnHit(DamageType::Instant, nullptr, dmg, Vec3(0), Vec3(0), 0);
  UITemplate::Debug::LogMessage(fmt::format("{} took {:g} damage", e->Owner().name, dmg));
}

void TestsHelper::ChangeOnRagdoll() {
  HitEntity* e = CurrentHitEntity.Get();
  if (!e) throw std::runtime_error("Don't have hit entity for change on ragdoll");
  auto* human = dynamic_cast<Human*>(e);
  if (!human) throw std::runtime_error("Can't change on ragdoll");
  human->ReplaceOnRagdoll(CanWakeUp, false);
}

void TestsHelper::HelpfulAds() {
  if (HelpfullAdsManager* help = HelpfullAdsManager::Instance()) help->HelpTimerLength = 0;
}

void TestsHelper::OnDebugGui() {
  if (Gui::Begin("Debug tools")) {
    if (Gui::CollapsingHeader("Hit entity")) {
      HitEntity* e = CurrentHitEntity.Get();
      Gui::TextF("Target: {}", e ? e->Owner().name : std::string("none"));
      if (e) Gui::TextF("Health {:.0f} / {:.0f}", e->Health.Current, e->Health.Max);
      Gui::SliderFloat("Damage", &dmg, 0, 2000);
      if (Gui::Button("Hit")) SetDamage();
      Gui::SameLine();
      Gui::Checkbox("Can wake up", &CanWakeUp);
      if (Gui::Button("Ragdoll")) ChangeOnRagdoll();
      if (Gui::Button("No pause between help offers")) HelpfulAds();
    }
  }
  Gui::End();
}

void TransformTweaker::Tweak() {
  SceneObject* target = TargetTransform.Get();
  SceneObject* changeable = ChangeableTransform.Get();
  if (!target || !changeable) {
    Log::Warning("Not set target transform or changable transform");
    return;
  }
  if (!copyPosition && !copyRotation && !copyScale) {
    Log::Warning("At least one option should be selected in 'what to copy'");
    return;
  }
  counterDepth = 0;
  Copy(*target, *changeable);
}

// Places the parent before its children, because moving it afterwards would carry along children
// already set by world position. The walk follows the children of `to`: one without a namesake in
// `from` is skipped with everything below it, and extra children of `from` are ignored.
void TransformTweaker::Copy(SceneObject& from, SceneObject& to) {
  Transform& f = from.transform;
  Transform& t = to.transform;
  if (copyPosition) {
    if (copyLocalValue)
      t.SetLocalPosition(f.LocalPosition());
    else
      t.SetPosition(f.Position());
  }
  if (copyRotation) {
    if (copyLocalValue)
      t.SetLocalRotation(f.LocalRotation());
    else
      t.SetRotation(f.Rotation());
  }
  // Scale is copied as a local value even when `copyLocalValue` is off.
  if (copyScale) t.SetLocalScale(f.LocalScale());
  if (!recursive || counterDepth > howDeep) return;
  ++counterDepth;
  std::vector<Transform*> children = t.Children();
  for (Transform* child : children) {
    Transform* namesake = nullptr;
    // The first match wins, so siblings sharing a name in `to` all copy the same child of `from`.
    for (Transform* c : f.Children())
      if (c->Owner().name == child->Owner().name) {
        namesake = c;
        break;
      }
    if (namesake) Copy(namesake->Owner(), child->Owner());
  }
}

}  // namespace bay
