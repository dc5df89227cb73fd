/*
 * Keeps a gun's rounds and fires its rays. An attack goes through PrepareAttack, which asks
 * GetRangedAttackState for leave, starts the cooldown and spends a round, and then ShootRay casts
 * once per pellet and reports what was struck. Rounds move from the reserve to the cartridge in
 * RechargeFinish and back in Discharge, and the reserve is either the player's shared container or
 * the gun's own count. A player's gun with an energy cost counts stamina instead. FirstActivation
 * must come first, as it finds the muzzle and computes the scatter radius.
 */
#include "combat/weapons/ranged_weapon.h"

#include <algorithm>
#include <cmath>

#include "combat/controller/weapon_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "player/stats/stats_manager.h"
#include "combat/entities/entity_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "population/factions/factions_manager.h"
#include "player/managers/player_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "services/ads/helpfull_ads_manager.h"
#include "services/help/helpful_ads.h"
#include "player/damage/hit_entity.h"
#include "population/npc/body_part_damage_reciever.h"

namespace bay {

RangedWeapon::RangedWeapon() { WeaponDamageType = DamageType::Bullet; }

// Settings are copied, running state is not. The copy starts with an empty cartridge, no
// container, no reload under way and no listeners. Muzzle is left unset too, so that
// FirstActivation finds the copy's own child and not the source's.
RangedWeapon::RangedWeapon(const RangedWeapon& o) : Weapon(o) {
  RangedWeaponType = o.RangedWeaponType;
  BigGun = o.BigGun;
  ShotSfx = o.ShotSfx;
  Tracer = o.Tracer;
  RechargeSound = o.RechargeSound;
  ShotgunBulletsCount = o.ShotgunBulletsCount;
  RechargeDelay = o.RechargeDelay;
  ScatterAngle = o.ScatterAngle;
  FireKickPower = o.FireKickPower;
  IsFiniteAmmo = o.IsFiniteAmmo;
  ShootAlarmRange = o.ShootAlarmRange;
  IgnoreMuzzleDirection = o.IgnoreMuzzleDirection;
  RangedFireDistanceNPC = o.RangedFireDistanceNPC;
  AmmoCartridgeCapacity = o.AmmoCartridgeCapacity;
  actualAmmoCount = o.AmmoCartridgeCapacity;
  AmmoOutOfCartridgeCount = o.AmmoOutOfCartridgeCount;
  EnergyCost = o.EnergyCost;
}

void RangedWeapon::FirstActivation() {
  Weapon::FirstActivation();
  // The radius is the sideways offset per unit of direction: 5 degrees gives about 0.087. It is
  // computed once, so a later change of ScatterAngle alters the spread only through its test for
  // zero.
  maxScatterRadius = std::tan(ScatterAngle * kDeg2Rad);
  if (DebugLog) Log::Info("{}: scatter radius {}", Owner().name, maxScatterRadius);
  if (!Muzzle) {
    Transform* found = GetTransform().Find(MuzzleName);
    if (found)
      Muzzle = &found->Owner();
    else
      Log::Error("Can't find Muzzle");
  }
  Archetype = WeaponArchetype::Ranged;
  // With no model parts listed, the gun's own object stands in for them.
  if (WeaponObjects.empty()) WeaponObjects.emplace_back(&Owner());
}

void RangedWeapon::Init() {
  Weapon::Init();
  // The container must be found before the first fill below, because RechargeFinish draws on
  // whatever Reserve answers at that moment.
  if (HitEntity* owner = weaponOwner.Get(); owner && owner->faction == Faction::Player && IsFiniteAmmo)
    if (AmmoManager* ammo = AmmoManager::Instance()) AmmoContainer = ammo->GetContainer(AmmoType);
  // A gun taken up empty is loaded at once, without the reload delay.
  if (IsCartridgeEmpty()) RechargeFinish();
}

void RangedWeapon::DeInit() {
  AmmoChangedEvent.Clear();
  RechargeStartedEvent.Clear();
  // The loaded rounds return to the reserve, and the next Init loads from it, so changing guns
  // neither loses nor creates any. With 7 loaded, 20 in reserve and room for 12, this leaves 27,
  // and the next Init gives 12 and 15.
  Discharge();
  Weapon::DeInit();
}

void RangedWeapon::OnEnable() {
  // A reload cut short by deactivation would otherwise leave the gun jammed for good.
  if (IsRecharging) RechargeFinish();
}

void RangedWeapon::OnFrame() {
  ReloadWhenDry();
  // During a reload the parts stay as RechargeStart showed them.
  if (!BigGun || IsRecharging) return;
  // GetRangedAttackState stamps the time, so merely asking whether the gun may fire keeps it
  // visible. Last asked at 10.0 s, it hides after 11.0 s.
  bool show = static_cast<float>(Time::Now()) - LastGetStateTime <= TimeToDisableBigGunModel;
  // The gun's own object stays: hidden, it would stop the very frames that show its parts again.
  for (auto& o : WeaponObjects)
    if (SceneObject* obj = o.Get(); obj && obj != &Owner()) obj->SetActive(show);
}

Transform* RangedWeapon::MuzzleTransform() const {
  SceneObject* m = Muzzle.Get();
  return m ? &m->transform : nullptr;
}

// A container, when there is one, replaces the private count entirely. SetReserve makes the same
// choice, so the two must change together.
int RangedWeapon::Reserve() const {
  if (JointAmmoContainer* c = AmmoContainer.Get()) return c->GetAmmoCount();
  return AmmoOutOfCartridgeCount;
}

void RangedWeapon::SetReserve(int count) {
  if (JointAmmoContainer* c = AmmoContainer.Get())
    c->Amount = count;
  else
    AmmoOutOfCartridgeCount = count;
}

// Reads "7 / 20" for a finite gun and "7" for one that never runs out.
std::string RangedWeapon::AmmoCountText() const {
  if (!IsFiniteAmmo) return std::to_string(AmmoInCartridgeCount());
  return std::to_string(AmmoInCartridgeCount()) + " / " + std::to_string(Reserve());
}

bool RangedWeapon::FriendInTheLine() const {
  HitEntity* owner = weaponOwner.Get();
  if (!owner) return false;
  // A zero direction marks that no line could be found, which the length test below turns into a
  // plain no.
  Ray ray{kVec3Zero, kVec3Zero};
  if (dynamic_cast<Player*>(owner)) {
    if (TargetManager* tm = TargetManager::Instance()) ray = tm->GetCameraScreenPointToRay();
  } else if (const Transform* m = MuzzleTransform()) {
    // Anyone but the player is judged along his body's forward direction, starting at the muzzle.
    ray = {m->Position(), Normalize(owner->GetTransform().Forward())};
  }
  if (SqrLength(ray.direction) < 1e-8f) return false;
  const int character = LayerNames::NameToLayer("Character");
  if (character < 0) return false;
  RaycastHit hit;
  // Only the nearest body counts, so a friend standing behind an enemy does not hold the shot.
  if (!Physics::Raycast(ray.origin, ray.direction, &hit, AttackDistance, LayerMask::Of(character))) return false;
  HitEntity* met = hit.collider ? hit.collider->Owner().Get<HitEntity>() : nullptr;
  FactionsManager* factions = FactionsManager::TryInstance();
  // The holder's own body under the sights is no friend in the way.
  if (!met || met == owner || !factions) return false;
  return factions->GetRelations(met->faction, owner->faction) == Relations::Friendly;
}

// More than a query: it refreshes the time that keeps a big gun visible and may start a reload.
// The order decides which answer wins. A friend in the way is reported even during the cooldown,
// and the cooldown hides a reload.
RangedAttackState RangedWeapon::GetRangedAttackState() {
  LastGetStateTime = static_cast<float>(Time::Now());
  if (FriendInTheLine()) return RangedAttackState::ShootInFriendly;
  if (IsOnCooldown()) return RangedAttackState::Idle;
  if (IsRecharging) return RangedAttackState::Recharge;
  if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
  CheckRecharge();
  // RechargeCall sets the flag at once, so a reload begun by the line above is already visible
  // here. A gun with an energy cost reports it as idle.
  if (IsRecharging) return EnergyCost != 0 ? RangedAttackState::Idle : RangedAttackState::Recharge;
  return RangedAttackState::Idle;
}

void RangedWeapon::CheckRecharge() {
  // Compares the stored count, not the stamina-based one. Rounds leave the reserve only when the
  // reload ends, so a reload started here never leads on to the offer below.
  if (!IsRecharging && (Reserve() > 0 || !IsFiniteAmmo) && ammoInCartridgeCount < AmmoCartridgeCapacity) RechargeCall();
  // The player's own gun run dry offers rounds (or stamina) for a video; the offer paces itself.
  if (Reserve() > 0 || !IsFiniteAmmo) return;
  PlayerManager* players = PlayerManager::Instance();
  WeaponController* held = players ? players->GetWeaponController() : nullptr;
  // A gun other than the one in the player's hands makes no offer, even when it is empty.
  if (!held || held->CurrentWeapon() != this) return;
  if (HelpfullAdsManager* help = HelpfullAdsManager::Instance())
    help->OfferAssistance(EnergyCost == 0 ? HelpfullAdsType::Ammo : HelpfullAdsType::Stamina, nullptr);
}

void RangedWeapon::RechargeCall() {
  // The flag goes up before the routine runs, so a second request during the delay finds a reload
  // already under way.
  RechargeStart();
  StartRoutine(RechargeRoutine());
}

void RangedWeapon::RechargeStart() {
  IsRecharging = true;
  rechargeStartTime = static_cast<float>(Time::Now());
  RechargeStartedEvent.Raise(this);
  // OnFrame may have hidden the parts, and it leaves them alone while the reload lasts.
  if (BigGun)
    for (auto& o : WeaponObjects)
      if (SceneObject* obj = o.Get()) obj->SetActive(true);
}

Routine RangedWeapon::RechargeRoutine() {
  co_await Seconds(RechargeDelay);
  RechargeFinish();
}

// A reload of 2 s begun at 10 s reads 0.5 at 11 s. The value is not clamped and keeps growing
// after the reload, so it means something only while IsRecharging is set, and RechargeDelay must
// be above zero.
float RangedWeapon::GetRechargeStatus() const {
  return (static_cast<float>(Time::Now()) - rechargeStartTime) / RechargeDelay;
}

// Completes a reload whether the delay has run out or not; Init and OnEnable call it directly to
// skip the wait.
void RangedWeapon::RechargeFinish() {
  IsRecharging = false;
  if (IsFiniteAmmo) {
    int reserve = Reserve();
    // Takes what is missing, or whatever the reserve still has. With room for 30, 12 loaded and 10
    // in reserve it takes 10, leaving 22 and 0. A negative reserve gives nothing and is left as it
    // is.
    int taken = reserve < 0 ? 0 : std::min(AmmoCartridgeCapacity - ammoInCartridgeCount, reserve);
    ammoInCartridgeCount += taken;
    SetReserve(reserve - taken);
  } else {
    ammoInCartridgeCount = AmmoCartridgeCapacity;
  }
  // Saved before the events, so listeners see counts that have already been stored.
  SaveReserve();
  AmmoChangedEvent.Raise(this);
  RechargeSuccessfullEvent.Raise(this);
}

// Rounds of an endless gun are simply dropped, as it has no reserve to return them to.
void RangedWeapon::Discharge() {
  if (IsFiniteAmmo) SetReserve(Reserve() + ammoInCartridgeCount);
  ammoInCartridgeCount = 0;
  SaveReserve();
}

// Does nothing for a private reserve or for a gun that runs on stamina.
void RangedWeapon::SaveReserve() {
  if (JointAmmoContainer* c = AmmoContainer.Get(); c && EnergyCost <= 0) c->SaveAmmo();
}

// With 24 stamina at 10 a shot the answer is 2. In anyone else's hands the same gun falls back on
// its cartridge.
int RangedWeapon::AmmoInCartridgeCount() const {
  if (EnergyCost > 0)
    if (auto* p = dynamic_cast<Player*>(weaponOwner.Get())) return FloatToInt(p->Stamina.Current / EnergyCost);
  return ammoInCartridgeCount;
}

// Spending takes from the cartridge, while gains go to the reserve and need a reload before they
// can be fired. For the player's stamina gun any amount of zero or less costs one shot's energy,
// whatever its size.
void RangedWeapon::ChangeAmmo(int amount) {
  auto* player = EnergyCost != 0 ? dynamic_cast<Player*>(weaponOwner.Get()) : nullptr;
  if (amount <= 0 && player)
    player->Stamina.Change(-EnergyCost);
  else if (amount <= 0)
    ammoInCartridgeCount += amount;
  else
    SetReserve(Reserve() + amount);
  AmmoChangedEvent.Raise(this);
}

Vec3 RangedWeapon::GetScatterVector() const {
  if (ScatterAngle == 0) return kVec3Zero;
  Random& rng = Random::Shared();
  float r = rng.Range(0.0f, 1.0f);
  float a = rng.Range(0.0f, 360.0f) * kDeg2Rad;
  // Squaring the draw crowds shots towards the centre: a draw of 0.5 lands at a quarter of the
  // radius, so half of all shots fall within that inner quarter.
  float m = r * r * maxScatterRadius;
  // The hero's aim-spread upgrades narrow the cone of every gun he holds.
  if (dynamic_cast<Player*>(weaponOwner.Get()))
    if (const StatsManager* stats = StatsManager::Instance(); stats && stats->Lists(StatsList::ScatterBullets))
      m *= stats->GetPlayerStat(StatsList::ScatterBullets);
  // The offset lies across the muzzle, or failing that across the holder or the gun itself.
  // Callers add it to a direction, so it gives the intended angle only for one of unit length.
  const Transform* basis = Muzzle ? MuzzleTransform() : (weaponOwner ? &weaponOwner->GetTransform() : &GetTransform());
  return basis->Up() * (std::sin(a) * m) + basis->Right() * (std::cos(a) * m);
}

// The gate for every attack. On false no round is spent and no cooldown starts, though the
// question itself may have begun a reload. On true the round is gone, whatever the shot then
// meets.
bool RangedWeapon::PrepareAttack() {
  if (GetRangedAttackState() != RangedAttackState::Shoot) return false;
  lastAttackTime = static_cast<float>(Time::Now());
  ChangeAmmo(-1);
  PerformAttackEvent.Raise(this);
  return true;
}

void RangedWeapon::ReloadWhenDry() {
  // An armed NPC asks every frame of his fight whether he may fire, and vehicle guns reload after each shot from
  // their own handler. The hero asks only while he holds the trigger: a one-round launcher took two pulls a shot,
  // and a pistol emptied by a burst stood empty in his hand until the next. So his gun reloads as it would with the
  // trigger held: once the last shot's cooldown is over. Rounds picked up for a gun run dry load the same way.
  if (ReloadDue() && !IsOnCooldown()) RechargeCall();
}

bool RangedWeapon::ReloadDue() const {
  return !IsRecharging && EnergyCost == 0 && IsCartridgeEmpty() && (Reserve() > 0 || !IsFiniteAmmo) &&
         dynamic_cast<Player*>(weaponOwner.Get());
}

// A null direction means aiming through the camera; otherwise the ray leaves the muzzle, or is
// left to the aiming service's ShootAt when there is none. One round covers all pellets, because
// the caller has already spent it.
void RangedWeapon::ShootRay(HitEntity* owner, const Vec3* direction) {
  TargetManager* tm = TargetManager::Instance();
  if (!tm) return;
  int pellets = 1;
  if (RangedWeaponType == bay::RangedWeaponType::Shotgun) {
    if (ShotgunBulletsCount <= 0) return;
    pellets = ShotgunBulletsCount;
  }
  for (int i = 0; i < pellets; ++i) {
    // Drawn inside the loop, so each pellet gets its own scatter.
    Vec3 s = GetScatterVector();
    Vec3 dir;
    const CastResult* r;
    if (!direction) {
      r = &tm->ShootFromCamera(owner, s, &dir, AttackDistance, this, true);
    } else {
      dir = *direction + s;
      r = Muzzle ? &tm->ShootFromAt(owner, MuzzleTransform()->Position(), Normalize(dir), AttackDistance)
                 : &tm->ShootAt(owner, dir, AttackDistance);
    }
    CastResult res = *r;  // the service's result is shared by every caster
    if (HitEntity* victim = res.HitEntity.Get(); victim && res.TargetType == bay::TargetType::Enemy) {
      // Raised per pellet: five pellets in one body deal damage as five separate hits.
      InflictDamageEvent.Raise(this, owner, victim, res.HitPosition, res.HitVector, DefenceIgnorence);
      PlayHitSound(res.HitPosition);
    } else if (HitEntity* body = BodyPartDamageReciever::Owning(victim); body && body->IsDead()) {
      // A body already down takes no damage, but the round still shows where it strikes him.
      victim->SpecifficEffect(res.HitPosition);
    }
    MakeShootTrace(dir, res.RayLength);
    LastHitDirectionVector = dir;
    LastHitPosition = res.HitPosition;
    AfterAttackEvent.Raise(this);
    // The struck part is resolved to its body, so the alarm names the person and not a limb. It
    // follows the damage, and a miss passes null.
    OnShootAlarm(BodyPartDamageReciever::Owning(res.HitEntity.Get()));
  }
}

void RangedWeapon::MakeShootTrace(const Vec3& direction, float rayLength) {
  // The trace starts at the muzzle, so without one nothing is drawn. The direction is normalised
  // because scatter has changed its length.
  if (Tracer && Muzzle)
    if (WeaponManager* wm = WeaponManager::Instance()) wm->StartTraceSfx(*MuzzleTransform(), Normalize(direction), rayLength);
}

// A range of zero or less makes the gun silent, and shots by anyone but the player raise no alarm
// here. Without a muzzle the gun's own position is the centre.
void RangedWeapon::OnShootAlarm(HitEntity* victim) {
  HitEntity* owner = weaponOwner.Get();
  if (!owner || ShootAlarmRange <= 0 || !dynamic_cast<Player*>(owner)) return;
  const Transform* m = MuzzleTransform();
  EntityManager::Instance().OverallAlarm(owner, victim, m ? m->Position() : GetTransform().Position(), ShootAlarmRange);
}

void RangedWeapon::Attack(HitEntity* owner) {
  if (!PrepareAttack()) return;
  ShootRay(owner, nullptr);
}

void RangedWeapon::Attack(HitEntity* owner, const Vec3& direction) {
  if (!PrepareAttack()) return;
  ShootRay(owner, &direction);
}

// A null victim returns before any round is spent. The muzzle case aims at the victim's offset
// point, the other runs from the holder's position to the victim's.
void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
  if (!victim) return;
  Vec3 dir = Muzzle ? Normalize(victim->GetTransform().Position() + victim->NPCShootVectorOffset() -
                                MuzzleTransform()->Position())
                    : victim->GetTransform().Position() - (owner ? owner->GetTransform().Position() : kVec3Zero);
  // A virtual call, so a launcher that inherits this method fires its projectile along the
  // direction instead of a ray.
  Attack(owner, dir);
}

}  // namespace bay
