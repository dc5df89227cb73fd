#pragma once

#include <map>
#include <string_view>

namespace bay {

class GameItem;

/// The shop. Only the stored lists of bought items, the owned amounts of this run and a plain purchase exist so
/// far; sale prices, gem exchange and equipping come with the shop.
class ShopManager {
 public:
  static constexpr std::string_view kBoughtItemsKey = "BoughtItemsKeys";
  static constexpr std::string_view kGemsBoughtItemsKey = "GemsBoughtItemsKeys";
  /// Forgets the items bought with money, and with `coinsOnly` false also those bought with gems.
  static void ClearBI(bool coinsOnly);

  static bool BoughtAlredy(const GameItem* item);
  /// Adds one to the owned amount of the item.
  static void Give(GameItem* item, bool purchase);
  /// Charges the price when affordable, tells the achievements, gives the item, then tells the mission tasks.
  static bool Buy(GameItem* item);
  static int OwnedAmount(const GameItem* item);
  static void ForgetOwnedItems() { owned.clear(); }

 private:
  static inline std::map<int, int> owned;
};

}  // namespace bay
