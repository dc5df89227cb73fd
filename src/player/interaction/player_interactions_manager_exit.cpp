// Getting out of a vehicle, the get-in and get-out buttons, and the teleport that waits until the hero is out.
#include "player/interaction/player_interactions_manager.h"

#include <optional>

#include "camera_input/controls/controls.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "player/character/player.h"
#include "player/managers/player_die_manager.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "player/ragdoll/game_stat.h"
#include "population/animals/animals.h"
#include "runtime/hub/game_manager.h"
#include "runtime/sound/radio_manager.h"
#include "vehicles/boat/boat.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/entry/rewarded_video_check.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

// ---- Leaving ----

void PlayerInteractionsManager::RestoreOnFootView(bool followPlayer) {
  bay::Player* player = CurrentPlayer();
  if (CameraManager* camera = CameraManager::Instance()) {
    camera->ResetCameraMode();
    if (CameraMode* mode = camera->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
    if (followPlayer && player) camera->SetCameraTarget(&player->Owner());
  }
}

bool PlayerInteractionsManager::LeavesIntoWater(DrivableVehicle& vehicle, bool thrown) const {
  if (vehicle.DeepInWater) return true;
  // A ragdoll in deep water drowns at once, so a boat's rider thrown or jumping off it afloat lands swimming.
  const Boat* boat = vehicle.Owner().Get<Boat>();
  const BoatWaterSensor* sensor = boat ? boat->waterSensor.Get() : nullptr;
  if (!sensor || !sensor->InWater) return false;
  const Rigidbody* body = vehicle.MainRigidbody();
  return thrown || (body && Length(body->Velocity()) >= DropFromSpeedMoto);
}

float PlayerInteractionsManager::WaterSurfaceUnder(const DrivableVehicle& vehicle) {
  const Boat* boat = vehicle.Owner().Get<Boat>();
  const BoatWaterSensor* sensor = boat ? boat->waterSensor.Get() : nullptr;
  if (sensor && sensor->InWater) return sensor->WaterHeight;
  return vehicle.DeepInWater ? vehicle.waterDepth : DrivableVehicle::kNoWater;
}

void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
  if (!IsPossibleGetOut()) return;
  DrivableVehicle& vehicle = *LastDrivableVehicle;
  bay::Player* player = CurrentPlayer();
  if (!player) return;
  if (dynamic_cast<DrivableAnimal*>(&vehicle))
    if (GameManager* hub = GameManager::Instance()) hub->GetOutOnAnimal();
  const bool intoWater = LeavesIntoWater(vehicle, isRaggdol);
  isRaggdol = isRaggdol && !intoWater;
  if (intoWater) {
    player->Owner().SetParent(nullptr, true);
    ResetCharacterHipsParent();
    if (vehicle.GetVehicleType() == VehicleType::Bicycle) SwitchSkeletons(false, true);
    if (player->rootModel) player->rootModel->SetActive(true);
    // Put out at once, he would stand where the vehicle is: right for one sunk under him, but on a boat afloat that
    // is its deck. Off a boat he goes over its free side into the water, as when he steps off.
    player->GetInOutVehicle(false, false, vehicle, vehicle.DeepInWater);
    player->ResetRotation();
  } else {
    switch (vehicle.GetVehicleType()) {
      case VehicleType::Car:
        Log::Info("GetOutTo{}", vehicle.carName);
        GetInOutCar(false, isRaggdol);
        break;
      case VehicleType::Motorbike:
        Log::Info("GetOutTo{}", vehicle.carName);
        GetInOutMoto(false, isRaggdol);
        break;
      case VehicleType::Bicycle:
        Log::Info("GetOutTo{}", vehicle.carName);
        GetInOutBike(false, isRaggdol);
        break;
      case VehicleType::Copter:
        Log::Info("GetOutTo{}", vehicle.carName);
        GetInOutHelicopter(false);
        break;
      case VehicleType::Tank:
        Log::Info("GetOutTo{}", vehicle.carName);
        GetInOutTank(false);
        break;
      case VehicleType::Mech:
        GetInOutMech(false);
        break;
      default:
        break;
    }
  }
  if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
  RestoreOnFootView(!isRaggdol);
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  Ref<DrivableVehicle> left = vehicle;
  vehicle.GetOut();
  if (left) {
    player->ProceedDriverStatus(*left, false, 0);
    // A vehicle that cannot be entered again (drowned, or still too fast) offers neither button: the get-out button
    // must not stay up on foot.
    if (left->IsAbleToEnter())
      SwitchInOutVehicleButtons(true, false, true);
    else
      SwitchInOutVehicleButtons(false, false, false);
  }
  outFromCar = true;
  inVehicle = false;
  sitInVehicle = false;
}

