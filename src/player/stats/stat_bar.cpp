/*
 * Draws a stat as a slider fraction or as whole-number text. OnCreate finds and tints the parts,
 * and UpdateDisplayValue computes the fill. A change goes through OnChanged to Blink, which fires
 * the animator now or, on an inactive bar, leaves a flag for OnEnable.
 */
#include "player/stats/stat_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bay {

void StatBar::OnCreate() {
  if (DoSetColor) {
    Slider* s = GetSlider();
    if (s && !s->fillRect) {
      Log::Error("Can't set the color because fillRect is null");
    } else if (s) {
      Image* image = s->fillRect->Owner().Get<Image>();
      if (!image) {
        Log::Error("Can't set the color because can't find Image");
      } else {
        fillImage = image;
        image->color = BarColor;
      }
    }
  }
  if (!BlinkingAnimator) BlinkingAnimator = Owner().GetInChildren<Animator>(true);
  if (!BlinkingAnimator) {
    Log::Warning("Can't find blinkingAnimator");
    // Turns off only the blink on changes; Blink itself also returns when the animator or image is
    // absent.
    DoBlink = false;
  } else if (!blinkingImage) {
    blinkingImage = BlinkingAnimator->Owner().Get<Image>();
    if (!blinkingImage) Log::Warning("Can't find blinkingImage");
  }
  CharacterStatDisplay::OnCreate();
}

void StatBar::OnEnable() {
  if (!delayedBlink) return;
  delayedBlink = false;
  // The image still holds the colour of the postponed blink if DoSetColor is on, so no separate
  // copy is kept.
  if (Image* image = blinkingImage.Get()) Blink(image->color);
}

Slider* StatBar::GetSlider() {
  if (!slider) slider = Owner().Get<Slider>();
  if (!slider) {
    Log::Error("Can't find Slider");
    SetEnabled(false);
  }
  return slider.Get();
}

void StatBar::UpdateDisplayValue() {
  // A max of 0 gives an empty bar instead of a division by zero. With current 50, max 200 and
  // fillAmountPercent 0.8, dx is 0.25 and the slider gets 0.2.
  dx = max != 0 ? std::clamp(current / max, 0.0f, 1.0f) : 0.0f;
  if (Slider* s = GetSlider()) s->SetValue(dx * fillAmountPercent);
}

void StatBar::OnChanged(float) {
  if (DoBlink) Blink(BarColor);
}

void StatBar::Blink(const Vec4& colour) {
  Animator* animator = BlinkingAnimator.Get();
  Image* image = blinkingImage.Get();
  if (!animator || !image) return;
  if (DoSetColor) image->color = Vec4(colour.x, colour.y, colour.z, 0);
  if (IsActiveAndEnabled()) {
    animator->SetTrigger("Blink");
  } else {
    // One flag, not a queue: several changes on an inactive bar end in a single blink.
    delayedBlink = true;
  }
}

Text* StatText::GetText() {
  if (!text) text = Owner().Get<Text>();
  if (!text) {
    Log::Error("Can't find Text");
    SetEnabled(false);
  }
  return text.Get();
}

void StatText::UpdateDisplayValue() {
  // Rounds to the nearest whole number, so 99.6 shows as 100.
  if (Text* t = GetText()) t->SetText(fmt::format("{:.0f}", current));
}

}  // namespace bay
