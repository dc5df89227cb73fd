#include "hud/menus/on_panel_activate.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace bay {

void OnPanelActivate::OnEnable() {
  Play(OnPanelEnableClip);
  // A panel opened again while up stays its full time.
  CancelInvoke("PanelDisable");
  Invoke("PanelDisable", kShowSeconds, [this] { PanelDisable(); });
}

void OnPanelActivate::PanelDisable() {
  Play(OnPanelDisableClip);
  Owner().SetActive(false);
}

void OnPanelActivate::Play(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = Get<AudioSource>();
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

}  // namespace bay
