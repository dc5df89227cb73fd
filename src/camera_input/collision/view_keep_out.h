#pragma once
/// Keeps the following views' eye out of the pieces drawn under its object, which have no colliders of their own:
/// the blocks of a machine folding from one shape into another reach far beyond the body they stand for, and sweep
/// through where a view held in close to it stands. Each piece is the box that its mesh fills, as its transform
/// moves, turns and stretches it. Where the eye has nowhere to stand but inside a piece (the point it looks at is
/// inside one too, and a wall stands close behind), that piece is not drawn until the eye has left it, so the
/// picture never shows the inside of one.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class ViewKeepOut : public Component {
 public:
  static constexpr float kClearance = 0.12f;  ///< Metres kept between the eye and a piece: the near plane's corners.

  ViewKeepOut() = default;
  ViewKeepOut(const ViewKeepOut& other) : Component(other) {}
  void OnEnable();
  void OnDisable();

  /// The eye at `eye`, or, when it stands inside a piece of an enabled keep-out, brought in along its line from
  /// `lookAt` to where the line enters that piece. A piece that holds the look-at point too is passed: there is no
  /// side of it on the line to stand on.
  static Vec3 Clear(const Vec3& lookAt, const Vec3& eye);
  /// Draws every piece of the enabled keep-outs but those that the eye at `eye`, where the frame is drawn from,
  /// stands inside.
  static void HideWhatHoldsTheEye(const Vec3& eye);

 private:
  /// How far along the line from `lookAt` to `eye` (0 to 1) it enters the pieces under this object that hold the
  /// eye; 1 when none does.
  float Entry(const Vec3& lookAt, const Vec3& eye) const;
  void Hide(const Vec3& eye);
  void ShowAll();

  static inline std::vector<Ref<ViewKeepOut>> enabled;  ///< Few, and only while a machine folds.
  std::vector<Ref<Component>> hidden;                    ///< The pieces this keep-out is not drawing.
};

}  // namespace bay
