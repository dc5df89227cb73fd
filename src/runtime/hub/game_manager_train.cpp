// The gameplay hub's riding of the rail train: boarding swaps the on-foot controls for the train's panel and
// parks the hero's own physics on the driver's seat; leaving puts him beside the track and stops the train dead.

#include "camera_input/rig/camera_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/system/spline_follower.h"
#include "platform/ui/text.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "player/ragdoll/game_stat.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/train/train_manager.h"

namespace bay {

namespace {
constexpr float kTrainButtonDelay = 1.5f;  ///< s from boarding to the button's return as the way off.

Player* Hero() {
  PlayerManager* manager = PlayerManager::Instance();
  return manager ? manager->Player.Get() : nullptr;
}

Transform* HeroRig(Player& hero) {
  if (SceneObject* model = hero.rootModel.Get())
    if (Transform* rig = model->transform.Find(GameStat::ragdollName.metaRig)) return rig;
  return hero.GetTransform().FindDeep(GameStat::ragdollName.metaRig);
}

/// The view follows the locomotive from behind and above while the hero drives it, and the hero again after.
void FollowWithCamera(SceneObject& target, bool train) {
  CameraManager* camera = CameraManager::Instance();
  if (!camera) return;
  camera->SetCameraTarget(&target);
  Modes::Type mode = train ? Modes::Type::ThirdPersonVehicle : Modes::Type::ThirdPerson;
  if (!camera->HasMode(mode)) return;
  if (CameraMode* m = camera->SetMode(mode)) m->SetCameraConfigMode(train ? "Train" : "Default");
}
}  // namespace

void GameManager::GetInTrain() {
  Player* hero = Hero();
  TrainSpecific* train = trainSpecific.Get();
  if (!hero || !train) return;
  Transform& body = hero->Owner().transform;
  TrainManager* manager = Owner().Get<TrainManager>();
  if (getInTrain) {
    getInTrain = false;
    SetTrainButtonFace(getOutFace);
    HandleTrain(false);
    if (SceneObject* out = train->getOutTrainPos.Get()) body.SetPosition(out->transform.Position());
    body.SetParent(nullptr, true);
    if (SceneObject* button = trainGetInBtn.Get()) button->SetActive(false);
    if (SplineFollower* follower = trainSpline.Get()) follower->speed = 0;
    if (manager) manager->GetOutOfTrain();
    // The hips were lent to the cab's seat: give them back to the hero's own skeleton.
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->ResetCharacterHipsParent();
    FollowWithCamera(hero->Owner(), false);
    return;
  }
  getInTrain = true;
  SetTrainButtonFace(getInFace);
  if (SceneObject* in = train->getInTrainPos.Get()) body.SetPosition(in->transform.Position());
  if (SceneObject* button = trainGetInBtn.Get()) button->SetActive(false);
  HandleTrain(true);
  if (SceneObject* seat = train->driver.Get()) {
    body.SetParent(&seat->transform, true);
    body.SetLocalRotation(kQuatIdentity);
  }
  if (manager) manager->trainBrake = false;
  SetPlayerRigOnTrain();
  if (SplineFollower* follower = trainSpline.Get()) FollowWithCamera(follower->Owner(), true);
}

void GameManager::SetTrainButtonFace(const std::string& face) {
  if (Text* label = trainGetInLabel.Get()) label->SetText(face);
}

void GameManager::SetPlayerRigOnTrain() {
  Player* hero = Hero();
  TrainSpecific* train = trainSpecific.Get();
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  Transform* seatHips = train && train->hip ? &train->hip->transform : nullptr;
  Transform* rig = hero ? HeroRig(*hero) : nullptr;
  Transform* hips = rig ? GameStat::FindHipsChild(*rig) : nullptr;
  if (!pim || !seatHips || !hips) return;
  pim->skeletonOfCharacter = rig->Owner();
  pim->characterHips = hips->Owner();
  pim->MoveCharacterToSitPosition(*hips, *seatHips, 1);
  pim->TweakingSkeletonForAnimal(*hips, *seatHips, 1);
}

void GameManager::HandleTrain(bool riding) {
  for (Ref<SceneObject>& o : playerComponents)
    if (o) o->SetActive(!riding);
  for (Ref<SceneObject>& o : trainComponents)
    if (o) o->SetActive(riding);
  DisableEnableTrainComponents(riding);
}

void GameManager::GetOutOnTrain() {
  // The train runs on without him, and its button boards it again once he is back beside it.
  getInTrain = false;
  SetTrainButtonFace(getOutFace);
  if (SceneObject* button = trainGetInBtn.Get()) button->SetActive(false);
  HandleTrain(false);
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->ResetCharacterHipsParent();
  if (Player* hero = Hero()) {
    hero->Owner().transform.SetParent(nullptr, true);
    FollowWithCamera(hero->Owner(), false);
  }
}

void GameManager::DisableEnableTrainComponents(bool riding) {
  if (Player* hero = Hero()) {
    SceneObject& o = hero->Owner();
    hero->SetEnabled(!riding);
    if (Animator* a = o.GetInChildren<Animator>(true)) a->SetEnabled(!riding);
    if (Collider* c = o.Get<Collider>()) c->SetEnabled(!riding);
    if (NavMeshAgent* agent = o.Get<NavMeshAgent>()) agent->SetEnabled(!riding);
    if (Rigidbody* body = hero->MainRigidbody()) {
      body->SetUseGravity(riding);
      body->SetKinematic(riding);
    }
  }
  // Boarding hides the button while the hero settles into the cab, then brings it back as his way off. Leaving hid
  // it at once, and from then on his sensor shows it whenever he stands beside the train, at once included: a
  // late hide would take the offer from a hero who stands right there.
  if (!riding) return;
  Invoke("DisableEnableTrainComponents", kTrainButtonDelay, [this] {
    if (!getInTrain) return;  // off again before it came
    if (SceneObject* button = trainGetInBtn.Get()) button->SetActive(true);
  });
}

}  // namespace bay
