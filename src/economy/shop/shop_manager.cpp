/*
 * Keeps the amounts the player owns in two maps from item ID to count, one for coin-priced and one
 * for gem-priced items, and drives the shop screen from them. Both maps are static and shared by
 * all callers; they are read from the profile on first need and written back as parallel key and
 * value arrays. A purchase runs through Buy, which checks and charges, then Give, which adds the
 * stack, may equip it and saves, and ends in UpdateInfo, which redraws the prices and buttons. The
 * selection flows the same way: ChangeCategory shows a tab's container and passes its first entry
 * to SelectItem, whose currentItem the buy, equip and exchange steps fall back on. Init has to run
 * before the screen is used, since it loads the store, prepares the registry and indexes the tabs.
 */
#include "economy/shop/shop_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "combat/ammo/ammo_manager.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_skin.h"
#include "economy/preview/preview_manager.h"
#include "economy/shop/shop_info_panels.h"
#include "economy/shop/shop_sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/sales_manager.h"
#include "economy/shop/shop_dialog_panel.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

// The gem store uses the coin store's array names behind a prefix, so "BoughtItemsKeys" becomes
// "GemsBoughtItemsKeys" and the two never overwrite each other.
std::string GemsKey(std::string_view name) { return std::string(ShopManager::GemsPrefix) + std::string(name); }

// A missing key array leaves the target as it was, and a missing value array counts as length
// zero. With three keys and two values, the third key is dropped.
void ReadPairs(std::string_view keysName, std::string_view valuesName, InsertionMap<int, int>& into) {
  auto keys = BaseProfile::ResolveArray<int32_t>(keysName);
  if (!keys) return;
  auto values = BaseProfile::ResolveArray<int32_t>(valuesName);
  size_t n = values ? std::min(keys->size(), values->size()) : 0;
  // Pairs only where both arrays have an entry; a repeated key keeps its first amount.
  for (size_t i = 0; i < n; ++i)
    if (!into.Contains((*keys)[i])) into.Set((*keys)[i], (*values)[i]);
}

// Keys and values are joined again by index in ReadPairs, so both arrays must be written from the
// same map in the same state.
void WritePairs(const InsertionMap<int, int>& from, std::string_view keysName, std::string_view valuesName) {
  BaseProfile::StoreArray(from.Keys(), keysName);
  BaseProfile::StoreArray(from.Values(), valuesName);
}

// A percentage, not a fraction: ShownPrice divides by 100.
float SalePercent(const GameItem& item) { return SalesManager::GetSale(item.ID); }

}  // namespace

// The scene is searched only while no shop is registered, and the result is kept for the next
// call. It can still be none, which is why callers test it.
ShopManager* ShopManager::Instance() {
  if (ShopManager* s = instance.Get()) return s;
  instance = SceneObject::FindOfType<ShopManager>(true);
  return instance.Get();
}

// There is no separate open flag: the shop counts as open while its category holder is active
// along with all its parents.
bool ShopManager::IsOpen() {
  ShopManager* shop = Instance();
  SceneObject* categories = shop ? shop->Links.Categories.Get() : nullptr;
  return categories && categories->ActiveInHierarchy();
}

void ShopManager::OnCreate() { Init(); }

void ShopManager::OnStart() {
  // The scene is loaded only if it exists and is not loaded yet, so a second shop start does not
  // add another copy of the room.
  if (SceneManager::Exists(kPreviewRoomScene) && !SceneManager::Loaded(kPreviewRoomScene))
    StartRoutine(LoadPreviewRoom());
  FollowTheWallet();
}

void ShopManager::FollowTheWallet() {
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  if (!wallet) return;
  // Money and gems also arrive while the screen is open (a daily bonus claimed over it); the buy bar would
  // otherwise go on offering an exchange for money the player already holds.
  Ref<ShopManager> self(this);
  // The handler looks the shop up through the Ref on each call, so a balance change that finds no
  // shop does nothing. While the screen is closed it skips the redraw as well.
  auto refresh = [self](int) {
    ShopManager* shop = self.Get();
    SceneObject* categories = shop ? shop->Links.Categories.Get() : nullptr;
    if (categories && categories->ActiveInHierarchy()) shop->UpdateInfo();
  };
  wallet->AddOnValueChangedEvent(PlayerInfoType::Money, refresh);
  wallet->AddOnValueChangedEvent(PlayerInfoType::Gems, refresh);
}

