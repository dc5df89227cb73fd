#include "hud/menus/menu_panel_manager.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"

namespace bay {

namespace {
void SetOpen(SceneObject& panel, bool open) {
  if (Animator* a = panel.Get<Animator>()) a->SetBool("Open", open);
}
}  // namespace

void MenuPanelManager::OpenPanel(SceneObject& panel) {
  SceneObject* old = current.Get();
  if (!old) old = FirstOpen.Get();
  if (old && old != &panel) {
    SetOpen(*old, false);
    old->SetActive(false);
  }
  panel.SetActive(true);
  SetOpen(panel, true);
  current = Ref<SceneObject>(panel);
}

}  // namespace bay
