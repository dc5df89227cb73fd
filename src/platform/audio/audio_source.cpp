/*
 * Plays clips through OpenAL voices borrowed from Audio, and keeps the play position on the real
 * clock when no voice can be had. Play, or Step once a delay runs out, sets the state to Playing
 * and calls StartVoice, which starts a device voice or records a virtual start, offset and pitch.
 * Position queries then ask the voice if there is one and the virtual clock if not. Step has to be
 * called regularly: it starts delayed plays, passes changed settings to sounding voices and hands
 * finished ones back.
 */
#include "platform/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/math.h"

namespace bay {
namespace {

constexpr float kOneShotMargin = 0.1f;  ///< Seconds a one-shot object outlives its clip.

std::vector<AudioSource*>& ActiveList() {
  static std::vector<AudioSource*> list;
  return list;
}

std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> list;
  return list;
}

ALint VoiceState(unsigned voice) {
  ALint s = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &s);
  return s;
}

}  // namespace

// Copies the settings and leaves the playback state at its defaults, so the copy starts out
// stopped. A shared voice id would be released by both objects.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnEnable(other.playOnEnable),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      mixerGroup(other.mixerGroup) {}

AudioSource::~AudioSource() {
  std::erase(ActiveList(), this);
  ReleaseVoice();
  if (Audio* audio = Audio::Instance())
    for (auto& s : oneShots) audio->ReleaseVoice(s.voice);
}

const std::vector<AudioSource*>& AudioSource::Active() { return ActiveList(); }

void AudioSource::OnEnable() {
  if (std::find(ActiveList().begin(), ActiveList().end(), this) == ActiveList().end()) ActiveList().push_back(this);
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  Stop();
  std::erase(ActiveList(), this);
}

// The settings are in place before Play because StartVoice hands the source to Place at once. The
// object of a 2 s clip is destroyed after 2.1 s, and the returned pointer is no good after that.
AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> oneShot, const Vec3& position, float vol,
                                          std::string group) {
  if (!oneShot) return nullptr;
  SceneObject& o = SceneObject::Create("One shot audio");
  o.transform.SetPosition(position);
  auto& s = o.Add<AudioSource>();
  s.clip = std::move(oneShot);
  s.volume = vol;
  s.spatialBlend = 1;
  s.mixerGroup = std::move(group);
  s.Play();
  // Destruction runs on game time; the small margin lets the last mix finish before the voice is freed.
  SceneObject::Destroy(o, s.clip->Length() + kOneShotMargin);
  return &s;
}

// With a minimum of 2 and a maximum of 10, a distance of 4 gives (0.5 - 0.2) / (1 - 0.2) = 0.375.
// A NaN distance counts as within the minimum.
float AudioSource::Rolloff(float distance, float minDist, float maxDist) {
  if (!(distance > minDist)) return 1;
  // An empty range must end here, since equal limits would divide by zero below.
  if (!(distance < maxDist) || maxDist <= minDist) return 0;
  // Inverse distance, the way sound thins out in the open, lowered so it reaches zero at the maximum.
  float atMax = minDist / maxDist;
  return (minDist / distance - atMax) / (1 - atMax);
}

float AudioSource::ClampedPitch() const { return std::isfinite(pitch) ? Clamp(pitch, kMinPitch, kMaxPitch) : 1.0f; }

bool AudioSource::StartVoice(float offset) {
  Audio* audio = Audio::Instance();
  unsigned buffer = audio && clip ? audio->BufferFor(*clip) : 0;
  // A play over a sounding voice starts on a fresh one, so the old sound fades rather than cuts off.
  if (buffer && voice && VoiceState(voice) == AL_PLAYING) ReleaseVoice();
  if (buffer && !voice) voice = audio->AcquireVoice();
  if (buffer && voice) {
    // OpenAL refuses a new buffer on a playing or paused source, so a reused voice is stopped
    // first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_PITCH, ClampedPitch());
    audio->Place(voice, *this, *clip, 1);
    alSourcef(voice, AL_SEC_OFFSET, offset);
    alSourcePlay(voice);
    return true;
  }
  // No device, no voice left or no clip: the play goes on silently on the real clock.
  ReleaseVoice();
  virtualOffset = offset;
  virtualStart = bay::Time::RealNow();
  virtualPitch = ClampedPitch();
  return false;
}

