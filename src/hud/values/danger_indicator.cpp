/*
 * Shows a warning panel and makes its alpha swing between two bounds. Activation turns the panel
 * on and sets the text; from then on the frame step watches the image's alpha and starts the
 * opposite fade whenever a bound is reached. One registered instance serves static callers.
 */
#include "hud/values/danger_indicator.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {

DangerIndicator* DangerIndicator::Instance() {
  if (!instance.Get()) instance = SceneObject::FindOfType<DangerIndicator>();
  return instance.Get();
}

std::optional<Rect> DangerIndicator::PanelOnShow() {
  // Reads the registered instance directly instead of calling `Instance()`, so asking for the
  // panel's place never sets off a scene search.
  const DangerIndicator* warning = instance.Get();
  SceneObject* panel = warning && warning->isActive ? warning->Panel.Get() : nullptr;
  RectTransform* r = panel && panel->ActiveInHierarchy() ? panel->Get<RectTransform>() : nullptr;
  if (!r) return std::nullopt;
  return r->ScreenRect();
}

void DangerIndicator::OnCreate() {
  if (!instance.Get()) instance = this;
}

void DangerIndicator::OnStart() {
  // Fields are set after the component is added, so the image is taken on the first frame.
  if (SceneObject* p = Panel.Get()) panelImage = p->Get<Image>();
  if (!panelImage.Get()) Log::Error("Set panel for danger indicator and check that panel have component 'Image'");
  Deactivate();
}

void DangerIndicator::OnDestroy() {
  // Destroying a second indicator must not unregister the one in use.
  if (instance.Get() == this) instance = nullptr;
}

void DangerIndicator::FadeTo(float target, float duration) {
  if (Image* image = panelImage.Get()) image->CrossFadeAlpha(target, duration, false);
}

void DangerIndicator::Activate(const std::string& message) {
  if (isActive) return;
  isActive = true;
  if (SceneObject* p = Panel.Get()) p->SetActive(true);
  if (bay::Text* t = Text.Get()) t->text = message;
  if (SceneObject* sign = Sign.Get()) sign->SetActive(message.empty());
}

void DangerIndicator::Deactivate() {
  if (!isActive) return;
  isActive = false;
  if (SceneObject* p = Panel.Get()) p->SetActive(false);
}

void DangerIndicator::OnFrame() {
  Image* image = panelImage.Get();
  if (!isActive || !image) return;
  float alpha = image->Alpha();
  // `increase` holds the direction of the present fade, so each bound starts one fade and not a
  // new one every frame. With bounds 0 and 1, alpha 1 while rising starts the fade to 0, and
  // nothing more happens until 0 is reached.
  if (alpha >= MaxAlpha && increase) {
    increase = false;
    FadeTo(MinAlpha, Duration);
  } else if (alpha <= MinAlpha && !increase) {
    increase = true;
    FadeTo(MaxAlpha, Duration);
  }
}

}  // namespace bay
