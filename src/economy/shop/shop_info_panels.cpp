/*
 * Fills the shop's fact panels for the selected item and decides when the lock covers it.
 * ShowItemInfo is the way in: it swaps the visible panel when the item's kind differs, has that
 * panel write its figures, then updates the lock. The specialised panels write the common fields
 * through the base first and then cast the item to their own kind, stopping there if it does not
 * match. The weapon panel and the manager also remember shop entries found on the way, which the
 * two jump methods use later. Init must run first for the default panel to be shown from the
 * start.
 */
#include "economy/shop/shop_info_panels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "combat/weapons/weapon.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/game_item_weapon.h"
#include "economy/shop/shop_manager.h"
#include "economy/shop/shop_sprites.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/damage/damage_types.h"
#include "player/stats/stat_icon_list.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {
namespace {

// Panels may leave out a text; an unset one is skipped.
void SetText(const Ref<Text>& t, std::string s) {
  if (Text* text = t.Get()) text->text = std::move(s);
}

// The range is set before the value, so the value is never measured against the previous item's
// limits.
void SetSlider(const Ref<Slider>& s, float minimum, float maximum, float value) {
  Slider* slider = s.Get();
  if (!slider) return;
  slider->SetRange(minimum, maximum);
  slider->SetValue(value);
}

}  // namespace

// From ten million upwards the format turns to exponents: 12.5 gives "12.5", 10000000 gives
// "1e+07".
std::string GeneralNumber(float v) { return fmt::format("{:.7g}", v); }

// --- Panels ---

void ShopInfoPanel::ShowInfo(GameItem* item) {
  if (!item) return;
  const ShopVariables& s = item->ShopVariables;
  SetText(ItemName, s.Name);
  SetText(Description, s.Description);
  SetText(LvlRequirement, std::to_string(s.playerLvl));
  SetText(VipRequirement, std::to_string(s.VipLvl));
  // The two colours live on the manager; without one the texts keep the colour they had.
  if (ShopInfoPanelManager* manager = ShopInfoPanelManager::Instance()) {
    if (Text* t = LvlRequirement.Get())
      t->color = PlayerInfoManager::Level() >= s.playerLvl ? manager->ReqSatisfiedColor : manager->ReqNotSatisfiedColor;
    if (Text* t = VipRequirement.Get())
      t->color = PlayerInfoManager::VipLevel() >= s.VipLvl ? manager->ReqSatisfiedColor : manager->ReqNotSatisfiedColor;
  }
}

void ShopInfoPanelAmmo::ShowInfo(GameItem* item) {
  ShopInfoPanel::ShowInfo(item);
  auto* ammo = dynamic_cast<GameItemAmmo*>(item);
  if (!ammo) {
    Log::Warning("Пытался показать инфо о патронах для неизвестного типа предмета.");
    return;
  }
  // The kind as the shop sells it: the item's own name, not the kind's name in the code.
  const std::string& kind = ammo->ShopVariables.Name;
  SetText(AmmoTypeText, fmt::format("AmmoType: {}", kind.empty() ? std::string(EnumName(ammo->AmmoType)) : kind));
  SetText(CurrAmmoAmountText, fmt::format("Current amount: {}", ShopManager::OwnedAmount(ammo)));
}

void ShopInfoPanelPowerUp::ShowInfo(GameItem* item) {
  ShopInfoPanel::ShowInfo(item);
  auto* powerUp = dynamic_cast<GameItemPowerUp*>(item);
  if (!powerUp) {
    Log::Warning("Пытался показать инфо PowerUp'а для неизвестного типа предмета.");
    return;
  }
  int owned = ShopManager::GetBIValue(powerUp->ID, powerUp->ShopVariables.gemPrice);
  // The full bar stands for all owned units used in a row: a Duration of 30 with 2 owned gives a
  // range of 0 to 60.
  SetSlider(RemainingTimeSlider, 0, static_cast<float>(powerUp->Duration) * static_cast<float>(owned),
            static_cast<float>(powerUp->RemainingDuration));
  SetSlider(RemainingCooldownSlider, 0, static_cast<float>(powerUp->Cooldawn),
            static_cast<float>(powerUp->RemainingCooldawn));
}