void AudioSource::ReleaseVoice() {
  if (voice)
    if (Audio* audio = Audio::Instance()) audio->ReleaseVoice(voice);
  voice = 0;
}

// The position is read while the voice id is still set, as Time asks the device through it; the
// virtual clock then goes on from there. Ids are dropped without being handed back, one-shots end,
// and a delayed play stays pending.
void AudioSource::DropVoices() {
  // A voice that ran out since the last Step is finished, not resumed silently. Voices must still
  // answer queries here, or VoiceState would report them stopped.
  if (voice && state == State::Playing && VoiceState(voice) == AL_STOPPED) state = State::Stopped;
  if (voice && (state == State::Playing || state == State::Paused)) {
    float t = Time();
    voice = 0;
    virtualOffset = t;
    virtualStart = bay::Time::RealNow();
    virtualPitch = ClampedPitch();
  }
  voice = 0;
  oneShots.clear();
}

void AudioSource::Play() {
  if (!clip) return;
  float offset = pendingOffset;
  pendingOffset = 0;
  state = State::Playing;
  StartVoice(offset);
}

void AudioSource::PlayDelayed(float delay) {
  if (!clip) return;
  if (!(delay > 0)) {
    Play();
    return;
  }
  // The voice is silenced but kept; when the delay ends, StartVoice finds it stopped and can reuse
  // it.
  if (voice) alSourceStop(voice);
  state = State::Delayed;
  delayedUntil = bay::Time::RealNow() + delay;
}

// Without a device, buffer or voice the one-shot is dropped, unlike Play, which goes on silently.
// Its entry in oneShots holds a reference to the clip while the voice plays.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  Audio* audio = Audio::Instance();
  if (!oneShot || !audio) return;
  unsigned buffer = audio->BufferFor(*oneShot);
  unsigned v = buffer ? audio->AcquireVoice() : 0;
  if (!v) return;
  alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(v, AL_LOOPING, AL_FALSE);
  alSourcef(v, AL_PITCH, ClampedPitch());
  audio->Place(v, *this, *oneShot, volumeScale);
  alSourcePlay(v);
  oneShots.push_back({v, std::move(oneShot), volumeScale});
}

void AudioSource::Stop() {
  state = State::Stopped;
  // A position set before Stop is discarded; to start elsewhere, set it afterwards.
  pendingOffset = 0;
  ReleaseVoice();
  if (Audio* audio = Audio::Instance())
    for (auto& s : oneShots) audio->ReleaseVoice(s.voice);
  oneShots.clear();
}

void AudioSource::Pause() {
  if (state != State::Playing) return;
  if (voice)
    alSourcePause(voice);
  else
    virtualOffset = VirtualTime();
  state = State::Paused;
}

void AudioSource::UnPause() {
  if (state != State::Paused) return;
  state = State::Playing;
  if (voice)
    alSourcePlay(voice);
  else
    virtualStart = bay::Time::RealNow();
}

// From offset 1.5 s, after 2 s at pitch 2, t is 5.5 s; on a 4 s clip that wraps to 1.5 when
// looping and is held at 4 otherwise.
float AudioSource::VirtualTime() const {
  float length = clip ? clip->Length() : 0;
  if (length <= 0) return 0;
  float t = virtualOffset;
  if (state == State::Playing) t += static_cast<float>(bay::Time::RealNow() - virtualStart) * virtualPitch;
  if (loop) return std::fmod(t, length);
  return std::min(t, length);
}

