#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace bay {

class AudioClip;
class AudioSource;
class Image;
class Sprite;
class Text;

/// The in-vehicle radio: stations of clips on the background music's source. A station keeps a virtual play
/// position while nobody listens, so switching back lands where it would be now.
class RadioManager : public Component {
 public:
  static constexpr float ClipOffset = 1.5f;  ///< Latest start is this far before a clip's end (s).
  static constexpr const char* kRadioAxis = "Radio";

  struct RadioStation {
    std::string Name;
    std::shared_ptr<const Sprite> LogoSprite;
    std::vector<std::shared_ptr<AudioClip>> AudioClips;
    int CurrentClipIndex = 0;
    bool StationEnabled = false;  ///< Has played before.
    float LastTime = 0;           ///< Physics clock when last switched away from (s).
    float LastClipTime = 0;       ///< Play position at that moment (s).
  };

  Ref<SceneObject> RadioPanel;
  Ref<Image> RadioLogoImage;
  Ref<Text> RadioNameText;
  std::vector<RadioStation> Stations;
  bool BlockRadio = false;

  static RadioManager* Instance() { return instance.Get(); }
  /// Whether the player sits in a vehicle that carries a radio.
  static bool PlayerSitsInRadioVehicle();

  void OnCreate();
  void OnDestroy();
  void OnPhysicsStep();
  void OnFrame();

  void EnableRadio();
  void DisableRadio();
  void NextStation();
  void PrevStation();
  bool IsPlaying() const { return isPlay; }
  int CurrentRadioIndex() const { return currentRadioIndex; }

  /// 0 for a range of at most one element; otherwise a uniform draw in [start, end) other than `excluded`.
  static int GetRandomIndex(int start, int end, int excluded);

 private:
  void EnableStation(int index);
  void PlayClip(RadioStation& station, int clipIndex, float position);
  void RecordPosition();

  int currentRadioIndex = 0;
  Ref<AudioSource> audioSource;
  bool isPlay = false;
  float prevRadioInput = 0;
  static inline Ref<RadioManager> instance;
};

/// A tuning control of the radio panel: holds the "Radio" axis at `Direction` while pressed (a finger, or the key
/// standing in for it) and lets it back to 0 on release, which is when the station changes.
class RadioTuneButton : public Component, public PointerHandler {
 public:
  float Direction = 1;  ///< +1 next station, -1 previous.
  RadioTuneButton() = default;
  RadioTuneButton(const RadioTuneButton& other) : Component(other), Direction(other.Direction) {}
  void OnPointerDown(PointerEvent&) override;
  void OnPointerUp(PointerEvent&) override { Release(); }
  void OnDisable() { Release(); }

 private:
  void Release();
  bool held = false;
};

}  // namespace bay