void ShopInfoPanelWeapons::ShowInfo(GameItem* item) {
  ShopInfoPanel::ShowInfo(item);
  auto* weaponItem = dynamic_cast<GameItemWeapon*>(item);
  if (!weaponItem) {
    Log::Warning("Пытался показать инфо оружия для неизвестного типа предмета.");
    return;
  }
  const Weapon* weapon = weaponItem->Weapon.Get();
  if (!weapon) return;
  // Capped at the class-wide maximum, so a stronger weapon just fills the bar.
  SetSlider(DamageSlider, 0, GameItemWeapon::maxDamage, std::min(weapon->Damage, GameItemWeapon::maxDamage));
  // A delay of 0 would make an endless speed; the weapon treats it as its default.
  auto perSecond = [](float delay) { return delay > 0 ? 1.0f / delay : 1.0f / Weapon::kDefaultAttackDelay; };
  // The bar shows attacks per second, not the delay, so faster weapons get longer bars: a delay of
  // 0.25 gives 4, one of 0.5 gives 2. The shortest delay sets the right end.
  SetSlider(AttackSpeedSlider, 0, perSecond(GameItemWeapon::minAttackDelay), perSecond(weapon->AttackDelay));
  // Stored as a fraction and shown as a percent: 0.25 reads "25%".
  SetText(DefenceIgnorenceText, fmt::format("Defence Ignorence: {}%", GeneralNumber(weapon->DefenceIgnorence * 100)));
  SetText(DamageTypeText, fmt::format("DamageType: {}", ShownName(weapon->WeaponDamageType)));
  bool hasAmmo = weapon->AmmoType != AmmoTypes::None;
  if (SceneObject* box = AmmoTypeContainer.Get()) box->SetActive(hasAmmo);
  // Both links are dropped before any early return, so JumpToAmmoBuying cannot lead to the
  // previous weapon's rounds when this one uses none or the shop sells none.
  ammoCategory = nullptr;
  ammoShopItem = nullptr;
  if (!hasAmmo) return;
  // Named as the shop sells the rounds; the kind's name in the code only when no item sells them.
  SetText(AmmoTypeText, std::string(EnumName(weapon->AmmoType)));
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  const ItemParam kind[] = {static_cast<int>(weapon->AmmoType)};
  ShopCategory* category = nullptr;
  ShopItem* entry = nullptr;
  // The search also hands back the tab and the entry, kept here for the jump; when it finds
  // nothing, the code's name for the kind stays on screen and the image is left as it was.
  if (GameItemAmmo* ammo = shop->GetShopItemByType<GameItemAmmo>(ItemsTypes::PatronContainer, kind, category, entry)) {
    ammoCategory = category;
    ammoShopItem = entry;
    if (!ammo->ShopVariables.Name.empty()) SetText(AmmoTypeText, ammo->ShopVariables.Name);
    shop_sprites::Apply(AmmoTypeImage.Get(), ammo->ShopVariables.ItemIcon);
  }
}

// Relies on the last ShowInfo call. The tab and the entry are stored together, so testing the
// entry is enough to tell whether there is anywhere to go.
void ShopInfoPanelWeapons::JumpToAmmoBuying() {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || !ammoShopItem) return;
  shop->ChangeCategory(ammoCategory.Get());
  shop->SelectItem(ammoShopItem.Get());
}

