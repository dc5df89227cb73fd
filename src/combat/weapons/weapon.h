#pragma once
/// The base of every weapon object: what it deals and how often, who is credited, and the two events through
/// which its holder turns attacks and hits into sound, flash and damage. A weapon never damages by itself.

#include <memory>
#include <string>
#include <vector>

#include "combat/weapons/weapon_name_list.h"
#include "combat/weapons/weapon_types.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "player/damage/damage_types.h"
#include "player/damage/hit_entity.h"

namespace bay {

class AudioClip;
class AudioSource;
class HitEntity;
class SceneObject;
struct ImageData;

class Weapon : public Component {
 public:
  static constexpr float kMeleeDefaultDistance = 1;  ///< Reach of a melee weapon left at 0 (m).
  static constexpr float kDefaultDamage = 1;
  static constexpr float kDefaultAttackDelay = 1;  ///< (s)

  /// Raised when an attack is performed (and, on ranged weapons, for ammunition and reload news).
  using AttackEvent = Event<Weapon*>;
  /// weapon, owner, victim, hit point, hit direction, part of the victim's defence ignored.
  using DamageEvent = Event<Weapon*, HitEntity*, HitEntity*, Vec3, Vec3, float>;

  Weapon() = default;
  Weapon(const Weapon& other);
  virtual ~Weapon() = default;

  bool DebugLog = false;
  WeaponArchetype Archetype = WeaponArchetype::Ranged;
  WeaponTypes Type = WeaponTypes::None;
  AmmoTypes AmmoType = AmmoTypes::None;
  WeaponNameList WeaponNameInList = WeaponNameList::None;
  std::string Name;
  float AttackDistance = 0;  ///< Ray length or reach (m); 0: camera far clip for guns, 1 for melee.
  float Damage = 0;          ///< Per hit before the holder's multiplier; 0 becomes 1.
  DamageType WeaponDamageType = DamageType::Bullet;
  float DefenceIgnorence = 0;
  float AttackDelay = 0;  ///< Cooldown between attacks (s); 0 becomes 1.
  std::shared_ptr<AudioClip> SoundAttack;
  std::shared_ptr<AudioClip> SoundHit;
  std::shared_ptr<ImageData> image;  ///< Icon in the HUD and the weapon wheel.
  bool Unique = false;
  std::vector<Ref<SceneObject>> WeaponObjects;
  Vec2 AimOffset{0};
  float lastAttackTime = 0;  ///< Game time of the last attack (s).

  AttackEvent PerformAttackEvent;
  DamageEvent InflictDamageEvent;

  HitEntity* WeaponOwner() const { return weaponOwner.Get(); }
  void SetWeaponOwner(HitEntity* newOwner) { weaponOwner = newOwner; }

  /// The first-activation set-up: runs before the object's first active frame, after its holder's `Init`.
  void OnStart();
  virtual void FirstActivation();
  virtual void Init();
  virtual void DeInit() {}
  virtual void Attack(HitEntity* owner) = 0;
  virtual void Attack(HitEntity* owner, const Vec3& direction) = 0;
  virtual void Attack(HitEntity* owner, HitEntity* victim) = 0;

  bool IsOnCooldown() const;
  static void PlaySound(AudioSource* source, const std::shared_ptr<AudioClip>& clip);
  void PlayAttackSound(AudioSource* source) { PlaySound(source, SoundAttack); }
  void PlayHitSound(const Vec3& hitPosition);

 protected:
  Ref<HitEntity> weaponOwner;
  bool firstActivationDone = false;
};

}  // namespace bay
