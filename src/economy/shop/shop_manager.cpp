#include "economy/shop/shop_manager.h"

#include <cstdint>

#include "runtime/profile/base_profile.h"

namespace bay {

void ShopManager::ClearBI(bool coinsOnly) {
  BaseProfile::ClearArray<int32_t>(kBoughtItemsKey);
  if (!coinsOnly) BaseProfile::ClearArray<int32_t>(kGemsBoughtItemsKey);
}

}  // namespace bay
