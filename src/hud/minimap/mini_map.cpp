/*
 * Draws the map as a textured plane on its own layer, seen by an orthographic camera whose mask
 * admits just that layer. OnCreate looks the layer up and then builds the plane; each late frame
 * either follows the target or, in full screen, hands over to browsing. IsFullScreen chooses the
 * branch and the picture size, and FullMapPanel switches it while pausing the game. Waypoints and
 * mark clicks both go through MapRay, a downward ray against the same layer mask.
 */
#include "hud/minimap/mini_map.h"

#include <algorithm>
#include <cmath>

#include "hud/game/ui_game.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/minimap/touch_pad_for_user_mark.h"
#include "platform/core/scene_object.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"

namespace bay {

// -1 means not looked up yet; the number is shared by all minimaps, and BuildPlane does nothing
// while it is negative.
int MiniMap::miniMapLayerNumber = -1;

void FullMapPanel::OnEnable() {
  if (MiniMap* m = map.Get()) m->ChangeMapSize(true);
  if (UIGame* game = UIGame::Instance(); game && !paused) {
    game->Pause();
    paused = true;
  }
}

void FullMapPanel::OnDisable() {
  if (MiniMap* m = map.Get()) m->ChangeMapSize(false);
  // paused records that this panel asked for the pause, so Resume is called just to match its own
  // Pause.
  if (paused)
    if (UIGame* game = UIGame::Instance()) game->Resume();
  paused = false;
}

MiniMap* MiniMap::Instance() {
  if (!instance) instance = SceneObject::FindOfType<MiniMap>();
  return instance.Get();
}

void MiniMap::OnCreate() {
  if (miniMapLayerNumber == -1) miniMapLayerNumber = LayerNames::NameToLayer(MiniMapLayerName);
  if (!instance) instance = this;
  if (Camera* c = MiniMapCamera.Get()) c->orthographicSize = MiniMapOrthographicSize;
  if (SceneObject* mark = PlayerMark.Get()) mark->SetActive(false);
  BuildPlane();
}

void MiniMap::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void MiniMap::BuildPlane() {
  Camera* camera = MiniMapCamera.Get();
  WorldSpaceForMiniMap* space = WorldSpace.Get();
  if (!camera || !space || miniMapLayerNumber < 0) return;
  camera->cullingMask = 1u << miniMapLayerNumber;
  SceneObject& plane = SceneObject::Create("MapPlane");
  plane.transform.SetRotation(QuatFromEuler({0, 180, 0}));
  plane.transform.SetPosition(space->Owner().transform.LocalPosition());
  // MakePlane(10) gives a plane 10 units on a side, so a 1000 m area needs a scale of 100.
  plane.transform.SetLocalScale({space->size.x / 10, 0.1f, space->size.y / 10});
  plane.layer = miniMapLayerNumber;
  auto& r = plane.Add<MeshRenderer>();
  static std::shared_ptr<Mesh> mesh = Mesh::Create(MakePlane(10));
  r.mesh = mesh;
  auto material = Material::Create(tintColor, "MapPlane");
  material->shading = Shading::Unlit;
  material->texture = MapTexture;
  material->emission = Vec3(emessiveColor);
  material->doubleSided = true;
  material->castShadows = false;
  material->receiveShadows = false;
  material->floats["_SpecColor"] = specularColor.w;
  r.materials = {material};
  // Sized in the plane's own units to match the mesh; without a collider MapRay would find nothing
  // on bare map and no waypoint could be set there.
  plane.Add<BoxCollider>(Vec3(10, 0.01f, 10));
}

void MiniMap::ResetTarget() { Target = firstTarget(); }

SceneObject* MiniMap::firstTarget() const {
  PlayerManager* manager = PlayerManager::Instance();
  Player* player = manager ? manager->Player.Get() : nullptr;
  return player ? &player->Owner() : nullptr;
}

void MiniMap::PositionControl() {
  if (SceneObject* t = Target.Get()) {
    Vec3 p = t->transform.Position();
    Owner().transform.SetPosition({p.x, 0, p.z});
  }
}

void MiniMap::RotationControl(SceneObject& rotatedObject, const SceneObject& sourceObject) {
  float yaw = sourceObject.transform.EulerAngles().y;
  rotatedObject.transform.SetLocalEulerAngles({0, 0, -yaw});
}

void MiniMap::OnLateFrame() {
  if (!Target) ResetTarget();
  if (MarkForMiniMap* mark = TargetMark.Get(); mark && Target) mark->RotateIcon(Target->transform.EulerAngles());
  // Browsing owns the position here; following the target as well would undo each pan.
  if (IsFullScreen) {
    FullMapControll();
    return;
  }
  PositionControl();
  FitPicture();
  // The small map turns with the view, so ahead on screen is ahead on the map.
  if (Camera* c = MiniMapCamera.Get()) {
    float yaw = ViewSource ? ViewSource->transform.EulerAngles().y : 0;
    c->Owner().transform.SetRotation(QuatFromEuler({90, yaw, 0}));
  }
}

void MiniMap::FitPicture() {
  Camera* c = MiniMapCamera.Get();
  if (!c || !c->targetTexture) return;
  int side = FullMapPixels;
  if (!IsFullScreen) {
    RectTransform* picture = SmallMapPicture.Get();
    if (!picture || !picture->Owner().ActiveInHierarchy()) return;
    Rect r = picture->ScreenRect();
    // Whole steps of 16 px, so a picture that moves by a fraction of a pixel keeps its storage.
    constexpr int kStep = 16;
    // Rounds the longer side up: 203.4 px is 12.7 steps, so 13 steps or 208 px.
    int shown = static_cast<int>(std::ceil(std::max(r.width, r.height) / kStep)) * kStep;
    side = std::clamp(shown, kStep, std::max(kStep, FullMapPixels));
  }
  c->targetTexture->ResizeRenderTarget(side, side);
}

void MiniMap::ChangeMapSize(bool fullScreen) {
  // Set before FitPicture, which picks the render size by it.
  IsFullScreen = fullScreen;
  Camera* c = MiniMapCamera.Get();
  if (!c) return;
  FitPicture();
  if (fullScreen) {
    c->orthographicSize = std::max(FullMapOrthographicSize, MinOrthographicSize);
    if (WorldSpaceForMiniMap* space = WorldSpace.Get()) {
      Vec3 centre = space->Owner().transform.Position();
      Owner().transform.SetPosition({centre.x, 0, centre.z});
    }
    c->Owner().transform.SetRotation(QuatFromEuler({90, 0, 0}));  // The full map reads north up.
  } else {
    c->orthographicSize = MiniMapOrthographicSize;
    PositionControl();
  }
}

void MiniMap::FullMapControll() {
  Camera* camera = MiniMapCamera.Get();
  WorldSpaceForMiniMap* space = WorldSpace.Get();
  if (!camera || !space) return;
  // Fingers that pinch also drag across the map; the pinch alone counts.
  const ZoomPinch* pinch = Pinch.Get();
  const bool pinching = pinch && pinch->Pinching();
  float h = pinching ? 0 : VirtualInput::GetAxis(HorizontalScrollAxis);
  float v = pinching ? 0 : VirtualInput::GetAxis(VerticalScrollAxis);
  float z = VirtualInput::GetAxis(ZoomAxis) * ZoomSpeed;
  float size = camera->orthographicSize;
  Vec3 position = Owner().transform.Position();
  // Pan steps grow with the view, so an axis value moves the picture by the same share at every
  // zoom: 0.01 with ScrollSpeed 2 is 8 m at size 400 and 5 m at 250.
  Vec3 wanted = position + Vec3(-h, 0, -v) * (ScrollSpeed * size);
  // Half the area's width plus the margin, 1500 m by default; it also caps the zoom, so it must
  // not be below MinOrthographicSize.
  float border = AdditionalBorderSize + space->size.x * 0.5f;
  float s = std::clamp(size + z, MinOrthographicSize, border);
  Vec3 centre = space->Owner().transform.Position();
  centre.y = 0;
  auto flat = [](Vec3 p) { return Vec2(p.x, p.z); };
  // The view's half height has to fit inside the border circle: at size 400 the centre may stray
  // 1100 m. A pan beyond that is dropped whole.
  if (glm::length(flat(wanted) - flat(centre)) > border - s) {
    wanted = position;
    if (z > 0 && s < border) {
      // Zooming out at the rim slides the view towards the centre by the zoom step. From size 400
      // at 1100 m, a step of 10 gives size 410 and 1090 m, exactly the new limit. Within one step
      // of the centre it snaps there, which also avoids dividing by zero.
      Vec3 toCentre = Vec3(centre.x, position.y, centre.z) - position;
      float d = glm::length(toCentre);
      wanted = d <= z ? Vec3(centre.x, position.y, centre.z) : position + toCentre / d * z;
    }
  }
  Owner().transform.SetPosition(wanted);
  camera->orthographicSize = s;
}

SceneObject* MiniMap::MapRay(const Vec3& offset, Vec3* point) const {
  Camera* camera = MiniMapCamera.Get();
  if (!camera) return nullptr;
  // The view may be turned: the offset is in the view's own right and up.
  Vec3 right = camera->Owner().transform.Right();
  Vec3 up = camera->Owner().transform.Up();
  Vec3 origin = camera->Owner().transform.Position() + right * offset.x + up * offset.z;
  RaycastHit hit;
  // The camera's mask keeps the ray to the map layer, and Collide lets it hit trigger colliders
  // too; its reach is the camera's far clip.
  if (!Physics::Raycast(origin, {0, -1, 0}, &hit, camera->farClip, static_cast<int32_t>(camera->cullingMask),
                        TriggerQuery::Collide))
    return nullptr;
  if (point) *point = hit.point;
  return hit.object;
}

void MiniMap::LocateUserMark(const Vec3& offset) {
  Vec3 point;
  if (!MapRay(offset, &point)) return;
  if (SceneObject* mark = UserMark.Get()) {
    mark->transform.SetPosition(point);
    mark->SetActive(true);
  }
}

void MiniMap::MarkOnClick(const Vec3& offset) {
  SceneObject* hit = MapRay(offset, nullptr);
  if (!hit) return;
  // The bare plane carries no MarkButton, so a click beside the marks does nothing.
  if (MarkButton* button = hit->Get<MarkButton>()) button->OnMarkClick();
}

}  // namespace bay
