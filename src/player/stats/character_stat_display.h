#pragma once
/// An on-screen display of a character value (a bar, a number, a bar above an entity's head).

#include "platform/core/component.h"

namespace bay {

class CharacterStatDisplay : public Component {
 public:
  float current = 0;
  float max = 100;
  bool DoSlowUpdate = false;
  float SlowUpdateRate = 0.5f;  ///< Redraw period when DoSlowUpdate is set (s).

  /// Starts the periodic redraw when asked to.
  virtual void OnCreate();
  virtual void OnStart() {}
  virtual void OnEnable() {}

  /// Draws `current` against `max`.
  virtual void UpdateDisplayValue() = 0;
  /// Reacts to a change of the value by `amount`.
  virtual void OnChanged(float amount) = 0;

  /// A positive max replaces the display's; current is clamped to it.
  void Setup(float newMax, float newCurrent);
  void SetMax(float newMax);
  void SetCurrent(float newCurrent);
  void SlowUpdate() { UpdateDisplayValue(); }
};

}  // namespace bay
