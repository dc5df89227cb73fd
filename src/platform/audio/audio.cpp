/*
 * Runs the game's sound on an OpenAL device, a loopback mix or nothing at all. Sources borrow
 * voices with AcquireVoice, get clip data through BufferFor, set gain and direction through Place
 * and hand voices back with ReleaseVoice. Sync, run at the end of a frame, frees faded voices,
 * steps the sources and then ranks the sounding copies of each clip. The `sounding` map links
 * Place to that ranking, and a voice leaves it as soon as it is released. A null `device` means
 * silent running, and the methods that touch the device check for it first.
 */
#include "platform/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

extern "C" {
static void IgnoreSoundCardMessage(const char*, int, const char*, int, const char*, ...) {}
}

namespace bay {
namespace {

/// On a machine with no sound card the card library prints a page of configuration errors as the device opens;
/// the one line a player needs is ours. The library is looked up, not linked: it may well be absent.
void QuietSoundCardLibrary() {
  static bool done = false;
  if (done) return;
  // Set before the lookup, so a missing library is not searched for again. The handle is left
  // open, which keeps the library loaded with the handler in place.
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&IgnoreSoundCardMessage);
}

Audio* instance = nullptr;
// Starts at 1 because generation 0 stands for no open device.
uint64_t nextGeneration = 1;

bool VoiceSounds(unsigned voice) {
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  // Paused, finished and not yet started voices all count as not sounding.
  return state == AL_PLAYING;
}

/// Our space is left-handed with z forward; the device's is right-handed with -z forward.
void ToDevice(const Vec3& v, float out[3]) {
  // Flipping one axis changes the handedness: a point ahead at (0, 0, 1) becomes (0, 0, -1), which
  // is ahead for the device.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

Audio::Audio(AudioOutput output, int loopbackRate) {
  if (instance) Log::Warning("audio: a second sound module replaces the first");
  instance = this;
  OpenDevice(output, loopbackRate);
}

Audio::~Audio() {
  // Must come before CloseDevice, because ReleaseVoice ignores calls once the device is gone.
  for (AudioSource* s : AudioSource::Active()) s->DropVoices();
  CloseDevice();
  // A later module may have taken over the pointer, and it must stay reachable.
  if (instance == this) instance = nullptr;
}

Audio* Audio::Instance() { return instance; }

void Audio::OpenDevice(AudioOutput output, int loopbackRate) {
  if (output == AudioOutput::Silent) return;
  ALCdevice* dev = nullptr;
  std::vector<ALCint> attributes;
  if (output == AudioOutput::Loopback) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Both extension functions are needed: a loopback device that cannot be rendered from is of no
    // use.
    dev = open && renderSamples ? open(nullptr) : nullptr;
    if (!dev) {
      Log::Info("audio: the loopback device is not available; running silent");
      return;
    }
    // Pairs of key and value; the insert shared by both outputs adds the zero that must end the
    // list.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,           ALC_FREQUENCY,   loopbackRate};
    loopback = true;
  } else {
    QuietSoundCardLibrary();
    dev = alcOpenDevice(nullptr);
    if (!dev) {
      Log::Info("audio: no sound device; the game runs silent");
      return;
    }
  }
  // Plain stereo panning: a head-related filter would colour the channels that tests and players compare.
  attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE, 0});
  ALCcontext* ctx = alcCreateContext(dev, attributes.data());
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    Log::Info("audio: the sound device refused a context; the game runs silent");
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    // Reset so that the module looks the same as one that never opened a device.
    loopback = false;
    return;
  }
  // The members are set once the context is current, so a non-null `device` means OpenAL calls
  // will work.
  device = dev;
  context = ctx;
  // A new number for each opened device makes buffer ids that clips cached from an earlier one
  // invalid.
  generation = nextGeneration++;
  ALCint rate = 0;
  alcGetIntegerv(dev, ALC_FREQUENCY, 1, &rate);
  sampleRate = rate > 0 ? rate : loopbackRate;
  // Distance fall-off is computed here, so every source's loudness follows the same curve on any device.
  alDistanceModel(AL_NONE);
  Log::Info("audio: {} at {} Hz", loopback ? "loopback mix" : alcGetString(dev, ALC_DEVICE_SPECIFIER), sampleRate);
}

void Audio::CloseDevice() {
  if (!device) return;
  // Moves the fading voices into `freeVoices`, so the loop below deletes them too. Voices go
  // before buffers, since OpenAL refuses to delete a buffer still attached to a source, and the
  // context goes after both.
  FreeFadedVoices(true);
  sounding.clear();
  for (unsigned v : freeVoices) alDeleteSources(1, &v);
  freeVoices.clear();
  for (unsigned b : buffers) alDeleteBuffers(1, &b);
  buffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context));
  alcCloseDevice(static_cast<ALCdevice*>(device));
  device = context = nullptr;
  generation = 0;
}

void Audio::Render(std::span<float> out) {
  if (!loopback || !device) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples);
  // A frame is two floats, left and right, hence the halved size.
  render(static_cast<ALCdevice*>(device), out.data(), static_cast<ALCsizei>(out.size() / 2));
}