void ShopInfoPanelVehicles::ShowInfo(GameItem* item) {
  ShopInfoPanel::ShowInfo(item);
  // Comes before the kind check, so an item that is no vehicle does not leave the last vehicle's
  // lines standing. The loops below add new lines on every call, which would pile up otherwise.
  if (SceneObject* holder = statViewHolder.Get()) ShopManager::ClearPlaceholder(holder);
  auto* vehicle = dynamic_cast<GameItemVehicle*>(item);
  if (!vehicle) {
    Log::Warning("Trying to show vehicle info for an unknown item type.");
    return;
  }
  SceneObject* holder = statViewHolder.Get();
  if (!holder) return;
  if (SceneObject* prefab = statViewPrefab.Get()) {
    for (const StatAttribute& stat : vehicle->StatAttributes) {
      StatViewVehicles* view = Instantiate(*prefab, holder).Get<StatViewVehicles>();
      if (!view) continue;
      // The maximum has to be in place before SetValue, which works out the fill from it. Stats
      // other than these three keep the maximum set in the template.
      if (stat.statType == StatsList::DrivingMaxSpeed) view->SetMaxAmount(GameItemVehicle::maxSpeed);
      if (stat.statType == StatsList::CarHealth) view->SetMaxAmount(GameItemVehicle::maxHealth);
      if (stat.statType == StatsList::CarAcceleration) view->SetMaxAmount(GameItemVehicle::maxAcceleration);
      // With no definition list the line still appears, using a default StatIcon.
      StatIcon definition = statDefinitions ? statDefinitions->GetDefinition(stat.statType) : StatIcon{};
      view->SetIcon(definition.Icon());
      view->SetNameStat(definition.ShowedName());
      view->SetValue(stat.value);
    }
  }
  if (SceneObject* prefab = additionalFeaturePrefab.Get()) {
    for (const AdditionalFeature& feature : vehicle->AdditionalFeatures) {
      AdditionalFeatureVehicles* line = Instantiate(*prefab, holder).Get<AdditionalFeatureVehicles>();
      if (!line) continue;
      line->SetImage(feature.sprite);
      line->SetDescription(feature.description);
    }
  }
}

// --- Stat lines ---

void StatView::SetIcon(const std::string& sprite) {
  if (Image* i = icon.Get()) {
    i->sprite = shop_sprites::Get(sprite);
  }
}

void StatView::SetNameStat(const std::string& name) {
  Text* t = nameStat.Get();
  if (!t) return;
  std::string upper = name;
  // toupper needs a value in the unsigned char range, hence the lambda's parameter type. It works
  // byte by byte, so multi-byte UTF-8 letters are not converted.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  t->text = upper;
}

void StatView::SetValue(float v) {
  Text* t = value.Get();
  if (!t) return;
  std::string s = fmt::format("{:.2f}", v);
  // Compares the rounded text rather than the number, so tiny values carry no sign: -0.004 and
  // 0.004 both read "0.00", while 1.5 reads "+1.50".
  if (s == "-0.00") s = "0.00";
  t->text = v > 0 && s != "0.00" ? "+" + s : s;
}

void StatViewVehicles::SetValue(float v) {
  // A maximum of 0 gives an empty bar instead of a division by zero; a value of 90 against 180
  // fills half. The text shows the plain number, without the base class's plus sign.
  if (Image* fill = fillImage.Get()) fill->SetFillAmount(fillImageMaxValue != 0 ? v / fillImageMaxValue : 0);
  if (Text* t = value.Get()) t->text = GeneralNumber(v);
}

void AdditionalFeatureVehicles::SetImage(const std::string& sprite) { shop_sprites::Apply(image.Get(), sprite); }

void AdditionalFeatureVehicles::SetDescription(const std::string& text) {
  if (Text* t = description.Get()) t->text = text;
}

// --- Manager ---

ShopInfoPanelManager* ShopInfoPanelManager::Instance() {
  // Init registers the manager; a call made earlier searches the scene and keeps what it finds for
  // the next one.
  if (ShopInfoPanelManager* m = instance.Get()) return m;
  instance = SceneObject::FindOfType<ShopInfoPanelManager>(true);
  return instance.Get();
}

