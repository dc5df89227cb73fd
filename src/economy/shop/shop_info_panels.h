#pragma once
/// The panel of facts beside the shop's preview: name, description and requirements, and per kind the weapon's
/// figures, the owned rounds, a power-up's times or a vehicle's stat bars; and the lock shown over an item the
/// player may not buy yet.

#include <memory>
#include <string>
#include <vector>

#include "economy/items/items_types.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace bay {

class GameItem;
class Image;
class ShopCategory;
class ShopItem;
class Slider;
class StatIconList;
class Text;

/// The base panel: name, description, level and VIP requirements.
class ShopInfoPanel : public Component {
 public:
  ItemsTypes Type = ItemsTypes::None;
  Ref<Text> ItemName, LvlRequirement, VipRequirement, Description;

  virtual void ShowInfo(GameItem* item);
};

class ShopInfoPanelAmmo : public ShopInfoPanel {
 public:
  Ref<Text> AmmoTypeText, CurrAmmoAmountText;
  void ShowInfo(GameItem* item) override;
};

class ShopInfoPanelPowerUp : public ShopInfoPanel {
 public:
  Ref<Slider> RemainingTimeSlider, RemainingCooldownSlider;
  void ShowInfo(GameItem* item) override;
};

class ShopInfoPanelWeapons : public ShopInfoPanel {
 public:
  Ref<Slider> DamageSlider, AttackSpeedSlider;
  Ref<Text> DefenceIgnorenceText, DamageTypeText;
  Ref<SceneObject> AmmoTypeContainer;
  Ref<Text> AmmoTypeText;
  Ref<Image> AmmoTypeImage;
  Ref<ShopCategory> ammoCategory;
  Ref<ShopItem> ammoShopItem;

  void ShowInfo(GameItem* item) override;
  /// Selects the weapon's ammunition entry.
  void JumpToAmmoBuying();
};

/// One stat line: icon, name and value.
class StatView : public Component {
 public:
  Ref<Image> icon;
  Ref<Text> nameStat, value;

  void SetIcon(const std::string& sprite);
  void SetNameStat(const std::string& name);
  /// Two decimals with the sign: "+1.50", "-2.00", "0.00".
  virtual void SetValue(float v);
};

/// A stat line with a bar filled against the class-wide maximum.
class StatViewVehicles : public StatView {
 public:
  Ref<Image> fillImage;
  float fillImageMaxValue = 1;

  void SetMaxAmount(float max) { fillImageMaxValue = max; }
  void SetValue(float v) override;
};

/// An extra feature line: picture and description.
class AdditionalFeatureVehicles : public Component {
 public:
  Ref<Image> image;
  Ref<Text> description;

  void SetImage(const std::string& sprite);
  void SetDescription(const std::string& text);
};

class ShopInfoPanelVehicles : public ShopInfoPanel {
 public:
  Ref<SceneObject> statViewPrefab;           ///< Template with a `StatViewVehicles`.
  Ref<SceneObject> additionalFeaturePrefab;  ///< Template with an `AdditionalFeatureVehicles`.
  Ref<SceneObject> statViewHolder;
  std::shared_ptr<const StatIconList> statDefinitions;

  void ShowInfo(GameItem* item) override;
};

/// Picks the panel by the selected item's kind and keeps the lock display.
class ShopInfoPanelManager : public Component {
 public:
  Ref<ShopInfoPanel> DefaultInfoPanelPrefab;
  std::vector<Ref<ShopInfoPanel>> InfoPanelsPrefabs;
  Vec4 ReqSatisfiedColor{1, 1, 1, 1};
  Vec4 ReqNotSatisfiedColor{1, 0, 0, 1};
  Ref<SceneObject> BlockedItemPanel;
  Ref<Image> VIPImage;
  Ref<Text> LvlText;
  Ref<SceneObject> currPanelGO;
  Ref<ShopInfoPanel> currInfoPanel;
  Ref<ShopCategory> currentItemCategory;
  Ref<ShopItem> currentShopItem;
  bool inited = false;

  /// The registered manager, else the scene's one; may be none.
  static ShopInfoPanelManager* Instance();
  void Init();
  void ShowItemInfo(GameItem* item, bool isAvailable);
  ShopInfoPanel* GetPanelByType(ItemsTypes type) const;
  void ShowBlockedItemPanel(GameItem* item, bool isAvailable);
  void JumpToVIP();
  void FixPanelRect();

  void OnDestroy();

 private:
  static inline Ref<ShopInfoPanelManager> instance;
};

/// A float as the screens write it: at most 7 significant digits, no trailing zeros.
std::string GeneralNumber(float v);

}  // namespace bay
