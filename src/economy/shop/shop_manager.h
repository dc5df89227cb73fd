#pragma once

#include <string_view>

namespace bay {

/// The shop. Only the stored lists of bought items exist so far.
class ShopManager {
 public:
  static constexpr std::string_view kBoughtItemsKey = "BoughtItemsKeys";
  static constexpr std::string_view kGemsBoughtItemsKey = "GemsBoughtItemsKeys";
  /// Forgets the items bought with money, and with `coinsOnly` false also those bought with gems.
  static void ClearBI(bool coinsOnly);
};

}  // namespace bay
