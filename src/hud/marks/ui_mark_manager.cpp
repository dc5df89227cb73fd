/*
 * Keeps icons on the HUD over world objects, or pinned to the inner edge of the view when an
 * object is out of sight. Once a frame OnLateFrame goes through the static mark and the dynamic
 * ones, hides those that are too near or covered by a dialog, and places the others. A placement
 * runs from the target's world position to a viewport point, then to screen pixels, then through a
 * shift off the HUD's own elements, and ends as a move of the view's rectangle. Dynamic marks are
 * shared with whoever added them, and that pointer is the key to remove them.
 */
#include "hud/marks/ui_mark_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "hud/marks/keep_clear.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {

// ---- MarkListBase ----

int MarkListBase::GetIndexByType(const std::string& type) const {
  // With duplicate types the first entry wins.
  for (size_t i = 0; i < m_Details.size(); ++i)
    if (m_Details[i].markType == type) return static_cast<int>(i);
  return -1;
}

// The result points into `m_Details`, so it holds only as long as that list is not changed.
const MarkDetails* MarkListBase::GetMarkByType(const std::string& type) const {
  int i = GetIndexByType(type);
  return i < 0 ? nullptr : &m_Details[static_cast<size_t>(i)];
}

// ---- views ----

RectTransform* UIMarkViewBase::Rect() {
  if (!m_Rect) m_Rect = Owner().Get<RectTransform>();
  return m_Rect.Get();
}

void UIMarkViewBase::SetIconSprite(std::shared_ptr<const Sprite> sprite) {
  if (Image* image = m_Image.Get()) image->sprite = std::move(sprite);
}

Vec4 UIMarkViewBase::IconColor() const {
  const Image* image = m_Image.Get();
  return image ? image->color : Vec4(1);
}

void UIMarkViewBase::SetIconColor(Vec4 color) {
  if (Image* image = m_Image.Get()) image->color = color;
}

// Works through the group's alpha, so the view's object stays active while hidden. A view without
// a group cannot be hidden this way, and Hidden then returns false.
void UIMarkViewBase::Hide(bool value) {
  if (CanvasGroup* g = group.Get()) g->alpha = value ? 0.0f : 1.0f;
}

bool UIMarkViewBase::Hidden() const {
  const CanvasGroup* g = group.Get();
  return g && g->alpha == 0;
}

void UIMarkViewBase::ShowEdgePointer(bool on, float degrees) {
  SceneObject* pointer = m_EdgePointer.Get();
  if (!pointer) return;
  if (pointer->ActiveSelf() != on) pointer->SetActive(on);
  // A non-finite angle would spoil the rotation, so the pointer then keeps its last one.
  if (on && std::isfinite(degrees)) pointer->transform.SetLocalRotation(AngleAxis(degrees, kVec3Forward));
}

void UIMarkView::OnFrame() {
  // The clamp keeps the blend between the two colours even where the curve overshoots: a value of
  // 0.25 gives a quarter of the way from `m_ColorA` to `m_ColorB`, and 1.3 gives `m_ColorB`.
  float t = Clamp01(m_Curve.Evaluate(static_cast<float>(Time::RealNow())));
  SetIconColor(m_ColorA + (m_ColorB - m_ColorA) * t);
}

void UIMarkView::UpdateDistanceLabel(float dist) {
  int whole = FloatToInt(dist);  // Towards zero.
  // The text is rebuilt only when the whole number changes: going from 12.9 to 12.1 leaves "12 M"
  // as it is.
  if (whole == lastDistance) return;
  lastDistance = whole;
  if (Text* label = m_DistanceLabel.Get()) label->text = fmt::format("{} M", whole);
}

// ---- MarkContainer ----

void MarkContainer::SetupMark(const MarkDetails& details) {
  if (UIMarkViewBase* view = mark.Get()) {
    view->SetIconSprite(details.icon);
    view->SetIconColor(details.color);
    view->Owner().transform.SetLocalScale(details.scale);
  }
  // Distance and offset are taken even when there is no view to dress.
  MinDistanceView = details.hideDistance;
  offset = Vec3(details.offset.x, details.offset.y, 0);
}

// The container may live on in the hands of its holder; with target and view cleared, later calls
// on it find nothing to move or hide.
void MarkContainer::FreeResources() {
  target = nullptr;
  if (UIMarkViewBase* view = mark.Get()) SceneObject::Destroy(view->Owner());
  mark = nullptr;
}

