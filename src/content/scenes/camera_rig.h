#pragma once
/// The game camera as the gameplay scene holds it: the input object, the rig with its collision and effects, one
/// mode object per kind beside it, and the on-foot control panel under "UI/Canvas/Game/Controls".

namespace bay {

class SceneObject;
class CameraManager;
class InputManager;
class ControlsPanelManager;

struct CameraRigParts {
  SceneObject* root = nullptr;
  CameraManager* rig = nullptr;
  InputManager* input = nullptr;
  ControlsPanelManager* controls = nullptr;
};

/// Builds the rig around `camera` following `hero`, and the touch controls (keys and mouse stand in for them).
CameraRigParts BuildCameraRig(SceneObject& camera, SceneObject& hero);

}  // namespace bay
