#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/game_item.h"
#include "economy/items/insertion_map.h"
#include "economy/items/items_types.h"
#include "economy/shop/shop_element.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class GameItem;
class GameItemBonus;
class Image;
class JointAmmoContainer;
class ShopDialogPanel;
class ShopInfoPanelManager;
class Text;
struct AsyncLoad;

/// Pictures and colours of the shop screen.
struct ShopIcons {
  IconName Money, Gems;     ///< Currency signs beside the price.
  IconName Equip, Unequip;  ///< The equip button's faces.
  IconName LockedSlotSprite;
  IconName ShopButtonOff;                    ///< An entry's background while not selected.
  IconName ShopCategoryOn, ShopCategoryOff;  ///< A category tab's background.
  IconName ShopItemOn;                       ///< The selected entry's background.
  Vec4 AvailablePriceColor{1, 1, 1, 1};
  Vec4 NotAvailablePriceColor{1, 0.3f, 0.3f, 1};
};

/// The shop screen's objects that the core touches.
struct ShopLinks {
  Ref<SceneObject> Categories;  ///< Holds the category tabs; active exactly while the shop is open.
  Ref<SceneObject> Elements;    ///< Holds the category containers.
  Ref<ShopInfoPanelManager> InfoPanelManager;
  Ref<Image> PriceIcon;
  Ref<Text> Price;
  Ref<SceneObject> BuyPanel;
  Ref<SceneObject> ExchangePanel;
  Ref<SceneObject> EquipButton;
  Ref<SceneObject> BuyButton;
  Ref<SceneObject> OpenExchangePanelButton;
  Ref<SceneObject> DialogPanelPlaceholder;               ///< The dialogs' backdrop.
  std::vector<Ref<ShopDialogPanel>> DialogPanelPrefabs;  ///< The slot dialogs, shown in place.
  Ref<Image> Background;                                 ///< Faded over the preview while its camera travels.
};

/// The shop: what the player owns of each item (per currency), sale prices, buying, handing items over, equipping
/// through the equipment manager, and the gem exchange for missing money.
class ShopManager : public Component {
 public:
  static constexpr int kExecutionOrder = -300;  ///< After the player's objects, before sales and the preview.
  static constexpr std::string_view BIKeysArrayName = "BoughtItemsKeys";
  static constexpr std::string_view BIValuesArrayName = "BoughtItemsValues";
  static constexpr std::string_view GemsPrefix = "Gems";
  static constexpr int kMoneyPerGem = 100;
  static constexpr std::string_view kPreviewRoomScene = "ShopRoom";

  bool ShowDebug = false;
  ShopLinks Links;
  bay::ShopIcons ShopIcons;
  Ref<SceneObject> BuyGemsPanel;  ///< Carries the gems dialog.
  Ref<ShopItem> currentItem;      ///< The selected entry.
  Event<> ShopOpeningEvent;
  Event<> ShopCloseningEvent;
  Event<> InfoUpdated;  ///< The screen redraws its status on it.
  Event<> ItemBought;   ///< After each purchase, once the item is owned: the screen's till rings on it.
  std::string NeedMoneyText, MoneyText, GemText;
  Ref<GameItemBonus> ExchangeItem;  ///< A hidden gem-priced money bonus that equips instantly.
  bool inited = false;
  bool selected = false;
  Ref<ShopDialogPanel> currDialogPanel;
  int gems = 0, money = 0;  ///< The pending exchange.

  static inline InsertionMap<int, int> BoughtItemsCoins;
  static inline InsertionMap<int, int> BoughtItemsGems;

  /// The registered shop, else the scene's one (kept); may be none.
  static ShopManager* Instance();
  static bool IsOpen();

  void Init();
  static bool BoughtAlredy(const GameItem& item);
  static bool BoughtAlredy(const GameItem* item) { return item && BoughtAlredy(*item); }
  static bool BoughtAlredy(int id);
  /// The amount owned in the item's own currency; for ammunition, the reserve in play, which holds rounds the store
  /// has not seen yet (a new container's first stack, rounds picked up or fired since a gun last stored its count).
  static int OwnedAmount(const GameItem* item);
  /// Forgets what is owned in memory; the store stays.
  static void ForgetOwnedItems();
  static int GetBIValue(int id, bool inGems);
  static void SetBIValue(int id, int value);
  static void DeleteFromBI(int id, bool fromGems);
  static void ClearBI(bool coinsOnly);
  static void LoadBI();
  static void SaveBI();
  static void SavePlayerInfo();

  /// Price after the item's sale, whole units rounded down. The price shown, the price the wallet is tested
  /// against and the price charged are one and the same, so a player is never charged more than the shop said.
  static int ShownPrice(const GameItem& item);
  static int ChargedPrice(const GameItem& item) { return ShownPrice(item); }

