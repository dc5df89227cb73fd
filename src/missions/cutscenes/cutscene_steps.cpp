/*
 * Runs two kinds of cutscene step: one holds the camera at an authored point, the other walks the
 * player's character to a goal. Both look up the player through PlayerInteractionsManager when
 * they start, and both act only while the base class's IsPlaying is set. The walk splits its work:
 * the Walk routine takes control, requests paths and detects arrival, while OnFrame turns the
 * agent's steering point into motor input. Each EndScene gives back what the step took, so it has
 * to run however the step ends.
 */
#include "missions/cutscenes/cutscene_steps.h"

#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

namespace {

Player* ScenePlayer() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions ? interactions->CurrentPlayer() : nullptr;
}

/// Seated, on the way to a seat or on the way out of one.
bool BusyWithAVehicle() {
  // Without an interactions manager the answer is false, so the walk does not wait.
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions && (interactions->inVehicle || interactions->sitInVehicle || interactions->outFromCar);
}

}  // namespace

// ---- Camera ----

void CustscenCameraControl::StartScene() {
  Cutscene::StartScene();
  Player* p = ScenePlayer();
  Target = p ? &p->Owner() : nullptr;
  CameraManager* rig = CameraManager::Instance();
  PoolManager* pools = PoolManager::TryInstance();
  SceneObject* modeObject = pools && CameraMode ? pools->GetFromPool(*CameraMode.Get()) : nullptr;
  cameraMode = modeObject ? modeObject->Get<bay::CameraMode>() : nullptr;
  if (rig && cameraMode) {
    rig->SetMode(cameraMode.Get(), false);
    rig->SetCameraTarget(Target.Get());
  }
  cameraTransform = rig ? &rig->Camera() : nullptr;
  // Placing the camera here as well saves waiting for the next late frame to reach the point.
  PlaceCamera();
  // A following frame with a camera step of its own takes over the view without a switch back in between.
  isChangeMode = true;
  if (CutsceneManager* m = mainManager.Get()) {
    // In a sequence of two frames, index 0 gives next = 1 and that frame is searched; index 1
    // gives next = 2, past the end, so isChangeMode stays true.
    size_t next = static_cast<size_t>(m->CurrentIndex()) + 1;
    if (next < m->Scenes.size())
      for (const Ref<Cutscene>& s : m->Scenes[next].Scenes)
        if (dynamic_cast<CustscenCameraControl*>(s.Get())) isChangeMode = false;
  }
}

void CustscenCameraControl::PlaceCamera() {
  SceneObject* cam = cameraTransform.Get();
  SceneObject* at = CameraPosition.Get();
  if (cam && at) cam->transform.SetPosition(at->transform.Position());
}

void CustscenCameraControl::OnLateFrame() {
  if (IsPlaying) PlaceCamera();
}

void CustscenCameraControl::EndScene(bool isCheck) {
  Cutscene::EndScene(isCheck);
  if (PoolManager* pools = PoolManager::TryInstance(); pools && cameraMode) pools->ReturnToPool(cameraMode.Get());
  CutsceneManager* m = mainManager.Get();
  // A manager that is gone or no longer running also brings the start-up mode back, whatever the
  // next frame holds, since a stopped sequence has no later step to take over the view.
  if (isChangeMode || !m || !m->Inited())
    if (CameraManager* rig = CameraManager::Instance()) rig->SetMode(rig->ActivateModeOnStart.Get(), false);
  cameraMode = nullptr;
}

// ---- Walk ----

NavMeshAgent* CutscenePlayerMoveToPoint::Agent() const { return agent.Get(); }

void CutscenePlayerMoveToPoint::StartScene() {
  Cutscene::StartScene();
  // A new filter keeps directions sampled in an earlier walk from bending this one.
  velocityFilter = WeightedFilter<Vec2>(10, 1);
  player = ScenePlayer();
  playerTransform = player ? &player->Owner() : nullptr;
  // OnFrame does nothing while agent is null, so the motor gets no input from here until Walk has
  // taken control.
  agent = nullptr;
  tookControl = false;
  walk = StartRoutine(Walk());
}

Routine CutscenePlayerMoveToPoint::Walk() {
  while (IsPlaying && BusyWithAVehicle()) co_await Seconds(kRecheck);
  if (!IsPlaying) co_return;
  Player* p = player.Get();
  SceneObject* goal = EndPosition.Get();
  if (!p || !goal) {
    // Nothing to walk: the step is over at once.
    walk = {};
    EndScene(true);
    co_return;
  }
  p->SetEnabled(false);
  tookControl = true;
  agent = p->Get<NavMeshAgent>();
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
  while (true) {
    Player* walker = player.Get();
    SceneObject* end = EndPosition.Get();
    // The references are read again on each pass, so a player or goal that disappears ends the
    // step instead of leaving it waiting. The distance includes height, and a distance equal to
    // the limit counts as arrival.
    if (!IsPlaying || !walker || !end ||
        Distance(walker->Owner().transform.Position(), end->transform.Position()) <= DistanceToPoint) {
      // The handle is cleared first because EndScene stops a walk that is still running, and here
      // that would be the very routine making the call.
      walk = {};
      if (IsPlaying) EndScene(true);
      co_return;
    }
    if (NavMeshAgent* a = agent.Get(); a && a->Enabled()) {
      a->SetDestination(end->transform.Position());
      if (MetroManager::InstanceExists())
        if (Metro* station = MetroManager::Instance().CurrentMetro.Get()) station->RemoveObstructive();
    }
    co_await Seconds(kRecheck);
  }
}

void CutscenePlayerMoveToPoint::OnFrame() {
  NavMeshAgent* a = agent.Get();
  Player* p = player.Get();
  SceneObject* end = EndPosition.Get();
  if (!IsPlaying || !a || !p || !end) return;
  Vec3 from = p->Owner().transform.Position();
  Vec3 toTarget = a->SteeringTarget() - from;
  float length = Length(toTarget);
  Vec3 direction = length > 1e-5f ? toTarget / length : Vec3(0);
  velocityFilter.AddSample(Vec2(direction.x, direction.z));
  Vec2 f = velocityFilter.GetValue();
  Vec3 smooth(f.x, 0, f.y);
  float smoothLength = Length(smooth);
  // Averaging shortens the vector when directions differ, so it is brought back to unit length to
  // keep MoveSpeed exact: a filtered (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). A near-zero
  // average gives no movement rather than a division by zero.
  smooth = smoothLength > 1e-5f ? smooth / smoothLength : Vec3(0);
  AnimationController::Input in;
  in.camMove = smooth * MoveSpeed;
  // The character looks towards the goal itself, one up vector above its origin, even while the
  // path leads around a corner.
  in.lookPos = end->transform.Position() + kVec3Up;
  if (AnimationController* motor = p->Get<AnimationController>()) motor->Move(in);
}

void CutscenePlayerMoveToPoint::EndScene(bool isCheck) {
  // Hand the character back before the manager moves on, so a following step finds the player in control.
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
  agent = nullptr;
  // Only a player this step took over is handed back: one the vehicle holds stays as it is.
  if (Player* p = player.Get(); p && tookControl) p->SetEnabled(true);
  tookControl = false;
  if (walk.IsRunning()) StopRoutine(walk);
  walk = {};
  Cutscene::EndScene(isCheck);
}

}  // namespace bay
