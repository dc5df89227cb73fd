#include "camera_input/controls/controls.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "hud/minimap/mini_map.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "player/ragdoll/game_stat.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "player/sensors/surface_sensor.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/hub/game_manager.h"
#include "services/ads/ads_manager.h"
#include "services/remote/quorv_remote_config.h"
#include "vehicles/garage/garage_manager.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

namespace {
constexpr std::string_view kInterPlayerDead = "Inter_player_dead";

RagdollWakeUper* WakeUperOf(SceneObject* ragdoll) {
  if (!ragdoll) return nullptr;
  Transform* hips = GameStat::FindHips(ragdoll->transform);
  SceneObject& root = hips ? hips->Owner() : *ragdoll;
  return root.GetInChildren<RagdollWakeUper>(true);
}
}  // namespace

void Player::OnDie() {
  if (Dead) return;
  GameManager::OpenReviveOffer(Owner().transform.Position(), true);
}

void Player::OnDieAction(bool notDie) {
  if (notDie) return;
  Dead = true;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  std::string_view eventName;
  if (interactions && interactions->inVehicle) {
    interactions->DieInCar();
    eventName = "Player_Die_In_Car";
  } else {
    // Killed at the train's controls: off the train first, so he falls and stands up again on foot.
    if (GameManager* hub = GameManager::Instance(); hub && hub->getInTrain) hub->GetOutOnTrain();
    Ref<Player> self(this);
    Human::OnDie();
    if (!self) return;
    if (PlayerDieManager* die = PlayerDieManager::Instance()) die->OnPlayerDie();
    eventName = "Player_Died";
  }
  AdsManager::SendFirebaseEevents(eventName);
  // A fold under way ends with him: no car may take the dead robot in, and its blocks are put away. Killed as a car,
  // the robot comes out of it at once and falls as it would on foot, rather than stand stiff where the car was.
  if (Transformer* robot = Owner().Get<Transformer>()) {
    if (robot->currentForm == TransformerForm::Car) {
      robot->ResetToRobotForm();
      OnDieSpecific();
    }
    robot->DeInit();
  }
  Log::Info("Player is now dead");
  if (QuorvRemoteConfig::Inter_player_dead) AdsManager::ShowInterstitilAd(std::string(kInterPlayerDead), true);
  GameManager::watchVideoHealthBtn = GameManager::watchVideoStaminaBtn = GameManager::watchVideoPoliceBtn = false;
}

void Player::OnDieSpecific() {
  if (!currentRagdoll) {
    ReplaceOnRagdoll(false, IsSwiming);
  } else if (bay::RagdollWakeUper* wake = WakeUperOf(currentRagdoll.Get())) {
    wake->DeInitRagdoll(true, false);
    LayDead(*currentRagdoll);
    // Dying where he lies makes it the final knock-down: the dead camera circles the body, as after any death.
    CameraManager* rig = CameraManager::Instance();
    SceneObject* body = currentRagdoll.Get();
    if (rig && body && rig->HasMode(Modes::Type::Dead)) {
      Transform* hips = GameStat::FindHips(body->transform);
      rig->SetCameraTarget(hips ? &hips->Owner() : body);
      rig->SetMode(Modes::Type::Dead);
    }
  }
}

void Player::ResetRagdoll() {
  if (bay::RagdollWakeUper* wake = WakeUperOf(currentRagdoll.Get())) wake->DeInitRagdoll(Dead, true);
}

void Player::LostCurrentWeapon() {
  if (WeaponController* weapons = Owner().Get<WeaponController>()) weapons->LostCurrentWeapon();
}

void Player::Resurrect() {
  HitEntity::Resurrect();
  ClearCurrentRagdoll();
  StopAllRoutines();
  MoveToCar = false;

  SceneObject& self = Owner();
  self.SetActive(true);
  self.SetParent(nullptr, true);
  if (Collider* c = self.Get<Collider>()) c->SetEnabled(true);
  if (Rigidbody* body = MainRigidbody()) {
    body->SetKinematic(false);
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
  if (SurfaceSensor* sensor = Sensor()) sensor->Owner().SetActive(true);
  SetEnabled(true);

  Dead = false;
  // He comes back on land. Left set until the next step measures them, a swim from before the death would play in
  // the animator's first frame and hold the body in its stroke on the quay for a whole loop of the clip.
  IsSwiming = IsDrowning = IsInWater = false;
  Health.Setup();
  Stamina.Setup();
  // Born again with a loaded gun, not with the magazine he emptied before he fell.
  if (WeaponController* weapons = weaponController.Get()) weapons->CheckReloadOnWakeUp();

  if (Animator* animator = self.Get<Animator>()) {
    animator->SetEnabled(true);
    animator->Rebind();
  }
  if (animController) {
    animController->SetEnabled(true);
    animController->ropeIsActive = false;
    animController->Reset();
    animController->ClimbEnd();
  }

  if (CameraManager* rig = CameraManager::Instance()) {
    rig->SetCameraTarget(&self);
    rig->ResetCameraMode();
    if (CameraMode* start = rig->ActivateModeOnStart.Get()) start->SetCameraConfigMode("Default");
    if (CameraMode* current = rig->GetCurrentCameraMode()) current->Reset();
  }

  if (MiniMap* map = MiniMap::Instance()) map->SetTarget(&self);
  // A robot must not walk out of the traffic the moment the hero is back on his feet.
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->ResetTransformersSpawnTime();

  ResetMoveState();
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  // Back from the dead: his car is home again, and the special vehicles and guns are back at their points.
  if (GarageManager* garage = GarageManager::Instance()) {
    garage->ResetVehicle();
    garage->ResetLuxuryVehicle();
  }
  if (SurfaceSensor* sensor = Sensor()) sensor->Reset();
  if (animController) animController->ResetCollisionNormal();
  AdsManager::SendFirebaseEevents("Player_Resurrected");
  // The robot stands up as the robot, whatever form death found it in; a car form it left behind goes home.
  if (Transformer* robot = self.Get<Transformer>()) {
    robot->Init(TransformerForm::Robot);
    robot->ResetToRobotForm();
  }
}

}  // namespace bay
