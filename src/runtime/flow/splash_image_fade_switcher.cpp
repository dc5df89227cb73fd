/*
 * Cycles an image through a list of sprites, fading out and back in around each change. One
 * endless routine does the work; it starts on enable, is stopped on disable, and shares
 * currentIndex and the image's alpha with the restart code.
 */
#include "runtime/flow/splash_image_fade_switcher.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace bay {

void SplashImageFadeSwitcher::OnEnable() {
  Image* image = loadingImage.Get();
  if (!image || backgroundSprites.empty()) {
    Log::Warning("Assign Image and Sprites in the inspector!");
    return;
  }
  if (switching.IsRunning()) StopRoutine(switching);
  currentIndex = 0;
  image->sprite = backgroundSprites[0];
  // Restores full opacity in case the component was disabled in the middle of a fade.
  image->color = Vec4(1);
  switching = StartRoutine(SwitchSequence());
}

void SplashImageFadeSwitcher::OnDisable() {
  if (switching.IsRunning()) StopRoutine(switching);
  switching = {};
}

Routine SplashImageFadeSwitcher::SwitchSequence() {
  while (true) {
    co_await Seconds(switchTime);
    currentIndex += 1;
    if (currentIndex >= static_cast<int>(backgroundSprites.size())) currentIndex = 0;
    co_await FadeTo(currentIndex);
  }
}

Routine SplashImageFadeSwitcher::FadeTo(int index) {
  for (float t = 0; t < fadeDuration; t += Time::Delta()) {
    SetAlpha(1 - t / fadeDuration);
    co_await NextFrame();
  }
  // The loop can end short of zero, so alpha is set exactly before the sprite changes unseen. A
  // fadeDuration of 0 skips both loops, and with them the division, and swaps at once.
  SetAlpha(0);
  if (Image* image = loadingImage.Get(); image && index >= 0 && index < static_cast<int>(backgroundSprites.size()))
    image->sprite = backgroundSprites[static_cast<size_t>(index)];
  for (float t = 0; t < fadeDuration; t += Time::Delta()) {
    SetAlpha(t / fadeDuration);
    co_await NextFrame();
  }
  SetAlpha(1);
}

void SplashImageFadeSwitcher::SetAlpha(float alpha) {
  if (Image* image = loadingImage.Get()) image->color.w = alpha;
}

}  // namespace bay