// ---- UIMarkManager ----

void UIMarkManager::OnCreate() {
  // The first manager keeps the place; a later one does not replace it, and its destruction does
  // not clear it.
  if (!instance) instance = this;
}

void UIMarkManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void UIMarkManager::ActivateStaticMark(bool value) {
  UIMarkViewBase* view = m_StaticMark.mark.Get();
  if (view && view->Owner().ActiveSelf() != value) view->Owner().SetActive(value);
}

std::shared_ptr<MarkContainer> UIMarkManager::AddDinamicMark(SceneObject* target, const std::string& typeMark) {
  // A missing list is treated like an unknown type: both throw before anything is created.
  const MarkDetails* details = m_MarksData ? m_MarksData->GetMarkByType(typeMark) : nullptr;
  if (!details) throw std::invalid_argument(fmt::format("No screen mark of type \"{}\"", typeMark));
  auto mark = std::make_shared<MarkContainer>();
  // Without a template the mark is still listed and returned, but has no view.
  if (UIMarkViewBase* source = m_Template.Get()) {
    SceneObject& copy = Instantiate(source->Owner(), m_MarkParent.Get(), false);
    copy.SetActive(true);
    mark->mark = copy.Get<UIMarkViewBase>();
  }
  mark->target = target;
  mark->SetupMark(*details);
  m_DinamicMarks.push_back(mark);
  return mark;
}

// The entry is emptied rather than erased, because a removal may come while OnLateFrame walks the
// list by index; that method sweeps out the empty entries afterwards. Unknown or already removed
// marks are ignored.
void UIMarkManager::RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& mark) {
  if (!mark || m_DinamicMarks.empty()) return;
  auto it = std::find(m_DinamicMarks.begin(), m_DinamicMarks.end(), mark);
  if (it == m_DinamicMarks.end()) return;
  mark->FreeResources();
  *it = nullptr;
}

bool UIMarkManager::IsCanViewMark() const {
  return std::ranges::none_of(m_DialogWindows, [](const Ref<SceneObject>& dialog) {
    const SceneObject* window = dialog.Get();
    return window && window->ActiveInHierarchy();
  });
}

void UIMarkManager::HideMark(MarkContainer& mark, bool value) {
  if (UIMarkViewBase* view = mark.mark.Get()) view->Hide(value);
}

// Measures from the player if there is one, else from a point just in front of the camera, else
// from the world's origin. A mark without a target gives 0, which counts as too near for any
// positive `MinDistanceView`.
float UIMarkManager::GetDistance(const MarkContainer& mark) const {
  const SceneObject* target = mark.target.Get();
  if (!target) return 0;
  Vec3 from{0};
  if (PlayerInteractionsManager* player = PlayerInteractionsManager::Instance()) {
    from = player->GetPlayerPosition();
  } else if (const Camera* camera = m_Camera.Get()) {
    from = camera->ViewportToWorldPoint({0.5f, 0.5f, 0.5f});
  }
  return Length(target->transform.Position() - from);
}

// Gives the place in viewport coordinates with z set to 0 on each path that has a camera.
// `viewportPos` is a member overwritten by each call, so it holds the last mark's point only.
Vec3 UIMarkManager::MarkViewportPoint(const Vec3& target, const Vec3& offset, bool* onEdge) {
  if (onEdge) *onEdge = false;
  const Camera* camera = m_Camera.Get();
  if (!camera) return CenterViewPort;
  viewportPos = camera->WorldToViewportPoint(target + offset);
  bool finite = std::isfinite(viewportPos.x) && std::isfinite(viewportPos.y);
  // A point behind the camera can still project inside the rectangle, so the sign of the depth is
  // tested as well.
  if (finite && viewportPos.z >= 0 && FastMath::PointInRect(viewportPos, m_RectView)) {
    viewportPos.z = 0;
    return viewportPos;
  }
  if (onEdge) *onEdge = true;
  Vec3 far = viewportPos;
  far.z = 0;
  if (!finite || viewportPos.z < 0) {
    // Behind the camera the projection comes out mirrored: point the other way from the centre.
    Vec3 mirrored = camera->WorldToViewportPoint(target);
    Vec3 away = CenterViewPort - Vec3(mirrored.x, mirrored.y, 0);
    away.z = 0;
    if (!std::isfinite(away.x) || !std::isfinite(away.y)) away = Vec3(0);
    // With the centre at (0.5, 0.5), a mirrored point at (0.7, 0.6) gives the direction (-0.2,
    // -0.1). Stretching it to length 20 puts the far end well outside the picture, so that the
    // line to it crosses the edge.
    away = FastMath::SetVectorLength(away, 20);
    // Straight behind the centre gives no direction: the middle of the bottom edge.
    if (away == Vec3(0)) {
      viewportPos = {m_RectView.x + m_RectView.width * 0.5f, m_RectView.y, 0};
      return viewportPos;
    }
    far = CenterViewPort + away;
  }
  // The mark goes where the line from the centre to the far point meets the rectangle, which keeps
  // its direction true.
  viewportPos = FastMath::LineIntersectionRect(CenterViewPort, far, m_RectView);
  viewportPos.z = 0;
  return viewportPos;
}

