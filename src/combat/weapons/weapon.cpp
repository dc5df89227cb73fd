#include "combat/weapons/weapon.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "player/damage/hit_entity.h"
#include "population/npc/body_part_damage_reciever.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {

namespace {
constexpr float kFallbackFarClip = 1000;  ///< When the scene has no camera (m).
}

Weapon::Weapon(const Weapon& other) : Component(other) {
  DebugLog = other.DebugLog;
  Archetype = other.Archetype;
  Type = other.Type;
  AmmoType = other.AmmoType;
  WeaponNameInList = other.WeaponNameInList;
  Name = other.Name;
  AttackDistance = other.AttackDistance;
  Damage = other.Damage;
  WeaponDamageType = other.WeaponDamageType;
  DefenceIgnorence = other.DefenceIgnorence;
  AttackDelay = other.AttackDelay;
  SoundAttack = other.SoundAttack;
  SoundHit = other.SoundHit;
  image = other.image;
  Unique = other.Unique;
  AimOffset = other.AimOffset;
  // The visible parts are children of the weapon's tree, so a copy lists its own.
  WeaponObjects = other.WeaponObjects;
  // Listeners, owner and the attack clock belong to one instance, never to its copies.
}

void Weapon::OnStart() {
  if (firstActivationDone) return;
  firstActivationDone = true;
  FirstActivation();
}

void Weapon::FirstActivation() {
  if (AttackDistance <= 0) {
    if (Archetype == WeaponArchetype::Melee) {
      AttackDistance = kMeleeDefaultDistance;
    } else {
      Camera* cam = Camera::Main();
      AttackDistance = cam ? cam->farClip : kFallbackFarClip;
    }
  }
  if (Damage <= 0) Damage = kDefaultDamage;
  if (AttackDelay <= 0) AttackDelay = kDefaultAttackDelay;
}

void Weapon::Init() {
  // A weapon held in a hand that carries a body-part collider belongs to the body, not to the hand.
  weaponOwner = BodyPartDamageReciever::Owning(Owner().GetInParent<HitEntity>());
}

bool Weapon::IsOnCooldown() const { return static_cast<float>(Time::Now()) - lastAttackTime < AttackDelay; }

void Weapon::PlaySound(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

void Weapon::PlayHitSound(const Vec3& hitPosition) {
  // Through the placed-sound service, so a hit is as loud as the player's effect volume says.
  if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->Play3DSoundOnPoint(hitPosition, SoundHit);
}

}  // namespace bay
