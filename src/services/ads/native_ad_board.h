#pragma once
/// The native ads of the in-world boards: the holder that fetches one as the player walks up, the exit handler
/// that re-arms it once he has left, and the logo check that decides whether the board shows the big picture.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

/// The native-ad holder on an in-world board: loaded and impression events, the icon, and the re-arm that lets
/// the board fetch a fresh ad the next time the player enters.
class NativeAdHolder : public Component {
 public:
  Event<> adLoaded;
  Event<> impression;
  bool hasDisplay = true;
  bool hasIcon = true;
  bool iconHasPicture = false;
  bool armed = true;
  int rearms = 0;
  void Rearm() {
    armed = true;
    ++rearms;
  }
  /// An armed board fetches an ad when the player enters its volume: loaded, then the impression.
  void Fetch();
};

class NativeAdExitHandler : public Component {
 public:
  static constexpr float kRearmSeconds = 7;  ///< Game time (s).
  Ref<NativeAdHolder> holder;
  void OnCreate();
  void OnStart();
  /// The player left the board's volume.
  void PlayerLeft();

 private:
  static Routine Rearm(NativeAdExitHandler* self);
};

class CheckLogo : public Component {
 public:
  static constexpr float kLogoDelay = 0.5f;  ///< Game time (s).
  Ref<NativeAdHolder> nativeAdHolder;
  float bigImgAlpha = 1;  ///< Alpha of the board's big picture; the board draws it.
  bool hasBigImage = true;
  void OnCreate();
  void OnAdLoaded();

 private:
  static Routine ShowOrHide(CheckLogo* self);
};

}  // namespace bay