Routine ShopManager::LoadPreviewRoom() {
  // The handle is kept in a member while the routine checks it once a frame. If no load was
  // started, the loop ends at once.
  previewLoad = SceneManager::LoadAsync(kPreviewRoomScene, true);
  while (previewLoad && !previewLoad->done) co_await NextFrame();
}

void ShopManager::OnDestroy() {
  // Only the registered shop clears the registration, so destroying a second one does not
  // unregister the shop in use.
  if (instance.Get() == this) instance = nullptr;
}

void ShopManager::Init() {
  // Safe to call repeatedly: the flag is set at the very end, and later calls return here.
  if (inited) return;
  instance = this;
  // The registry's ammunition items read their stored reserves, so the store comes first.
  EnsureLoaded();
  if (ItemsManager* registry = ItemsManager::Instance()) registry->Init();
  if (StuffManager* stuff = StuffManager::Instance()) stuff->Init();
  PlayerAbilityManager::LoadAbilities();
  PlayerAbilityManager::EnableEbilities();
  // Reads the profile again even though EnsureLoaded has run, replacing both maps. A count changed
  // in memory during the steps above survives only if it was also saved.
  LoadBI();
  // A screen authored without its entries is generated from the registry first.
  if (SceneObject* c = Links.Categories.Get(); c && c->transform.ChildCount() == 0 && BlankCategory) GenerateUI();
  // The index is built from the tabs and entries in the scene, so it has to follow GenerateUI;
  // built earlier, it would miss the generated ones.
  FillShopStuffDictionary();
  if (ShopInfoPanelManager* info = Links.InfoPanelManager.Get()) info->Init();
  inited = true;
}

// Lets the static ownership queries work before any shop has run Init.
void ShopManager::EnsureLoaded() {
  if (!storeLoaded) LoadBI();
}

bool ShopManager::BoughtAlredy(const GameItem& item) {
  EnsureLoaded();
  // Having a key is what counts, not the amount: an item whose count has dropped to 0 still counts
  // as bought. The item's currency picks the map, so an ID stored under the other currency is not
  // found.
  return Store(item.ShopVariables.gemPrice).Contains(item.ID);
}

bool ShopManager::BoughtAlredy(int id) {
  ItemsManager* registry = ItemsManager::Instance();
  GameItem* item = registry ? registry->GetItem(id) : nullptr;
  // An ID the registry does not know counts as not bought, as does any ID while there is no
  // registry.
  return item && BoughtAlredy(*item);
}

int ShopManager::GetBIValue(int id, bool inGems) {
  EnsureLoaded();
  const int* v = Store(inGems).Find(id);
  // A result of 0 means either no entry or an entry with nothing left; BoughtAlredy tells the two
  // apart.
  return v ? *v : 0;
}

void ShopManager::SetBIValue(int id, int value) {
  EnsureLoaded();
  // Writes the coin map whatever the item's currency; lookups for a gem-priced item read the other
  // map.
  BoughtItemsCoins.Set(id, value);
  SaveBI();
}

void ShopManager::DeleteFromBI(int id, bool fromGems) {
  EnsureLoaded();
  // Removing the key, unlike setting the count to 0, makes the item unowned again, so the level
  // and VIP requirements apply once more.
  Store(fromGems).Remove(id);
  SaveBI();
}

void ShopManager::ClearBI(bool coinsOnly) {
  // Clearing the keys is enough, since ReadPairs takes no value without a key. The maps in memory
  // are untouched, and the next SaveBI would write them back; ForgetOwnedItems empties those.
  BaseProfile::ClearArray<int32_t>(BIKeysArrayName);
  if (!coinsOnly) BaseProfile::ClearArray<int32_t>(GemsKey(BIKeysArrayName));
}

void ShopManager::LoadBI() {
  InsertionMap<int, int> coins, gemsStore;
  ReadPairs(BIKeysArrayName, BIValuesArrayName, coins);
  ReadPairs(GemsKey(BIKeysArrayName), GemsKey(BIValuesArrayName), gemsStore);
  // Both maps are replaced whole, so entries that exist only in memory do not survive a load.
  BoughtItemsCoins = std::move(coins);
  BoughtItemsGems = std::move(gemsStore);
  storeLoaded = true;
}