void UIMarkManager::UpdateMarkPosition(MarkContainer& mark) {
  SceneObject* target = mark.target.Get();
  UIMarkViewBase* view = mark.mark.Get();
  if (!target || !view) return;
  bool onEdge = false;
  Vec3 viewport = MarkViewportPoint(target->transform.Position(), mark.offset, &onEdge);
  Place(*view, viewport, onEdge);
}

void UIMarkManager::Place(UIMarkViewBase& view, Vec3 viewport, bool onEdge) {
  const Camera* camera = m_Camera.Get();
  if (!camera) return;
  Vec3 pinned = camera->ViewportToScreenPoint(viewport);
  // The pointer gives the way from the middle of the picture out to the edge point, before any move off the HUD.
  Vec3 centre = camera->ViewportToScreenPoint(CenterViewPort);
  // The angle runs counterclockwise from the right: an edge point straight above the centre gives
  // 90. This comes before KeepClear, which measures the pointer as it is now turned.
  view.ShowEdgePointer(onEdge, std::atan2(pinned.y - centre.y, pinned.x - centre.x) * kRad2Deg);
  Vec3 screen = KeepClear(view, viewport, pinned, onEdge);
  RectTransform* rect = view.Rect();
  if (!rect) {
    view.Owner().transform.SetPosition({screen.x, screen.y, 0});
    return;
  }
  // A HUD element's world position is its pixel position: move by the difference, in the parent's units.
  Vec3 now = view.Owner().transform.Position();
  Vec3 scale = view.Owner().transform.LossyScale();
  Vec3 local = view.Owner().transform.LocalScale();
  // World scale over local scale leaves the parent's scale. A world scale of 1 with a local scale
  // of 0.5 means a parent scale of 2, so a move of 30 pixels becomes 15 units. Zero scales are
  // replaced by 1 to avoid dividing by zero.
  Vec2 parentScale{local.x != 0 ? scale.x / local.x : 1, local.y != 0 ? scale.y / local.y : 1};
  if (parentScale.x == 0) parentScale.x = 1;
  if (parentScale.y == 0) parentScale.y = 1;
  rect->SetAnchoredPosition(rect->AnchoredPosition() + Vec2(screen.x - now.x, screen.y - now.y) / parentScale);
}

