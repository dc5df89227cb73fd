/*
 * Writes weapon icons and ammo text to HUD elements through refs that may be unset, in which case
 * a call does nothing or answers false.
 */
#include "combat/weapons/weapon_hud.h"

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace bay {

void ShowWeaponIcon(const Ref<Image>& image, const std::shared_ptr<ImageData>& icon) {
  Image* i = image.Get();
  if (!i) return;
  i->sprite = icon ? Sprite::FromImage(icon) : nullptr;
  i->preserveAspect = true;
}

bool WeaponIconStale(const Ref<Image>& image, const std::shared_ptr<ImageData>& icon) {
  const Image* i = image.Get();
  if (!i) return false;
  const ImageData* shown = i->sprite ? i->sprite->image.get() : nullptr;
  // Compares image pointers, not pixels: equal pictures loaded twice count as different, while a
  // missing sprite and a null icon match.
  return shown != icon.get();
}

void ShowAmmoText(const Ref<Text>& text, std::string value) {
  if (Text* t = text.Get()) t->SetText(std::move(value));
}

void SetHudElementShown(const Ref<Text>& text, bool shown) {
  if (Text* t = text.Get()) t->Owner().SetActive(shown);
}

bool HudElementSet(const Ref<Text>& text) { return bool(text); }

}  // namespace bay