// Writes both currencies as they stand in memory, so the maps must be loaded first; saving before
// that would replace the stored arrays with empty ones.
void ShopManager::SaveBI() {
  WritePairs(BoughtItemsCoins, BIKeysArrayName, BIValuesArrayName);
  WritePairs(BoughtItemsGems, GemsKey(BIKeysArrayName), GemsKey(BIValuesArrayName));
}

void ShopManager::SavePlayerInfo() {
  if (ShopManager* shop = Instance(); shop && shop->ShowDebug) Log::Info("Saving player info");
  SaveBI();
}

JointAmmoContainer* ShopManager::LiveReserve(const GameItem* item) {
  auto* ammo = dynamic_cast<const GameItemAmmo*>(item);
  AmmoManager* manager = ammo ? AmmoManager::Instance() : nullptr;
  JointAmmoContainer* c = manager ? manager->Container(ammo->AmmoType) : nullptr;
  // A container is found by ammunition type, but it counts only if it is tied to this very item.
  // Another item of the same type gets none and falls back to its stored count.
  return c && c->Item.Get() == ammo ? c : nullptr;
}

int ShopManager::OwnedAmount(const GameItem* item) {
  if (!item) return 0;
  if (JointAmmoContainer* c = LiveReserve(item)) return c->Amount;
  return GetBIValue(item->ID, item->ShopVariables.gemPrice);
}

void ShopManager::ForgetOwnedItems() {
  BoughtItemsCoins.Clear();
  BoughtItemsGems.Clear();
  // Marking the store as loaded keeps EnsureLoaded from reading the forgotten items straight back;
  // only an explicit LoadBI brings them in again.
  storeLoaded = true;
}

GameItem* ShopManager::SelectedShopItem() {
  ShopManager* shop = Instance();
  return shop ? shop->SelectedItem() : nullptr;
}

// At a price of 250 with a 15 percent sale, 37.5 comes off and the remaining 212.5 becomes 212.
// Without a sale the price is unchanged.
int ShopManager::ShownPrice(const GameItem& item) {
  float p = static_cast<float>(item.ShopVariables.price);
  float s = SalePercent(item);
  return FloatToInt(p - (s * p) / 100.0f);
}

bool ShopManager::EnoughMoneyToBuyItem(const GameItem& item) {
  int held = item.ShopVariables.gemPrice ? PlayerInfoManager::Gems() : PlayerInfoManager::Money();
  // Holding exactly the price is enough. The currency tested is the one Buy will take from.
  return held >= ChargedPrice(item);
}

bool ShopManager::ItemAvailableForBuy(const GameItem& item) {
  const ShopVariables& v = item.ShopVariables;
  // Level and VIP level are asked for only on the first purchase; once the item is owned, only its
  // maximum limits further ones.
  if (BoughtAlredy(item)) {
    if (v.MaxAmount != 0) {
      // The sum is made in 64 bits so that a large count plus a stack cannot overflow.
      int64_t owned = GetBIValue(item.ID, v.gemPrice);
      // MaxAmount 0 means no limit, and 1 means a single purchase. Otherwise the new total must
      // stay below the maximum: with a maximum of 100 and stacks of 30, 60 owned may grow to 90,
      // but at 70 the purchase is refused because it would reach 100.
      if (v.MaxAmount < 2 || owned + v.PerStackAmount >= v.MaxAmount) return false;
    }
  } else if (PlayerInfoManager::Level() < v.playerLvl || PlayerInfoManager::VipLevel() < v.VipLvl) {
    return false;
  }
  return item.CanBeBought();
}

bool ShopManager::ItemAvailableForEquip(const GameItem& item) {
  // Items with InstantEquip are left out because Give equips them on arrival, so they need no
  // button.
  return BoughtAlredy(item) && !item.ShopVariables.InstantEquip && item.CanBeEquiped();
}

GameItem* ShopManager::SelectedItem() const {
  ShopItem* entry = currentItem.Get();
  return entry ? entry->GameItem.Get() : nullptr;
}

