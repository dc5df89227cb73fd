#pragma once
/// The base of everything the UI draws (images, texts): a colour, a rendered alpha apart from it, and whether
/// pointers stop on it.

#include <memory>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class UiDrawList;
class UiMaterial;
class RectTransform;

class Graphic : public Component {
 public:
  Vec4 color{1, 1, 1, 1};     ///< RGBA, 0..1.
  bool raycastTarget = true;  ///< Stops pointers (and takes them for its object).
  /// A pure touch area: nothing is drawn for it, whatever its colour, yet it counts as shown and takes pointers
  /// as a drawn one would.
  bool touchArea = false;
  /// An effect material of its own; none draws with the default one ("UI/Default").
  std::shared_ptr<UiMaterial> material;

  /// The alpha the renderer applies on top of the colour (0..1, default 1); cross-fades move it.
  float Alpha() const { return renderAlpha; }
  void SetAlpha(float a);
  /// Fades the rendered alpha linearly to `target` over `duration` seconds, landing exactly on it.
  void CrossFadeAlpha(float target, float duration, bool ignoreTimeScale);
  /// Fades the state tint (selectables) to `target` over `duration` seconds.
  void CrossFadeTint(Vec4 target, float duration, bool ignoreTimeScale);
  Vec4 Tint() const { return tint; }
  RectTransform& GetRectTransform() const;

  /// Host side: advances fades by the frame's time.
  void AdvanceFades(float delta, float unscaledDelta);
  /// Host side: adds the shape in local units; `pixelsPerUnit` is the screen scale, for crisp text.
  virtual void Populate(UiDrawList& list, float pixelsPerUnit) = 0;
  /// Host side: whether a screen point is on the shape (default: inside the rectangle).
  virtual bool HitTest(Vec2 screenPoint) const;

 private:
  struct Fade {
    Vec4 from{1}, to{1};
    float duration = 0, elapsed = 0;
    bool unscaled = false, active = false;
  };
  float renderAlpha = 1;
  Vec4 tint{1, 1, 1, 1};
  Fade alphaFade, tintFade;
};

}  // namespace bay
