#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/insertion_map.h"
#include "economy/items/items_types.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class GameItem;
class GameItemBonus;
class ShopDialogPanel;
struct AsyncLoad;

/// A catalogue entry of the shop screen. Only the item it offers exists so far.
class ShopItem : public Component {
 public:
  Ref<bay::GameItem> GameItem;
};

/// Sprites of the shop screen. Only the locked-slot picture exists so far.
struct ShopIcons {
  Sprite LockedSlotSprite;
};

/// The shop screen's objects that the core touches.
struct ShopLinks {
  Ref<SceneObject> Categories;  ///< Active exactly while the shop is open.
  Ref<SceneObject> ExchangePanel;
  std::vector<Ref<ShopDialogPanel>> DialogPanelPrefabs;  ///< The slot dialogs, shown in place.
  Ref<SceneObject> DialogPanelPlaceholder;               ///< The dialogs' backdrop.
};

/// The shop: what the player owns of each item (per currency), sale prices, buying, handing items over, equipping
/// through the equipment manager, and the gem exchange for missing money.
class ShopManager : public Component {
 public:
  static constexpr int kExecutionOrder = -300;  ///< After the player's objects, before sales and the preview.
  static constexpr std::string_view BIKeysArrayName = "BoughtItemsKeys";
  static constexpr std::string_view BIValuesArrayName = "BoughtItemsValues";
  static constexpr std::string_view GemsPrefix = "Gems";
  static constexpr std::string_view kBoughtItemsKey = BIKeysArrayName;
  static constexpr std::string_view kGemsBoughtItemsKey = "GemsBoughtItemsKeys";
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
  /// The amount owned in the item's own currency.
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

  /// Price after the item's sale: charged rounds half to even; the affordability and shown prices truncate.
  static int ChargedPrice(const GameItem& item);
  static int AffordablePrice(const GameItem& item);
  static int ShownPrice(const GameItem& item);

  static bool ItemAvailableForBuy(const GameItem& item);
  static bool EnoughMoneyToBuyItem(const GameItem& item);
  static bool ItemAvailableForEquip(const GameItem& item);
  /// Charges and gives; none buys the selected entry's item. Refused, charging nothing, when the item may not be
  /// bought now or the player cannot pay for it.
  static bool Buy(GameItem* item = nullptr);
  static void Give(GameItem* item, bool onBuy);
  /// None equips the selected entry's item.
  static void Equip(GameItem* item = nullptr, bool equipOnly = false);

  void OpenExchangePanel();
  void CloseExchangePanel();
  void Exchange();
  void Enable();
  void Disable();
  void UpdateInfo() { InfoUpdated.Raise(); }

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
  std::shared_ptr<AsyncLoad> previewLoad;
  static InsertionMap<int, int>& Store(bool gems) { return gems ? BoughtItemsGems : BoughtItemsCoins; }
  static void EnsureLoaded();
  static inline bool storeLoaded = false;
  static inline Ref<ShopManager> instance;
};

}  // namespace bay
