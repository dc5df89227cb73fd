/*
 * Gives a graphic its own material built from the effect's shader and feeds that material every
 * frame. OnEnable builds it and then calls Initialize, which takes the property names UpdateShader
 * writes to. ShineAnimation only changes the shine's position field; the value reaches the
 * material at the shine's next UpdateShader.
 */
#include "hud/highlights/ui_color_shine.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_material.h"

namespace bay {

void UISpriteColorBase::OnEnable() {
  uispriteRenderer = Owner().Get<Graphic>();
  std::string typeName = TypeName();
  if (!uispriteRenderer) {
    Log::Warning("'{}' without UISpriteRenderer, disabled.", typeName);
    SetEnabled(false);
    return;
  }
  std::string effect = typeName;
  // "UISpriteColorBase.UIColorShine" is cut to "UIColorShine", which makes the material's name
  // "UISprite/UIColorShine".
  if (auto at = effect.find("UISpriteColorBase."); at != std::string::npos)
    effect.erase(at, std::string_view("UISpriteColorBase.").size());
  if (!m_Shader) {
    Log::Warning("Failed to load '{0}', {1} disabled.", "Shader", effect);
    SetEnabled(false);
    return;
  }
  if (!m_Shader->supported) {
    Log::Warning("Shader '{0}' not supported, {1} disabled.", "Shader", effect);
    SetEnabled(false);
    return;
  }
  Graphic& g = *uispriteRenderer;
  bool pixelSnap = false, bump = false;
  Vec4 color{1, 1, 1, 1};
  Vec2 mainOffset{0, 0}, mainScale{1, 1}, bumpOffset{0, 0}, bumpScale{1, 1};
  // The look is copied into locals before the material is replaced, so the image keeps its tint
  // and texture placement. Without an old material, white, offset 0 and scale 1 apply.
  if (const UiMaterial* old = g.material.get()) {
    pixelSnap = old->IsKeywordEnabled("PIXELSNAP_ON");
    color = old->color;
    mainOffset = old->GetTextureOffset("_MainTex");
    mainScale = old->GetTextureScale("_MainTex");
    bump = old->IsKeywordEnabled("_BumpMap");
    if (bump) {
      bumpOffset = old->GetTextureOffset("_BumpMap");
      bumpScale = old->GetTextureScale("_BumpMap");
    }
  }
  auto m = std::make_shared<UiMaterial>(m_Shader);
  m->name = "UISprite/" + effect;
  if (pixelSnap) {
    m->SetFloat("PixelSnap", 1);
    m->EnableKeyword("PIXELSNAP_ON");
  }
  m->color = color;
  m->SetTextureOffset("_MainTex", mainOffset);
  m->SetTextureScale("_MainTex", mainScale);
  if (bump) {
    m->SetTextureOffset("_BumpMap", bumpOffset);
    m->SetTextureScale("_BumpMap", bumpScale);
  }
  g.material = std::move(m);
  Initialize();
}

void UISpriteColorBase::OnFrame() {
  if (!uispriteRenderer) uispriteRenderer = Owner().Get<Graphic>();
  if (Graphic* g = uispriteRenderer.Get(); g && g->material) UpdateShader();
}

void UISpriteColorBase::OnDisable() {
  Graphic* g = uispriteRenderer.Get();
  // A material bearing the default name is left in place; any other is dropped, and the next
  // OnEnable builds a new one.
  if (g && g->material && g->material->name != UiMaterial::kDefaultName) g->material.reset();
}

void UIColorShine::Initialize() {
  // Taken once per enabling: a property name changed later has no effect until the component is
  // enabled again.
  locationId = m_LocationPropertyName;
  widthId = m_ShineWidthPropertyName;
  emissionId = m_EmissionPropertyName;
}

void UIColorShine::UpdateShader() {
  // Dereferences the graphic and its material unchecked; OnFrame calls it only when both exist.
  UiMaterial& m = *uispriteRenderer->material;
  m.SetFloat(locationId, shinePositon);
  m.SetFloat(widthId, shineWidth);
  m.SetFloat(emissionId, shineEmission);
}

void ShineAnimation::OnEnable() {
  t = 0;
  shine = Owner().Get<UIColorShine>();
}

void ShineAnimation::OnFrame() {
  // Speed scales curve time: at 2, one real second moves two units along the curve, even while the
  // game is paused.
  t += speed * Time::UnscaledDelta();
  if (UIColorShine* s = shine.Get()) s->shinePositon = animCurve.Evaluate(t);
}

}  // namespace bay
