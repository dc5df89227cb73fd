#pragma once
/// The weapon holder's two HUD elements, written from a file of their own: the economy's item records use the word
/// "Sprite" for an icon name, so the drawing types stay out of the holder's file. Unset elements are skipped.

#include <memory>
#include <string>

#include "platform/core/ref.h"

namespace bay {

class Image;
class Text;
struct ImageData;

void ShowWeaponIcon(const Ref<Image>& image, const std::shared_ptr<ImageData>& icon);
/// The image is set and shows another icon than this one.
bool WeaponIconStale(const Ref<Image>& image, const std::shared_ptr<ImageData>& icon);
void ShowAmmoText(const Ref<Text>& text, std::string value);
void SetHudElementShown(const Ref<Text>& text, bool shown);
bool HudElementSet(const Ref<Text>& text);

}  // namespace bay
