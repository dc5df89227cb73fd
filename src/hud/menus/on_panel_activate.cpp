#include "hud/menus/on_panel_activate.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace bay {

void OnPanelActivate::OnEnable() {
  if (AudioSource* source = Owner().Get<AudioSource>(); source && OnPanelEnableClip) {
    source->clip = OnPanelEnableClip;
    source->Play();
  }
  // A panel shown again before it closed gets its full time.
  CancelInvoke("PanelDisable");
  Invoke("PanelDisable", kShowSeconds, [this] { PanelDisable(); });
}

void OnPanelActivate::PanelDisable() {
  if (OnPanelDisableClip) {
    // The panel's own source goes quiet with the panel, so the closing sound gets a source that outlives it.
    SceneObject& voice = SceneObject::Create("PanelCloseSound");
    AudioSource& source = voice.Add<AudioSource>();
    if (AudioSource* own = Owner().Get<AudioSource>()) {
      source.volume = own->volume;
      source.mixerGroup = own->mixerGroup;
    }
    source.clip = OnPanelDisableClip;
    source.Play();
    SceneObject::Destroy(voice, OnPanelDisableClip->Length() + 0.1f);
  }
  Owner().SetActive(false);
}

}  // namespace bay