// Returns the screen point, shifted if the view would cover a listed HUD element. It uses the
// camera without a test, so the caller must have checked it, as Place does.
Vec3 UIMarkManager::KeepClear(UIMarkViewBase& view, Vec3 viewport, Vec3 screen, bool onEdge) const {
  RectTransform* rect = view.Rect();
  if (!rect) return screen;
  std::vector<bay::Rect> keepOut;
  auto add = [&keepOut](const std::vector<Ref<RectTransform>>& list) {
    for (const Ref<RectTransform>& r : list)
      if (RectTransform* t = r.Get(); t && t->Owner().ActiveInHierarchy()) keepOut.push_back(t->ScreenRect());
  };
  add(m_KeepClear);
  // These elements are avoided by pinned marks only; a mark over a visible object may cover them.
  if (onEdge) add(m_EdgeKeepClear);
  if (keepOut.empty()) return screen;
  // The box the view, the words of its distance label and its edge pointer take now, moved to where the view goes.
  // The label's own box is far wider than its few figures, and draws nothing.
  bay::Rect box = rect->ScreenRect();
  auto take = [&box](const bay::Rect& r) {
    box = bay::Rect::FromMinMax(glm::min(box.Min(), r.Min()), glm::max(box.Max(), r.Max()));
  };
  if (auto* labelled = dynamic_cast<UIMarkView*>(&view))
    if (Text* label = labelled->m_DistanceLabel.Get(); label && label->Owner().ActiveInHierarchy())
      if (const bay::Rect words = label->WordsScreenRect(); words.width > 0) take(words);
  if (SceneObject* pointer = view.m_EdgePointer.Get(); pointer && pointer->ActiveInHierarchy())
    for (Transform* part : pointer->transform.Children())
      if (RectTransform* r = part->Owner().Get<RectTransform>()) take(r->ScreenRect());
  Vec3 now = view.Owner().transform.Position();
  Vec2 pivot(screen.x, screen.y);
  // The box was measured where the view stands now. If the view is at x = 100 and goes to 400, a
  // box starting at 90 is tested from 390.
  box.x += pivot.x - now.x;
  box.y += pivot.y - now.y;
  const Camera* camera = m_Camera.Get();
  Vec3 lo = camera->ViewportToScreenPoint({m_RectView.xMin(), m_RectView.yMin(), 0});
  Vec3 hi = camera->ViewportToScreenPoint({m_RectView.xMax(), m_RectView.yMax(), 0});
  // A mark pinned to a side edge slides up or down it, one pinned to the top or bottom slides along; a move off
  // the edge, into the picture, is the last resort.
  constexpr float kOnEdge = 1e-4f;
  // On a side edge, sliding 30 pixels costs 30 while moving 10 pixels inwards costs 40, so the
  // mark slides. In a corner both axes cost the same.
  constexpr float kOffEdgeCost = 4;
  const bool onSide =
      std::fabs(viewport.x - m_RectView.xMin()) < kOnEdge || std::fabs(viewport.x - m_RectView.xMax()) < kOnEdge;
  const bool onTopOrBottom =
      std::fabs(viewport.y - m_RectView.yMin()) < kOnEdge || std::fabs(viewport.y - m_RectView.yMax()) < kOnEdge;
  KeepClearRules rules{.bounds = bay::Rect::FromMinMax({lo.x, lo.y}, {hi.x, hi.y}),
                       .cost = {onSide ? kOffEdgeCost : 1, onTopOrBottom ? kOffEdgeCost : 1},
                       .gap = kKeepClearGap};
  // The offset is also zero when no clear place lies within the bounds; the mark then stays at its
  // point and overlaps.
  Vec2 d = KeepClearOffset(box, pivot, keepOut, rules);
  return {screen.x + d.x, screen.y + d.y, screen.z};
}

void UIMarkManager::UpdateMarkDistanceLabel(MarkContainer& mark, float dist) {
  if (auto* view = dynamic_cast<UIMarkView*>(mark.mark.Get())) view->UpdateDistanceLabel(dist);
}

void UIMarkManager::OnLateFrame() {
  // The static mark.
  if (m_StaticMark.mark) {
    bool show = false;
    if (IsCanViewMark()) {
      float d = GetDistance(m_StaticMark);
      // A `MinDistanceView` of 0 turns the distance test off. With 5, a mark 4 away is hidden and
      // one exactly 5 away is shown.
      if (!(m_StaticMark.MinDistanceView > 0 && d < m_StaticMark.MinDistanceView)) {
        show = true;
        HideMark(m_StaticMark, false);
        UpdateMarkPosition(m_StaticMark);
        UpdateMarkDistanceLabel(m_StaticMark, d);
      }
    }
    if (!show) HideMark(m_StaticMark, true);
  }
  // The dynamic marks present now; a mark freed meanwhile leaves an empty entry.
  size_t count = m_DinamicMarks.size();
  // The count is fixed before the loop, so a mark added during it waits for the next frame.
  for (size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the container alive through this pass even if its entry is emptied
    // meanwhile.
    std::shared_ptr<MarkContainer> mark = m_DinamicMarks[i];
    if (!mark) continue;
    SceneObject* target = mark->target.Get();
    bool show = false;
    if (IsCanViewMark() && target && target->ActiveInHierarchy()) {
      float d = GetDistance(*mark);
      if (!(mark->MinDistanceView > 0 && d < mark->MinDistanceView)) {
        show = true;
        HideMark(*mark, false);
        UpdateMarkPosition(*mark);
      }
    }
    if (!show) HideMark(*mark, true);
  }
  // Entries are erased only here, once no index into the list is in use.
  std::erase(m_DinamicMarks, nullptr);
}

}  // namespace bay
