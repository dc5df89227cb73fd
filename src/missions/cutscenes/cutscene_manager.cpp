/*
 * Plays a cutscene as a sequence of frames, each a group of scenes started together. Init opens
 * the panel and starts the first frame; a scene that ends by itself reports through CheckFrame,
 * which moves on through StopFrame and StartMove until StopScene closes the panel and calls the
 * normal callback. When a frame's time runs out, StopAllFrame ends the whole sequence and calls
 * the forced callback instead.
 */
#include "missions/cutscenes/cutscene_manager.h"

#include <algorithm>

#include "hud/menus/menu_panel_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "player/managers/player_die_manager.h"

namespace bay {

// The manager passes false when it ends a scene, so that it isn't called back while stopping a
// frame. IsPlaying is cleared first because CheckFrame reads it.
void Cutscene::EndScene(bool isCheck) {
  IsPlaying = false;
  if (isCheck)
    if (CutsceneManager* m = mainManager.Get()) m->CheckFrame(*this);
}

// ---- Fade ----

void AnimatePanel::StartScene() {
  CutscenePanel* panel = CutscenePanel::Instance();
  SceneObject* o = panel ? panel->CutsceneAnimator.Get() : nullptr;
  img = o ? o->Get<Image>() : nullptr;
  timer = 0;
  CurrentColor = StartColor;
  if (Image* i = img.Get()) i->color = CurrentColor;
  Cutscene::StartScene();
}

void AnimatePanel::OnFrame() {
  if (!IsPlaying) return;
  if (timer > TimeOut) EndScene(true);
  // The blend of this frame still happens, so a fade that times out keeps its last colour.
  timer += Time::Delta();
  // The share grows with elapsed time, so the fade starts slowly: at Speed 2 and 0.02 s frames it
  // is 0.04 of the remaining gap after 1 s. The clamp prevents overshooting EndColor.
  float t = std::clamp(Speed * Time::Delta() * timer, 0.0f, 1.0f);
  CurrentColor += (EndColor - CurrentColor) * t;
  if (Image* i = img.Get()) i->color = CurrentColor;
}

void AnimatePanel::EndScene(bool isCheck) {
  Cutscene::EndScene(isCheck);
  if (Image* i = img.Get()) i->color = Vec4(0);
}

// ---- Panel ----

void CutscenePanel::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void CutscenePanel::Open() {
  if (MenuPanelManager* m = MenuManager.Get()) m->OpenPanel(CutsceneAnimator.Get());
  if (SceneObject* c = Controls.Get()) c->SetActive(false);
}

void CutscenePanel::Close() {
  if (MenuPanelManager* m = MenuManager.Get()) m->OpenPanel(mainAnimator.Get());
  if (SceneObject* c = Controls.Get()) c->SetActive(true);
}

// ---- Sequencer ----

void CutsceneManager::Init(Callback cb, Callback forcedCallback) {
  if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Open();
  callback = std::move(cb);
  sceneIndex = 0;
  fCallback = std::move(forcedCallback);
  // Set before StartMove, because with no frames that goes straight to StopScene, which does
  // nothing unless init is true.
  init = true;
  // The player's death stops the sequence by force, only while it runs.
  Unsubscribe();
  if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
    diedSource = deaths;
    deaths->PlayerDiedEvent.Add(this, &CutsceneManager::OnPlayerDied);
  }
  StartMove();
}

void CutsceneManager::StartMove() {
  if (sceneIndex < 0 || sceneIndex >= static_cast<int>(Scenes.size())) {
    StopScene();  // a sequence without frames ends at once
    return;
  }
  Frame& frame = Scenes[sceneIndex];
  for (Ref<Cutscene>& s : frame.Scenes) {
    if (!s) continue;
    s->Init(*this);
    s->StartScene();
  }
  // This is a limit, not a cue for the next frame: if it runs out first, OnFrame stops the whole
  // sequence.
  timer = frame.Time;
}

void CutsceneManager::OnFrame() {
  if (!init) return;
  timer -= Time::Delta();
  if (timer <= 0) StopAllFrame();
}

void CutsceneManager::CheckFrame(Cutscene& scene) {
  if (!init || sceneIndex >= static_cast<int>(Scenes.size())) return;
  if (scene.IsMainAction && Scenes[sceneIndex].EndMainAction) {
    StopFrame();
    if (!init) return;
  }
  // Looked up after StopFrame, which may have moved sceneIndex on.
  const Frame& frame = Scenes[sceneIndex];
  bool playing = std::any_of(frame.Scenes.begin(), frame.Scenes.end(),
                             [](const Ref<Cutscene>& s) { return s && s->IsPlaying; });
  if (!playing) StopFrame();
}

void CutsceneManager::StopFrame() {
  if (sceneIndex >= static_cast<int>(Scenes.size())) return;
  for (Ref<Cutscene>& s : Scenes[sceneIndex].Scenes)
    if (s && s->IsPlaying) s->EndScene(false);
  if (sceneIndex + 1 < static_cast<int>(Scenes.size())) {
    ++sceneIndex;
    StartMove();
  } else {
    StopScene();
  }
}

// The callback is copied before the call, since one that runs Init replaces the stored function
// while it is executing.
void CutsceneManager::StopScene() {
  if (init) {
    if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
    init = false;
    Unsubscribe();
    // The callback may start this sequence again.
    if (Callback cb = callback) cb();
  }
}

// With no sequence running, this calls nothing back and only ends scenes still playing.
void CutsceneManager::StopAllFrame() {
  bool was = init;
  if (init)
    if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
  init = false;
  Unsubscribe();
  if (was)
    if (Callback cb = fCallback) cb();
  for (Frame& frame : Scenes)
    for (Ref<Cutscene>& s : frame.Scenes)
      if (s && s->IsPlaying) s->EndScene(false);
}

void CutsceneManager::Unsubscribe() {
  // Uses the source remembered by Init, so the removal goes to the same object that was subscribed
  // to.
  if (PlayerDieManager* deaths = diedSource.Get()) deaths->PlayerDiedEvent.Remove(this, &CutsceneManager::OnPlayerDied);
  diedSource = nullptr;
}

}  // namespace bay