void Audio::OnEndFrame() {
  Sync();
  if (!loopback || !device || !autoRender) return;
  // The fraction is carried over so the mix does not drift from real time. At 48000 Hz a frame of
  // 0.01671 s asks for 802.08 sample frames: 802 are mixed and 0.08 waits for the next frame.
  pendingFrames += static_cast<double>(Time::UnscaledDelta()) * sampleRate;
  auto frames = static_cast<size_t>(pendingFrames);
  pendingFrames -= static_cast<double>(frames);
  lastMix.resize(frames * 2);
  Render(lastMix);
}

void Audio::Sync() {
  // Freed first, so that sources stepping below can reuse these voices. The ranking comes last
  // because it compares the gains that stepping has just set.
  FreeFadedVoices(false);
  auto sources = AudioSource::Active();
  for (AudioSource* s : sources) s->Step();
  LimitVoices();
}

// Returns 0 when there is no device, the limit is reached or the device refuses. Used voices are
// recycled before new ones are made.
unsigned Audio::AcquireVoice() {
  if (!device) return 0;
  if (!freeVoices.empty()) {
    unsigned v = freeVoices.back();
    freeVoices.pop_back();
    ++voicesInUse;
    return v;
  }
  if (voicesInUse >= kMaxVoices) return 0;
  ALuint v = 0;
  // Clears any earlier error, so the check below reports on this generation alone.
  alGetError();
  alGenSources(1, &v);
  if (alGetError() != AL_NO_ERROR || v == 0) return 0;
  // Place hands over directions already relative to the listener and applies the distance fall-off
  // itself, so the device must add neither.
  alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(v, AL_ROLLOFF_FACTOR, 0);
  ++voicesInUse;
  return v;
}

void Audio::ReleaseVoice(unsigned voice) {
  if (!device || voice == 0) return;
  // Removed at once, so that LimitVoices cannot raise the gain again during the fade.
  sounding.erase(voice);
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) {
    // The device eases a gain change over its next mix, so a gain of zero is a short fade rather than a cut.
    alSourcef(voice, AL_GAIN, 0);
    // The voice stays counted in `voicesInUse` until FreeFadedVoices returns it to the free list.
    fading.push_back({voice, Time::RealNow() + kStopFade});
    return;
  }
  alSourceStop(voice);
  // Detaches the clip's buffer; while attached it could not be deleted.
  alSourcei(voice, AL_BUFFER, 0);
  freeVoices.push_back(voice);
  --voicesInUse;
}

void Audio::FreeFadedVoices(bool all) {
  const double now = Time::RealNow();
  std::erase_if(fading, [&](const Fading& f) {
    // With `all` set, the wait is skipped and the fades are cut short, as closing the device
    // requires.
    if (!all && now < f.freeAt) return false;
    ALuint v = f.voice;
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
    freeVoices.push_back(v);
    --voicesInUse;
    return true;
  });
}

unsigned Audio::BufferFor(AudioClip& clip) {
  if (!device) return 0;
  // The cached id holds for the device it was made on, so the generation must match as well. After
  // a reopen the clip is uploaded again.
  if (clip.deviceBuffer != 0 && clip.deviceGeneration == generation) return clip.deviceBuffer;
  if (clip.Samples() == 0 || clip.Frequency() <= 0) return 0;
  ALuint b = 0;
  alGetError();
  alGenBuffers(1, &b);
  // The samples are 16-bit, so the byte size is twice the sample count over all channels.
  const auto& pcm = clip.Pcm();
  alBufferData(b, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.Frequency());
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("audio: the device refused clip \"{}\"; it plays silently", clip.Name());
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffers.push_back(b);
  clip.deviceBuffer = b;
  clip.deviceGeneration = generation;
  return b;
}

void Audio::ForgetBuffer(unsigned buffer, uint64_t gen) {
  // An id from a closed device may since have been given to another clip's buffer; the generation
  // check keeps that one from being deleted.
  if (!device || gen != generation) return;
  auto it = std::find(buffers.begin(), buffers.end(), buffer);
  if (it == buffers.end()) return;
  buffers.erase(it);
  ALuint b = buffer;
  alDeleteBuffers(1, &b);
}

