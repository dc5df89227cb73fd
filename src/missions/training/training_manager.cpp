#include "missions/training/training_manager.h"

#include "platform/ui/toggle.h"

#include <algorithm>
#include <cmath>

#include "hud/menus/back_button.h"
#include "hud/menus/shows_with_keys.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/gameplay_utils.h"

namespace bay {

// ---- Trainings ----

const std::string& TrainingBase::Description() const { return WordedForKeys::For(ObjectDescription, KeysDescription); }

std::string TrainingBase::GetContinueMessage() const {
  return WordedForKeys::For("Tap anywhere to continue.", "Click or press Space to continue.");
}

void TrainingBase::StartTraining() {
  if (GameplayUtils::OnPause()) return;
  GameplayUtils::PauseGame();
  timeWasFreezed = true;
}

void TrainingBase::EndTraining() {
  if (timeWasFreezed) {
    GameplayUtils::ResumeGame();
    timeWasFreezed = false;
  }
  if (TrainingManager* m = TrainingManager::Instance()) m->TrainingEnd();
}

bool TrainingInput::CheckUsedAxis(std::string_view axisName, bool canBeNegative, bool isButton) {
  if (isButton) return VirtualInput::GetButton(axisName);
  float v = VirtualInput::GetAxis(axisName);
  return (canBeNegative ? std::abs(v) : v) > 0;
}

void TrainingInput::OnFrame() {
  TrainingManager* m = TrainingManager::Instance();
  if (!m || m->CurrentTraining() != this) return;
  bool all = true;
  for (TestAxis& t : TestableAxis) {
    if (t.TestComplete) continue;
    // Use time adds up over separate presses.
    const bool used = CheckUsedAxis(t.AxisName, t.CanBeNegative, t.IsButton) ||
                      (!t.OrAxisName.empty() && CheckUsedAxis(t.OrAxisName, t.CanBeNegative, false));
    if (used) t.CurrentHoldTime += Time::Delta();
    t.TestComplete = t.HoldTime <= t.CurrentHoldTime;
    all = all && t.TestComplete;
  }
  if (all) EndTraining();
}

void TrainingInput::EndTraining() {
  for (TestAxis& t : TestableAxis) t.TestComplete = false, t.CurrentHoldTime = 0;
  if (TrainingManager* m = TrainingManager::Instance()) m->TrainingEnd();
}

void TrainingObjectTracker::TrackedObjectActivate() {
  if (TrainingManager* m = TrainingManager::Instance()) m->TrackedObjectActivated(*this);
}

void TrainingObjectTracker::OnDestroy() {
  if (TrainingManager* m = TrainingManager::Instance()) m->TrackedObjectDestroyed(*this);
}

uint32_t TrainingObjectTracker::PointerEvents() const {
  const Selectable* control = Owner().Get<Selectable>();
  return control && control->IsInteractable() ? kPointerDown : 0u;
}

void TrainingObjectTracker::OnPointerDown(PointerEvent& e) {
  if (TrainingManager* m = TrainingManager::Instance()) m->TrackedControlPressed(*this, e.ByKey());
}

// ---- Manager ----

// ---- The settings switch ----

void TrainingBoxPlacement::OnEnable() {
  if (!kept.empty()) return;
  for (const Place& p : Places) {
    RectTransform* r = p.target.Get();
    kept.push_back(r ? Kept{r->AnchorMin(), r->AnchorMax(), r->AnchoredPosition(), r->SizeDelta()} : Kept{});
    if (!r) continue;
    r->SetAnchors(p.anchor, p.anchor);
    r->SetAnchoredPosition(p.position);
    if (p.size != Vec2(0)) r->SetSizeDelta(p.size);
  }
}

void TrainingBoxPlacement::OnDisable() {
  for (size_t i = 0; i < kept.size() && i < Places.size(); ++i)
    if (RectTransform* r = Places[i].target.Get()) {
      r->SetAnchors(kept[i].anchorMin, kept[i].anchorMax);
      r->SetAnchoredPosition(kept[i].position);
      r->SetSizeDelta(kept[i].size);
    }
  kept.clear();
}

void TrainingToggle::OnEnable() {
  if (!toggle) toggle = Get<bay::Toggle>();
  if (bay::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(!BaseProfile::SkipTraining());
}

void TrainingToggle::ToggleAction(bool isChecked) {
  BaseProfile::SetSkipTraining(!isChecked);
  if (isChecked) TrainingManager::ClearCompletedTrainingsInfo();
  if (TrainingManager* m = TrainingManager::Instance()) {
    if (bay::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(!BaseProfile::SkipTraining());
    m->SetTrainingStatus(isChecked);
    m->ClearLocalCompletedTrainingsInfo();
  }
}

void TrainingManager::ClearCompletedTrainingsInfo() { BaseProfile::ClearArray<std::string>(CompletedTrainingsArrayName); }

bool TrainingManager::IsCompleted(std::string_view name) {
  return std::find(completedTrainings.begin(), completedTrainings.end(), name) != completedTrainings.end();
}

void TrainingManager::OnCreate() {
  instance = this;
  if (!Pointers.empty() && Pointers.front()) pointerImage = Pointers.front()->Owner().Get<Image>();
  trainingSkipped = BaseProfile::SkipTraining();
  completedTrainings = BaseProfile::ResolveArray<std::string>(CompletedTrainingsArrayName).value_or(std::vector<std::string>{});
}

void TrainingManager::OnStart() { StartRoutine(QueueStartTrainings()); }

void TrainingManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

Routine TrainingManager::QueueStartTrainings() {
  co_await Seconds(TimeToStartTrainings);
  for (Ref<TrainingBase>& t : StartTrainings) {
    if (!t || !t->ObjectForActive) continue;
    AddTrainingInQueue(*t);
    WatchedAtObject(t->ObjectForActive->Owner(), *t);
  }
  for (Ref<TrainingBase>& t : OnActiveTrainings)
    if (t && t->ObjectForActive) WatchedAtObject(t->ObjectForActive->Owner(), *t);
}

void TrainingManager::InitOffSceneTraining(TrainingBase& training) {
  if (training.ObjectForActive) WatchedAtObject(training.ObjectForActive->Owner(), training);
}

void TrainingManager::AddTrainingInQueue(TrainingBase& training) {
  for (const Ref<TrainingBase>& t : trainingsQueue)
    if (t.Get() == &training) return;
  trainingsQueue.emplace_back(&training);
}

void TrainingManager::RemoveFromQueue(const TrainingBase* training) {
  std::erase_if(trainingsQueue, [training](const Ref<TrainingBase>& t) { return !t || t.Get() == training; });
}

bool TrainingManager::Queued(const TrainingBase& training) const {
  return std::any_of(trainingsQueue.begin(), trainingsQueue.end(),
                     [&training](const Ref<TrainingBase>& t) { return t.Get() == &training; });
}

void TrainingManager::WatchedAtObject(SceneObject& obj, TrainingBase& training) {
  if (trackedObjects.contains(&obj)) return;
  // The tracker reports an activation at once when the object is active; with no record yet it is ignored, so
  // such a training waits for the element's next activation.
  obj.Add<TrainingObjectTracker>();
  trackedObjects[&obj] = &training;
}

void TrainingManager::TrackedObjectActivated(TrainingObjectTracker& tracker) {
  if (trainingSkipped) return;
  auto it = trackedObjects.find(&tracker.Owner());
  if (it == trackedObjects.end() || !it->second) return;
  lastTrainingEndTime = Time::RealNow();
  AddTrainingInQueue(*it->second);
}

void TrainingManager::TrackedObjectDestroyed(TrainingObjectTracker& tracker) {
  auto it = trackedObjects.find(&tracker.Owner());
  if (it == trackedObjects.end()) return;
  RemoveFromQueue(it->second.Get());
  trackedObjects.erase(it);
}

void TrainingManager::TrackedControlPressed(TrainingObjectTracker& tracker, bool byKey) {
  if (trainingSkipped) return;
  auto it = trackedObjects.find(&tracker.Owner());
  TrainingBase* training = it == trackedObjects.end() ? nullptr : it->second.Get();
  if (!training || !training->PassedByItsControl()) return;
  if (training == currentTraining.Get()) {
    // A finger reaches the control through the veil, whose own tap ends the hint first; a key goes round it.
    if (byKey) training->ClickOnPanel();
  } else if (Queued(*training)) {
    // Shown now, it would come over what the press has begun (the way into a car) and hold it.
    RemoveFromQueue(training);
    if (!IsCompleted(training->TrainingName)) MarkCompleted(training->TrainingName);
  }
}

bool TrainingManager::PanelShownOver(const TrainingBase& training) {
  const RectTransform* element = training.ObjectForActive.Get();
  // A dialog's lines switch the controls' canvas off: the control is there but not drawn, and the dialog, drawn
  // over the veil, would take the tap meant for the hint.
  for (const SceneObject* p = element ? &element->Owner() : nullptr; p; p = p->Parent())
    if (const Canvas* c = p->Get<Canvas>(); c && !c->Enabled()) return true;
  // The pause card lets the game's keys through for P to shut it, but a hint over it would take its taps and turn
  // the back keys off, and leave the player paused under the veil.
  if (const TrainingManager* m = instance.Get())
    for (const Ref<SceneObject>& screen : m->WaitBehindScreens)
      if (screen && screen->ActiveInHierarchy()) return true;
  Input* input = Input::Current();
  if (!input || !input->GameKeysHeld()) return false;
  // A hint that points into the panel itself (a station on the metro map) is what that panel is for.
  return !(element && HoldsGameKeys::Covers(element->Owner()));
}

void TrainingManager::OnFrame() {
  if (TrainingBase* shown = currentTraining.Get()) {
    if (!trainingSkipped) StepAsideUnderPanels(*shown);
    // A player who turns from the screen to the keys while a hint shows (or back) reads it for what he now uses.
    if (Text* message = MessageText.Get(); message && message->text != shown->Description())
      message->text = shown->Description();
    if (Text* hint = ToContinueMessageText.Get()) {
      std::string wanted = shown->GetContinueMessage();
      if (hint->text != wanted) hint->text = std::move(wanted);
    }
    return;
  }
  if (trainingSkipped || trainingsQueue.empty()) return;
  if (lastTrainingEndTime >= 0 && Time::RealNow() - lastTrainingEndTime < TimeBetweenTrainings) return;
  RemoveFromQueue(nullptr);  // drops trainings destroyed meanwhile
  // Those that could never start leave first, so that one waiting for a panel to close holds back only what
  // would really show.
  while (!trainingsQueue.empty() && !CanStart(*trainingsQueue.front())) RemoveFromQueue(trainingsQueue.front().Get());
  // A hint waits, in its place in the queue, while a panel such as the full map lies over play, and while the hero
  // gets into a vehicle or out of one: due as he steps out, it would come up over his way back in, and stand over
  // the wheel pointing at an on-foot control that is no longer there.
  if (trainingsQueue.empty() || PanelShownOver(*trainingsQueue.front())) return;
  if (const PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
      hands && hands->TakingOrLeavingVehicle())
    return;
  StartTraining(*trainingsQueue.front());
}

void TrainingManager::StepAsideUnderPanels(TrainingBase& training) {
  SceneObject* panel = TrainingPanel.Get();
  if (!panel) return;
  // A panel that comes up while a hint shows (a giver's lines as the hero walks into a job, the full map tapped
  // through the veil, an ad's card) has the screen: the hint's veil, text and skip control would lie over it or
  // under it, over what the player must read or press. The hint keeps its place and comes back as it was.
  // A hint that lets the game run also steps aside while what it points at is not on screen (the on-foot punch
  // button once he has taken the wheel) and comes back with it. One that holds the game keeps its place: it must
  // never leave the game held with nothing shown.
  const RectTransform* element = training.ObjectForActive.Get();
  const bool elementGone = !training.timeWasFreezed && element && !element->Owner().ActiveInHierarchy();
  const bool covered = PanelShownOver(training) || elementGone;
  if (covered == steppedAside) return;
  steppedAside = covered;
  panel->SetActive(!covered);
  // The back keys are off only while the hint's veil shows: the panel over it takes them (P shuts the pause card).
  BackButton::ChangeBackButtonsStatus(covered);
  if (covered) return;
  // What came over it may have set the game running again: a hint that holds the game holds it again.
  if (training.timeWasFreezed && !GameplayUtils::OnPause()) GameplayUtils::PauseGame();
}

bool TrainingManager::CanStart(const TrainingBase& training) {
  const RectTransform* element = training.ObjectForActive.Get();
  return element && element->Owner().ActiveInHierarchy() && !IsCompleted(training.TrainingName);
}

void TrainingManager::StartTraining(TrainingBase& training) {
  if (trainingSkipped) return;
  if (!CanStart(training)) {
    RemoveFromQueue(&training);  // not retried
    return;
  }
  RectTransform* element = training.ObjectForActive.Get();
  currentTraining = &training;
  steppedAside = false;
  shownFrame = Time::FrameCount();
  if (TrainingPanel) TrainingPanel->SetActive(true);
  training.Owner().SetActive(true);
  if (MessageText) MessageText->text = training.Description();
  if (ToContinueMessageText) ToContinueMessageText->text = training.GetContinueMessage();
  ConfigureHelper(*element);
  if (RectTransform* helper = EmptyHelper.Get()) {
    for (Ref<RectTransform>& pointer : Pointers) {
      if (!pointer) continue;
      // Re-expressed under the pointer's parent, the helper covers the element's screen area there.
      helper->Owner().SetParent(pointer->Owner().Parent(), true);
      pointer->SetAnchors(helper->AnchorMin(), helper->AnchorMax());
      pointer->SetAnchoredPosition(helper->AnchoredPosition());
      pointer->SetSizeDelta(helper->SizeDelta() * (1 + training.AdditionalPointerScalling));
      pointer->SetPivot(helper->Pivot());
    }
  }
  if (Image* pointer = pointerImage.Get()) {
    if (Image* look = element->Owner().Get<Image>()) {
      pointer->sprite = look->sprite;
      pointer->preserveAspect = look->preserveAspect;
      pointer->type = look->type;
    } else {
      pointer->sprite = nullptr;
      pointer->preserveAspect = true;
      pointer->type = ImageType::Simple;
    }
  }
  training.StartTraining();
  BackButton::ChangeBackButtonsStatus(false);
}

void TrainingManager::ConfigureHelper(RectTransform& element) {
  RectTransform* helper = EmptyHelper.Get();
  if (!helper) return;
  helper->Owner().SetParent(element.Owner().Parent(), true);
  helper->Owner().transform.SetLocalScale(Vec3(1));
  helper->SetAnchors(element.AnchorMin(), element.AnchorMax());
  helper->SetAnchoredPosition(element.AnchoredPosition());
  helper->SetSizeDelta(element.SizeDelta());
  helper->SetPivot(element.Pivot());
}

void TrainingManager::TrainingEnd() {
  TrainingBase* training = currentTraining.Get();
  if (!training) return;
  MarkCompleted(training->TrainingName);
  RemoveFromQueue(training);
  training->Owner().SetActive(false);
  currentTraining = nullptr;
  steppedAside = false;
  if (TrainingPanel) TrainingPanel->SetActive(false);
  lastTrainingEndTime = Time::RealNow();
  BackButton::ChangeBackButtonsStatus(true);
}

void TrainingManager::MarkCompleted(const std::string& name) {
  BaseProfile::StoreLastElementOfArray<std::string>(name, CompletedTrainingsArrayName);
  completedTrainings.push_back(name);
}

void TrainingManager::ClickOnBlockerPanel() {
  if (TrainingBase* t = currentTraining.Get()) t->ClickOnPanel();
}

void TrainingManager::ClickOnBlockerPanel(int64_t pressFrame) {
  // The hint is first drawn at the end of the frame that brings it up. A press taken in the frame after that one
  // was made while it was being drawn, before the hint could be seen.
  if (pressFrame <= shownFrame + 1) return;
  ClickOnBlockerPanel();
}

void TrainingManager::SkipTraining() {
  trainingSkipped = true;
  BaseProfile::SetSkipTraining(true);
  if (TrainingBase* t = currentTraining.Get()) t->EndTraining();
  trainingsQueue.clear();
}

void TrainingManager::CompleteThisTraining() {
  if (TrainingBase* t = currentTraining.Get()) t->EndTraining();
}

}  // namespace bay
