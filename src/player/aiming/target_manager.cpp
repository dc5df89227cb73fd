#include "player/aiming/target_manager.h"

#include <vector>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "population/factions/factions_manager.h"
#include "population/npc/body_part_damage_reciever.h"
#include "runtime/hub/game_manager.h"
#include "runtime/profile/base_profile.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {

bool IsFriendly(const HitEntity* owner, const HitEntity& target) {
  FactionsManager* factions = FactionsManager::TryInstance();
  if (!factions) return false;
  Faction ownerFaction = owner ? owner->faction : Faction::NoneFaction;
  return factions->GetRelations(ownerFaction, target.faction) == Relations::Friendly;
}

/// The shooter's own collider or one of his children's.
/// The shooter, or the vehicle he sits in: a gun on a mech or a tank aims past its own hull.
bool IsOwnBody(const HitEntity* owner, const SceneObject* hitObject) {
  if (!owner || !hitObject) return false;
  if (hitObject == &owner->Owner() || hitObject->transform.IsChildOf(owner->GetTransform())) return true;
  const DrivableVehicle* ride = owner->Owner().GetInParent<DrivableVehicle>();
  return ride && (hitObject == &ride->Owner() || hitObject->transform.IsChildOf(ride->GetTransform()));
}

/// A body is struck through the parts that carry damage colliders: of the hits sorted by distance from `first` on,
/// the first part of the body that `first` met, within
/// `TargetManager::kBodyDepth`; else `first` (a graze).
const RaycastHit& StruckPart(std::vector<RaycastHit>::const_iterator first,
                             std::vector<RaycastHit>::const_iterator end) {
  HitEntity* body = first->object ? first->object->Get<HitEntity>() : nullptr;
  if (!body || dynamic_cast<BodyPartDamageReciever*>(body)) return *first;
  const float deepest = first->distance + TargetManager::kBodyDepth;
  for (auto it = std::next(first); it != end && it->distance <= deepest; ++it) {
    auto* part = it->object ? it->object->Get<BodyPartDamageReciever>() : nullptr;
    if (part && part->RerouteEntity.Get() == body) return *it;
  }
  return *first;
}

}  // namespace

void TargetManager::OnCreate() {
  instance = this;
  chatacterLayerNumber = LayerNames::NameToLayer("Character");
}

void TargetManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void TargetManager::OnStart() {
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    player = interactions->Player.Get();
  castResult = CastResult{};
  if (!Camera) {
    if (CameraManager* rig = CameraManager::Instance()) Camera = rig->Camera().Get<bay::Camera>();
    if (!Camera) Camera = bay::Camera::Main();
  }
  if (!CrosshairImage) Log::Warning("Crosshair Image is not set!");
  if (CrosshairImage && CrosshairStart) {
    crosshairImagePosition = CrosshairHome();
    // The smoothed position starts at home, or the crosshair and the rope's aim slide in from a screen corner.
    ropeAimPosition = crosshairImagePosition;
    InvokeRepeating("SlowUpdate", 0, aimingUpdateRate, [this] { SlowUpdate(); });
    LoadAutoAim();
  } else {
    UseAutoAim = false;
  }
}

bay::Camera* TargetManager::ViewCamera() const { return Camera ? Camera.Get() : bay::Camera::Main(); }

float TargetManager::FarClip() const {
  bay::Camera* camera = ViewCamera();
  return camera ? camera->farClip : kDefaultFarClip;
}

Vec3 TargetManager::CrosshairHome() const {
  if (CrosshairStart) return CrosshairStart->Owner().transform.Position();
  // A scene without a crosshair aims through the middle of the screen.
  bay::Camera* camera = ViewCamera();
  IVec2 size = camera ? IVec2(camera->PixelWidth(), camera->PixelHeight()) : bay::Camera::ScreenSize();
  return Vec3(size.x * 0.5f, size.y * 0.5f, 0);
}

RangedWeapon* TargetManager::PlayerRangedWeapon() const {
  WeaponController* weapons = player ? player->Owner().Get<WeaponController>() : nullptr;
  return weapons ? dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
}

Vec3 TargetManager::CurrCrosshairPosition() const {
  return CrosshairImage ? CrosshairImage->Owner().transform.Position() : CrosshairHome();
}

bool TargetManager::AimInUse() const {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  const Player* hero = interactions ? interactions->CurrentPlayer() : player.Get();
  if (!hero) return true;
  if (hero->IsDead() || hero->CurrentRagdoll()) return false;
  // At a shop's counter the view looks at the goods on offer, not where he would shoot.
  if (const CameraManager* rig = CameraManager::Instance())
    if (const CameraMode* view = rig->GetCurrentCameraMode(); view && view->Type() == Modes::Type::Shop) return false;
  if (const GameManager* hub = GameManager::Instance(); hub && hub->getInTrain) return false;
  if (interactions && (interactions->inVehicle || interactions->TakingOrLeavingVehicle())) {
    // Not yet in the seat, or on his way out of it: the guns are not his.
    const DrivableVehicle* ride = interactions->LastDrivableVehicle.Get();
    if (!ride || !interactions->inVehicle || interactions->TakingOrLeavingVehicle()) return false;
    const VehicleType kind = ride->GetVehicleType();
    return kind == VehicleType::Tank || kind == VehicleType::Copter || kind == VehicleType::Mech;
  }
  const AnimationController* motor = hero->animController.Get();
  const bool rope = motor && motor->useRope;
  // No gun fires in the water; the rope still flies.
  if (hero->IsSwiming) return rope;
  return rope || hero->GetWeaponType() == WeaponArchetype::Ranged;
}

