#pragma once
/// The pictures of a splash or loading screen: each stays `switchTime` seconds, then fades out into the next one,
/// round and round while the component is enabled.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

class Image;
class Sprite;

class SplashImageFadeSwitcher : public Component {
 public:
  Ref<Image> loadingImage;
  std::vector<std::shared_ptr<const Sprite>> backgroundSprites;
  float switchTime = 2;       ///< Seconds a picture stays before the next fade.
  float fadeDuration = 0.5f;  ///< Seconds of the fade-out, and again of the fade-in.
  int currentIndex = 0;       ///< The picture on show.

  void OnEnable();
  void OnDisable();
  bool Switching() const { return switching.IsRunning(); }

 private:
  Routine SwitchSequence();
  Routine FadeTo(int index);
  void SetAlpha(float alpha);
  RoutineHandle switching;
};

}  // namespace bay
