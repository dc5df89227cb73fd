#include "player/managers/player_manager.h"

#include "camera_input/collision/camera_collision.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/controller/weapon_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/loadout/stuff_helper.h"
#include "economy/loadout/stuff_manager.h"
#include "hud/settings/ui_set_up_helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_initializer.h"
#include "player/managers/player_setuper.h"
#include "player/motor/animation_controller.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

namespace {
constexpr float kMinFacingLength = 1e-4f;  ///< Below this a facing has no direction.
}  // namespace

PlayerManager* PlayerManager::Instance() {
  if (!instance) instance = SceneObject::FindOfType<PlayerManager>(true);
  return instance.Get();
}

void PlayerManager::OnCreate() {
  if (!instance) instance = this;
  if (PlayerSignlineMask == 0) PlayerSignlineMask = DefaultSignlineMask();
  SetUpPlayer(false);
}

void PlayerManager::OnStart() {
  if (!Player) SetUpPlayer(true);
}

void PlayerManager::SetUpPlayer(bool required) {
  bay::Player* p = SceneObject::FindOfType<bay::Player>(true);
  if (!p) {
    // A scene being built is not searchable yet; its objects are found once it runs.
    if (required) Log::Warning("PlayerManager: the scene has no player");
    return;
  }
  Player = p;
  defaultPlayerInstance = &p->Owner();
  AnimationController = p->Owner().Get<bay::AnimationController>();
  if (!DefaultWeaponController) DefaultWeaponController = p->Owner().Get<WeaponController>();
  // The HUD root holds the upgrade screen's tab panels; the upgrade manager takes them with the player. Both are
  // looked up in the scene, as the set-up may run before they have woken.
  if (auto* helper = SceneObject::FindOfType<UISetUpHelper>(true))
    if (auto* upgrades = SceneObject::FindOfType<UpgradeManager>(true)) upgrades->Panels = helper->Panels;
  defaultHelper = p->Owner().Get<PlayerSetuperHelper>();
  if (PlayerSetuperHelper* record = defaultHelper.Get()) record->FindParts();
  if (PlayerInitializer* init = p->Owner().Get<PlayerInitializer>())
    init->Initialaize();
  else
    Log::Error("PlayerManager: the player has no initializer");
}

SceneObject* PlayerManager::PlayerRagdoll() {
  if (!playerRagdollInstance && Player && Player->Ragdoll) {
    playerRagdollInstance = &Instantiate(*Player->Ragdoll);
    playerRagdollInstance->SetActive(false);
    if (!replacement) {
      defaultRagdollInstance = playerRagdollInstance;
      // He falls in what he wears.
      StuffManager::DressHeroRagdoll(*playerRagdollInstance);
    }
  }
  return playerRagdollInstance.Get();
}

void PlayerManager::LeaveVehicleAndRagdoll() {
  // The robot folded into its car stands up out of it first, and the car form goes back home with it.
  if (bay::Player* p = GetPlayer())
    if (Transformer* robot = p->Owner().Get<Transformer>(); robot && robot->currentForm == TransformerForm::Car)
      robot->ResetToRobotForm();
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
      interactions && interactions->inVehicle)
    interactions->InstantExitVehicle();
  // The train's driver steps off as by its button, so that whoever takes over stands beside the track on foot,
  // with the train stopped, and not as a driver nobody holds.
  if (GameManager* hub = GameManager::Instance(); hub && hub->getInTrain) hub->GetInTrain();
  if (bay::Player* p = GetPlayer()) p->ResetRagdoll();
}

HitEntity* PlayerManager::PlayerAsTarget() const {
  // Seated, he is fought through the damage proxy that stands for him at the wheel, which passes every hit on.
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance(); interactions && interactions->inVehicle)
    if (DrivableVehicle* vehicle = interactions->LastDrivableVehicle.Get())
      if (HitEntity* proxy = vehicle->CurrentDriver.Get(); proxy && proxy->Owner().ActiveInHierarchy()) return proxy;
  if (SceneObject* ragdoll = playerRagdollInstance.Get(); ragdoll && ragdoll->ActiveInHierarchy())
    if (HitEntity* lying = ragdoll->GetInChildren<HitEntity>()) return lying;
  return GetPlayer();
}