Ray TargetManager::GetCameraScreenPointToRay() const {
  Vec3 home = CrosshairHome();
  bay::Camera* camera = ViewCamera();
  return camera ? camera->ScreenPointToRay(Vec2(home.x, home.y)) : Ray{Vec3(0), Vec3(0)};
}

Vec3 TargetManager::TargetLocalOffset() const {
  if (!AutoAimTarget) return Vec3(0);
  const Transform& t = AutoAimTarget->transform;
  return t.Right() * autoAimOffset.x + t.Up() * autoAimOffset.y + t.Forward() * autoAimOffset.z;
}

const CastResult& TargetManager::CastWithRay(HitEntity* owner, const Ray& ray, float maxDistance) {
  float range = maxDistance > 0 ? maxDistance : FarClip();
  castResult.TargetObject = nullptr;
  castResult.HitEntity = nullptr;
  castResult.TargetType = TargetType::None;
  castResult.HitVector = ray.direction;
  castResult.RayLength = range;
  castResult.HitPosition = ray.origin + ray.direction * range;

  std::vector<RaycastHit> hits = Physics::RaycastAll(ray.origin, ray.direction, range, ShootingLayerMask);
  // A trigger that carries no damage entity is a sensor (a vehicle's marker box, a sight or obstacle sensor): a
  // shot passes through it. Body parts are triggers too, and they are struck.
  // The shooter's own body, parts and ride never stop his round: it leaves them from the muzzle, which an officer
  // turning to his man may hold against his own side.
  std::erase_if(hits, [owner](const RaycastHit& h) {
    HitEntity* e = h.object ? h.object->Get<HitEntity>() : nullptr;
    return (h.isTrigger && !e) || IsOwnBody(owner, h.object) || (owner && BodyPartDamageReciever::Owning(e) == owner);
  });
  if (hits.empty()) return castResult;
  const RaycastHit& hit = StruckPart(hits.cbegin(), hits.cend());
  castResult.TargetObject = hit.object;
  castResult.TargetType = TargetType::Default;
  castResult.HitPosition = hit.point;
  castResult.RayLength = Length(hit.point - ray.origin);

  HitEntity* struck = hit.object ? hit.object->Get<HitEntity>() : nullptr;
  // A body part takes the hit (with its multiplier); who is hit, friend or foe, alive or dead, is its body.
  HitEntity* entity = BodyPartDamageReciever::Owning(struck);
  castResult.HitEntity = struck;
  if (!entity || entity->IsDead()) return castResult;
  if (!IsFriendly(owner, *entity)) castResult.TargetType = TargetType::Enemy;
  // Through a car's glass a shot can reach whoever sits behind it; an armoured hull stops it, and the hull takes it.
  if (auto* vehicle = dynamic_cast<VehicleStatus*>(entity);
      vehicle && !vehicle->IsArmored && castResult.TargetType == TargetType::Enemy)
    PierceVehicle(hit.point, ray.direction);
  return castResult;
}

void TargetManager::PierceVehicle(const Vec3& from, const Vec3& direction) {
  if (chatacterLayerNumber < 0) return;
  RaycastHit hit;
  if (!Physics::Raycast(from, direction, &hit, VehiclePierceRange, LayerMask::Of(chatacterLayerNumber))) return;
  if (HitEntity* behind = hit.object ? hit.object->Get<HitEntity>() : nullptr) {
    castResult.HitEntity = behind;
    castResult.HitPosition = hit.point;
  }
}

const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, const Vec3& scatterVector,
                                                 RangedWeapon* customWeapon) {
  RangedWeapon* weapon = customWeapon ? customWeapon : PlayerRangedWeapon();
  return ShootFromCamera(owner, scatterVector, nullptr, weapon ? weapon->AttackDistance : 0, customWeapon, false);
}

