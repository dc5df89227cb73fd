// The gameplay hub's riding of animals. The player mounts an animal as he boards any vehicle (the get-in button,
// the walk to its side, the seat); once he sits on it the hub swaps the on-foot controls for the animal's panel,
// frees the animal's body and, a little later, shows the dismount button with the animal's own picture.

#include "camera_input/config/config.h"
#include "camera_input/controls/controls.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/animals/animals.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

namespace {
constexpr float kPhysicsSwapDelay = 1.5f;  ///< s from the swap of controls to the swap of bodies.
constexpr float kButtonDelay = 1;          ///< s after that until the dismount button changes.
constexpr float kCalmDelay = 1;            ///< s from the dismount until the animal is calmed.

/// The chase view's set that a rider's controller names: it takes each animal's view distance and height.
constexpr const char* kRidingViewSet = "Animal";

void FitRidingView(CameraManager& camera, DrivableAnimal& animal) {
  AnimalSpecific* specific = animal.Owner().Get<AnimalSpecific>();
  if (!specific || !camera.HasMode(Modes::Type::ThirdPersonVehicle)) return;
  Config* view = camera.GetCameraModeByType(Modes::Type::ThirdPersonVehicle).Configuration();
  if (!view) return;
  view->SetFloat(kRidingViewSet, "Distance", specific->defaultDistance);
  view->SetVector3(kRidingViewSet, "TargetOffset", Vec3(0, specific->height, 0));
}

DrivableAnimal* CurrentAnimal() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions ? dynamic_cast<DrivableAnimal*>(interactions->LastDrivableVehicle.Get()) : nullptr;
}
}  // namespace

void GameManager::GetOnAnimal() {
  DrivableAnimal* animal = CurrentAnimal();
  if (!animal) return;
  riddenAnimal = animal;
  HandleAnimal(true);
  SeatRider(*animal);
  if (CameraManager* camera = CameraManager::Instance()) {
    camera->SetCameraTarget(&animal->Owner());
    FitRidingView(*camera, *animal);
  }
  // Free to walk, upright: the legs carry it, it never rolls or pitches over.
  if (Rigidbody* body = animal->MainRigidbody()) {
    body->SetKinematic(false);
    body->SetLocks(kLockRotationX | kLockRotationZ);
    body->WakeUp();
  }
}

void GameManager::SeatRider(DrivableAnimal& animal) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!interactions) return;
  // The animal leads the rider's pose: his hips go onto the saddle's and his bones take its rider's pose at once.
  interactions->MovePlayerToVehicle = false;
  SceneObject* hips = interactions->characterHips.Get();
  Transform* seat = interactions->GetDriverHips(animal);
  if (hips && seat) {
    interactions->MoveCharacterToSitPosition(hips->transform, *seat, 1);
    interactions->TweakingSkeletonForAnimal(hips->transform, *seat, 1);
  }
  interactions->sitInVehicle = true;
}

void GameManager::GetOutOnAnimal() {
  if (Image* button = animalRideBtn.Get()) button->Owner().SetActive(false);
  // The animal this ride began with, not whatever vehicle is nearest by now.
  DrivableAnimal* animal = riddenAnimal.Get();
  if (!animal) animal = CurrentAnimal();
  riddenAnimal = animal;
  HandleAnimal(false);
  if (AnimalSpecific* specific = animal ? animal->Owner().Get<AnimalSpecific>() : nullptr) specific->HandleRB();
  Invoke("DiableInput", kCalmDelay, [this] { DiableInput(); });
}

void GameManager::DiableInput() {
  DrivableAnimal* animal = riddenAnimal.Get();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // Mounted again meanwhile: that ride keeps it.
  if (!animal || (interactions && interactions->inVehicle && interactions->LastDrivableVehicle.Get() == animal)) return;
  if (Rigidbody* body = animal->MainRigidbody()) body->SetVelocity(kVec3Zero);
  riddenAnimal = nullptr;
}

void GameManager::HandleAnimal(bool riding) {
  // The riding panel and the on-foot one each hold the move and look axes: the one going lets go of them before the
  // one coming takes them. Dismounting, the on-foot panel comes back through the panel switch, which closes the
  // riding panel first.
  if (!riding) Controls::SetControlsSubPanel(ControlsType::Character, 0);
  for (Ref<SceneObject>& o : riding ? playerComponents : animalComponents)
    if (o) o->SetActive(false);
  for (Ref<SceneObject>& o : riding ? animalComponents : playerComponents)
    if (o) o->SetActive(true);
  StartRoutine(DisableEnableAnimalComponents(riding, riddenAnimal));
}

Routine GameManager::DisableEnableAnimalComponents(bool riding, Ref<DrivableAnimal> animal) {
  // The player's own body and motor are parked on the saddle by the boarding itself; this sequence only waits
  // for it to settle before the dismount button may show. Each sequence runs to its end, in the order started.
  co_await Seconds(kPhysicsSwapDelay);
  co_await Seconds(kButtonDelay);
  Image* button = animalRideBtn.Get();
  if (!button) co_return;
  button->Owner().SetActive(riding);
  if (AnimalSpecific* specific = animal ? animal->Owner().Get<AnimalSpecific>() : nullptr)
    if (specific->getOutSprite) button->sprite = specific->getOutSprite;
}

}  // namespace bay