bool ShopManager::Buy(GameItem* item) {
  if (!item) item = SelectedShopItem();
  if (!item) return false;
  if (ShopManager* shop = Instance(); shop && shop->ShowDebug) Log::Info("try buy item {0}", item->Owner().Name());
  // A purchase that would take money without giving the item, or more than the player holds, is refused.
  if (!ItemAvailableForBuy(*item) || !EnoughMoneyToBuyItem(*item)) return false;
  GameEventManager* events = GameEventManager::TryInstance();
  {
    // The item and its price reach the disk in one save: a game stopped at any moment after the purchase keeps
    // both or neither. A balance that fell is otherwise stored only at the next pause, and the item, stored at
    // once, would then come back free after a crash.
    BaseProfile::SaveTogether oneSave;
    // The same figure EnoughMoneyToBuyItem has just tested, read once before the balance changes.
    int c = ChargedPrice(*item);
    if (item->ShopVariables.gemPrice) {
      PlayerInfoManager::SetGems(PlayerInfoManager::Gems() - c);
    } else {
      PlayerInfoManager::SetMoney(PlayerInfoManager::Money() - c);
      if (PlayerInfoManager* info = PlayerInfoManager::Instance()) info->AddSpendMoney(-c);
    }
    if (events) events->Event().GetShopEvent();
    Give(item, true);
    // What the item paid out on being equipped (an exchange's money) is kept with it.
    if (PlayerInfoManager* info = PlayerInfoManager::Instance()) info->SaveAllInfoValues();
  }
  // Tasks hear of the purchase once the item is owned, so a follow-up that asks for it sees it bought.
  if (events) events->Event().BuyItemEvent(item);
  // Refused purchases have returned long before this, so listeners hear only completed ones.
  if (ShopManager* shop = Instance()) shop->ItemBought.Raise();
  return true;
}

// Charges nothing and checks neither price nor limits; that is up to the caller. SelectItem uses
// it directly for free items.
void ShopManager::Give(GameItem* item, bool onBuy) {
  if (!item) return;
  EnsureLoaded();
  const ShopVariables& v = item->ShopVariables;
  InsertionMap<int, int>& store = Store(v.gemPrice);
  // The stack is added to the live reserve, not to an older stored count.
  if (JointAmmoContainer* c = LiveReserve(item)) store.Set(item->ID, c->Amount);
  // For ammunition the count has just been replaced by the live one: with 90 stored, 40 left in
  // play and a stack of 30, the result is 70, not 120.
  if (int* owned = store.Find(item->ID)) {
    // A one-off item that is already owned stops here, so it is neither equipped again nor
    // reported to OnBuy.
    if (v.MaxAmount == 1) return;
    *owned += v.PerStackAmount;
  } else {
    store.Set(item->ID, v.PerStackAmount);
  }
  auto* powerUp = dynamic_cast<GameItemPowerUp*>(item);
  // Equipping toggles a power-up, so a running one would be switched off by its own refill.
  bool running = powerUp && powerUp->IsActive();
  if (!running && (v.InstantEquip || StuffManager::CanEquipInstantly(*item, onBuy))) Equip(item, true);
  // Runs after the new count is in the map, so the item can read it, and before the save, so
  // changes it makes to the maps are stored too.
  item->OnBuy();
  SavePlayerInfo();
  if (ShopManager* shop = Instance()) shop->UpdateInfo();
}

// Ownership is not tested here; the screen relies on ItemAvailableForEquip to decide whether the
// button shows.
void ShopManager::Equip(GameItem* item, bool equipOnly) {
  if (!item) item = SelectedShopItem();
  if (!item) return;
  if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipItem(item, equipOnly);
  if (ShopManager* shop = Instance()) shop->UpdateInfo();
  // The dummy turns back to face the player, to show him what he now wears.
  if (PreviewManager* preview = PreviewManager::Instance()) preview->ResetRotators();
}

