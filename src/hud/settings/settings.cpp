#include "hud/settings/settings.h"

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

bool Settings::Music() { return Preferences::GetInt(kMusicKey, 1) != 0; }
bool Settings::Sound() { return Preferences::GetInt(kSoundKey, 1) != 0; }

void Settings::ApplyStored() {
  Apply(&AudioMixer::Main(), "Music", Music());
  Apply(&AudioMixer::Main(), "Sound", Sound());
}

void Settings::OnEnable() {
  SetMusic(Music());
  SetSound(Sound());
  AdsManager::ShowMrec("sting_pnl");
}

void Settings::SetMusic(bool on) {
  Preferences::SetInt(kMusicKey, on ? 1 : 0);
  Preferences::Save();
  if (Toggle* t = musicToggle.Get()) t->SetIsOnWithoutNotify(on);
  Apply(audioMixer, "Music", on);
}

void Settings::SetSound(bool on) {
  Preferences::SetInt(kSoundKey, on ? 1 : 0);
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
