/*
 * Draws player values that arrive through change listeners instead of polling. `Bind` subscribes a
 * display and feeds it the current value at once; later changes take the same path, through
 * `OnChangeValue` to the class's own `Display`. The level-up button subscribes by itself and
 * switches its whole object on or off.
 */
#include "hud/values/player_info_display.h"

#include <algorithm>

#include <fmt/format.h>

#include "economy/items/game_item_pack.h"
#include "economy/shop/shop_manager.h"
#include "economy/shop/shop_sprites.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/level/level_manager.h"

namespace bay {

namespace {
// Puts a space wherever the number of digits left is a multiple of three: 1234567 has 6 left at
// index 1 and 3 left at index 4, giving "1 234 567".
std::string Grouped(int value) {
  // Widened before negating, because the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}
}  // namespace

void PlayerIntInfoDisplay::Display() {
  if (Text* t = TextLink.Get()) t->text = BeforeText + (grouped ? Grouped(InfoValue) : std::to_string(InfoValue));
}

void PlayerExperienceDisplay::OnStart() {
  Bind(this);
  PlayerInfoManager* values = PlayerInfoManager::Instance();
  if (!values) return;
  Ref<PlayerExperienceDisplay> handle(this);
  // The level listener ignores its argument and redraws with the stored experience; passing it to
  // `OnChangeValue` would overwrite the experience with the level.
  values->AddOnValueChangedEvent(PlayerInfoType::LvL, [handle](int) {
    if (PlayerExperienceDisplay* d = handle.Get()) d->Display();
  });
}

void PlayerExperienceDisplay::Display() {
  LevelManager* levels = LevelManager::Instance();
  int threshold = levels ? levels->ThresholdOfLevel(PlayerInfoManager::Level()) : 0;
  if (Slider* s = SliderLink.Get())
    s->SetNormalizedValue(threshold > 0 ? std::clamp(static_cast<float>(InfoValue) / threshold, 0.0f, 1.0f) : 0);
  if (Text* t = TextLink.Get())
    t->text = threshold > 0 ? fmt::format("{} / {} XP", InfoValue, threshold) : fmt::format("{} XP", InfoValue);
}

void PlayerVipLevelDisplay::Display() {
  Image* image = ImageLink.Get();
  if (!image) return;
  // The image's own look is saved once, before the first change to it, so a return to level 0 can
  // restore it.
  if (!sceneLookTaken) {
    sceneLookTaken = true;
    sceneSprite = image->sprite;
    sceneColor = image->color;
  }
  int level = PlayerInfoManager::VipLevel();
  std::shared_ptr<const Sprite> icon;
  if (ShopManager* shop = level > 0 ? ShopManager::Instance() : nullptr) {
    ItemParam params[] = {static_cast<int>(BonusTypes::VIP), level};
    if (auto* item = shop->GetShopItemByType<GameItemBonus>(ItemsTypes::Bonus, params))
      icon = shop_sprites::Get(item->ShopVariables.ItemIcon);
  }
  if (level > 0 && icon) {
    image->sprite = icon;
    image->color = {1, 1, 1, 1};
  } else if (level > 0) {
    image->color = {1, 1, 1, 1};  // no item of that level: the scene's picture, lit
  } else {
    image->sprite = sceneSprite;
    image->color = sceneColor;
  }
}

void LevelUpedButton::OnCreate() {
  PlayerInfoManager* values = PlayerInfoManager::Instance();
  if (!values) return;
  // The listener reports only later changes, so the starting state is set here.
  Activator(PlayerInfoManager::UpgradePoints());
  Ref<LevelUpedButton> handle(this);
  values->AddOnValueChangedEvent(PlayerInfoType::UpgradePoints, [handle](int points) {
    if (LevelUpedButton* b = handle.Get()) b->Activator(points);
  });
}

void LevelUpedButton::Activator(int upgradePoints) { Owner().SetActive(upgradePoints > 0); }

}  // namespace bay
