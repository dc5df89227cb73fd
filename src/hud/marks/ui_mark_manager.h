#pragma once
/// Screen marks: HUD icons over targets in the world, or, when a target is off screen or behind the camera, on
/// the edge of an inner rectangle of the screen in the target's direction. One static mark carries a distance
/// label in whole metres; any number of dynamic marks come in named types.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/curve.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/utils/fast_math.h"

namespace bay {

class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;

/// One type of mark: how its view looks and when it hides.
struct MarkDetails {
  std::string markType;
  std::shared_ptr<const Sprite> icon;
  Vec4 color{1, 1, 1, 1};
  Vec3 scale{1, 1, 1};     ///< The view's local scale.
  Vec2 offset{0, 0};       ///< Added to the target's world position in x and y.
  float hideDistance = 3;  ///< (m) 0 or less: never hides by distance.
};

/// The authored list of mark types.
class MarkListBase {
 public:
  std::vector<MarkDetails> m_Details;

  const MarkDetails& operator[](size_t i) const { return m_Details[i]; }
  int Count() const { return static_cast<int>(m_Details.size()); }
  /// The first index of that type, else -1.
  int GetIndexByType(const std::string& type) const;
  /// The details of that type; none when the list lacks it.
  const MarkDetails* GetMarkByType(const std::string& type) const;
};

/// One mark's view on the HUD: an icon whose group alpha shows or hides it.
class UIMarkViewBase : public Component {
 public:
  Ref<Image> m_Image;
  Ref<CanvasGroup> group;
  /// Optional: shown while the mark stands on the inner edge for a target off the screen or behind the view, and
  /// turned to point that way (its art points along +x), so an edge mark never reads as a target in view, even
  /// where it has moved off the HUD into the picture.
  Ref<SceneObject> m_EdgePointer;

  RectTransform* Rect();
  void SetIconSprite(std::shared_ptr<const Sprite> sprite);
  Vec4 IconColor() const;
  void SetIconColor(Vec4 color);
  /// Alpha 0 when true, 1 when false.
  void Hide(bool value);
  bool Hidden() const;
  /// Shows the edge pointer turned `degrees` counter-clockwise from screen right, or hides it.
  void ShowEdgePointer(bool on, float degrees);

 private:
  Ref<RectTransform> m_Rect;
};

/// A view with a distance label and a colour pulse between two colours.
class UIMarkView : public UIMarkViewBase {
 public:
  Ref<Text> m_DistanceLabel;
  Vec4 m_ColorA{1, 1, 1, 1}, m_ColorB{1, 1, 1, 1};
  Curve m_Curve;  ///< Real time since start-up to the blend factor; loop it.
  int lastDistance = -1;

  void OnFrame();
  /// Writes the whole metres followed by " M", only when the whole number changes.
  void UpdateDistanceLabel(float dist);
};

/// A mark and what it points at; held by whoever asked for it.
class MarkContainer {
 public:
  Ref<UIMarkViewBase> mark;
  Ref<SceneObject> target;      ///< May be none.
  float MinDistanceView = 3;    ///< (m) Hides closer than this; never by distance when 0 or less.
  Vec3 offset{0};               ///< World offset of the marked point from the target's position.

  void SetupMark(const MarkDetails& details);
  /// Clears the target and destroys the view's object.
  void FreeResources();
};

class UIMarkManager : public Component {
 public:
  static UIMarkManager* Instance() { return instance.Get(); }
  static bool InstanceExist() { return static_cast<bool>(instance); }

  Ref<Camera> m_Camera;
  MarkContainer m_StaticMark;
  ScreenRect m_RectView{0.1f, 0.1f, 0.8f, 0.8f};  ///< Viewport; marks never leave it.
  /// The dialog windows that show over play (questions, cards, the full map): while any of them shows, no mark
  /// does, though each keeps its place.
  std::vector<Ref<SceneObject>> m_DialogWindows;
  /// HUD readouts and controls that marks never cover (the minimap, a race's counters): a mark that would land on
  /// one on show slides the least way off it, along the inner rectangle's edge when it is pinned there.
  std::vector<Ref<RectTransform>> m_KeepClear;
  /// What only a mark on the inner edge keeps clear of, as the message feed's column beside the left edge, where a
  /// mark stepping off the move stick would land among the lines. A mark over its target stays on it.
  std::vector<Ref<RectTransform>> m_EdgeKeepClear;
  static constexpr float kKeepClearGap = 6;      ///< Pixels between a mark and what it keeps clear of.
  Vec3 CenterViewPort{0.5f, 0.5f, 0};
  std::shared_ptr<const MarkListBase> m_MarksData;
  Ref<SceneObject> m_MarkParent;
  Ref<UIMarkViewBase> m_Template;  ///< The view dynamic marks are copied from.

  void OnCreate();
  void OnDestroy();
  void OnLateFrame();

  SceneObject* TargetStaticMark() const { return m_StaticMark.target.Get(); }
  void SetTargetStaticMark(SceneObject* target) { m_StaticMark.target = target; }
  /// Shows or hides the static mark's object (only when the state differs).
  void ActivateStaticMark(bool value);
  /// A mark of that type following `target` (may be none, set later). Throws for a type the list lacks.
  std::shared_ptr<MarkContainer> AddDinamicMark(SceneObject* target, const std::string& typeMark);
  /// Frees the mark; its entry stays empty until the end of the frame.
  void RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& mark);
  const std::vector<std::shared_ptr<MarkContainer>>& DynamicMarks() const { return m_DinamicMarks; }

  /// True when no dialog window is set or none of them shows.
  bool IsCanViewMark() const;
  void HideMark(MarkContainer& mark, bool value);
  void UpdateMarkPosition(MarkContainer& mark);
  void UpdateMarkDistanceLabel(MarkContainer& mark, float dist);
  float GetDistance(const MarkContainer& mark) const;
  /// The viewport point (depth 0) where a mark for that world point goes; `onEdge` tells whether that is on the
  /// inner edge, for a target off the screen or behind the view.
  Vec3 MarkViewportPoint(const Vec3& target, const Vec3& offset, bool* onEdge = nullptr);

 private:
  void Place(UIMarkViewBase& view, Vec3 viewport, bool onEdge);
  /// The screen point `screen` for the view, moved off whatever of `m_KeepClear` (and, on the edge, of
  /// `m_EdgeKeepClear`) its box would cover there.
  Vec3 KeepClear(UIMarkViewBase& view, Vec3 viewport, Vec3 screen, bool onEdge) const;
  std::vector<std::shared_ptr<MarkContainer>> m_DinamicMarks;
  Vec3 viewportPos{0};
  static inline Ref<UIMarkManager> instance;
};

}  // namespace bay
