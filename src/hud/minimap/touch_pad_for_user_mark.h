#pragma once
/// Touch over the map: a long press places the player's waypoint, a tap clicks the mark under the finger, two
/// fingers zoom the full map, and a clickable map icon forwards the click to its mark.

#include <string>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer.h"

namespace bay {

class Image;
class MarkForMiniMap;
class MiniMap;
class RectTransform;

class TouchPadForUserMark : public Component, public PointerHandler {
 public:
  static constexpr float DraggingTolerance = 10;  ///< A press that moves further is a drag (px).

  /// Long-press threshold (s of real time, as the full map is open in a pause). Time, not frames: a hundred frames
  /// are 1.7 s at 60 frames a second but 7 s on a slow device, longer than a finger waits.
  float TouchTime = 1;
  /// A still press shorter than this shows nothing, so a tap on a mark stays a plain tap (s).
  static constexpr float kHoldShownAfter = 0.15f;
  Ref<RectTransform> MainRect;  ///< The map image on screen.
  /// A radial-fill ring, a child of the map image anchored at its centre: it follows a still press and fills as the
  /// press counts towards the waypoint, so the player sees that holding does something. Optional.
  Ref<Image> HoldRing;

  void OnStart();
  void OnFrame();
  void OnDisable();
  uint32_t PointerEvents() const override { return kPointerDown | kPointerUp; }
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  /// How far the present press has counted towards the waypoint, 0 to 1; 0 when none counts.
  float HoldProgress() const { return touching && TouchTime > 0 ? Clamp01(touchTimer / TouchTime) : 0; }

  /// The offset from the map camera (m, x right and z up the map) of a screen position (px).
  Vec3 PositionAddiction(Vec2 screenPosition) const;
  bool Touching() const { return touching; }

 private:
  Ref<MiniMap> miniMap;
  bool touching = false;
  float touchTimer = 0;
  Vec3 lastMarkPosition{0};
  Vec2 lastPointerPosition{0};
  const PointerEvent* pressEvent = nullptr;  ///< Live while the pointer is down.

  void StopCounting();
  void ShowHold(Vec2 screenPosition);
};

/// Two fingers on the full map write their pinch to a virtual axis; the mouse wheel and a held zoom button do the
/// same.
class ZoomPinch : public Component, public PointerHandler {
 public:
  static constexpr float kWheelStep = 12;  ///< Pinch pixels one wheel step stands for (a step away zooms in).
  static constexpr float kHeldPerSecond = 60;  ///< Pinch pixels a second of holding a zoom button stands for.
  std::string AxisName = "MapZoom";

  void OnEnable();
  void OnDisable();
  void OnFrame();
  uint32_t PointerEvents() const override { return kPointerDown | kPointerUp | kPointerScroll; }
  void OnPointerDown(PointerEvent&) override { touching = true; }
  void OnPointerUp(PointerEvent&) override { touching = false; }
  void OnScroll(PointerEvent&, Vec2 wheel) override { wheelSteps += wheel.y; }
  float Value() const { return deltaMagnitudeDiff; }
  /// Two fingers are on the area this frame.
  bool Pinching() const { return pinching; }
  /// A zoom button held: +1 zooms in, -1 out, 0 lets go. It runs on real time, as the map is open in a pause.
  void Hold(float direction) { held = direction; }

 private:
  bool touching = false;
  bool pinching = false;
  float held = 0;
  bool ownsAxis = false;
  float wheelSteps = 0;
  float deltaMagnitudeDiff = 0;
};

/// On a clickable map icon: the map's ray finds it and passes the click to its mark.
class MarkButton : public Component {
 public:
  Ref<MarkForMiniMap> mark;
  void Init(MarkForMiniMap& m);
  void OnMarkClick();
};

}  // namespace bay