void PlayerInteractionsManager::DieInCar() {
  if (PlayerDieManager* die = PlayerDieManager::Instance()) {
    die->dieInCar = true;
    die->OnPlayerDie();
  }
  if (!inVehicle) return;
  if (CameraManager* camera = CameraManager::Instance(); camera && camera->HasMode(Modes::Type::Dead))
    camera->SetMode(Modes::Type::Dead);
  MovePlayerToVehicle = false;
  StopTweakingSkeleton();
  bay::Player* player = CurrentPlayer();
  if (!player) return;
  if (player->IsTransformer) {
    InstantExitVehicle();
    return;
  }
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  if (!vehicle) return;
  VehicleType kind = vehicle->GetVehicleType();
  // The body leaves the vehicle before anything may pool it, so the throw-out below has a body to throw.
  player->Owner().SetParent(nullptr, true);
  ResetCharacterHipsParent();
  if (kind == VehicleType::Car || kind == VehicleType::Motorbike || kind == VehicleType::Bicycle) {
    FallDeadFromTheSeat(*player, *vehicle);
    return;
  }
  GetOutFromVehicle(false);
  // The pilot falls from his seat as a dead body, and so does the hero put out beside a tank or a mech, where
  // nothing of him showed: left to the exit alone, he stood there dead in his bind pose through the whole fade.
  player->Owner().SetParent(nullptr, true);
  ResetCharacterHipsParent();
  player->ReplaceOnRagdoll(false, false);
}

void PlayerInteractionsManager::FallDeadFromTheSeat(bay::Player& player, DrivableVehicle& vehicle) {
  // The body is taken before the exit, from the seat: getting off puts a cyclist's skeleton back in his model in its
  // standing pose, and a body taken after it stood stiff beside the bicycle before it toppled; and a dead driver
  // played through the car's exit stepped out and stood in the road for a second before he fell.
  SwitchSkeletons(false, false);
  Transform& t = player.GetTransform();
  // The seated body sits where the seat is, not where the player's own transform stands.
  const Vec3 seated = characterHips ? characterHips->transform.Position() : t.Position();
  const float surface = WaterSurfaceUnder(vehicle);
  if (vehicle.GetVehicleType() == VehicleType::Car) {
    // Out through the free door, as the crash exit puts him: his hips beside the car, or over its roof when both
    // sides are blocked.
    Vec3 door;
    vehicle.IsDoorBlockedOffset(player.BlockedLayerMask, t, &door, false);
    Vec3 out = vehicle.GetTransform().Position() + door - seated;
    out.y = door.y;
    t.SetPosition(t.Position() + out);
  } else if (surface > DrivableVehicle::kNoWater) {
    // Afloat, over a side with open water beside it, into the water: he would lie on the deck. A quay, a slipway or
    // a boat alongside takes that side; with both taken he goes over the bow or the stern, and boxed in all round
    // he stays aboard, rather than be put inside what hems him in.
    int32_t solid = player.BlockedLayerMask;
    if (const AnimationController* motor = player.animController.Get())
      solid |= motor->advancedSettings.GroundLayerMask;
    std::optional<Vec3> over;
    for (size_t side : {size_t{0}, size_t{1}})
      if (!over && side < vehicle.VehiclePoints.EnterFromPositions.size() && vehicle.ExitSpotFree(side, solid))
        over = vehicle.GetExitPosition(side == 0);
    if (!over) over = vehicle.FreeSpotAtAnEnd(solid);
    if (over) {
      Vec3 out = *over - seated;
      out.y = 0;
      t.SetPosition(t.Position() + out);
    }
  }
  const Rigidbody* body = vehicle.MainRigidbody();
  player.CarriedVelocity = body ? body->Velocity() : kVec3Zero;
  SceneObject* ragdoll = player.ReplaceOnRagdoll(false, false);
  player.CarriedVelocity.reset();
  // Killed afloat, he falls into the water and floats there as the drowned do, at the surface the vehicle rides
  // on: his own sensor, off while he sits aboard, knows no water.
  if (ragdoll && surface > DrivableVehicle::kNoWater) player.FloatDrownedRagdoll(*ragdoll, surface);
  GetOutFromVehicle(true);
  // The exit hands the view back to its on-foot mode; the dead camera circles the body, as after any death.
  CameraManager* camera = CameraManager::Instance();
  Transform* hips = ragdoll ? GameStat::FindHips(ragdoll->transform) : nullptr;
  if (!camera || !hips || !camera->HasMode(Modes::Type::Dead)) return;
  camera->SetCameraTarget(&hips->Owner());
  camera->SetMode(Modes::Type::Dead);
}