void ShopInfoPanelManager::OnDestroy() {
  // Another manager may have registered since, and its link must survive this one's end.
  if (instance.Get() == this) instance = nullptr;
}

void ShopInfoPanelManager::Init() {
  if (inited) return;
  instance = this;
  // Later calls compare against this panel's kind, so it has to be recorded as current when it is
  // shown; otherwise ShowItemInfo would not hide it on switching.
  currInfoPanel = DefaultInfoPanelPrefab;
  if (ShopInfoPanel* panel = currInfoPanel.Get()) {
    currPanelGO = &panel->Owner();
    panel->Owner().SetActive(true);
  }
  inited = true;
}

// The first panel listed for a kind wins, and the default serves kinds that have none. The result
// is null when neither exists.
ShopInfoPanel* ShopInfoPanelManager::GetPanelByType(ItemsTypes type) const {
  for (const Ref<ShopInfoPanel>& p : InfoPanelsPrefabs)
    if (p && p->Type == type) return p.Get();
  return DefaultInfoPanelPrefab.Get();
}

void ShopInfoPanelManager::ShowItemInfo(GameItem* item, bool isAvailable) {
  if (!item) return;
  ShopInfoPanel* current = currInfoPanel.Get();
  // Compares the item with the panel's own kind, not with the previous item. When the default
  // panel stands in for another kind, the two differ each time, so it is hidden and shown again
  // before being refilled.
  if (!current || item->Type != current->Type) {
    if (current) current->Owner().SetActive(false);
    current = GetPanelByType(item->Type);
    currInfoPanel = current;
    currPanelGO = current ? &current->Owner() : nullptr;
    if (current) current->Owner().SetActive(true);
  }
  if (current) current->ShowInfo(item);
  ShowBlockedItemPanel(item, isAvailable);
}

void ShopInfoPanelManager::ShowBlockedItemPanel(GameItem* item, bool isAvailable) {
  SceneObject* blocked = BlockedItemPanel.Get();
  if (isAvailable || !item) {
    if (blocked) blocked->SetActive(false);
    return;
  }
  const ShopVariables& s = item->ShopVariables;
  bool vipShort = PlayerInfoManager::VipLevel() < s.VipLvl;
  if (vipShort) {
    if (ShopManager* shop = ShopManager::Instance()) {
      // Looks for the bonus entry that sells the VIP level this item asks for, so its icon can be
      // shown and JumpToVIP has a target. If none is found, the earlier icon and target stay.
      const ItemParam vip[] = {static_cast<int>(BonusTypes::VIP), s.VipLvl};
      ShopCategory* category = nullptr;
      ShopItem* entry = nullptr;
      if (GameItemBonus* bonus = shop->GetShopItemByType<GameItemBonus>(ItemsTypes::Bonus, vip, category, entry)) {
        currentItemCategory = category;
        currentShopItem = entry;
        shop_sprites::Apply(VIPImage.Get(), bonus->ShopVariables.ItemIcon);
      }
    }
  }
  if (Image* v = VIPImage.Get()) v->Owner().SetActive(vipShort);
  if (Text* t = LvlText.Get()) t->text = std::to_string(s.playerLvl);
  // Either shortfall brings up the lock: a level 5 player sees it on a level 8 item even with
  // enough VIP. An item that is unavailable for some other reason stays uncovered.
  if (blocked) blocked->SetActive(vipShort || PlayerInfoManager::Level() < s.playerLvl);
}

// Does nothing until ShowBlockedItemPanel has found a VIP entry.
void ShopInfoPanelManager::JumpToVIP() {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || !currentShopItem) return;
  shop->ChangeCategory(currentItemCategory.Get());
  shop->SelectItem(currentShopItem.Get());
}

void ShopInfoPanelManager::FixPanelRect() {
  // currPanelGO follows every panel switch, so the visible panel is the one adjusted.
  if (SceneObject* panel = currPanelGO.Get()) ShopManager::FixPanelRect(panel);
}

}  // namespace bay