void Audio::Place(unsigned voice, const AudioSource& source, const AudioClip& clip, float volumeScale) {
  if (!device || voice == 0) return;
  // Example: volume 0.5, scale 1, group gain 0.8 and listener volume 1 give 0.4. With blend 0.5
  // and a roll-off of 0.5, the factor below is 0.75 and the gain becomes 0.3.
  float gain = source.mute ? 0.0f
                           : Clamp01(source.volume) * volumeScale * AudioMixer::Main().GroupGain(source.mixerGroup) *
                                 AudioListener::Volume();
  float blend = Clamp01(source.spatialBlend);
  Vec3 direction{0};
  if (blend > 0) {
    Vec3 listenerPos{0};
    Quat listenerRot = kQuatIdentity;
    if (AudioListener* l = AudioListener::Current()) {
      listenerPos = l->GetTransform().Position();
      listenerRot = l->GetTransform().Rotation();
    }
    // Undoing the listener's rotation gives the offset in the listener's own space, as the
    // relative voices expect.
    Vec3 local = Inverse(listenerRot) * (source.GetTransform().Position() - listenerPos);
    float distance = Length(local);
    gain *= Lerp(1.0f, AudioSource::Rolloff(distance, source.minDistance, source.maxDistance), blend);
    // A partly flat source pans part-way from straight ahead towards its true direction.
    if (distance > 0) direction = Normalize(Lerp(kVec3Forward, local / distance, blend));
  }
  // Catches negative, infinite and NaN gains. A NaN would also break the ordering that the sort in
  // LimitVoices relies on.
  if (!(gain >= 0) || !std::isfinite(gain)) gain = 0;
  // An existing entry is kept, so a voice already playing holds on to its silenced and doubled
  // state.
  auto [entry, added] = sounding.try_emplace(voice);
  Sounding& s = entry->second;
  // Placed before it plays: a new start, ranked afresh.
  const bool fresh = added || !VoiceSounds(voice);
  if (fresh || s.name != clip.Name()) {
    s.name = clip.Name();
    s.limit = clip.VoiceLimit() > 0 ? clip.VoiceLimit() : kVoicesPerSound;
  }
  // The wanted gain is stored even for a silenced voice, so the ranking can bring it back once
  // louder copies end.
  s.gain = gain;
  // A copy that starts under enough louder ones is silent from its first sample; the ranking at the end of the
  // frame sorts out the rest.
  if (fresh) {
    ALint looping = AL_FALSE;
    alGetSourcei(voice, AL_LOOPING, &looping);
    s.once = looping == AL_FALSE;
    s.started = Time::RealNow();
    // Doubles and OutVoiced read this entry, so its name, limit, gain, start time and `once` flag
    // must be set by now.
    s.doubled = s.once && Doubles(voice);
    s.silenced = s.doubled || OutVoiced(voice);
  }
  float p[3];
  ToDevice(direction, p);
  alSourcefv(voice, AL_POSITION, p);
  alSourcef(voice, AL_GAIN, s.silenced ? 0.0f : gain);
}

// Counts the heard copies that are at least as loud, so a tie goes against the newcomer. With
// limit 3 and three copies at 0.5, a new one at 0.5 starts silent, while one at 0.6 is heard and
// the next ranking drops another.
bool Audio::OutVoiced(unsigned voice) const {
  const Sounding& v = sounding.at(voice);
  int louder = 0;
  for (const auto& [id, s] : sounding)
    if (id != voice && !s.silenced && s.name == v.name && s.gain >= v.gain && VoiceSounds(id)) ++louder;
  return louder >= v.limit;
}

// Looks for a heard one-shot of the same name, at least as loud, that started less than
// kDoubleStart earlier. A copy following by 0.02 s is doubled; one following by 0.05 s is not.
bool Audio::Doubles(unsigned voice) const {
  const Sounding& v = sounding.at(voice);
  for (const auto& [id, s] : sounding)
    if (id != voice && s.once && !s.silenced && s.name == v.name && s.gain >= v.gain &&
        v.started - s.started < kDoubleStart && VoiceSounds(id))
      return true;
  return false;
}

void Audio::LimitVoices() {
  struct Rank {
    const std::string* name;
    float gain;
    unsigned voice;
  };
  // Doubled voices are left out as well: they take no place from other copies, and the loop below
  // cannot make them audible.
  std::vector<Rank> ranks;
  ranks.reserve(sounding.size());
  // A paused or finished voice holds no place.
  for (const auto& [id, s] : sounding)
    if (VoiceSounds(id) && !s.doubled) ranks.push_back({&s.name, s.gain, id});
  // Groups the copies of a sound together, loudest first. The voice id settles equal gains, so
  // they do not swap places from frame to frame.
  std::sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
    if (*a.name != *b.name) return *a.name < *b.name;
    if (a.gain != b.gain) return a.gain > b.gain;
    return a.voice < b.voice;
  });
  int place = 0;
  for (size_t i = 0; i < ranks.size(); ++i) {
    // The place restarts at 0 with each new name. Gains 0.9, 0.7, 0.5 and 0.2 under one name get
    // places 0 to 3, so a limit of 3 silences the last.
    place = i > 0 && *ranks[i].name == *ranks[i - 1].name ? place + 1 : 0;
    Sounding& s = sounding.at(ranks[i].voice);
    bool silenced = place >= s.limit;
    // Voices whose state stays the same need no device call, as Place has already set their gain.
    if (silenced == s.silenced) continue;
    s.silenced = silenced;
    // The device eases the change over its next mix, so a copy leaving or joining fades rather than clicks.
    alSourcef(ranks[i].voice, AL_GAIN, silenced ? 0.0f : s.gain);
  }
}

// Voices fading out after a release are not counted, since ReleaseVoice has taken them out of the
// map.
int Audio::HeardVoices(std::string_view clipName) const {
  int n = 0;
  for (const auto& [id, s] : sounding)
    if (s.name == clipName && !s.silenced && VoiceSounds(id)) ++n;
  return n;
}

}  // namespace bay