void PlayerInteractionsManager::InstantExitVehicle() {
  bay::Player* player = CurrentPlayer();
  if (!player) return;
  SceneObject* parent = player->Owner().Parent();
  DrivableVehicle* vehicle = parent ? parent->GetInParent<DrivableVehicle>() : nullptr;
  if (!vehicle) return;
  LastDrivableVehicle = vehicle;
  if (vehicle->controller) vehicle->controller->StopVehicle(true);
  ResetCharacterHipsParent();
  player->Owner().SetParent(nullptr, true);
  if (player->rootModel) player->rootModel->SetActive(true);
  player->GetInOutVehicle(false, false, *vehicle, false);
  player->ResetRotation();
  if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
  RestoreOnFootView(true);
  Controls::SetControlsByType(ControlsType::Character);
  Ref<DrivableVehicle> left = vehicle;
  vehicle->GetOut();
  if (left) player->ProceedDriverStatus(*left, false, 0);
  inVehicle = false;
  outFromCar = true;
  sitInVehicle = false;
}

void PlayerInteractionsManager::ResetGetInOutButtons() {
  SwitchInOutVehicleButtons(true, false, true);
  inVehicle = sitInVehicle = false;
  outFromCar = true;
}

// ---- Buttons ----

void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
  bay::Player* player = CurrentPlayer();
  if (player && player->IsTransformer) return;
  if (!GetInButton || !GetOutButton) {
    Log::Warning("GetOutButton or GetInButton is not set");
    return;
  }
  currentStateForGetInButton = vehicleIn;
  currentStateForGetOutButton = vehicleOut;
  // Only showing waits: a get-out button left up on foot would offer a way out of nothing, and a show still
  // waiting from the entry reads the latest wish when it comes due.
  if (!vehicleOut) GetOutButton->SetActive(false);
  if (DrivableVehicle* vehicle = LastDrivableVehicle.Get()) SwitchSpriteOnGetInButton(vehicle->GetVehicleType());
  // The button's ad mark shows exactly while it offers a vehicle whose first entry still asks for a video.
  if (GameManager* hub = GameManager::Instance(); hub && hub->getInBtnAdText) {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    RewardedVideoCheck* rewarded = vehicle ? vehicle->Owner().Get<RewardedVideoCheck>() : nullptr;
    hub->getInBtnAdText->SetActive(rewarded && !rewarded->rewardedVideoBool);
  }
  // This manager rides on the hero; while he is put away (lying dead as a ragdoll) it runs no routines, and no
  // exit is under way any more, so the buttons change at once.
  if ((wait || outFromCar) && Owner().ActiveInHierarchy()) {
    // One wait at a time, which reads the latest wish when it comes due. A getting in or out starts it afresh; the
    // scan's offers while he climbs out only change the wish.
    if (wait || !deferredButtons.IsRunning()) {
      StopRoutine(deferredButtons);
      deferredButtons = StartRoutine(DeferredButtons());
    }
    return;
  }
  outFromCar = false;
  GetInButton->SetActive(vehicleIn);
  GetOutButton->SetActive(vehicleOut);
}

void PlayerInteractionsManager::SwitchSpriteOnGetInButton(VehicleType kind) {
  Image* image = GetInButtonImage.Get();
  if (!image) return;
  if (std::shared_ptr<const Sprite> picture = PictureOf(LastDrivableVehicle.Get(), kind)) image->sprite = picture;
}