const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, const Vec3& scatterVector, Vec3* shotDirVector,
                                                 float maxShotDistance, RangedWeapon* customWeapon,
                                                 bool humanoidShoot) {
  float range = maxShotDistance > 0 ? maxShotDistance : FarClip();
  float far = FarClip();
  bay::Camera* camera = ViewCamera();
  Vec3 crosshair = CurrCrosshairPosition();
  Ray aimRay = camera ? camera->ScreenPointToRay(Vec2(crosshair.x, crosshair.y)) : Ray{Vec3(0), Vec3(0)};
  // The view looks past the shooter's back: what the crosshair points at is the first thing beyond his own body.
  Vec3 aimPoint = aimRay.origin + aimRay.direction * far;
  for (const RaycastHit& hit : Physics::RaycastAll(aimRay.origin, aimRay.direction, far, ShootingLayerMask)) {
    if (IsOwnBody(owner, hit.object)) continue;
    aimPoint = hit.point;
    break;
  }

  RangedWeapon* weapon = customWeapon ? customWeapon : PlayerRangedWeapon();
  const Transform* muzzle = weapon ? weapon->MuzzleTransform() : nullptr;
  Vec3 origin =
      muzzle ? muzzle->Position() : (owner ? owner->GetTransform().Position() + HumanoidWeaponHoldPosition : Vec3(0));
  if (humanoidShoot && owner && muzzle) {
    const Transform& body = owner->GetTransform();
    Vec3 local = body.InverseTransformPoint(origin);
    local.y = HumanoidWeaponHoldPosition.y;
    local.z = 0;
    origin = body.TransformPoint(local);
  }
  Vec3 direction = Normalize(aimPoint - origin);
  bool keepDirection = weapon && weapon->IgnoreMuzzleDirection;
  if (muzzle && !keepDirection && Dot(direction, muzzle->Forward()) < 0 && camera)
    direction = Normalize(camera->GetTransform().Forward());
  direction = Normalize(direction + scatterVector);
  if (shotDirVector) *shotDirVector = direction;
  return CastWithRay(owner, Ray{origin, direction}, range);
}

const CastResult& TargetManager::ShootAt(HitEntity* owner, const Vec3& direction, float maxShootDistance) {
  Vec3 from = (owner ? owner->GetTransform().Position() : Vec3(0)) + HumanoidWeaponHoldPosition;
  return ShootFromAt(owner, from, direction, maxShootDistance);
}

const CastResult& TargetManager::ShootFromAt(HitEntity* owner, const Vec3& fromPos, const Vec3& direction,
                                             float maxShootDistance) {
  return CastWithRay(owner, Ray{fromPos, Normalize(direction)}, maxShootDistance);
}

void TargetManager::SlowUpdate() {
  AutoAimTarget = nullptr;
  if (!Enabled()) return;
  Ray ray = GetCameraScreenPointToRay();
  // Over the shoulder the ray passes close by the hero: his own body is never his target.
  const HitEntity* self = player.Get();
  const RaycastHit* first = nullptr;
  std::vector<RaycastHit> hits = Physics::RaycastAll(ray.origin, ray.direction, FarClip(), AimingLayerMask);
  for (const RaycastHit& hit : hits)
    if (!IsOwnBody(self, hit.object)) {
      first = &hit;
      break;
    }
  if (!first || !first->transform) return;
  HitEntity* entity = first->transform->Owner().Get<HitEntity>();
  if (!entity || entity->IsDead()) return;
  AutoAimTarget = &first->transform->Owner();
  // Kept in the target's own axes and turned once, by `TargetLocalOffset`.
  autoAimOffset = entity->NpcShootVectorOffset;
}

void TargetManager::OnFrame() {
  float fraction = Clamp01(autoAimPositioningSpeed * Time::Delta());
  ropeAimPosition = Lerp(ropeAimPosition, crosshairImagePosition, fraction);
  if (UseAutoAim && CrosshairImage) CrosshairImage->Owner().transform.SetPosition(ropeAimPosition);
  UpdateCrosshair();
}

void TargetManager::UpdateCrosshair() {
  if (!CrosshairImage) return;
  if (HideCrosshair || !AimInUse()) {
    if (CrosshairImage->Enabled()) CrosshairImage->SetEnabled(false);
    return;
  }
  CrosshairImage->SetEnabled(true);
  bay::Camera* camera = ViewCamera();
  if (AutoAimTarget && camera) {
    crosshairImagePosition = MoveCrosshair
                                 ? camera->WorldToScreenPoint(AutoAimTarget->transform.Position() + TargetLocalOffset())
                                 : CrosshairHome();
    CrosshairImage->color = ColorCrosshair && UseAutoAim ? kTargetColor : CrosshairColor;
  } else {
    crosshairImagePosition = CrosshairHome();
    CrosshairImage->color = CrosshairColor;
  }
}

void TargetManager::LoadAutoAim() {
  UseAutoAim = BaseProfile::ResolveValue<bool>(AutoAimKey, true);
  if (AutoAimToggle) AutoAimToggle->SetIsOnWithoutNotify(UseAutoAim);
}

void TargetManager::SaveAutoAim() { BaseProfile::StoreValue(UseAutoAim, AutoAimKey); }

void TargetManager::ChangeAutoAim() {
  UseAutoAim = !UseAutoAim;
  if (AutoAimToggle) AutoAimToggle->SetIsOnWithoutNotify(UseAutoAim);
  if (CrosshairImage) CrosshairImage->Owner().transform.SetPosition(CrosshairHome());
  SaveAutoAim();
}

}  // namespace bay
