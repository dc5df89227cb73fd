#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "economy/items/items_types.h"
#include "platform/core/component.h"

namespace bay {

/// Puts a few unbought shop items on sale for one calendar day; the draw and its day are stored, so the same
/// sales hold across launches until the next day.
class SalesManager : public Component {
 public:
  static constexpr int kExecutionOrder = -250;  ///< After the shop, before the shop entries read their badges.
  static constexpr std::string_view lastSalesUpdateKey = "SalesUpdateTime";
  static constexpr std::string_view currentSalesKey = "CurrentSales";
  static constexpr int kMaxSales = 10000;

  bool DebugLog = false;
  std::vector<IconName> SalesSprites;  ///< Badges for 10, 20 and 30 %.
  int SalesCount = 2;
  std::vector<int> SalesValues{10, 20, 30};  ///< Percents.
  int64_t lastSalesUpdateTime = 0;           ///< File time of the local midnight of the last draw.
  bool inited = false;

  static inline std::map<int, int> currentSales;  ///< Item id to percent.

  static SalesManager* Instance();
  /// Runs once per gameplay scene, at its start.
  void Init();
  void UpdateSales();
  /// The item's sale percent, 0 when it is not on sale.
  static float GetSale(int id);
  int GetSale(int id, IconName& sprite) const;
  /// The local midnight that starts today, as a file time.
  static int64_t TodayStamp();

  void OnCreate();
  void OnDestroy();

 private:
  void DrawSales();
  static inline Ref<SalesManager> instance;
};

}  // namespace bay