void ShopManager::OpenExchangePanel() {
  GameItem* item = SelectedItem();
  if (!item) return;
  // The exchange only turns gems into money, so for a gem-priced item the gems dialog opens
  // instead.
  if (item->ShopVariables.gemPrice) {
    OpenGemsPanel();
    return;
  }
  int need = ChargedPrice(*item) - PlayerInfoManager::Money();
  // Nothing is missing: the player can pay, so the screen shows the buy button instead of a deal for 0 gems.
  if (need <= 0) {
    UpdateInfo();
    return;
  }
  // Gems are whole, so the number is rounded up: 250 missing takes 3 gems and yields 300 money, of
  // which 50 is left after the purchase.
  int g = FloatToInt(std::ceil(static_cast<float>(need) / static_cast<float>(kMoneyPerGem)));
  int m = kMoneyPerGem * g;
  // The deal is kept in members because Exchange runs later, when the player confirms it.
  gems = g;
  money = m;
  // Said also when the gems fall short and the gems dialog answers instead, which tells how far the wallet is off.
  NeedMoneyText = "To buy this product you need " + std::to_string(need) + " money more";
  if (PlayerInfoManager::Gems() >= g) {
    MoneyText = std::to_string(m);
    GemText = std::to_string(g);
    if (SceneObject* panel = Links.ExchangePanel.Get()) panel->SetActive(true);
  } else {
    OpenGemsPanel();
  }
}

void ShopManager::CloseExchangePanel() {
  if (SceneObject* panel = Links.ExchangePanel.Get()) panel->SetActive(false);
}

void ShopManager::Exchange() {
  // Checked again because the balance may have changed since the deal was worked out.
  if (PlayerInfoManager::Gems() < gems) {
    OpenGemsPanel();
    return;
  }
  GameItemBonus* exchange = ExchangeItem.Get();
  if (!exchange) return;
  // Price and bonus must both be set before Buy, which reads the price to charge and hands the
  // item over in the same call. The selected product itself is not bought here.
  exchange->ShopVariables.price = gems;
  exchange->BonusValue = money;
  Buy(exchange);
}

void ShopManager::Enable() {
  // Raised before the first tab is chosen, so if a listener hides tabs, GetFirstCategory already
  // takes that into account.
  if (!ShopOpeningEvent.Empty()) ShopOpeningEvent.Raise();
  ChangeCategory(GetFirstCategory());
}

void ShopManager::Disable() { ShopCloseningEvent.Raise(); }

// The first panel that lists the item's type is used. If none does, nothing opens and the backdrop
// stays as it was.
void ShopManager::OpenDialogPanel(GameItem* item) {
  if (!item) return;
  for (const Ref<ShopDialogPanel>& ref : Links.DialogPanelPrefabs) {
    ShopDialogPanel* panel = ref.Get();
    if (!panel) continue;
    for (ItemsTypes type : panel->DialogPanelTypes) {
      if (type != item->Type) continue;
      if (SceneObject* backdrop = Links.DialogPanelPlaceholder.Get()) backdrop->SetActive(true);
      // Has to be set before UpdateDialogPanel, which fills whichever panel is current.
      currDialogPanel = panel;
      panel->Owner().SetActive(true);
      UpdateDialogPanel(item);
      return;
    }
  }
}

void ShopManager::UpdateDialogPanel(GameItem* item) {
  if (ShopDialogPanel* panel = currDialogPanel.Get()) panel->UpdatePanel(item);
}

void ShopManager::CloseDialogPanel() {
  // The reference is kept after closing, so closing twice does no harm.
  if (ShopDialogPanel* panel = currDialogPanel.Get()) panel->Owner().SetActive(false);
  if (SceneObject* backdrop = Links.DialogPanelPlaceholder.Get()) backdrop->SetActive(false);
}

void ShopManager::OpenGemsPanel() {
  SceneObject* gemsPanel = BuyGemsPanel.Get();
  if (!gemsPanel) return;
  if (SceneObject* backdrop = Links.DialogPanelPlaceholder.Get()) backdrop->SetActive(true);
  // Taking over as the current panel lets CloseDialogPanel, and through it CloseGemsPanel, hide
  // the gems dialog like any other.
  currDialogPanel = gemsPanel->Get<ShopDialogPanel>();
  gemsPanel->SetActive(true);
  UpdateDialogPanel(SelectedItem());
}

}  // namespace bay

