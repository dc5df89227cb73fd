#pragma once
/// The base of interactive widgets: interactable or not, and how its target graphic shows the normal,
/// highlighted, pressed and disabled states (colour tints or sprite swaps).

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer.h"
#include "platform/ui/sprite.h"

namespace bay {

class Graphic;

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
  Vec4 normal{1, 1, 1, 1};
  Vec4 highlighted{0.96f, 0.96f, 0.96f, 1};
  Vec4 pressed{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;  ///< Scales every state's tint; a change shows at once.
  float fadeDuration = 0.1f;  ///< Seconds of real time.
};

struct SpriteState {
  std::shared_ptr<const Sprite> highlighted, pressed, disabled;
};

class Selectable : public Component, public PointerHandler {
 public:
  Selectable() = default;
  /// A copy starts released and not hovered, whatever the original was doing.
  Selectable(const Selectable& other);
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState sprites;
  Ref<Graphic> targetGraphic;  ///< Defaults to the graphic on the same object.

  /// Interactable itself and not disabled by a canvas group above it.
  bool IsInteractable() const;
  SelectionState State() const;
  bool IsHovered() const { return hoverCount > 0; }

  uint32_t PointerEvents() const override { return kPointerDown | kPointerUp | kPointerEnter | kPointerExit; }
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnPointerEnter(PointerEvent& e) override;
  void OnPointerExit(PointerEvent& e) override;
  void OnDisable();

  /// Host side: shows the current state on the target graphic.
  void RefreshState(bool instant = false);

 private:
  int pressCount = 0, hoverCount = 0;
  SelectionState shown = SelectionState::Normal;
  float shownMultiplier = 1;
  bool everShown = false;
  std::shared_ptr<const Sprite> baseSprite;
};

}  // namespace bay
