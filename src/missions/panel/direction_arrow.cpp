/*
 * Floats the arrow by whoever is in control and turns it towards the marked mission's target once
 * per physics step, then decides on each late frame whether its meshes are drawn. Two switches are
 * kept apart. The physics step deactivates the whole object when there is no target or no player,
 * and `DirectionArrowKeeper` activates it again. The late frame only enables or disables the
 * renderers, so a hidden arrow goes on moving and is in place when it returns.
 */
#include "missions/panel/direction_arrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

SceneObject* DirectionArrow::CurrentTarget() {
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* marked = events ? events->MarkedQwest : nullptr;
  return marked ? marked->GetQwestTarget() : nullptr;
}

bool DirectionArrow::Wanted() { return CurrentTarget() && QwestProfile::QwestArrow(); }

void DirectionArrow::OnStart() {
  currShift = Shift;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (Player* player = interactions ? interactions->CurrentPlayer() : nullptr) currShift += player->NPCShootVectorOffset();
}

void DirectionArrow::OnPhysicsStep() {
  // One null stands for every reason to hide: no marked mission, a task without a target, or the
  // setting turned off.
  SceneObject* target = Wanted() ? CurrentTarget() : nullptr;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // Whoever is in control: after a switch to another character, the hero's body stays behind where it happened.
  Player* player = interactions ? interactions->CurrentPlayer() : nullptr;
  if (!target || !player) {
    Owner().SetActive(false);
    return;
  }
  Transform& t = GetTransform();
  // The cosine keeps the bob within 0.3 m to either side. The forward axis is still the previous
  // step's heading, as the turn comes last.
  Vec3 bob = t.Forward() * (std::cos(animValue) * AmpValue);
  DrivableVehicle* vehicle = interactions->IsDrivingAVehicle() ? interactions->LastDrivableVehicle.Get() : nullptr;
  if (vehicle) {
    // The offset is in the vehicle's own space and turns with it; the bob is added afterwards in
    // world space.
    Vec3 offset = vehicle->VehicleSpecificPrefab ? vehicle->VehicleSpecificPrefab->ArrowPosOffset : Vec3(0);
    t.SetPosition(vehicle->GetTransform().TransformPoint(offset) + bob);
  } else if (SceneObject* ragdoll = player->CurrentRagdoll()) {
    SceneObject* hips = ragdoll->FindDeep("hips");
    Vec3 goal = (hips ? hips : ragdoll)->transform.Position() + Shift + bob;
    // A step of 0.02 s covers a tenth of the remaining way. The clamp makes a step longer than 0.2
    // s land on the goal instead of overshooting it.
    float k = std::clamp(Time::Delta() * kRagdollFollowRate, 0.0f, 1.0f);
    t.SetPosition(t.Position() + (goal - t.Position()) * k);
  } else {
    t.SetPosition(player->GetTransform().Position() + currShift + bob);
  }
  TurnTowards(target->transform.Position());
  animValue += AnimSpeed;
  // The cosine is equal at both ends, so the wrap barely shows; the excess over pi, less than one
  // `AnimSpeed`, is dropped.
  if (animValue > std::numbers::pi_v<float>) animValue = -std::numbers::pi_v<float>;
}

void DirectionArrow::TurnTowards(const Vec3& target) {
  Transform& t = GetTransform();
  Vec3 to = target - t.Position();
  const float across = Length(Vec3(to.x, 0, to.z));
  // Right over or under the target the heading means nothing: it keeps the last one.
  if (across < kLeastAcross) return;
  // At 10 m across, the rise is limited to about 3.64 m either way. Only the height is clamped, so
  // the compass heading stays exact.
  const float rise = across * std::tan(glm::radians(kSteepestPitch));
  to.y = std::clamp(to.y, -rise, rise);
  t.LookAt(t.Position() + to);
}

void DirectionArrow::OnLateFrame() {
  std::vector<MeshRenderer*> models;
  Owner().GetAllInChildren<MeshRenderer>(models, true);
  const Camera* view = Camera::Main();
  // Over a dialog's lines the game stands still and the view rests close behind him: the arrow would stand between
  // the player and the speakers, with nothing to steer meanwhile.
  const DialogManager* dialogs = DialogManager::TryInstance();
  bool clear = !(dialogs && dialogs->Playing());
  if (clear && view) {
    Aabb box;
    for (const MeshRenderer* model : models) box.Encapsulate(model->WorldBounds());
    if (!box.IsEmpty()) {
      const Vec3 eye = view->Owner().transform.Position();
      // Clamping the eye into the box gives the box's nearest point. An eye inside the box gives a
      // distance of 0, which hides the arrow.
      clear = Length(glm::clamp(eye, box.min, box.max) - eye) >= kClearOfTheEye;
    }
  }
  if (clear == drawn) return;
  drawn = clear;
  for (MeshRenderer* model : models) model->SetEnabled(drawn);
}

void DirectionArrowKeeper::OnPhysicsStep() {
  SceneObject* arrow = Arrow.Get();
  if (arrow && !arrow->ActiveSelf() && DirectionArrow::Wanted()) arrow->SetActive(true);
}

}  // namespace bay
