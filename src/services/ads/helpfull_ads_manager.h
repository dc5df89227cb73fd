#pragma once

#include <functional>

#include "platform/core/component.h"

namespace bay {

/// Kinds of rewarded help.
enum class HelpfullAdsType : int {
  None = 0,
  Heal = 1,
  Time = 2,
  Stamina = 3,
  VehicleRepair = 4,
  Money = 5,
  Ammo = 6,
  FreeMoney = 7,
  FreeGems = 8,
};

/// Offers rewarded help in tight spots. Only the record of asked offers exists so far; the offers and their
/// pacing come with the services.
class HelpfullAdsManager : public Component {
 public:
  static HelpfullAdsManager* Instance() { return instance.Get(); }

  void OfferAssistance(HelpfullAdsType type, std::function<void(bool)> onResult) {
    lastType = type;
    lastResult = std::move(onResult);
    ++offers;
  }
  int Offers() const { return offers; }
  HelpfullAdsType LastType() const { return lastType; }

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  int offers = 0;
  HelpfullAdsType lastType = HelpfullAdsType::None;
  std::function<void(bool)> lastResult;
  static inline Ref<HelpfullAdsManager> instance;
};

}  // namespace bay
