/*
 * Draws a character value as a bar in the world: UpdateDisplayValue decides whether it shows,
 * scales the front sprite and writes the percent, while OnLateFrame keeps a shown bar turned to
 * the camera. Both go by isSetActive, which OnStart applies to the children before the first draw.
 */
#include "player/stats/world_stat_bar.h"

#include <fmt/format.h>

#include "platform/core/scene_object.h"
#include "platform/render/world_text.h"

namespace bay {

void WorldStatBar::OnStart() {
  if (!CamTrf) CamTrf = SceneObject::FindWithTag("MainCamera");
  if (!TextMesh) TextMesh = GetInChildren<WorldText>(true);
  if (Children.empty())
    for (Transform* child : GetTransform().Children()) Children.emplace_back(&child->Owner());
  // The value may have been drawn before the children were known: they take the state the bar already has.
  for (const Ref<SceneObject>& child : Children)
    if (SceneObject* o = child.Get()) o->SetActive(isSetActive);
  UpdateDisplayValue();
}

void WorldStatBar::OnLateFrame() {
  if (isSetActive) FaceCamera();
}

void WorldStatBar::UpdateDisplayValue() {
  // Passing this test means max is above zero, so the division below is sound; a NaN fails it and
  // hides the bar. A value of 50 out of 200 gives a scale of 0.25 and the text "25/100".
  if (!(current > 0 && current < max)) {
    SetStatBarActive(false);
    return;
  }
  SetStatBarActive(true);
  percentage = current / max;
  if (SceneObject* front = SpriteFrontTrf.Get()) {
    Vec3 scale = front->transform.LocalScale();
    scale.x = percentage;
    front->transform.SetLocalScale(scale);
  }
  if (WorldText* label = TextMesh.Get()) label->SetText(fmt::format("{:.0f}{}", percentage * 100, ofHundredString));
  FaceCamera();
}

void WorldStatBar::SetStatBarActive(bool on) {
  // An unchanged state never reaches the children, which is why OnStart sets them directly.
  if (on == isSetActive) return;
  for (const Ref<SceneObject>& child : Children)
    if (SceneObject* o = child.Get()) o->SetActive(on);
  isSetActive = on;
}

void WorldStatBar::FaceCamera() {
  if (SceneObject* camera = CamTrf.Get()) GetTransform().SetRotation(camera->transform.Rotation());
}

}  // namespace bay
