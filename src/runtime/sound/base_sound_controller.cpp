/*
 * Connects audio sources and settings widgets to the channels of SoundManager. A source's volume
 * is the channel's value times its own factor, times the music volume if it plays music,
 * recomputed when its channel announces a change. The switch writes through SoundManager, whose
 * announcement comes back to the switch as well as to the sources. Listeners are added on creation
 * and must be removed from the same channel on destruction.
 */
#include "runtime/sound/base_sound_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace bay {

void BaseSoundController::OnCreate() {
  AudioSource* source = Get<AudioSource>();
  // Without an audio source nothing is registered and `listening` stays false, so OnDestroy and
  // SetInGameSound leave the channels alone.
  if (!source) return;
  SoundManager& m = SoundManager::Instance();
  // For example, sound 0.8, factor 0.5 and music 0.5 give 0.2; a source that plays no music gets
  // 0.4.
  source->volume = m.GetSoundValue() * VolumeEffect * (IsMusicPlayer ? m.GetMusicValue() : 1.0f);
  m.AddValueChangeByType(Channel(), this, &BaseSoundController::OnValueChanged);
  listening = true;
}

void BaseSoundController::OnDestroy() {
  if (listening)
    SoundManager::Instance().RemoveValueChangeByType(Channel(), this, &BaseSoundController::OnValueChanged);
  listening = false;
}

void BaseSoundController::OnValueChanged(float value) {
  AudioSource* source = Get<AudioSource>();
  if (!source) return;
  source->volume = VolumeEffect * value * (IsMusicPlayer ? SoundManager::Instance().GetMusicValue() : 1.0f);
}

void BaseSoundController::SetInGameSound(bool inGame) {
  if (IsInGameSound == inGame) return;
  SoundManager& m = SoundManager::Instance();
  // Must run before the flag changes: Channel() derives the channel from `IsInGameSound`, so
  // afterwards it would name the new channel and the old registration would remain.
  if (listening) m.RemoveValueChangeByType(Channel(), this, &BaseSoundController::OnValueChanged);
  IsInGameSound = inGame;
  if (!listening) return;
  m.AddValueChangeByType(Channel(), this, &BaseSoundController::OnValueChanged);
  // GetSoundValue ignores the mute flags, so the new channel's own flag is applied here.
  const bool muted = inGame ? m.GameSoundMuted() : m.SoundMuted();
  OnValueChanged(muted ? 0.0f : m.GetSoundValue());
}

void SoundButtonToggle::OnCreate() {
  SoundManager::Instance().AddValueChangeByType(Type, this, &SoundButtonToggle::OnValueChanged);
}

void SoundButtonToggle::OnStart() { Show(SoundManager::Instance().GetValueByType(Type)); }

void SoundButtonToggle::OnDestroy() {
  SoundManager::Instance().RemoveValueChangeByType(Type, this, &SoundButtonToggle::OnValueChanged);
}

void SoundButtonToggle::OnValueChanged(float value) { Show(value); }

void SoundButtonToggle::Show(float value) {
  // Shown without notice: a notice would run ToggleAction, and a muted channel would store volume 0.
  if (Toggle* toggle = Get<Toggle>()) toggle->SetIsOnWithoutNotify(value > 0);
}

namespace {
/// Where a channel's level waits while its switch holds it silent, so switching it on again brings that level back
/// rather than a fixed one, in this launch or a later one.
std::string_view LevelBeforeOffKey(SoundManager::SoundType type) {
  return type == SoundManager::SoundType::Music ? "MusicVolumeBeforeOff" : "SoundVolumeBeforeOff";
}
}  // namespace

void SoundButtonToggle::ToggleAction(bool on) {
  SoundManager& m = SoundManager::Instance();
  float stored = m.GetValueByType(Type);
  // Saved only above 0, so switching off a channel that is already silent keeps the level
  // remembered earlier.
  if (!on && stored > 0) Preferences::SetFloat(LevelBeforeOffKey(Type), stored);
  float kept = Preferences::GetFloat(LevelBeforeOffKey(Type), 0);
  // A missing key reads as 0 and, like a value above 1, gives way to the default. Example: at 0.7,
  // off saves 0.7 and stores 0; on then finds 0 stored, 0.7 kept, and sets 0.7.
  float restored = kept > 0 && kept <= 1 ? kept : kDefaultOnVolume;
  float volume = on ? (stored > 0 ? stored : restored) : 0.0f;
  m.SetValueByType(volume, Type);
  Slider* slider = ValueSlider.Get();
  if (!slider) return;
  // The slider moves only where it disagrees about silent or audible; one already above 0 keeps
  // its place when the switch goes on.
  if (!on && slider->Value() > 0) slider->SetValue(0);
  if (on && slider->Value() == 0) slider->SetValue(volume);
}

void SoundSliderController::OnCreate() {
  if (Slider* slider = Get<Slider>()) slider->SetValueWithoutNotify(SoundManager::Instance().GetValueByType(SoundType));
}

void LocalSoundManager::OnStart() {
  SoundManager& m = SoundManager::Instance();
  // Setting a volume to its own value leaves it unchanged but raises its channels again, with the
  // mute flags applied.
  m.SetSoundValue(m.GetSoundValue());
  m.SetMusicValue(m.GetMusicValue());
}

void LocalSoundManager::SetSoundVolume(float value) { SoundManager::Instance().SetSoundValue(value); }

void LocalSoundManager::SetMusicVolume(float value) { SoundManager::Instance().SetMusicValue(value); }

}  // namespace bay
