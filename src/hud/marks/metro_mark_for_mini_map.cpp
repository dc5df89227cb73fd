#include "hud/marks/metro_mark_for_mini_map.h"

#include "hud/minimap/touch_pad_for_user_mark.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "runtime/metro/metro_manager.h"

namespace bay {

void MetroMarkForMiniMap::DrawIcon() {
  bool had = Icon() != nullptr;
  MarkForMiniMap::DrawIcon();
  SceneObject* o = Icon();
  if (had || !o) return;
  // The icon lies flat in the map world: its sprite's x and y are the box's x and y.
  o->Add<BoxCollider>(Vec3(IconSize.x * ColliderScaleRate, IconSize.y * ColliderScaleRate, 0.01f));
  o->Add<MarkButton>().Init(*this);
}

void MetroMarkForMiniMap::MarckOnClick() {
  if (!MetroManager::InstanceExists()) return;
  MetroManager& manager = MetroManager::Instance();
  Metro* station = MainMetro.Get();
  if (!manager.InMetro || !station) return;
  if (manager.TerminusMetro.Get() == station)
    manager.TakeTheSubway();
  else
    manager.SetTerminus(station);
  if (MetroPanel* panel = MetroPanel::Instance()) panel->CheckSelected();
}

void MetroMarkForMiniMap::SetIconColor(Vec4 color) {
  // The tint goes on the drawn icon only: `Color` stays the mark's own, for the map once the metro map is shut.
  if (SpriteRenderer* r = IconRenderer()) r->color = color;
}

Vec4 MetroMarkForMiniMap::IconColorNow() const {
  const SpriteRenderer* r = IconRenderer();
  return r ? r->color : Color;
}

void MetroMarkForMiniMap::Select() { SetIconColor(kSelectColor); }
void MetroMarkForMiniMap::SetCurrent() { SetIconColor(kCurrentColor); }
void MetroMarkForMiniMap::DisableSelected() { SetIconColor(kNormalColor); }

void MetroMarkForMiniMap::SetNormalSprite(const std::shared_ptr<Texture>&) {
  if (SpriteRenderer* r = IconRenderer()) r->sprite = IconImage;
  if (SceneObject* o = Icon()) o->transform.SetLocalScale(Vec3(IconScale));
  SetIconColor(Color);
}

void MetroMarkForMiniMap::SetMetroSprite(const std::shared_ptr<Texture>& sprite) {
  if (SpriteRenderer* r = IconRenderer()) r->sprite = sprite;
}

}  // namespace bay
