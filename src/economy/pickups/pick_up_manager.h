#pragma once

#include <memory>
#include <set>
#include <vector>

#include "combat/ammo/ammo_manager.h"
#include "economy/pickups/pick_up.h"
#include "platform/math/math.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class HealthPickup;
class CollectionPickup;

/// Drops money, ammunition, health packs and energy at points, keeps at most 20 dropped pick-ups in the world
/// (recycling the oldest), and remembers which pick-ups were taken so their respawn points can start over.
class PickUpManager : public Component, public IPooledParts {
 public:
  enum class PickupType : int {
    Money = 0,
    Bullets = 1,
    HealthPack = 2,
    QuestItem = 3,
    EnegryPack = 4,
    Weapon = 5,
    Collection = 6
  };
  enum class HealthPackType : int { Random = -1, Small = 0, Medium = 1, Large = 2 };

  static constexpr int MaxPlacedPickups = 20;
  static constexpr float kDropCastHeight = 0.5f;     ///< Where walls are looked for, above the feet and kerbs (m).
  static constexpr float kDropWallClearance = 0.3f;  ///< Kept between a drop and the wall that cut it short (m).
  static constexpr float kDropGroundReach = 1;       ///< How far below the feet a drop still finds the ground (m).
  static inline int MinMoney = 80;                   ///< Inclusive.
  static inline int MaxMoney = 120;                  ///< Inclusive.

  std::vector<Ref<PickUp>> Pickups;  ///< The templates.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  std::shared_ptr<AudioClip> MoneyPickupSound, BulletsPickupSound, HealthPackPickupSound, QuestItemPickupSound,
      WeaponItemPickupSound;

  /// The registered manager, else the scene's one, else a bare one made and kept.
  static PickUpManager& Instance();
  static PickUpManager* TryInstance() { return instance.Get(); }

  /// Where a drop meant for `aside` lands when it falls from a body standing at `from`: there, unless a building or
  /// a wall stands between the two, and then short of it on the body's side, so nothing is left inside a house
  /// where nobody can walk to it. It lies on the ground found under that point.
  static Vec3 DropPointBeside(const Vec3& from, const Vec3& aside);

  void GenerateMoneyOnPoint(const Vec3& position);
  void GenerateBulletsOnPoint(const Vec3& position, AmmoTypes bulletsType);
  void GenerateEnergyOnPoint(const Vec3& position);
  void GenerateHealthPackOnPoint(const Vec3& position, HealthPackType healthPackType);
  void GenerateBodyArmorOnPoint(const Vec3&) {}
  PickUp* PlacePickupPrefab(const PickUp& prefab, const Vec3& position);

  void RegisterPickup(PickUp& pickUp);
  void OnTakedPickup(PickUp& pickUp);
  /// A pick-up that a respawn point laid belongs to that point: whatever its pooled object counted for in an earlier
  /// life as a drop, it is neither recycled by the cap nor taken for one that was taken.
  void OnSpotPlaced(const PickUp& pickUp);
  bool PickupWasTaked(const PickUp& pickUp) const { return takedPickup.contains(pickUp.Id()); }
  void MarkTaken(const PickUp& pickUp) { takedPickup.insert(pickUp.Id()); }
  void PickupSound(PickUp& pickUp);
  const std::vector<Ref<PickUp>>& DroppedPickups() const { return dropedPickup; }

  void OnCreate();
  void OnDestroy();

 private:
  void SortTemplates();
  std::vector<Ref<MoneyPickup>> moneyPickupPrefabs;
  std::vector<Ref<BulletsPickup>> bulletsPickupPrefabs;
  std::vector<Ref<HealthPickup>> healthPackPrefabs;
  std::vector<Ref<EnergyPickup>> energyPackPrefabs;
  std::vector<Ref<WeaponPickup>> weaponPackPrefabs;
  std::vector<Ref<CollectionPickup>> CollectionPackPrefabs;
  std::vector<Ref<PickUp>> dropedPickup;  ///< Oldest first.
  std::set<ObjectId> takedPickup;
  static inline Ref<PickUpManager> instance;
};

/// Heals a fraction of the maximum health; at full health it stays where it lies, and a hero who stands on it when
/// he is hurt takes it then, without stepping off and on again.
class HealthPickup : public PickUp {
 public:
  PickUpManager::HealthPackType HealthPackType = PickUpManager::HealthPackType::Small;
  static float Fraction(PickUpManager::HealthPackType type);
  void TakePickUp() override;
  void OnTriggerStay(Collider& other);
};

}  // namespace bay