int32_t PlayerManager::DefaultSignlineMask() {
  int32_t mask = 0;
  for (const char* name : {"Terrain", "SimpleStaticObject", "Default"})
    if (int layer = LayerNames::NameToLayer(name); layer >= 0) mask |= 1 << layer;
  return mask;
}

int32_t PlayerManager::CurrentSignlineMask() {
  PlayerManager* players = Instance();
  return players && players->PlayerSignlineMask != 0 ? players->PlayerSignlineMask : DefaultSignlineMask();
}

Vec3 PlayerManager::ShootPoint(const HitEntity& entity) {
  return entity.GetTransform().Position() + entity.NPCShootVectorOffset();
}

bool PlayerManager::SignlineClear(const Vec3& from, const Vec3& to, float maxDistance, int32_t mask) {
  const Vec3 d = to - from;
  const float distance = Length(d);
  const float length = std::min(distance, maxDistance);
  if (distance < kMinFacingLength || length <= 0) return true;
  return !Physics::Raycast(from, d / distance, nullptr, length, mask);
}

bool PlayerManager::OnPlayerSignline(const Transform& target) const {
  const bay::Player* p = GetPlayer();
  if (!p) return false;
  return SignlineClear(p->GetTransform().Position(), target.Position(), Physics::kInfinity, PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target) const {
  return OnPlayerSignline(target, PlayerSignlineRadius);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target, float maxDistance) const {
  const bay::Player* p = GetPlayer();
  if (!p) return false;
  return SignlineClear(ShootPoint(*p), ShootPoint(target), maxDistance, PlayerSignlineMask);
}

bay::Player* PlayerManager::GetPlayer() const {
  if (bay::Player* p = Player.Get()) return p;
  SceneObject* hero = Hero();
  return hero ? hero->GetInChildren<bay::Player>(true) : nullptr;
}

StuffHelper* PlayerManager::CurrentStuffHelper() const {
  if (bay::Player* p = GetPlayer())
    if (StuffHelper* helper = p->Owner().GetInChildren<StuffHelper>(true)) return helper;
  return DefaultStuffHelper.Get();
}

WeaponController* PlayerManager::GetWeaponController() const {
  if (SceneObject* o = replacement.Get()) return o->GetInChildren<WeaponController>(true);
  return DefaultWeaponController.Get();
}

bay::AnimationController* PlayerManager::GetAnimationController() const {
  if (bay::AnimationController* c = AnimationController.Get()) return c;
  return DefaulAnimationController.Get();
}

PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
  if (!defaultHelper)
    if (SceneObject* hero = Hero()) defaultHelper = hero->GetInChildren<PlayerSetuperHelper>(true);
  return defaultHelper.Get();
}

bool PlayerManager::WeaponIsRecharging() const {
  WeaponController* weapons = GetWeaponController();
  const auto* gun = weapons ? dynamic_cast<const RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
  return gun && gun->IsRecharging;
}

