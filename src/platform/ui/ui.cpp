/*
 * Flattens the active root canvases into one list of nodes in drawing order and answers hits,
 * visibility, widget searches and drawing from that list. Visit walks each object tree, places it
 * and hands alpha, clip and sorting down to the children; SortNodes then moves overriding canvases
 * and works out anew where each subtree ends. The list is a snapshot with raw pointers, so queries
 * pass each node through Live before using its object. OnInput collects it before the pointer and
 * key passes, and OnRender collects it again, since handlers may have changed the scene in
 * between.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/frame_probe.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_material.h"
#include "platform/ui/ui_renderer.h"

namespace bay {
namespace {

/// The band of light a graphic's shine material asks for; off for every other material.
UiShine ShineOf(const Graphic& g) {
  UiShine s;
  const UiMaterial* m = g.material.get();
  if (!m || !m->shader || m->shader->name != "UI/Shine" || !m->shader->supported) return s;
  s.on = true;
  // A property that was never set on the material reads as 0, the default fallback of GetFloat.
  s.location = m->GetFloat("_ShineLocation");
  s.width = m->GetFloat("_ShineWidth");
  s.emission = m->GetFloat("_EmissionGain");
  s.rect = g.GetRectTransform().ScreenRect();
  return s;
}

// The Ui constructed last, until that one is destroyed.
Ui* current = nullptr;
constexpr size_t kMaxMaskDepth = 8;  ///< Nested masks beyond this clip by their rectangles only.

// Bits of the value KindOf returns. Each is tested on its own, so one type may carry several.
enum PartBit : uint16_t {
  kPartRect = 1 << 0,
  kPartGroup = 1 << 1,
  kPartLayout = 1 << 2,
  kPartSizeFitter = 1 << 3,
  kPartAspectFitter = 1 << 4,
  kPartMask = 1 << 5,
  kPartRectMask = 1 << 6,
  kPartGraphic = 1 << 7,
  kPartSelectable = 1 << 8,
  kPartShortcut = 1 << 9,
  kPartShadow = 1 << 10,
  kPartCanvas = 1 << 11,
};

/// What a component type is to the UI, worked out once per type: the layout pass sees every UI object twice a
/// frame, and type tests per object and kind add up.
uint16_t KindOf(Component& c) {
  // Keyed by the address of the type record and kept for the whole run. There is no lock, so calls
  // must come from one thread.
  static std::unordered_map<const ComponentType*, uint16_t> kinds;
  auto [it, fresh] = kinds.try_emplace(&c.Type(), 0);
  if (fresh) {
    uint16_t k = 0;
    // The casts also accept derived types, so a subclass of Graphic gets the graphic bit. A type
    // that matches nothing is stored as 0 and is not tested again either.
    if (dynamic_cast<RectTransform*>(&c)) k |= kPartRect;
    if (dynamic_cast<CanvasGroup*>(&c)) k |= kPartGroup;
    if (dynamic_cast<LayoutGroup*>(&c)) k |= kPartLayout;
    if (dynamic_cast<ContentSizeFitter*>(&c)) k |= kPartSizeFitter;
    if (dynamic_cast<AspectRatioFitter*>(&c)) k |= kPartAspectFitter;
    if (dynamic_cast<Mask*>(&c)) k |= kPartMask;
    if (dynamic_cast<RectMask*>(&c)) k |= kPartRectMask;
    if (dynamic_cast<Graphic*>(&c)) k |= kPartGraphic;
    if (dynamic_cast<Selectable*>(&c)) k |= kPartSelectable;
    if (dynamic_cast<KeyShortcut*>(&c)) k |= kPartShortcut;
    if (dynamic_cast<Shadow*>(&c)) k |= kPartShadow;
    if (dynamic_cast<Canvas*>(&c)) k |= kPartCanvas;
    it->second = k;
  }
  return it->second;
}

// An object counts as under itself, and a null `o` is under nothing.
bool IsUnder(const SceneObject* o, const SceneObject& ancestor) {
  for (; o; o = o->Parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

Ui::Ui() : renderer(std::make_unique<UiRenderer>()) {
  current = this;
  // The glyph atlas is the UI's one large block. A drawn first frame makes it at once; made here, it is there from
  // the start also when nothing is drawn, instead of arriving in the middle of play when some layout first measures
  // a text.
  FontLibrary::Shared();
}

Ui::~Ui() {
  // A Ui constructed later has already taken the place and must keep it.
  if (current == this) current = nullptr;
}

Ui* Ui::Current() { return current; }

// From here on OnInput no longer copies the size from the input module.
void Ui::SetScreenSize(IVec2 size) {
  screen = size;
  screenFixed = true;
}

SceneObject* Ui::Selected() const { return selected.Get(); }

// The new selection is stored before a handler runs, so one that asks Selected() sees the new
// object. The old object hears first, then the new one; selecting the same object again calls
// nothing. The loops go by index and read the size each time, as a handler may add components.
void Ui::SetSelected(SceneObject* object) {
  SceneObject* old = selected.Get();
  if (old == object) return;
  selected = object;
  if (old) {
    for (size_t i = 0; i < old->Components().size(); ++i)
      if (auto* h = dynamic_cast<PointerHandler*>(old->Components()[i].get())) h->OnDeselect();
  }
  if (object) {
    for (size_t i = 0; i < object->Components().size(); ++i)
      if (auto* h = dynamic_cast<PointerHandler*>(object->Components()[i].get())) h->OnSelect();
  }
}

void Ui::UpdateLayout() { CollectNodes(); }

// Rebuilds the snapshot from nothing, so Node pointers and pool indices from before the call are
// no longer valid.
void Ui::CollectNodes() {
  nodes.clear();
  graphicPool.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::ActiveCanvases())
    if (c->IsRoot()) canvases.push_back(c);
  // Canvases with equal sort order keep the order in which ActiveCanvases lists them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  Rect whole{0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)};
  for (Canvas* c : canvases) {
    c->FitScreen(screen);
    // The scale is read after FitScreen has run. With `place` false, Visit neither applies the
    // root's own rectangle nor looks at its sorting override.
    Visit(c->Owner(), 1, true, false, whole, c->CurrentScale(), false, c->sortOrder, 0);
  }
  SortNodes();
}

void Ui::SortNodes() {
  // Nested canvases that override the sorting move to their own place; the rest keep their drawing order.
  std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return a.sortKey < b.sortKey; });
  // Nodes whose subtree has not ended yet, outermost first. The ends that Visit stored no longer
  // hold once nodes have moved. A subtree ends at the next node that is no deeper or has another
  // sort key: for A, B, C, D at depths 0, 1, 2, 1 and one key, C and B end at 3, D and A at 4. If
  // C has a higher key, the order becomes A, B, D, C and A ends at 3, without C.
  std::vector<size_t> open;
  // Runs one step past the last node to close those still open.
  for (size_t i = 0; i <= nodes.size(); ++i) {
    while (!open.empty() && (i == nodes.size() || nodes[open.back()].depth >= nodes[i].depth ||
                             nodes[open.back()].sortKey != nodes[i].sortKey)) {
      nodes[open.back()].end = i;
      open.pop_back();
    }
    if (i < nodes.size()) open.push_back(i);
  }
}

Ui::Parts Ui::PartsOf(SceneObject& o) {
  Parts p;
  // Nothing else is added to the pool before this call returns, so the object's graphics lie side
  // by side and a first index with a count finds them.
  p.firstGraphic = static_cast<uint32_t>(graphicPool.size());
  for (const auto& owned : o.Components()) {
    Component& c = *owned;
    if (c.IsDestroyed()) continue;
    uint16_t k = KindOf(c);
    if (!k) continue;
    // The first of each kind, as `SceneObject::Get` finds it.
    if ((k & kPartRect) && !p.rect) p.rect = static_cast<RectTransform*>(&c);
    if ((k & kPartGroup) && !p.group) p.group = static_cast<CanvasGroup*>(&c);
    if ((k & kPartLayout) && !p.layout) p.layout = static_cast<LayoutGroup*>(&c);
    // Kept as a plain Component pointer. Later code casts it back with static_cast, which is valid
    // only because KindOf has tested the type.
    if ((k & kPartSizeFitter) && !p.sizeFitter) p.sizeFitter = &c;
    if ((k & kPartAspectFitter) && !p.aspectFitter) p.aspectFitter = &c;
    if ((k & kPartMask) && !p.mask) p.mask = static_cast<Mask*>(&c);
    if ((k & kPartRectMask) && !p.rectMask) p.rectMask = &c;
    if ((k & kPartSelectable) && !p.selectable) p.selectable = static_cast<Selectable*>(&c);
    if ((k & kPartShortcut) && !p.shortcut) p.shortcut = static_cast<KeyShortcut*>(&c);
    if ((k & kPartShadow) && !p.shadow) p.shadow = &c;
    if ((k & kPartCanvas) && !p.canvas) p.canvas = static_cast<Canvas*>(&c);
    // Unlike the other kinds, graphics are all collected, disabled ones too; the code that reads
    // the pool checks Enabled().
    if (k & kPartGraphic) {
      graphicPool.push_back(static_cast<Graphic*>(&c));
      ++p.graphicCount;
    }
  }
  return p;
}

// Inherited values come in by value, so what one child changes never shows in its siblings. An
// inactive object leaves out its whole subtree.
void Ui::Visit(SceneObject& o, float alpha, bool blocks, bool clipped, Rect clip, float scale, bool place, int sortKey,
               int depth) {
  if (!o.ActiveSelf()) return;
  Parts parts = PartsOf(o);
  if (place && parts.canvas && parts.canvas->Enabled() && parts.canvas->overrideSorting)
    sortKey = parts.canvas->sortOrder;
  RectTransform* rt = parts.rect;
  if (place && rt) {
    // The order matters: the object's own rectangle first, then the fitters, the aspect fitter
    // last, and only then its layout group and its children, which depend on the result.
    rt->Apply();
    if (auto* f = parts.sizeFitter; f && f->Enabled()) static_cast<ContentSizeFitter*>(f)->Fit();
    if (auto* f = parts.aspectFitter; f && f->Enabled()) static_cast<AspectRatioFitter*>(f)->Fit();
  }
  if (auto* g = parts.group; g && g->Enabled()) {
    // Under a parent alpha of 0.5, a group alpha of 0.4 gives 0.2, or 0.4 when it ignores parent
    // groups. Blocking has no such way out: once a group turns it off, it stays off for everything
    // below.
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    blocks = blocks && g->blocksRaycasts;
  }
  if (rt) {
    if (auto* group = parts.layout; group && group->Enabled()) group->Arrange();
  }
  size_t index = nodes.size();
  // The node records the clip it inherited; a mask on this very object narrows the clip for its
  // children only. The 0 stands in for `end` until the subtree has been visited.
  nodes.push_back({&o, o.Id(), parts, alpha, blocks, clipped, clip, scale, 0, sortKey, depth});
  if (rt) {
    auto* rm = parts.rectMask;
    auto* m = parts.mask;
    if ((rm && rm->Enabled()) || (m && m->Enabled())) {
      Rect r = rt->ScreenRect();
      // The outermost mask sets the clip, and each one inside it can only shrink it. Stencil masks
      // narrow it too, so their children stay within the rectangle even when no stencil level is
      // left.
      clip = clipped ? clip.Intersect(r) : r;
      clipped = true;
    }
  }
  // Walks a copy, so a change to the child list during the recursion cannot break the loop.
  for (Transform* t : std::vector<Transform*>(o.transform.Children()))
    Visit(t->Owner(), alpha, blocks, clipped, clip, scale, true, sortKey, depth + 1);
  // Reached by index, because the recursion appends to `nodes` and may move its storage.
  nodes[index].end = nodes.size();
}

// Searches the last snapshot from the front. The result points into `nodes` and lasts only until
// the next CollectNodes; it is null for an object that was not collected, is inactive or is gone.
const Ui::Node* Ui::NodeOf(const SceneObject& o) const {
  for (auto& n : nodes)
    if (n.object == &o && Live(n)) return &n;
  return nullptr;
}

// The id is resolved first, so the stored pointer is followed only while the registry still gives
// that same object for it.
bool Ui::Live(const Node& n) const {
  return ObjectRegistry::Resolve(n.id) == n.object && n.object->ActiveInHierarchy();
}

std::vector<SceneObject*> Ui::HitsAt(Vec2 p) const {
  std::vector<SceneObject*> hits;
  // What is drawn last lies on top, so walking backwards yields the topmost hit first.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const Node& n = *it;
    if (!n.blocks || !Live(n)) continue;
    if (n.clipped && !n.clip.Contains(p)) continue;
    for (uint32_t gi = 0; gi < n.parts.graphicCount; ++gi) {
      Graphic* g = graphicPool[n.parts.firstGraphic + gi];
      if (!g->Enabled() || !g->raycastTarget || !g->HitTest(p)) continue;
      hits.push_back(n.object);
      // One graphic that is hit is enough, so an object with several is listed once.
      break;
    }
  }
  return hits;
}

SceneObject* Ui::TopHit(Vec2 p) const {
  auto hits = HitsAt(p);
  return hits.empty() ? nullptr : hits.front();
}

// Replaces the node list before it looks, so no caller may be walking `nodes` or holding a Node
// pointer across the call. The same goes for the other public queries that collect first.
std::vector<SceneObject*> Ui::RaycastAll(Vec2 p) {
  CollectNodes();
  return HitsAt(p);
}

SceneObject* Ui::Raycast(Vec2 p) {
  CollectNodes();
  return TopHit(p);
}

bool Ui::Shows(SceneObject& o) const {
  // The node's alpha is the product of the canvas groups above it, so one group at 0 hides
  // everything that inherits from it.
  const Node* n = NodeOf(o);
  if (!n || n->alpha <= 0) return false;
  return Placed(*n, o);
}

bool Ui::KeyReaches(SceneObject& o) const {
  if (Shows(o)) return true;
  auto* k = o.Get<KeyShortcut>();
  // Only the test of the group alpha is dropped here; the object still needs a live node and a
  // visible rectangle.
  const Node* n = k && k->actsWhileFaded ? NodeOf(o) : nullptr;
  return n && Placed(*n, o);
}

bool Ui::Placed(const Node& n, SceneObject& o) const {
  // A fully transparent graphic hides its object unless a Selectable sits beside it. A touch area
  // may have a colour alpha of 0 and still count, but not an Alpha() of 0.
  if (auto* g = o.Get<Graphic>();
      g && g->Enabled() && (g->Alpha() <= 0 || (g->color.w <= 0 && !g->touchArea)) && !o.Get<Selectable>())
    return false;
  auto* rt = o.Get<RectTransform>();
  if (!rt) return false;
  // Something must be left after cutting the rectangle to the screen and to the inherited clip.
  Rect r = rt->ScreenRect().Intersect({0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)});
  if (n.clipped) r = r.Intersect(n.clip);
  return !r.Empty();
}

bool Ui::IsVisible(SceneObject& o) {
  CollectNodes();
  return Shows(o);
}

bool Ui::Reaches(SceneObject& target, Vec2 p) const {
  SceneObject* hit = TopHit(p);
  return hit && IsUnder(hit, target);
}

bool Ui::WouldReach(SceneObject& target, Vec2 p) {
  CollectNodes();
  return Reaches(target, p);
}

// A name match gives the object itself. A text match climbs to the nearest object that takes
// clicks or presses, so the label of a button finds the button; with no such object the label
// itself is the widget.
std::optional<WidgetInfo> Ui::FindWidget(std::string_view query) {
  CollectNodes();
  std::vector<WidgetInfo> found;
  for (const Node& n : nodes) {
    if (!Live(n)) continue;
    SceneObject* widget = nullptr;
    if (n.object->Name() == query) {
      widget = n.object;
    } else if (auto* t = n.object->Get<Text>(); t && t->Enabled() && t->PlainText() == query) {
      widget = FindPointerTarget(n.object, kPointerClick | kPointerDown);
      if (!widget) widget = n.object;
    }
    // Both must show: a visible button with a hidden label is not found by its text. Shows also
    // requires a RectTransform, which the lines below use without a check.
    if (!widget || !Shows(*widget) || !Shows(*n.object)) continue;
    const Node* wn = NodeOf(*widget);
    WidgetInfo info;
    info.object = widget;
    Rect r = widget->Get<RectTransform>()->ScreenRect().Intersect(
        {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)});
    if (wn && wn->clipped) r = r.Intersect(wn->clip);
    info.screenRect = r;
    // The centre of the visible part, so a widget half off the screen still gives a point that can
    // be tapped on screen.
    info.center = r.Center();
    auto* sel = widget->Get<Selectable>();
    info.interactable = sel ? sel->IsInteractable() : true;
    if (!sel) {
      for (SceneObject* o = widget; o; o = o->Parent())
        if (auto* g = o->Get<CanvasGroup>(); g && g->Enabled() && !g->interactable) info.interactable = false;
    }
    info.reachable = Reaches(*widget, info.center);
    found.push_back(info);
  }
  if (found.empty()) return std::nullopt;
  // Comparing the two bools with > puts usable widgets first. Among equals the stable sort keeps
  // drawing order, so the one drawn earliest is returned.
  std::stable_sort(found.begin(), found.end(), [](const WidgetInfo& a, const WidgetInfo& b) {
    return (a.interactable && a.reachable) > (b.interactable && b.reachable);
  });
  return found.front();
}

// The snapshot must be fresh before both passes, since presses and keys are tested against it.
void Ui::OnInput() {
  if (!screenFixed)
    if (Input* in = Input::Current()) screen = in->ScreenSize();
  CollectNodes();
  ProcessPointers();
  ProcessKeys();
}

// Reads the nodes as they stand and collects nothing, so a caller outside OnRender needs
// UpdateLayout first.
void Ui::BuildDrawList(UiDrawList& list) {
  list.Clear();
  // A mask whose descendants are still being drawn: the node index where it closes, the vertices
  // of its own shape, and a command to repeat them with.
  struct OpenMask {
    size_t end;
    uint32_t first, count;
    UiDrawCommand like;
  };
  std::vector<OpenMask> masks;
  // Closes each mask whose subtree ended before `index`, innermost first, by repeating its shape,
  // then sets the test level to the masks left. With open masks ending at 9 and 5, index 5 closes
  // the inner one and the level drops from 2 to 1.
  auto closeMasks = [&](size_t index) {
    while (!masks.empty() && masks.back().end <= index) {
      OpenMask m = masks.back();
      masks.pop_back();
      if (m.count > 0) list.Repeat(m.first, m.count, m.like);
    }
    list.SetStencil(StencilOp::Test, static_cast<uint8_t>(masks.size()));
  };
  for (size_t i = 0; i < nodes.size(); ++i) {
    closeMasks(i);
    const Node& n = nodes[i];
    if (!Live(n) || n.parts.graphicCount == 0) continue;
    std::vector<Graphic*> graphics(graphicPool.begin() + n.parts.firstGraphic,
                                   graphicPool.begin() + n.parts.firstGraphic + n.parts.graphicCount);
    auto* mask = n.parts.mask;
    bool masking = mask && mask->Enabled() && masks.size() < kMaxMaskDepth;
    uint32_t firstVertex = static_cast<uint32_t>(list.Vertices().size());
    size_t firstCommand = list.Commands().size();
    if (masking) list.SetStencil(StencilOp::PushMask, static_cast<uint8_t>(masks.size()), mask->showMaskGraphic);
    for (Graphic* g : graphics) {
      if (!g->Enabled() || g->touchArea) continue;
      Vec4 tint = g->Tint();
      // Tint, canvas groups and the graphic's own fade multiply: 0.5, 0.5 and 1 give 0.25.
      float alpha = tint.w * n.alpha * g->Alpha();
      // A hidden mask graphic still cuts its shape.
      if (alpha <= 0 && !masking) continue;
      // A mask graphic that is not shown gets alpha 1, so fades do not reach the shape it cuts.
      list.SetColorScale({tint.x, tint.y, tint.z, masking && !mask->showMaskGraphic ? 1.0f : alpha});
      const Mat4& world = n.object->transform.LocalToWorld();
      if (n.clipped) list.PushClip(n.clip);
      // The copies go in before the graphic so that it covers them. An effect distance of (2, -2)
      // gives one copy there, or with outline four, at every combination of signs. A masking
      // object skips them, as its vertices become the cutting shape.
      if (auto* sh = static_cast<Shadow*>(n.parts.shadow); sh && sh->Enabled() && !masking) {
        Vec2 d = sh->effectDistance;
        const Vec2 outline[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
        list.SetColorOverride(true, sh->effectColor);
        for (int k = 0; k < (sh->outline ? 4 : 1); ++k) {
          list.SetMatrix(glm::translate(world, Vec3{outline[k], 0}));
          g->Populate(list, n.scale);
        }
        list.SetColorOverride(false);
      }
      list.SetMatrix(world);
      // Set around this one call and reset after it, so neither the shadow copies nor the next
      // graphic pick up the shine.
      list.SetShine(ShineOf(*g));
      g->Populate(list, n.scale);
      list.SetShine(UiShine{});
      if (n.clipped) list.PopClip();
    }
    if (masking) {
      uint32_t count = static_cast<uint32_t>(list.Vertices().size()) - firstVertex;
      // A copy, because the command list keeps growing while the children are drawn.
      UiDrawCommand like = firstCommand < list.Commands().size() ? list.Commands()[firstCommand] : UiDrawCommand{};
      // Pushed only after the mask's own graphics, so these are still drawn at the outer level and
      // only its descendants test one level deeper.
      masks.push_back({n.end, firstVertex, count, like});
      list.SetStencil(StencilOp::Test, static_cast<uint8_t>(masks.size()));
    }
  }
  // Closes masks whose subtree runs to the end of the list.
  closeMasks(nodes.size());
}

// Layout, fades and widget states advance even when drawing is off or there is no GL context. They
// come before the draw list, which therefore shows this frame's values.
void Ui::OnRender() {
  CollectNodes();
  float delta = Time::Delta(), unscaled = Time::UnscaledDelta();
  for (const Node& n : nodes) {
    for (uint32_t gi = 0; gi < n.parts.graphicCount; ++gi)
      graphicPool[n.parts.firstGraphic + gi]->AdvanceFades(delta, unscaled);
    if (auto* s = n.parts.selectable) s->RefreshState();
  }
  if (!drawing || !UiRenderer::ContextCurrent()) return;
  BuildDrawList(drawList);
  FrameProbe::Mark("ui layout");
  renderer->Draw(drawList, screen);
  FrameProbe::Mark("ui");
}

}  // namespace bay