  static bool ItemAvailableForBuy(const GameItem& item);
  static bool EnoughMoneyToBuyItem(const GameItem& item);
  static bool ItemAvailableForEquip(const GameItem& item);
  /// Charges and gives; none buys the selected entry's item. Refused, charging nothing, when the item may not be
  /// bought now or the player cannot pay for it.
  static bool Buy(GameItem* item = nullptr);
  static void Give(GameItem* item, bool onBuy);
  /// None equips the selected entry's item.
  static void Equip(GameItem* item = nullptr, bool equipOnly = false);

  /// Works out the gems that make up the selected item's missing money; with nothing missing it only refreshes.
  void OpenExchangePanel();
  void CloseExchangePanel();
  void Exchange();
  /// The screen opens: raises the opening event, then shows the first category on its first entry.
  void Enable();
  void Disable();
  /// Refreshes the buy panel, the equip button and the info panel for the selected entry.
  void UpdateInfo();
  void ManageBuyPanel(bool itemIsAvailableForBuy, bool enoughtMoney);
  void ManageEquipButton(bool interactable, bool alreadyEquiped);

  // The catalogue, built from the screen.
  /// Kind of the category's item, to the categories of that kind and their entries in screen order.
  struct CategoryEntries {
    Ref<ShopCategory> category;
    std::vector<Ref<ShopItem>> entries;
  };
  InsertionMap<ItemsTypes, std::vector<CategoryEntries>> ShopStuff;
  Ref<ShopCategory> activeCategory;
  Ref<SceneObject> BlankCategory;   ///< Template of a category tab.
  Ref<SceneObject> BlankContainer;  ///< Template of a category container with "Viewport/Content".
  Ref<SceneObject> BlankElement;    ///< Template of an entry.

  void FillShopStuffDictionary();
  std::vector<ShopCategory*> GetShopCategores() const;
  bool GetShopItem(int id, ShopItem*& item, ShopCategory*& category) const;
  /// The first entry of the kind whose item is a T and has the parameters.
  template <class T>
  T* GetShopItemByType(ItemsTypes type, std::span<const ItemParam> parametrs, ShopCategory*& category,
                       ShopItem*& entry) const {
    category = nullptr;
    entry = nullptr;
    const auto* categories = ShopStuff.Find(type);
    if (!categories) return nullptr;
    for (const CategoryEntries& c : *categories)
      for (const Ref<ShopItem>& e : c.entries) {
        ShopItem* shopItem = e.Get();
        T* item = shopItem ? dynamic_cast<T*>(shopItem->GameItem.Get()) : nullptr;
        if (item && item->SameParametrWithOther(parametrs)) {
          category = c.category.Get();
          entry = shopItem;
          return item;
        }
      }
    return nullptr;
  }
  template <class T>
  T* GetShopItemByType(ItemsTypes type, std::span<const ItemParam> parametrs) const {
    ShopCategory* category;
    ShopItem* entry;
    return GetShopItemByType<T>(type, parametrs, category, entry);
  }
  /// The first category whose tab shows, else the first of all.
  ShopCategory* GetFirstCategory() const;
  /// The first active entry under the category's container, depth first.
  static ShopItem* GetFirstItemInCategory(ShopCategory* category);
  void ChangeCategory(ShopCategory* category);
  /// None clears the selection.
  void SelectItem(ShopItem* entry);
  void JumpToMoneyCategory();
  /// Rebuilds the screen's tabs and entries from the registry.
  void GenerateUI();
  ShopCategory* CreateShopCategory(GameItem& item);
  ShopItem* CreateShopItem(GameItem& item, SceneObject& container);
  void ClearCategories();
  void ClearElements();
  static void ClearPlaceholder(SceneObject* placeholder);
  static void FixPanelRect(SceneObject* panel);
  static SceneObject* getProtoParent(SceneObject* object);

  void OpenDialogPanel(GameItem* item);
  void UpdateDialogPanel(GameItem* item = nullptr);
  void CloseDialogPanel();
  void OpenGemsPanel();
  void CloseGemsPanel() { CloseDialogPanel(); }

  /// Loads the preview scene additively and waits for it.
  Routine LoadPreviewRoom();

  GameItem* SelectedItem() const;
  /// The selected entry's item of the scene's shop, or none.
  static GameItem* SelectedShopItem();

  void OnCreate();
  /// The preview room loads once at gameplay start, so it hears the first opening of the shop.
  void OnStart();
  void OnDestroy();

 private:
  /// Refreshes the open screen whenever money or gems change.
  void FollowTheWallet();
  std::shared_ptr<AsyncLoad> previewLoad;
  static InsertionMap<int, int>& Store(bool gems) { return gems ? BoughtItemsGems : BoughtItemsCoins; }
  /// The ammunition item's own container in play, or none.
  static JointAmmoContainer* LiveReserve(const GameItem* item);
  static void EnsureLoaded();
  static inline bool storeLoaded = false;
  static inline Ref<ShopManager> instance;
};

}  // namespace bay