void PlayerManager::SwitchPlayer(const SceneObject& prefab) {
  ResetPlayer();
  LeaveVehicleAndRagdoll();
  SceneObject* hero = Hero();
  if (!DefaulAnimationController) DefaulAnimationController = GetAnimationController();
  Vec3 at = hero ? hero->transform.Position() : Vec3(0);
  Quat facing = hero ? hero->transform.Rotation() : kQuatIdentity;
  replacement = &Instantiate(prefab, at, facing);
  bay::Player* heroPlayer = hero ? hero->GetInChildren<bay::Player>(true) : nullptr;
  Player = replacement->GetInChildren<bay::Player>(true);
  // The landing blast the scene gave the player is his whoever he is (the Landing Blast power switches it on).
  if (Player && heroPlayer && !Player->LandingExplosionPrefab)
    Player->LandingExplosionPrefab = heroPlayer->LandingExplosionPrefab;
  AnimationController = replacement->GetInChildren<bay::AnimationController>(true);
  PlayerIsDefault = false;
  if (hero) hero->SetActive(false);
  PlayerSetuperHelper* record = replacement->GetInChildren<PlayerSetuperHelper>(true);
  PlayerSetuperHelper* heroRecord = GetDefaultHelper();
  if (record) PlayerSetuper::SetUpManagers(*record, nullptr);
  if (record && heroRecord) PlayerSetuper::SetUpUI(*record, *heroRecord, nullptr);
  // The hero's ragdoll waits for him; the replacement falls as its own body.
  if (SceneObject* ragdoll = playerRagdollInstance.Get()) ragdoll->SetActive(false);
  playerRagdollInstance = nullptr;
  if (Player && Player->Ragdoll) PlayerRagdoll();
  if (PlayerInitializer* init = replacement->GetInChildren<PlayerInitializer>(true)) init->Initialaize();
  // The view follows whoever is in control, in the kind of view and with the collision set of that character.
  if (CameraManager* camera = CameraManager::Instance()) {
    camera->SetCameraTarget(replacement.Get());
    if (!defaulCameraMode) defaulCameraMode = camera->ActivateModeOnStart;
    CameraMode* start = camera->ActivateModeOnStart.Get();
    if (record && start && start->Type() != record->CameraModeType && camera->HasMode(record->CameraModeType)) {
      camera->ActivateModeOnStart = &camera->GetCameraModeByType(record->CameraModeType);
      camera->ResetCameraMode();
    }
  }
  if (CameraCollision* collision = CameraCollision::Instance())
    collision->SetCollisionConfig(record ? record->CollisionConfigName : "Default");
}

void PlayerManager::ResetPlayer() {
  SceneObject* other = replacement.Get();
  if (!other) return;
  LeaveVehicleAndRagdoll();
  SceneObject* hero = Hero();
  if (hero) {
    // He takes over where the replacement stood and the way it faced, upright whatever its last pose.
    Vec3 facing = other->transform.Forward();
    facing.y = 0;
    hero->transform.SetPosition(other->transform.Position());
    if (Length(facing) > kMinFacingLength) hero->transform.SetRotation(LookRotation(Normalize(facing)));
    hero->SetActive(true);
  }
  replacement = nullptr;
  Player = hero ? hero->GetInChildren<bay::Player>(true) : nullptr;
  AnimationController = DefaulAnimationController;
  PlayerIsDefault = true;
  // The bars show the hero's own values again.
  if (bay::Player* p = Player.Get()) {
    p->Health.Setup(p->Health.Current, p->Health.Max);
    p->Stamina.Setup(p->Stamina.Current, p->Stamina.Max);
  }
  if (SceneObject* ragdoll = playerRagdollInstance.Get(); ragdoll && ragdoll != defaultRagdollInstance.Get())
    SceneObject::Destroy(*ragdoll);
  playerRagdollInstance = defaultRagdollInstance;
  if (SceneObject* ragdoll = playerRagdollInstance.Get()) ragdoll->SetActive(false);
  if (PlayerSetuperHelper* record = GetDefaultHelper()) {
    PlayerSetuper::SetUpManagers(*record, nullptr);
    PlayerSetuper::SetUpUI(*record, *record, nullptr);
  }
  if (CameraManager* camera = CameraManager::Instance()) {
    if (hero) camera->SetCameraTarget(hero);
    if (defaulCameraMode && camera->ActivateModeOnStart.Get() != defaulCameraMode.Get()) {
      camera->ActivateModeOnStart = defaulCameraMode;
      camera->ResetCameraMode();
    }
  }
  if (CameraCollision* collision = CameraCollision::Instance()) collision->SetCollisionConfig("Default");
  // The shot flash may hang under the leaving character's muzzle; it would go with him.
  if (WeaponManager* shots = WeaponManager::Instance()) shots->ResetShootSFX();
  SceneObject::Destroy(*other);
}

void PlayerManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
