/*
 * Shares one audio source between the menu clips, the timed-mission clip and the radio. One
 * instance registers, and a later one destroys its own object. OnPhysicsStep starts another random
 * clip when the source is silent and playClips is set, a flag worked out at creation and again
 * after a scene load. LendSource moves the source to InPlayGroup for the game, and PlayNextClip
 * moves it back to the group saved in menuGroup.
 */
#include "runtime/sound/background_music.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "runtime/flow/constants.h"
#include "runtime/profile/base_profile.h"
#include "runtime/sound/radio_manager.h"
#include "runtime/sound/sound_manager.h"
#include "runtime/profile/system_settings_list.h"

namespace bay {

namespace {
constexpr std::string_view kPerformanceDetectedKey = SystemSettingName(SystemSettingsList::PerformanceDetected);
}  // namespace

bool BackgroundMusic::ShouldPlayClips() {
  Scene* active = SceneManager::Active();
  return active && active->Name() == kMenuScene && BaseProfile::ResolveValue<bool>(kPerformanceDetectedKey, false);
}

void BackgroundMusic::OnCreate() {
  playClips = ShouldPlayClips();
  if (BackgroundMusic* other = instance.Get(); other && other != this) {
    // A duplicate leaves before it subscribes or sets registered, so its OnDestroy returns early
    // and the surviving instance stays registered.
    SceneObject::Destroy(Owner());
    return;
  }
  if (!Owner().transform.Parent()) SceneManager::KeepAcrossLoads(Owner());
  SceneManager::sceneLoaded.Add(this, &BackgroundMusic::OnSceneLoaded);
  _thisAudio = Get<AudioSource>();
  SoundManager& m = SoundManager::Instance();
  if (AudioSource* s = _thisAudio.Get()) {
    s->volume = MusicVolumeFactor * m.GetMusicValue();
    menuGroup = s->mixerGroup;
  }
  m.MusicChanged.Add(this, &BackgroundMusic::OnMusicChanged);
  instance = this;
  registered = true;
}

void BackgroundMusic::OnDestroy() {
  if (!registered) return;
  SceneManager::sceneLoaded.Remove(this, &BackgroundMusic::OnSceneLoaded);
  SoundManager::Instance().MusicChanged.Remove(this, &BackgroundMusic::OnMusicChanged);
  if (instance.Get() == this) instance = nullptr;
}

void BackgroundMusic::OnMusicChanged(float value) {
  if (AudioSource* s = GetAudioSource()) s->volume = MusicVolumeFactor * value;
}

void BackgroundMusic::OnSceneLoaded(Scene& scene) {
  playClips = ShouldPlayClips();
  AudioSource* s = GetAudioSource();
  if (!s) return;
  // The silent source is also what lets the next OnPhysicsStep pick a clip when the new scene is
  // the menu.
  s->Stop();
  // A timed mission left by a scene change would otherwise leave the loop on, and one clip would repeat for ever.
  if (SceneManager::Active() == &scene) s->loop = false;
}

void BackgroundMusic::OnPhysicsStep() {
  if (!playClips || Clips.empty()) return;
  AudioSource* s = GetAudioSource();
  if (!s || s->IsPlaying()) return;
  PlayNextClip();
}

void BackgroundMusic::PlayNextClip() {
  int n = static_cast<int>(Clips.size());
  int index = Random::Shared().Range(0, n);
  // With 4 clips, drawing 3 straight after 3 plays (3 + 1) % 4 = 0 instead; a single clip gives 0
  // and repeats. The caller has already ruled out an empty list and a missing source, neither of
  // which is checked here.
  if (index == lastClip) index = (index + 1) % n;
  lastClip = index;
  AudioSource* s = GetAudioSource();
  if (!menuGroup.empty()) s->mixerGroup = menuGroup;
  s->clip = Clips[static_cast<size_t>(index)];
  s->Play();
}

void BackgroundMusic::PlayTimeQuestClip() {
  if (RadioManager* radio = RadioManager::Instance()) {
    radio->DisableRadio();
    radio->BlockRadio = true;
  }
  AudioSource* s = LendSource();
  if (!s) return;
  // A mission clip that is already on the source plays on without a restart.
  if (s->clip != TimeQuestClip) s->Stop();
  s->clip = TimeQuestClip;
  s->loop = true;
  if (!s->IsPlaying() && s->clip) s->Play();
}

void BackgroundMusic::StopTimeQuestClip() {
  RadioManager* radio = RadioManager::Instance();
  if (radio) radio->BlockRadio = false;
  if (AudioSource* s = GetAudioSource()) {
    s->Stop();
    s->loop = false;
  }
  // Comes last because the radio borrows this same source: enabled any earlier, it would be cut
  // off by the Stop above.
  if (radio && RadioManager::PlayerSitsInRadioVehicle()) radio->EnableRadio();
}

bool BackgroundMusic::TimeQuestClipPlaying() const {
  AudioSource* s = GetAudioSource();
  // The loop flag is tested because StopTimeQuestClip leaves the clip on the source and clears
  // just the loop. The null test keeps an unset TimeQuestClip from matching an empty source.
  return s && s->loop && s->clip && s->clip == TimeQuestClip;
}

AudioSource* BackgroundMusic::GetAudioSource() const {
  if (AudioSource* s = _thisAudio.Get()) return s;
  return Get<AudioSource>();
}

AudioSource* BackgroundMusic::LendSource() {
  AudioSource* s = GetAudioSource();
  // Has to come before the switch to InPlayGroup, or the menu's group would be lost. A group
  // already saved is not overwritten by a later loan.
  if (s && menuGroup.empty()) menuGroup = s->mixerGroup;
  if (s && !InPlayGroup.empty()) s->mixerGroup = InPlayGroup;
  return s;
}

}  // namespace bay
