/*
 * Swaps the panels of a screen by hiding the current one before showing the next, then counts and
 * plays a click. Opening the panel that is already current does nothing, not even a click.
 */
#include "hud/panels/menu_panel_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/system/application.h"

namespace bay {

void MenuPanelManager::OnStart() {
  if (FirstOpen.Get() && !currentPanelAnimator.Get()) OpenPanel(FirstOpen.Get());
}

void MenuPanelManager::CloseCurrent() {
  if (SceneObject* current = currentPanelAnimator.Get()) current->SetActive(false);
}

void MenuPanelManager::Click() {
  ++clicks;
  if (AudioSource* source = Owner().Get<AudioSource>(); source && source->IsActiveAndEnabled()) source->Play();
}

void MenuPanelManager::OpenPanel(SceneObject* panel) {
  if (panel == currentPanelAnimator.Get()) return;
  CloseCurrent();
  if (panel) panel->SetActive(true);
  currentPanelAnimator = panel;
  Click();
}

void MenuPanelManager::SwitchPanel(SceneObject* panel) {
  CloseCurrent();
  // The comparison needs the old current panel, so it comes before the reassignment. Switching to
  // the panel already open leads back to `FirstOpen`.
  SceneObject* next = panel == currentPanelAnimator.Get() ? FirstOpen.Get() : panel;
  if (next) next->SetActive(true);
  currentPanelAnimator = next;
  Click();
}

void MenuPanelManager::ExitApplication() { Application::Quit(); }

}  // namespace bay
