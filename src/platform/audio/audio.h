#pragma once
/// The sound module: opens the sound device (or an in-memory loopback device for tests and headless runs), keeps the
/// listener and every playing source in step each frame, and owns the device's voices and clip buffers. With no
/// device the game runs silent: sources keep their play position on the real clock, so game rules see the same.

#include <cstdint>
#include <memory>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace bay {

class AudioClip;
class AudioSource;

enum class AudioOutput {
  Device,    ///< The default sound device; silent when there is none.
  Loopback,  ///< Mixes into memory: each frame's real time at the end of the frame, or only on `Render` calls.
  Silent,    ///< No device at all.
};

class Audio : public EngineModule {
 public:
  static constexpr int kLoopbackRate = 48000;  ///< Loopback mix rate (Hz).
  static constexpr int kMaxVoices = 128;       ///< Sources that can sound at once; more play silently.
  /// A voice stopped while it sounds is faded out over the next mix and freed after this long (real s), for a cut
  /// wave clicks; it still counts among the voices meanwhile.
  static constexpr double kStopFade = 0.04;
  /// Copies of one sound (clips of one name) heard at once, unless the clip sets its own limit. A crowd of the same
  /// engine, shot or hit only gets louder and phasey, so beyond the limit the quietest copies play on silently, and
  /// are heard again once they are among the loudest.
  static constexpr int kVoicesPerSound = 3;
  /// A second copy of a one-shot that starts this soon after another (real s), and no louder, is not heard: on top
  /// of the first it only doubles the level or combs it into a phasey smear.
  static constexpr double kDoubleStart = 0.03;

  explicit Audio(AudioOutput output = AudioOutput::Device, int loopbackRate = kLoopbackRate);
  ~Audio() override;
  Audio(const Audio&) = delete;
  /// The module in use, or null.
  static Audio* Instance();

  void OnEndFrame() override;

  bool HasDevice() const { return device != nullptr; }
  /// Loopback only: mixes the next `out.size() / 2` stereo frames into `out` (interleaved left, right; floats).
  void Render(std::span<float> out);
  /// Loopback with auto-render: the mix of the last frame, interleaved stereo.
  std::span<const float> LastMix() const { return lastMix; }
  /// Applies listener and source changes now, as the end of a frame does.
  void Sync();

  // Host side, used by AudioSource and AudioClip.
  unsigned AcquireVoice();
  /// Gives a voice back: one still sounding fades out first, and is not heard from again.
  void ReleaseVoice(unsigned voice);
  /// The device buffer for a clip, uploaded on first use; 0 without a device.
  unsigned BufferFor(AudioClip& clip);
  void ForgetBuffer(unsigned buffer, uint64_t generation);
  /// Sets a voice's gain and placement from the listener, the mixer and the source's settings; `clip` is what the
  /// voice plays, whose copies share its voice limit.
  void Place(unsigned voice, const AudioSource& source, const AudioClip& clip, float volumeScale);
  /// Voices of that sound now heard, that is sounding and not silenced by the voice limit.
  int HeardVoices(std::string_view clipName) const;

 private:
  void OpenDevice(AudioOutput output, int loopbackRate);
  void CloseDevice();

  void* device = nullptr;   ///< ALCdevice.
  void* context = nullptr;  ///< ALCcontext.
  void* renderSamples = nullptr;
  bool loopback = false;
  bool autoRender = true;
  double pendingFrames = 0;  ///< Fraction of a sample frame carried to the next auto-render.
  std::vector<float> lastMix;
  int sampleRate = 0;
  uint64_t generation = 0;
  struct Fading {
    unsigned voice;
    double freeAt;  ///< Real time.
  };
  void FreeFadedVoices(bool all);
  /// Ranks each sound's voices by the gain their sources ask for and silences those beyond its limit.
  void LimitVoices();
  bool OutVoiced(unsigned voice) const;
  bool Doubles(unsigned voice) const;

  /// A sounding voice's sound and the gain its source asks for; `silenced` once the limit left it out.
  struct Sounding {
    std::string name;
    int limit = kVoicesPerSound;
    float gain = 0;
    bool silenced = false;
    bool once = false;     ///< Plays through once, not looping.
    bool doubled = false;  ///< Started on top of a copy: silent until it ends.
    double started = 0;    ///< Real time.
  };
  std::map<unsigned, Sounding> sounding;  ///< By device voice, so the ranking's ties fall the same way every run.

  std::vector<unsigned> freeVoices;
  std::vector<Fading> fading;
  int voicesInUse = 0;
  std::vector<unsigned> buffers;
};

}  // namespace bay