bool AudioSource::IsPlaying() const {
  switch (state) {
    case State::Delayed:
      return true;
    case State::Playing:
      if (voice) return VoiceState(voice) == AL_PLAYING;
      return loop || (clip && VirtualTime() < clip->Length());
    default:
      return false;
  }
}

float AudioSource::Time() const {
  if (state == State::Stopped || state == State::Delayed) return pendingOffset;
  if (voice) {
    ALfloat t = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &t);
    return t;
  }
  return VirtualTime();
}

int AudioSource::TimeSamples() const {
  if (voice && (state == State::Playing || state == State::Paused)) {
    ALint s = 0;
    alGetSourcei(voice, AL_SAMPLE_OFFSET, &s);
    return s;
  }
  return clip ? static_cast<int>(std::floor(Time() * static_cast<float>(clip->Frequency()))) : 0;
}

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->Length() : 0;
  if (!(seconds > 0)) seconds = 0;
  // A position at or past the end becomes the largest float below the length, so it still lies
  // inside the clip.
  if (seconds >= length) seconds = length > 0 ? std::nextafter(length, 0.0f) : 0;
  if (state == State::Stopped || state == State::Delayed) {
    pendingOffset = seconds;
  } else if (voice) {
    alSourcef(voice, AL_SEC_OFFSET, seconds);
  } else {
    virtualOffset = seconds;
    virtualStart = bay::Time::RealNow();
  }
}

void AudioSource::SetTimeSamples(int samples) {
  if (!clip || clip->Frequency() <= 0) return;
  samples = Clamp(samples, 0, std::max(0, clip->Samples() - 1));
  // The state matters as well as the voice: a delayed source may still hold a stopped voice, and
  // its position belongs in pendingOffset.
  if (voice && (state == State::Playing || state == State::Paused)) {
    alSourcei(voice, AL_SAMPLE_OFFSET, samples);
    return;
  }
  SetTime(static_cast<float>(samples) / static_cast<float>(clip->Frequency()));
}

void AudioSource::Step() {
  Audio* audio = Audio::Instance();
  if (state == State::Delayed && bay::Time::RealNow() >= delayedUntil) {
    float offset = pendingOffset;
    pendingOffset = 0;
    state = State::Playing;
    StartVoice(offset);
  }
  if (state == State::Playing) {
    if (voice) {
      if (VoiceState(voice) == AL_STOPPED) {
        ReleaseVoice();
        state = State::Stopped;
      } else {
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(voice, AL_PITCH, ClampedPitch());
        if (audio && clip) audio->Place(voice, *this, *clip, 1);
      }
    } else if (!IsPlaying()) {
      state = State::Stopped;
    } else if (ClampedPitch() != virtualPitch) {
      // The position reached at the old pitch is banked first. After 3 s at pitch 1, a change to 2
      // would otherwise turn 3 s into 6.
      virtualOffset = VirtualTime();
      virtualStart = bay::Time::RealNow();
      virtualPitch = ClampedPitch();
    }
  }
  for (size_t i = 0; i < oneShots.size();) {
    OneShot& s = oneShots[i];
    if (VoiceState(s.voice) == AL_STOPPED) {
      if (audio) audio->ReleaseVoice(s.voice);
      oneShots.erase(oneShots.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (audio) audio->Place(s.voice, *this, *s.clip, s.volumeScale);
    ++i;
  }
}

AudioListener::~AudioListener() { std::erase(Listeners(), this); }

void AudioListener::OnEnable() {
  // Enabling again moves the listener to the back, where Current looks, without a duplicate. When
  // the last one is disabled, the one before it takes over.
  std::erase(Listeners(), this);
  Listeners().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Listeners(), this); }

AudioListener* AudioListener::Current() { return Listeners().empty() ? nullptr : Listeners().back(); }

void AudioListener::SetVolume(float v) { volume = std::isfinite(v) ? Clamp01(v) : volume; }

}  // namespace bay
