#pragma once
/// A world object's mark on the minimap: an icon on the map plane over the object's ground position, replaced
/// by an arrow on the edge of the map's visible range when the object lies beyond it.

#include <memory>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

class MiniMap;
class SpriteRenderer;
class Texture;

class MarkForMiniMap : public Component {
 public:
  static constexpr int MMLayer = 21;                ///< Render layer of icons and arrows.
  static constexpr float MarkVisibleOffset = 13;    ///< The visible range is the map's size less this (m).
  static constexpr float ScaleCounterReduction = 8; ///< Full map: icons grow by the map's size over this.

  std::shared_ptr<Texture> IconImage;
  std::shared_ptr<Texture> ArrowImage;  ///< None: the mark never draws an arrow.
  bool RotateArrow = true;              ///< The arrow turns to point at the object.
  bool FullMapArrow = true;             ///< Arrow at any distance; else only below `NotFullMapVisibleRange`.
  float NotFullMapVisibleRange = 0;     ///< (m)
  Vec4 Color{1, 1, 1, 1};
  Vec2 IconSize{1, 1};   ///< The icon sprite's own size (m) before `IconScale`.
  Vec2 ArrowSize{1, 1};  ///< The arrow sprite's own size (m) before `ArrowScale`.
  float IconScale = 20;
  float ArrowScale = 90;
  float SortLayer = 0;  ///< Extra height above other marks, so marks stack in a fixed order (m).
  bool blinkIcon = false;
  float blinkTime = 0.5f;  ///< (s)

  MarkForMiniMap() = default;
  MarkForMiniMap(const MarkForMiniMap& other);

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnFrame();
  void OnDestroy();

  void Init();
  virtual void DrawIcon();
  virtual void MarckOnClick() {}
  void DrawArrow(const Vec3& position, bool draw);
  void ShowIcon();
  void HideIcon();
  void RotateIcon(const Vec3& eulerRotation);
  void ScaleControll();
  /// One step of the arrow check: the arrow at the edge of the range, or the icon.
  void CheckArrow();

  bool Drawing() const { return drawing; }
  bool IconShown() const { return drawing; }
  SceneObject* Icon() const { return icon.Get(); }
  SceneObject* Arrow() const { return arrow.Get(); }

 protected:
  SpriteRenderer* IconRenderer() const;
  Ref<SceneObject> icon, arrow;
  Ref<SpriteRenderer> drawedIconSprite, arrowSprite;
  Ref<MiniMap> miniMap;
  Ref<SceneObject> parent;

 private:
  static Routine ArrowCheck(MarkForMiniMap* self);
  void SetColorAlpha(float alpha);
  bool drawing = false;
  float iconY = 0;
  float visibleRange = 0;
  bool isBlinkVisible = true;
  float lastBlinkTime = -1e9f;
  RoutineHandle arrowCheck;
};

}  // namespace bay
