#include "hud/menus/menu_panel_manager.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/system/application.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {

namespace {
void SetOpen(SceneObject& panel, bool open) {
  if (Animator* a = panel.Get<Animator>(); a && a->IsInitialized()) a->SetBool(MenuPanelManager::AnimKey, open);
}
}  // namespace

void MenuPanelManager::OnStart() {
  if (FirstOpen.Get() && !currentPanelAnimator.Get()) OpenPanel(FirstOpen.Get());
}

void MenuPanelManager::CloseCurrent() {
  // Before the first frame the first panel may already show without being current.
  SceneObject* current = currentPanelAnimator.Get();
  if (!current) current = FirstOpen.Get();
  if (!current) return;
  SetOpen(*current, false);
  current->SetActive(false);
}

void MenuPanelManager::Click() {
  ++clicks;
  if (AudioSource* source = Owner().Get<AudioSource>(); source && source->IsActiveAndEnabled()) source->Play();
}

void MenuPanelManager::OpenPanel(SceneObject& panel) { OpenPanel(&panel); }

void MenuPanelManager::OpenPanel(SceneObject* panel) {
  if (panel == currentPanelAnimator.Get()) return;
  if (currentPanelAnimator.Get() || FirstOpen.Get() != panel) CloseCurrent();
  if (panel) {
    panel->SetActive(true);
    SetOpen(*panel, true);
  }
  currentPanelAnimator = panel;
  Click();
}

void MenuPanelManager::SwitchPanel(SceneObject* panel) {
  SceneObject* next = panel == currentPanelAnimator.Get() ? FirstOpen.Get() : panel;
  CloseCurrent();
  if (next) {
    SetOpen(*next, false);
    next->SetActive(true);
  }
  currentPanelAnimator = next;
  Click();
}

void MenuPanelManager::ResetSaves() {
  // The reset and the values read back after it are one save: a game killed during a new game comes back with the
  // old profile or the new one, whole.
  BaseProfile::SaveTogether oneSave;
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  // The live wallet holds the values in memory; it must read the cleared store again.
  if (PlayerInfoManager* values = PlayerInfoManager::Instance()) values->InitInfoDictionary();
}

void MenuPanelManager::ExitApplication() { Application::Quit(); }

}  // namespace bay