std::shared_ptr<const Sprite> PlayerInteractionsManager::PictureOf(const DrivableVehicle* vehicle,
                                                                   VehicleType kind) const {
  const Boat* boat = vehicle ? vehicle->Owner().Get<Boat>() : nullptr;
  const AnimalSpecific* animal = vehicle ? vehicle->Owner().GetInChildren<AnimalSpecific>(true) : nullptr;
  // A boat reports the kind it steers like; without a picture of its own it shows the boat's, not a car's.
  std::shared_ptr<const Sprite> boatPicture = boat && boat->getInSprite ? boat->getInSprite : GetInSprites.Boat;
  std::shared_ptr<const Sprite> picture;
  switch (kind) {
    case VehicleType::Car:
      picture = boat ? boatPicture : GetInSprites.Car;
      break;
    case VehicleType::Motorbike:
      picture = boat                            ? boatPicture
                : animal && animal->getInSprite ? animal->getInSprite
                                                : GetInSprites.Motorbike;
      break;
    case VehicleType::Bicycle:
      picture = GetInSprites.Bicycle;
      break;
    case VehicleType::Tank:
      picture = GetInSprites.Tank;
      break;
    case VehicleType::Copter:
      picture = GetInSprites.Copter;
      break;
    case VehicleType::Mech:
      picture = GetInSprites.Mech;
      break;
    case VehicleType::Boat:
      picture = GetInSprites.Boat;
      break;
    default:
      break;
  }
  return picture;
}

bool PlayerInteractionsManager::StandsFreeAfterExit() const {
  if (!outFromCar || inVehicle) return false;
  const bay::Player* player = CurrentPlayer();
  if (!player || !player->IsActiveAndEnabled() || player->GetTransform().Parent()) return false;
  const AnimationController* motor = player->animController.Get();
  return !(motor && motor->IsGettingInOrOut()) && !player->JumpOutHoldsBody();
}

Routine PlayerInteractionsManager::DeferredButtons() {
  // Once he is out and on his own feet again the vehicle he left is offered at once: a fixed wait would leave him
  // beside it with no way back in. Otherwise (after getting in, and at the latest) the buttons change after the wait.
  const double due = Time::Now() + kButtonWait;
  co_await NextFrame();
  co_await Until([this, due] { return Time::Now() >= due || StandsFreeAfterExit(); });
  if (GetInButton) GetInButton->SetActive(currentStateForGetInButton);
  if (GetOutButton) GetOutButton->SetActive(currentStateForGetOutButton);
  outFromCar = false;
}

// ---- Teleport ----

bool PlayerInteractionsManager::TeleportPlayerToPosition(const Vec3& position, const Quat& rotation) {
  if (!CurrentPlayer()) return false;
  StopRoutine(teleport);
  // This manager rides on the hero, who is put away while another character is in control or while he lies as a
  // ragdoll (as a jump out of a fast car ends); the player manager runs the move, or it would die with him.
  Component* host = PlayerManager::Instance();
  if (!host && Owner().ActiveInHierarchy()) host = this;
  if (!host) return false;
  teleport = host->StartRoutine(Teleport(position, rotation));
  return true;
}

Routine PlayerInteractionsManager::Teleport(Vec3 position, Quat rotation) {
  Ref<bay::Player> player = CurrentPlayer();
  // The move waits a frame so that whoever asked finishes its step with the player where it was.
  co_await NextFrame();
  // The move waits while the player is seated, getting in or out, jumping out or lying as a ragdoll. Hidden for
  // the move in the middle of a jump out, he would never get his body back from the jump's hold.
  for (;;) {
    bay::Player* p = player.Get();
    if (!p) co_return;
    bool busy = inVehicle || (p->animController && p->animController->IsGettingInOrOut()) || p->CurrentRagdoll() ||
                p->JumpOutHoldsBody();
    if (!busy) break;
    co_await Seconds(kTeleportRetry);
  }
  SceneObject& object = player->Owner();
  object.SetActive(false);
  object.transform.SetPositionAndRotation(position, rotation);
  object.SetActive(true);
}

}  // namespace bay
