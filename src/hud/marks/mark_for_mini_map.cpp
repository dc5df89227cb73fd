/*
 * Draws one world object's mark as two flat sprites on the minimap's plane: an icon above its
 * ground position and an arrow that takes the icon's place beyond the visible range. Init reads
 * the map's settings and builds the icon, OnFrame moves and scales it, and a routine started on
 * enabling chooses between icon and arrow at the end of each frame. The `drawing` flag links these
 * paths: while it is false the icon is not moved and the arrow is left as it is.
 */
#include "hud/marks/mark_for_mini_map.h"

#include "hud/minimap/mini_map.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace bay {

namespace {

// Replaces the height of the point, so a distance between two points on the same plane is purely
// horizontal.
Vec3 OnPlane(const Vec3& p, float y) { return {p.x, y, p.z}; }

/// A sprite lying on the map's plane (turned by `pitch`), on the map's layer under the map's world space.
SpriteRenderer& MapSprite(const char* name, float pitch, float scale, int layer, SceneObject* parent,
                          const std::shared_ptr<Texture>& sprite, Vec2 size, Vec4 color) {
  SceneObject& o = SceneObject::Create(name);
  o.transform.SetRotation(QuatFromEuler({pitch, 0, 0}));
  o.transform.SetLocalScale(Vec3(scale));
  o.layer = layer;
  if (parent) o.transform.SetParent(&parent->transform, true);
  SpriteRenderer& r = o.Add<SpriteRenderer>();
  r.sprite = sprite;
  r.size = size;
  r.color = color;
  return r;
}

}  // namespace

// A copy keeps the settings; its icon and arrow are drawn anew.
MarkForMiniMap::MarkForMiniMap(const MarkForMiniMap& o)
    : Component(o),
      IconImage(o.IconImage),
      ArrowImage(o.ArrowImage),
      RotateArrow(o.RotateArrow),
      FullMapArrow(o.FullMapArrow),
      NotFullMapVisibleRange(o.NotFullMapVisibleRange),
      Color(o.Color),
      IconSize(o.IconSize),
      ArrowSize(o.ArrowSize),
      IconScale(o.IconScale),
      ArrowScale(o.ArrowScale),
      SortLayer(o.SortLayer),
      blinkIcon(o.blinkIcon),
      blinkTime(o.blinkTime) {}

void MarkForMiniMap::OnCreate() { Init(); }

// The range and the height are read here and not per frame, so a later change of the map's size or
// of `SortLayer` shows only after another Init. A map size of 60 gives a visible range of 60 - 13
// = 47; a world space at height 100 with `SortLayer` 2 puts the sprites at 103.
void MarkForMiniMap::Init() {
  MiniMap* map = MiniMap::Instance();
  if (!map) return;  // Without a minimap the mark draws nothing.
  miniMap = map;
  WorldSpaceForMiniMap* space = map->WorldSpace.Get();
  parent = space ? &space->Owner() : nullptr;
  visibleRange = map->MiniMapOrthographicSize - MarkVisibleOffset;
  iconY = (space ? space->Owner().transform.Position().y : 0) + 1 + SortLayer;
  DrawIcon();
}

void MarkForMiniMap::DrawIcon() {
  // Lets Init run again without making a second icon while the first one lives.
  if (icon || !miniMap) return;
  SpriteRenderer& r = MapSprite("MapIcon", 90, IconScale, MMLayer, parent.Get(), IconImage, IconSize, Color);
  SceneObject& o = r.Owner();
  o.transform.SetPosition(OnPlane(Owner().transform.Position(), iconY));
  icon = o;
  drawedIconSprite = r;
  drawing = true;
}

SpriteRenderer* MarkForMiniMap::IconRenderer() const { return drawedIconSprite.Get(); }

void MarkForMiniMap::OnEnable() {
  if (ArrowImage) arrowCheck = StartRoutine(ArrowCheck(this));
  ShowIcon();
}

void MarkForMiniMap::OnDisable() {
  // The sprites are kept at alpha 0 for the next enabling. The routine holds a bare pointer to
  // this mark, so it must not run on after it.
  HideIcon();
  StopRoutine(arrowCheck);
}

// Icon and arrow are objects of their own, not children of the marked object, so they would
// outlast the mark unless destroyed here.
void MarkForMiniMap::OnDestroy() {
  if (SceneObject* o = icon.Get()) SceneObject::Destroy(*o);
  if (SceneObject* o = arrow.Get()) SceneObject::Destroy(*o);
}

