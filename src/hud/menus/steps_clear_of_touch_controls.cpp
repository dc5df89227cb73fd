/*
 * Works out each late frame where the readout would lie at home and pushes that rectangle past the
 * drawn controls it overlaps. The result is turned back into an anchored position. Starting from
 * home, not from the current place, lets the readout return once the controls go without
 * flickering between the two.
 */
#include "hud/menus/steps_clear_of_touch_controls.h"

#include <vector>

#include "hud/menus/hides_touch_controls.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace bay {

namespace {

constexpr int kMostSteps = 8;  ///< Controls stepped past in one frame, at most.

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void StepsClearOfTouchControls::OnStart() {
  if (RectTransform* r = Owner().Get<RectTransform>()) home = r->AnchoredPosition();
  started = true;
}

void StepsClearOfTouchControls::OnLateFrame() {
  RectTransform* r = Owner().Get<RectTransform>();
  Ui* ui = Ui::Current();
  if (!r || !ui || !started) return;
  const Rect now = r->ScreenRect();
  const Vec2 size = r->Size();
  if (size.y <= 0 || now.height <= 0) return;
  // Screen pixels per layout unit: 108 px for a height of 54 units gives 2, so a 12-unit gap
  // becomes 24 px.
  const float pixelsPerUnit = now.height / size.y;
  Rect at = now;
  at.x -= (r->AnchoredPosition().x - home.x) * pixelsPerUnit;
  std::vector<Rect> controls;
  for (SceneObject* o : HidesTouchControls::DrawnControls())
    if (o->ActiveInHierarchy() && ui->IsVisible(*o))
      if (RectTransform* c = o->Get<RectTransform>()) controls.push_back(c->ScreenRect());
  // Towards the middle: a readout on the right half steps left, one on the left half steps right.
  const bool stepsLeft = at.x + at.width / 2 > static_cast<float>(ui->ScreenSize().x) / 2;
  const float gapPixels = gap * pixelsPerUnit;
  for (int step = 0; step < kMostSteps; ++step) {
    // Another pass follows a move, since the step off one control can land on another already
    // tested.
    bool moved = false;
    for (const Rect& c : controls) {
      if (!Overlap(at, c)) continue;
      at.x = stepsLeft ? c.x - gapPixels - at.width : c.x + c.width + gapPixels;
      moved = true;
    }
    if (!moved) break;
  }
  Vec2 target = home;
  target.x += (at.x - (now.x - (r->AnchoredPosition().x - home.x) * pixelsPerUnit)) / pixelsPerUnit;
  if (r->AnchoredPosition() != target) r->SetAnchoredPosition(target);
}

}  // namespace bay
