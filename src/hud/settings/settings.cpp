/*
 * Carries the music and sound switches between the saved values, the toggles and the mixer. Each
 * setter stores the value, redraws its toggle and sets the group's level in decibels, and opening
 * the panel runs the stored values through the same setters.
 */
#include "hud/settings/settings.h"

#include "economy/menu_profile/save_data.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "services/ads/ads_manager.h"

namespace bay {

namespace {
void Apply(AudioMixer* mixer, const char* group, bool on) {
  if (mixer) mixer->SetFloat(group, on ? Settings::kOnDb : Settings::kOffDb);
}
}  // namespace

bool Settings::Music() { return SaveData::Music(); }
bool Settings::Sound() { return SaveData::Sound(); }

void Settings::ApplyStored() {
  // Static, so it has no panel to ask and goes straight to the main mixer.
  Apply(&AudioMixer::Main(), "Music", Music());
  Apply(&AudioMixer::Main(), "Sound", Sound());
}

void Settings::OnEnable() {
  SetMusic(Music());
  SetSound(Sound());
  AdsManager::ShowMrec("sting_pnl");
}

void Settings::SetMusic(bool on) {
  SaveData::SetMusic(on);
  Preferences::Save();
  // Set without notifying, so that moving the toggle from code does not raise its change event
  // again.
  if (Toggle* t = musicToggle.Get()) t->SetIsOnWithoutNotify(on);
  Apply(audioMixer, "Music", on);
}

void Settings::SetSound(bool on) {
  SaveData::SetSound(on);
  Preferences::Save();
  if (Toggle* t = soundToggle.Get()) t->SetIsOnWithoutNotify(on);
  Apply(audioMixer, "Sound", on);
}

void Settings::Cross() {
  AdsManager::HideMrec();
  Owner().SetActive(false);
  AdsManager::ShowInterstitilAd("Intr_sting_clos", true);
}

}  // namespace bay
