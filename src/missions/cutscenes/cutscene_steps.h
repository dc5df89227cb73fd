#pragma once
/// The cutscene steps that move the camera and the hero: a camera held at a fixed point and aimed at the player,
/// and a walk of the player's character along a navigation path to a point.

#include "camera_input/input/input_manager.h"
#include "missions/cutscenes/cutscene_manager.h"
#include "platform/core/routine.h"

namespace bay {

class CameraMode;
class NavMeshAgent;
class Player;

/// Puts the camera in a pooled camera mode at a fixed point, aimed at the player. It never ends by itself. Between
/// two frames that both hold a camera step the camera stays in the cutscene mode; after the last one (or when the
/// sequence stops) the rig goes back to its start-up mode.
class CustscenCameraControl : public Cutscene {
 public:
  /// After the rig's late update, so the fixed point wins over the mode's placement.
  static constexpr int kExecutionOrder = 1000;

  Ref<SceneObject> CameraMode;      ///< Template of the camera mode taken from the pools.
  Ref<SceneObject> Target;          ///< The player's object while the step plays.
  Ref<SceneObject> CameraPosition;  ///< Where the camera stands.

  void StartScene() override;
  void EndScene(bool isCheck) override;
  void OnLateFrame();
  bool ChangesModeBack() const { return isChangeMode; }

 private:
  void PlaceCamera();
  Ref<SceneObject> cameraTransform;
  Ref<bay::CameraMode> cameraMode;
  bool isChangeMode = true;
};

/// Walks the player's character to `EndPosition` along a navigation path while the player's own control is off;
/// ends by itself within `DistanceToPoint` of it. It waits while the player sits in a vehicle or gets in or out.
class CutscenePlayerMoveToPoint : public Cutscene {
 public:
  static constexpr float kRecheck = 0.25f;  ///< s of game time between path requests.

  float MoveSpeed = 1;
  Ref<SceneObject> StartPosition;  ///< Kept with the authored data; the walk starts where the player stands.
  Ref<SceneObject> EndPosition;
  float DistanceToPoint = 0.5f;

  void StartScene() override;
  void EndScene(bool isCheck) override;
  void OnFrame();
  NavMeshAgent* Agent() const;

 private:
  Routine Walk();
  Ref<SceneObject> playerTransform;
  Ref<bay::Player> player;
  Ref<NavMeshAgent> agent;
  WeightedFilter<Vec2> velocityFilter{10, 1};
  RoutineHandle walk;
  bool tookControl = false;
};

}  // namespace bay