void MarkForMiniMap::OnFrame() {
  if (SceneObject* o = icon.Get(); o && drawing) o->transform.SetPosition(OnPlane(Owner().transform.Position(), iconY));
  ScaleControll();
}

// Sets the scale anew from `IconScale` each time instead of adding to the last one, so it falls
// back by itself when the full map closes. With `IconScale` 20 and a camera size of 80, the full
// map shows the icon at 20 + 80 / 8 = 30.
void MarkForMiniMap::ScaleControll() {
  SceneObject* o = icon.Get();
  MiniMap* map = miniMap.Get();
  if (!o || !map) return;
  float scale = IconScale;
  if (map->IsFullScreen)
    if (Camera* c = map->MiniMapCamera.Get()) scale += c->orthographicSize / ScaleCounterReduction;
  o->transform.SetLocalScale(Vec3(scale));
}

// The loop has no end of its own; it runs until OnDisable stops it.
Routine MarkForMiniMap::ArrowCheck(MarkForMiniMap* self) {
  for (;;) {
    co_await EndOfFrame();
    self->CheckArrow();
  }
}

void MarkForMiniMap::CheckArrow() {
  MiniMap* map = miniMap.Get();
  SceneObject* target = map ? map->Target.Get() : nullptr;
  if (!target) return;
  Vec3 from = OnPlane(target->transform.Position(), iconY);
  Vec3 to = OnPlane(Owner().transform.Position(), iconY);
  float d = glm::length(to - from);
  // With a visible range of 47, `FullMapArrow` off and `NotFullMapVisibleRange` 200, an object 40
  // away keeps its icon, one 100 away gets the arrow, and one 250 away gets no arrow.
  bool draw = d > visibleRange && !map->IsFullScreen && (FullMapArrow || d < NotFullMapVisibleRange);
  // A mark exactly over the map's target has no direction; the test avoids a division by zero.
  Vec3 dir = d > 0 ? (to - from) / d : Vec3(0);
  DrawArrow(from + dir * visibleRange, draw);
}

void MarkForMiniMap::DrawArrow(const Vec3& position, bool draw) {
  if (!drawing) return;
  // The arrow is made on the first check that gets here, even if it is not to be shown yet, and is
  // then reused.
  if (!arrow) {
    SpriteRenderer& r = MapSprite("ArrowIcon", -90, ArrowScale, MMLayer, parent.Get(), ArrowImage, ArrowSize, Color);
    arrow = r.Owner();
    arrowSprite = r;
  }
  SceneObject& a = *arrow;
  if (draw) {
    a.transform.SetPosition({position.x, iconY, position.z});
    if (RotateArrow) {
      Vec3 mark = OnPlane(Owner().transform.Position(), iconY);
      if (glm::length(mark - a.transform.Position()) > 0) a.transform.LookAt(mark);
      Vec3 e = a.transform.EulerAngles();
      // LookAt may tilt the sprite, so the pitch is set back to 90 to lay it flat on the map; only
      // the other two angles are kept from the turn.
      a.transform.SetEulerAngles({90, e.y, e.z});
    }
  }
  a.SetActive(draw);
  // Icon and arrow are switched in opposite senses, so one of them at most is active after each
  // check.
  if (SceneObject* i = icon.Get()) i->SetActive(!draw);
}

void MarkForMiniMap::ShowIcon() {
  if (blinkIcon) {
    if (Time::Now() - lastBlinkTime >= blinkTime) {
      lastBlinkTime = static_cast<float>(Time::Now());
      isBlinkVisible = !isBlinkVisible;
    }
    drawing = isBlinkVisible;
    if (SceneObject* i = icon.Get()) i->SetActive(isBlinkVisible);
  } else {
    drawing = true;
  }
  SetColorAlpha(1);
}

void MarkForMiniMap::HideIcon() {
  drawing = false;
  SetColorAlpha(0);
}

// The colour is rebuilt from `Color`, so a tint set directly on the icon's renderer is lost at the
// next show or hide. The arrow's renderer is absent until the first arrow check.
void MarkForMiniMap::SetColorAlpha(float alpha) {
  Vec4 c{Color.x, Color.y, Color.z, alpha};
  if (SpriteRenderer* r = drawedIconSprite.Get()) r->color = c;
  if (SpriteRenderer* r = arrowSprite.Get()) r->color = c;
}

void MarkForMiniMap::RotateIcon(const Vec3& eulerRotation) {
  if (!icon) Init();
  // The heading goes into the z angle, which turns the sprite within its own plane.
  if (SceneObject* i = icon.Get()) i->transform.SetLocalEulerAngles({0, 180, eulerRotation.y});
}

}  // namespace bay
