/*
 * Turns touches over the map into waypoints, mark clicks and a zoom value. A press stores its
 * screen point and map offset; each later frame drops it as a drag, counts it, or places the
 * waypoint at the stored offset, and the release sends a click at the pointer's last place.
 * Separately, the pinch code adds up finger movement, wheel steps and a held button once a frame
 * and writes the sum to a virtual axis.
 */
#include "hud/minimap/touch_pad_for_user_mark.h"

#include "hud/marks/mark_for_mini_map.h"
#include "hud/minimap/mini_map.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bay {

void TouchPadForUserMark::OnStart() { miniMap = MiniMap::Instance(); }

Vec3 TouchPadForUserMark::PositionAddiction(Vec2 p) const {
  MiniMap* map = miniMap ? miniMap.Get() : MiniMap::Instance();
  Camera* camera = map ? map->MiniMapCamera.Get() : nullptr;
  RectTransform* rect = MainRect.Get();
  if (!camera || !rect) return Vec3(0);
  // The image's real size on screen, so any screen shape maps right. The map view is as wide as it is high on
  // the image, so both axes take the height's scale.
  Rect screen = rect->ScreenRect();
  if (screen.Empty()) return Vec3(0);
  float s = camera->orthographicSize;
  Vec2 c = screen.Center();
  // The scale is metres per pixel: with an orthographic size of 100 and an image 400 px high it is
  // 0.5, so a point 40 px right of the centre gives x = 20.
  return {(p.x - c.x) * (2 * s / screen.height), 0, (p.y - c.y) * (2 * s / screen.height)};
}

void TouchPadForUserMark::OnPointerDown(PointerEvent& e) {
  pressEvent = &e;
  lastPointerPosition = e.position;
  lastMarkPosition = PositionAddiction(e.position);
  touching = true;
}

void TouchPadForUserMark::OnFrame() {
  if (!touching) return;
  Vec2 now = pressEvent ? pressEvent->position : lastPointerPosition;
  // Measured from where the press began, not from the last frame, so a slow slide adds up: 6 px
  // and then 6 more the same way is 12, past the tolerance of 10.
  if (glm::length(now - lastPointerPosition) > DraggingTolerance) {
    StopCounting();
    return;
  }
  // The timer is tested before it grows, so the waypoint comes on the frame after the count
  // reaches `TouchTime`. Placing it ends the count, so holding on places no second one.
  if (TouchTime > touchTimer) {
    touchTimer += Time::UnscaledDelta();
    ShowHold(lastPointerPosition);
    return;
  }
  if (MiniMap* map = miniMap.Get()) map->LocateUserMark(lastMarkPosition);
  StopCounting();
}

void TouchPadForUserMark::OnPointerUp(PointerEvent& e) {
  if (MiniMap* map = miniMap.Get()) map->MarkOnClick(PositionAddiction(e.position));
  StopCounting();
  pressEvent = nullptr;
}

void TouchPadForUserMark::OnDisable() {
  StopCounting();
  pressEvent = nullptr;
}

void TouchPadForUserMark::StopCounting() {
  touching = false;
  touchTimer = 0;
  if (Image* ring = HoldRing.Get()) ring->Owner().SetActive(false);
}

void TouchPadForUserMark::ShowHold(Vec2 screenPosition) {
  Image* ring = HoldRing.Get();
  RectTransform* area = MainRect.Get();
  if (!ring || !area) return;
  bool shown = touchTimer >= kHoldShownAfter;
  ring->Owner().SetActive(shown);
  if (!shown) return;
  ring->SetFillAmount(HoldProgress());
  if (RectTransform* at = ring->Owner().Get<RectTransform>())
    at->SetAnchoredPosition(area->ScreenToLocal(screenPosition));
}

void ZoomPinch::OnEnable() { ownsAxis = VirtualInput::RegisterAxis(AxisName); }

void ZoomPinch::OnDisable() {
  if (ownsAxis) VirtualInput::UnregisterAxis(AxisName);
  ownsAxis = false;
  touching = false;
  pinching = false;
  held = 0;
}

void ZoomPinch::OnFrame() {
  float value = 0;
  Input* input = Input::Current();
  pinching = touching && input && input->TouchCount() == 2;
  if (pinching) {
    const Touch& a = input->Touches()[0];
    const Touch& b = input->Touches()[1];
    // Subtracting each finger's movement gives its place one frame ago. Fingers 100 px apart that
    // spread to 130 give -30, so a negative value zooms in.
    float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    float after = glm::length(a.position - b.position);
    value = before - after;
  }
  // A wheel step away from the player zooms in, as spreading the fingers does.
  value -= wheelSteps * kWheelStep;
  // Steps may arrive several times between frames; clearing the sum here makes each count once.
  wheelSteps = 0;
  value -= held * kHeldPerSecond * Time::UnscaledDelta();
  deltaMagnitudeDiff = value;
  if (ownsAxis) VirtualInput::SetAxis(AxisName, value);
}

void MarkButton::Init(MarkForMiniMap& m) { mark = m; }

void MarkButton::OnMarkClick() {
  if (MarkForMiniMap* m = mark.Get()) m->MarckOnClick();
}

}  // namespace bay
