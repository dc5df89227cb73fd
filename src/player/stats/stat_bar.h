#pragma once
/// Shows a character value as a UI slider, tinted by the bar's colour, with a blink overlay on every change.

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "player/stats/character_stat_display.h"

namespace bay {

class Slider;
class Image;
class Animator;

class StatBar : public CharacterStatDisplay {
 public:
  bool DoSetColor = false;
  Vec4 BarColor{1, 1, 1, 1};
  float fillAmountPercent = 1;  ///< Slider value at a full stat.
  Ref<Image> fillImage;
  Ref<Slider> slider;
  bool DoBlink = true;
  Ref<Animator> BlinkingAnimator;
  Ref<Image> blinkingImage;
  bool delayedBlink = false;
  float dx = 0;  ///< Last fill fraction.

  void OnCreate() override;
  void OnEnable() override;
  void UpdateDisplayValue() override;
  void OnChanged(float amount) override;

  /// The slider on this object; without one the bar logs and disables itself.
  Slider* GetSlider();
  void Blink(const Vec4& colour);
  void BlinkRed() { Blink(Vec4(1, 0, 0, 1)); }
  void BlinkGreen() { Blink(Vec4(0, 1, 0, 1)); }
};

/// Shows a character value as a whole number in a UI text.
class StatText : public CharacterStatDisplay {
 public:
  Ref<class Text> text;

  void UpdateDisplayValue() override;
  void OnChanged(float) override {}
  /// The text on this object; without one the display logs and disables itself.
  class Text* GetText();
};

}  // namespace bay
