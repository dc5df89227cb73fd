/*
 * Picks the day's discounted items, saves them in the profile and answers lookups by item id.
 * Creation registers the manager and runs Init, which loads the stored day for UpdateSales to
 * judge. A new day brings a fresh draw, saved together with today's midnight; otherwise the saved
 * draw is read back. The result sits in one static map, so lookups find no sales until Init has
 * filled it.
 */
#include "economy/shop/sales_manager.h"

#include <ctime>

#include "economy/items/game_item.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/wall_clock.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/time_manager.h"

namespace bay {

SalesManager* SalesManager::Instance() {
  if (SalesManager* s = instance.Get()) return s;
  instance = SceneObject::FindOfType<SalesManager>(true);
  return instance.Get();
}

void SalesManager::OnCreate() {
  instance = this;
  Init();
}

void SalesManager::OnDestroy() {
  // Clears the link only if it still points here, so a manager that has been replaced does not
  // unregister its successor.
  if (instance.Get() == this) instance = nullptr;
}

int64_t SalesManager::TodayStamp() {
  std::time_t seconds = static_cast<std::time_t>(WallClock::NowMs() / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  // Lets mktime work out whether daylight saving applies at midnight, which can differ from the
  // current hour on a changeover day.
  local.tm_isdst = -1;
  std::time_t midnight = std::mktime(&local);
  return TimeManager::FromUnixMs(static_cast<int64_t>(midnight) * 1000);
}

void SalesManager::Init() {
  if (inited) return;
  lastSalesUpdateTime = BaseProfile::ResolveValue<int64_t>(lastSalesUpdateKey, 0);
  // Fills in the stored value alone; the field stays 0 for the day test in UpdateSales.
  if (lastSalesUpdateTime == 0) BaseProfile::StoreValue(TodayStamp(), lastSalesUpdateKey);
  UpdateSales();
  inited = true;
}

namespace {

bool Drawable(const GameItem* item) {
  if (!item) return false;
  const ShopVariables& v = item->ShopVariables;
  return !v.isDivision && !v.HideInShop && v.price != 0 && !ShopManager::BoughtAlredy(*item) &&
         !SalesManager::currentSales.contains(item->ID);
}

}  // namespace

void SalesManager::DrawSales() {
  // Drawable rejects items already in this map, so yesterday's sales must go first; the same test
  // keeps one item from being drawn twice.
  currentSales.clear();
  ItemsManager* registry = ItemsManager::Instance();
  if (!registry || SalesValues.empty()) return;
  const auto& items = registry->Items;
  int n = static_cast<int>(items.size());
  for (int made = 0; made < SalesCount && made < kMaxSales; ++made) {
    // The first registry entry is never drawn; with nothing drawable left the day has fewer sales.
    bool any = false;
    // Guards the retry loop below, which could not end with nothing to find. With SalesCount 2 and
    // one drawable item, the second pass finds none and stops at one sale.
    for (int i = 1; i < n && !any; ++i) any = Drawable(items.At(static_cast<size_t>(i)).second.Get());
    if (!any) break;
    GameItem* item = nullptr;
    do {
      item = items.At(static_cast<size_t>(Random::Shared().Range(1, n))).second.Get();
    } while (!Drawable(item));
    int percent = SalesValues[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(SalesValues.size())))];
    currentSales[item->ID] = percent;
  }
}

void SalesManager::UpdateSales() {
  if (TimeManager::AnotherDay(lastSalesUpdateTime)) {
    DrawSales();
    BaseProfile::StoreValue(currentSales, currentSalesKey);
    lastSalesUpdateTime = TodayStamp();
    BaseProfile::StoreValue(lastSalesUpdateTime, lastSalesUpdateKey);
  } else {
    currentSales = BaseProfile::ResolveValue<std::map<int, int>>(currentSalesKey, {});
  }
  if (!DebugLog) return;
  ItemsManager* registry = ItemsManager::Instance();
  for (const auto& [id, percent] : currentSales) {
    GameItem* item = registry ? registry->GetItem(id) : nullptr;
    Log::Info("{0} sale for item {1}", percent, item ? item->ShopVariables.Name : std::string());
  }
}

float SalesManager::GetSale(int id) {
  auto it = currentSales.find(id);
  return it == currentSales.end() ? 0.0f : static_cast<float>(it->second);
}

// The first badge is also the fallback: it is set for an item with no sale and for percents other
// than 20 and 30, so callers must go by the returned percent. A badge missing from SalesSprites
// comes back as an empty name.
int SalesManager::GetSale(int id, IconName& sprite) const {
  auto badge = [this](size_t i) { return i < SalesSprites.size() ? SalesSprites[i] : IconName(); };
  sprite = badge(0);
  auto it = currentSales.find(id);
  if (it == currentSales.end()) return 0;
  if (it->second == 20) sprite = badge(1);
  if (it->second == 30) sprite = badge(2);
  return it->second;
}

}  // namespace bay
