/*
 * Places one shared tooltip beside a UI element and hides it again after a delay. Showing it moves
 * the tooltip's object under the target, shifts it towards the screen's centre, sets the text and
 * restarts the hide timer.
 */
#include "hud/values/ui_descriptor.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay {

void UIDescriptor::OnCreate() {
  instance = this;
  rectangle = Owner().Get<RectTransform>();
}

void UIDescriptor::OnDestroy() {
  // An older tooltip destroyed late leaves the newer registration alone.
  if (instance.Get() == this) instance = nullptr;
}

void UIDescriptor::OnDisable() { HideInfo(); }

bool UIDescriptor::Showing() const {
  RectTransform* c = Container.Get();
  return c && c->Owner().ActiveSelf();
}

void UIDescriptor::ShowInfo(RectTransform& target, const std::string& description, float showedTime) {
  RectTransform* self = rectangle.Get();
  if (RectTransform* c = Container.Get()) c->Owner().SetActive(true);
  if (self) {
    Owner().SetParent(&target.Owner(), true);
    // On the element's centre, whatever its pivot.
    Vec2 centre = target.LocalRect().Center();
    Owner().transform.SetLocalPosition(Vec3(centre.x, centre.y, 0));
    // Towards the screen's centre: down from the upper half, left from the right half.
    Ui* ui = Ui::Current();
    Vec2 screen = ui ? Vec2(ui->ScreenSize()) : Vec2(1920, 1080);
    Vec3 at = Owner().transform.Position();
    float down = at.y > screen.y / 2 ? -1.0f : 1.0f;
    float left = at.x > screen.x / 2 ? -1.0f : 1.0f;
    Vec2 own = self->Size(), other = target.Size();
    Vec3 local = Owner().transform.LocalPosition();
    // Half of both sizes makes the corners meet. For a 300 by 100 tooltip on an 80 by 80 target in
    // the upper right, the shift is -190 in x and -90 in y.
    local.y += down * (own.y / 2 + other.y / 2);
    local.x += left * (own.x / 2 + other.x / 2);
    Owner().transform.SetLocalPosition(local);
    Owner().transform.SetLocalScale(Vec3(1));
  }
  if (Text* t = DescriptionText.Get()) t->text = description;
  // The old timer must stop first, or it would hide the new description too early.
  StopRoutine(hideTimer);
  hideTimer = StartRoutine(HideAfter(showedTime));
}

void UIDescriptor::HideInfo() {
  if (RectTransform* c = Container.Get()) c->Owner().SetActive(false);
  StopRoutine(hideTimer);
}

Routine UIDescriptor::HideAfter(float seconds) {
  co_await RealSeconds(seconds);
  if (RectTransform* c = Container.Get()) c->Owner().SetActive(false);
}

}  // namespace bay
