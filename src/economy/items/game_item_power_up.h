#pragma once

#include <cstdint>
#include <string_view>

#include "economy/items/game_item.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

/// A timed effect: while on it counts its seconds down in game time and switches itself off at 0; after that it
/// needs a wall-clock cooldown before its full duration comes back. Both survive restarts in the profile store.
class GameItemPowerUp : public GameItem {
 public:
  static constexpr int updateCD = 3;  ///< Game seconds per countdown step.
  static constexpr std::string_view durationStorePrefix = "duration";
  static constexpr std::string_view cdStartStorePrefix = "cdStart";

  int Duration = 60;        ///< Seconds of effect per owned unit.
  int64_t Cooldawn = 600;   ///< Wall-clock seconds after a use.
  int64_t cdStartTime = 0;  ///< File time the cooldown started.
  float remainingUpdateCD = updateCD;
  bool Paused = false;
  int RemainingDuration = 0;  ///< Seconds; may reach 0 or below.
  int RemainingCooldawn = 0;  ///< Whole seconds; negative once over.

  GameItemPowerUp() { Type = ItemsTypes::PowerUp; }
  bool IsActive() const { return isActive; }
  /// Reads the stored times as the shop does when the item is shown, so that a new game starts from them.
  void Init() override { UpdateItem(); }
  bool CanBeEquiped() const override;
  void UpdateItem() override;
  void OnBuy() override;
  virtual void Activate();
  virtual void Deactivate();
  void Pause() { Paused = true; }
  void Сontinue() { Paused = false; }
  void ResetDuration();

  void OnPhysicsStep();

 protected:
  std::string DurationKey() const;
  std::string CdStartKey() const;
  void StoreTimes() const;
  bool isActive = false;
};

/// Swaps the hero for another character while on.
class GameItemPlayerChanger : public GameItemPowerUp, public IPooledParts {
 public:
  Ref<SceneObject> NewPlayerPrefab;
  /// What the character worn takes in play; the character itself is made whole when worn, not pooled.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  static constexpr float kFreeSpaceLift = 0.05f;  ///< The free-space rays start this far above the feet (m).
  Vec3 ModelSizeVector{1, 2, 1};  ///< Free space the replacement needs: across, up, along the facing (m).

  bool CanBeEquiped() const override;
  void Activate() override;
  void Deactivate() override;
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

}  // namespace bay
