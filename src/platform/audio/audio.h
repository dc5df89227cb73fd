#pragma once
/// The sound module: opens the sound device (or an in-memory loopback device for tests and headless runs), keeps the
/// listener and every playing source in step each frame, and owns the device's voices and clip buffers. With no
/// device the game runs silent: sources keep their play position on the real clock, so game rules see the same.

#include <cstdint>
#include <memory>
#include <span>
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
  /// Sets a voice's gain and placement from the listener, the mixer and the source's settings.
  void Place(unsigned voice, const AudioSource& source, float volumeScale) const;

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

  std::vector<unsigned> freeVoices;
  std::vector<Fading> fading;
  int voicesInUse = 0;
  std::vector<unsigned> buffers;
};

}  // namespace bay
