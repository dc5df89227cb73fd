#pragma once
/// The minimap: a second, orthographic camera looking straight down on a plane painted with the city's map.
/// It draws only the "MiniMap" layer, on which marks put their icons and edge arrows. Small, it follows its
/// target and turns with the view; full screen, the player pans and zooms it over the map area.

#include <memory>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/core/ref.h"

namespace bay {

class Camera;
class MarkForMiniMap;
class MiniMap;
class RectTransform;
class Texture;
class ZoomPinch;

/// Marks the map's world area: a rectangle `size` wide (x) and high (the world's z) around its object.
class WorldSpaceForMiniMap : public Component {
 public:
  Vec2 size{1000, 1000};  ///< (m)
  Vec4 GizmoColor{1, 1, 1, 0.75f};
};

/// The map legend panel's component.
class MapLegendManager : public Component {};

/// The full-map panel: while it shows, the map is full screen and the game stands still.
class FullMapPanel : public Component {
 public:
  Ref<MiniMap> map;
  void OnEnable();
  void OnDisable();

 private:
  bool paused = false;
};

class MiniMap : public Component {
 public:
  static constexpr const char* MiniMapLayerName = "MiniMap";
  static constexpr const char* HorizontalScrollAxis = "Horizontal_Map";
  static constexpr const char* VerticalScrollAxis = "Vertical_Map";
  static constexpr const char* ZoomAxis = "MapZoom";
  static constexpr float kCameraHeight = 50;  ///< Above the map plane (m); icons float just over it.

  /// The registered minimap, else the first one found in the scene, else none.
  static MiniMap* Instance();

  Ref<SceneObject> Target;  ///< What the map follows and arrows are measured from.
  Ref<Camera> MiniMapCamera;
  Ref<WorldSpaceForMiniMap> WorldSpace;
  std::shared_ptr<Texture> MapTexture;
  float MiniMapOrthographicSize = 120;  ///< Small map (m, half the view height).
  float FullMapOrthographicSize = 400;  ///< Full map on opening (m).
  float ScrollSpeed = 2;
  float ZoomSpeed = 10;
  float MinOrthographicSize = 250;  ///< Full map's closest zoom (m).
  /// How far past the map area's edge full-map browsing may look, zoomed out or panned (m): a band of sea that
  /// suits the size of the city.
  float AdditionalBorderSize = 1000;
  Ref<SceneObject> UserMark;        ///< The player's waypoint.
  Ref<SceneObject> PlayerMark;      ///< Hidden at start.
  Ref<SceneObject> ViewSource;      ///< The small map turns with this object's heading (the game camera); none: north up.
  Ref<MarkForMiniMap> TargetMark;  ///< Turned with the target each frame (the hero's arrow); may be none.
  /// The full map's pinch; while two fingers pinch, the map zooms where it stands and their drag does not pan it.
  /// May be none.
  Ref<ZoomPinch> Pinch;
  bool IsFullScreen = false;
  /// The small map's picture on the HUD. While the full map is closed the camera draws at the size this shows on
  /// screen, not at the full map's size; none keeps the camera's picture as it is.
  Ref<RectTransform> SmallMapPicture;
  int FullMapPixels = 768;  ///< The side of the camera's picture while the full map shows (px).
  Vec4 tintColor{1, 1, 1, 0.9f};
  Vec4 specularColor{1, 1, 1, 0.9f};
  Vec4 emessiveColor{0, 0, 0, 0.9f};

  void OnCreate();
  void OnDestroy();
  void OnLateFrame();

  void SetTarget(SceneObject* target) { Target = target; }
  /// The target becomes the player's character.
  void ResetTarget();
  SceneObject* firstTarget() const;
  /// Moves the map over the target, at height 0.
  void PositionControl();
  /// Turns a UI element about the screen axis by minus the source's heading.
  static void RotationControl(SceneObject& rotatedObject, const SceneObject& sourceObject);
  /// One step of full-map browsing: pan by the map axes, zoom by the zoom axis, stay inside the border.
  void FullMapControll();
  /// Full screen: the larger view, browsed by the map axes; small again: the normal size over the target.
  void ChangeMapSize(bool fullScreen);
  /// Moves the waypoint to the map point at that offset from the map camera (m); nothing off the map.
  void LocateUserMark(const Vec3& offset);
  /// Clicks the mark at that offset from the map camera, if any.
  void MarkOnClick(const Vec3& offset);

  static int miniMapLayerNumber;

 private:
  void BuildPlane();
  /// Sizes the camera's picture: the full map's side, or the small picture's side on screen.
  void FitPicture();
  SceneObject* MapRay(const Vec3& offset, Vec3* point) const;
  static inline Ref<MiniMap> instance;
};

}  // namespace bay