namespace bay {

// --- The catalogue and its screen ---

void ShopManager::UpdateInfo() {
  // Raised before the selection is looked at, so listeners hear of changes even when nothing is
  // selected, but also before the panels below are redrawn.
  InfoUpdated.Raise();
  // Items also arrive without a purchase on their own card (a pack's contents, a pick-up, a reward).
  for (const auto& [type, list] : ShopStuff)
    for (const CategoryEntries& c : list)
      for (const Ref<ShopItem>& e : c.entries)
        if (ShopItem* entry = e.Get()) entry->ShowPrice();
  GameItem* item = SelectedItem();
  if (!item) return;
  bool available = ItemAvailableForBuy(*item);
  bool equipped = StuffManager::AlredyEquiped(*item);
  ManageBuyPanel(available, EnoughMoneyToBuyItem(*item));
  // Buying goes before equipping: an owned item that can still take another stack shows the buy
  // panel, and the equip button appears only once no more can be bought.
  ManageEquipButton(ItemAvailableForEquip(*item) && !available, equipped);
  if (ShopInfoPanelManager* info = Links.InfoPanelManager.Get()) info->ShowItemInfo(item, BoughtAlredy(*item));
}

void ShopManager::ManageBuyPanel(bool itemIsAvailableForBuy, bool enoughtMoney) {
  if (SceneObject* panel = Links.BuyPanel.Get()) panel->SetActive(itemIsAvailableForBuy);
  // Exactly one of the two buttons is on: buy when the player can pay, exchange when not.
  if (SceneObject* buy = Links.BuyButton.Get()) buy->SetActive(enoughtMoney);
  if (SceneObject* exchange = Links.OpenExchangePanelButton.Get()) exchange->SetActive(!enoughtMoney);
  GameItem* item = SelectedItem();
  if (Text* price = Links.Price.Get()) {
    price->color = enoughtMoney ? ShopIcons.AvailablePriceColor : ShopIcons.NotAvailablePriceColor;
    if (item) price->text = std::to_string(ShownPrice(*item));
  }
  if (item) shop_sprites::Apply(Links.PriceIcon.Get(), item->ShopVariables.gemPrice ? ShopIcons.Gems : ShopIcons.Money);
}

void ShopManager::ManageEquipButton(bool interactable, bool alreadyEquiped) {
  SceneObject* button = Links.EquipButton.Get();
  if (!button) return;
  // The picture shows what pressing would do, so an item already worn gets the unequip face.
  shop_sprites::Apply(button->Get<Image>(), alreadyEquiped ? ShopIcons.Unequip : ShopIcons.Equip);
  button->SetActive(interactable);
}

void ShopManager::FillShopStuffDictionary() {
  ShopStuff.Clear();
  SceneObject* categories = Links.Categories.Get();
  if (!categories) return;
  for (Transform* child : std::vector<Transform*>(categories->transform.Children())) {
    ShopCategory* category = child->Owner().Get<ShopCategory>();
    GameItem* item = category ? category->GameItem.Get() : nullptr;
    // Tabs without a ShopCategory or without an item are left out of the index, so lookups by ID
    // or type cannot find their entries.
    if (!item) continue;
    if (!ShopStuff.Contains(item->Type)) ShopStuff.Set(item->Type, {});
    std::vector<CategoryEntries>& list = *ShopStuff.Find(item->Type);
    auto it = std::find_if(list.begin(), list.end(), [&](const CategoryEntries& c) { return c.category == category; });
    if (it == list.end()) {
      list.push_back({Ref<ShopCategory>(category), {}});
      // Adding to the vector can move its elements, so the iterator is taken anew before entries
      // are added through it.
      it = list.end() - 1;
    }
    // A category without a content object stays in the index with an empty entry list.
    if (SceneObject* content = category->Content())
      for (Transform* e : content->transform.Children())
        if (ShopItem* entry = e->Owner().Get<ShopItem>()) it->entries.emplace_back(entry);
  }
}

// The result is grouped by kind and need not follow the tabs: with tabs of kinds A, B and A, both
// A categories come out together.
std::vector<ShopCategory*> ShopManager::GetShopCategores() const {
  std::vector<ShopCategory*> all;
  for (const auto& [type, list] : ShopStuff)
    for (const CategoryEntries& c : list)
      if (ShopCategory* category = c.category.Get()) all.push_back(category);
  return all;
}

bool ShopManager::GetShopItem(int id, ShopItem*& item, ShopCategory*& category) const {
  // Both outputs are cleared first, so a failed search never leaves the caller with an earlier
  // result.
  item = nullptr;
  category = nullptr;
  for (const auto& [type, list] : ShopStuff)
    for (const CategoryEntries& c : list)
      for (const Ref<ShopItem>& e : c.entries)
        if (ShopItem* entry = e.Get(); entry && entry->GameItem && entry->GameItem->ID == id) {
          item = entry;
          category = c.category.Get();
          return true;
        }
  return false;
}

ShopCategory* ShopManager::GetFirstCategory() const {
  SceneObject* categories = Links.Categories.Get();
  if (!categories) return nullptr;
  // A tab that a guided purchase has hidden is skipped: its list would show under no tab the player can see.
  ShopCategory* first = nullptr;
  for (Transform* child : categories->transform.Children())
    if (ShopCategory* c = child->Owner().Get<ShopCategory>()) {
      if (child->Owner().ActiveSelf()) return c;
      if (!first) first = c;
    }
  // Reached when no tab is active: gives the first hidden one, or none if there are no categories.
  return first;
}

ShopItem* ShopManager::GetFirstItemInCategory(ShopCategory* category) {
  SceneObject* container = category ? category->Container.Get() : nullptr;
  return container ? container->GetInChildren<ShopItem>() : nullptr;
}

void ShopManager::ChangeCategory(ShopCategory* category) {
  if (!category) return;
  // Switching the old tab off must come before switching the new one on. When the same tab is
  // chosen again, the reverse order would leave its list hidden.
  if (ShopCategory* old = activeCategory.Get()) {
    if (SceneObject* c = old->Container.Get()) c->SetActive(false);
    shop_sprites::Apply(old->Back.Get(), ShopIcons.ShopCategoryOff);
  }
  // Must precede the search for the first entry, which finds only active ones.
  if (SceneObject* c = category->Container.Get()) c->SetActive(true);
  activeCategory = category;
  shop_sprites::Apply(category->Back.Get(), ShopIcons.ShopCategoryOn);
  SelectItem(GetFirstItemInCategory(category));
}

void ShopManager::SelectItem(ShopItem* entry) {
  // Compared before currentItem is overwritten below; afterwards the two would always match.
  bool same = entry && currentItem.Get() == entry;
  if (ShopItem* old = currentItem.Get()) shop_sprites::Apply(old->Back.Get(), ShopIcons.ShopButtonOff);
  currentItem = entry;
  GameItem* item = entry ? entry->GameItem.Get() : nullptr;
  if (!item) {
    currentItem = nullptr;
    return;
  }
  shop_sprites::Apply(entry->Back.Get(), ShopIcons.ShopItemOn);
  item->UpdateItem();
  bool showOrigin = false;
  // Selecting the same skin repeatedly switches the preview back and forth: the first time passes
  // showOrigin false, the second true, the third false again. Other items always pass false.
  if (same && selected && dynamic_cast<GameItemSkin*>(item)) {
    showOrigin = true;
    selected = false;
  } else {
    selected = true;
  }
  if (PreviewManager* preview = PreviewManager::Instance()) preview->ShowItem(entry, showOrigin);
  if (ShowDebug) Log::Info("item selected {0}", entry->Owner().Name());
  // The price before any sale is what counts, so an item made free by a full discount is not
  // handed over just by being selected. Give refreshes the screen itself, which is why UpdateInfo
  // is called only in the other case.
  if (item->ShopVariables.price == 0 && ItemAvailableForBuy(*item))
    Give(item, false);
  else
    UpdateInfo();
}

void ShopManager::JumpToMoneyCategory() {
  const ItemParam money[] = {static_cast<int>(BonusTypes::Money)};
  ShopCategory* category = nullptr;
  ShopItem* entry = nullptr;
  if (!GetShopItemByType<GameItemBonus>(ItemsTypes::Bonus, money, category, entry)) return;
  ChangeCategory(category);
  // ChangeCategory has just selected the first entry of the tab, so the money entry must be
  // selected after it.
  SelectItem(entry);
}

void ShopManager::GenerateUI() {
  // The old tabs and containers go first; without a registry the screen is then left empty.
  ClearCategories();
  ClearElements();
  ItemsManager* registry = ItemsManager::Instance();
  if (!registry) return;
  const auto& items = registry->AssembleGameitems();
  for (const auto& [id, ref] : items) {
    GameItem* division = ref.Get();
    // Each visible division becomes a tab, and the items beneath it become that tab's entries.
    if (!division || !division->ShopVariables.isDivision || division->ShopVariables.HideInShop) continue;
    ShopCategory* category = CreateShopCategory(*division);
    SceneObject* container = category ? category->Container.Get() : nullptr;
    if (!container) continue;
    std::vector<GameItem*> entries;
    division->Owner().GetAllInChildren<GameItem>(entries);
    for (GameItem* e : entries)
      if (!e->ShopVariables.isDivision && !e->ShopVariables.HideInShop) CreateShopItem(*e, *container);
  }
  Log::Info("Shop UI is generated");
}

ShopCategory* ShopManager::CreateShopCategory(GameItem& item) {
  SceneObject* categories = Links.Categories.Get();
  SceneObject* elements = Links.Elements.Get();
  // All templates and parents are checked before anything is created, so a missing one leaves no
  // half-built tab behind.
  if (!BlankCategory || !BlankContainer || !categories || !elements) return nullptr;
  SceneObject& tab = Instantiate(*BlankCategory, categories);
  tab.name = item.Owner().Name();
  tab.transform.SetLocalScale(Vec3(1));
  SceneObject& container = Instantiate(*BlankContainer, elements);
  container.name = item.Owner().Name();
  container.transform.SetLocalScale(Vec3(1));
  // The new container takes the position, size and rotation of its parent holder, so every
  // category's list appears in the same place.
  if (RectTransform* from = elements->Get<RectTransform>()) {
    if (RectTransform* to = container.Get<RectTransform>()) {
      to->SetAnchoredPosition(from->AnchoredPosition());
      to->SetSizeDelta(from->SizeDelta());
    }
    container.transform.SetLocalRotation(elements->transform.LocalRotation());
  }
  ShopCategory* category = tab.Get<ShopCategory>();
  if (!category) return nullptr;
  // The item and container are set before SetUP so that it can make use of them.
  category->GameItem = &item;
  category->Container = &container;
  category->SetUP();
  return category;
}

ShopItem* ShopManager::CreateShopItem(GameItem& item, SceneObject& container) {
  // The container template must have this exact path; without it no entry is created.
  Transform* content = container.transform.Find("Viewport/Content");
  if (!BlankElement || !content) return nullptr;
  SceneObject& copy = Instantiate(*BlankElement, &content->Owner());
  copy.name = item.Owner().Name();
  copy.transform.SetLocalScale(Vec3(1));
  ShopItem* entry = copy.Get<ShopItem>();
  if (!entry) return nullptr;
  entry->GameItem = &item;
  entry->SetUP();
  return entry;
}

void ShopManager::ClearCategories() { ClearPlaceholder(Links.Categories.Get()); }
void ShopManager::ClearElements() { ClearPlaceholder(Links.Elements.Get()); }

void ShopManager::ClearPlaceholder(SceneObject* placeholder) {
  if (!placeholder) return;
  // Goes over a copy of the child list, because destroying a child removes it from the list being
  // walked. The removal is immediate, so the old tabs are gone before new ones are added and
  // indexed.
  for (Transform* child : std::vector<Transform*>(placeholder->transform.Children()))
    SceneObject::DestroyImmediate(child->Owner());
}

// A panel without a RectTransform is left entirely alone, its scale included.
void ShopManager::FixPanelRect(SceneObject* panel) {
  RectTransform* rect = panel ? panel->Get<RectTransform>() : nullptr;
  if (!rect) return;
  panel->transform.SetLocalScale(Vec3(1));
  rect->Place({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
}

// Climbs to the topmost ancestor; an object without a parent is its own result.
SceneObject* ShopManager::getProtoParent(SceneObject* object) {
  if (!object) return nullptr;
  Transform* t = &object->transform;
  while (t->Parent()) t = t->Parent();
  return &t->Owner();
}

}  // namespace bay
