#pragma once
/// The kinds of rewarded help: each grants its help when the player has watched the ad. What they act on (the
/// player, the last driven vehicle, the current weapon) is reached through `HelpTargets`, which the gameplay scene
/// fills; the mission countdown, the HUD feed and the shop are used directly unless a target is set.

#include <functional>
#include <string>

#include "platform/core/component.h"

namespace bay {

class CharacterStat;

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

const char* HelpfullAdsTypeName(HelpfullAdsType type);

/// The outcome of a watched ad.
enum class AdsResult : int { Failed = 0, Skipped = 1, Finished = 2 };

/// What the help kinds act on; a missing target skips that help's effect with a warning.
struct HelpTargets {
  static constexpr int kFeedHealthPack = 1;  ///< Feed message kinds.
  static constexpr int kFeedMoney = 0;
  static inline std::function<CharacterStat*()> playerHealth;
  /// Heals the player and whatever stands in for him (the driver at the wheel, the body he lies in); without it
  /// only `playerHealth` rises.
  static inline std::function<void(float amount)> addPlayerHealth;
  static inline std::function<CharacterStat*()> playerStamina;
  static inline std::function<void(float fraction)> addMissionTimeOfMax;
  static inline std::function<void(float fraction)> repairLastVehicleOfMax;
  static inline std::function<void()> addAmmoForCurrentWeapon;
  static inline std::function<void(int kind, const std::string& text)> feed;
  static inline std::function<void()> shopUpdateInfo;
  static void Reset();
};

class HelpfulAds : public Component {
 public:
  std::string Message;  ///< The question in the yes/no panel.
  virtual ~HelpfulAds() = default;
  virtual HelpfullAdsType HelpType() const { return HelpfullAdsType::None; }
  virtual void HelpAccepted() {}
};

class HealingAds : public HelpfulAds {
 public:
  float HealProcent = 0.25f;
  HelpfullAdsType HelpType() const override { return HelpfullAdsType::Heal; }
  void HelpAccepted() override;
};

class TimeAds : public HelpfulAds {
 public:
  float ProcentTime = 0.25f;
  HelpfullAdsType HelpType() const override { return HelpfullAdsType::Time; }
  void HelpAccepted() override;
};

class SecondBreathAds : public HelpfulAds {
 public:
  float RecoveryProcent = 0.5f;
  HelpfullAdsType HelpType() const override { return HelpfullAdsType::Stamina; }
  void HelpAccepted() override;
};

class RepairAds : public HelpfulAds {
 public:
  float RepairProcent = 0.5f;
  HelpfullAdsType HelpType() const override { return HelpfullAdsType::VehicleRepair; }
  void HelpAccepted() override;
};

class MoneyAds : public HelpfulAds {
 public:
  HelpfullAdsType AdsType = HelpfullAdsType::Money;
  int AddedMoney = 300;
  bool ByGems = false;
  HelpfullAdsType HelpType() const override { return AdsType; }
  void HelpAccepted() override;
};

class AmmoAds : public HelpfulAds {
 public:
  HelpfullAdsType HelpType() const override { return HelpfullAdsType::Ammo; }
  void HelpAccepted() override;
};

}  // namespace bay
