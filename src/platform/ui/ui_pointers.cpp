/*
 * Turns touches, the mouse and key shortcuts into pointer events and sends them to handlers found
 * by climbing from the object concerned. ProcessPointers keeps one Pointer per finger and one for
 * the mouse and takes it through Press, Move and Release; ProcessKeys makes a brief Pointer for
 * each key event instead. Hits and visibility come from the node snapshot, which must be collected
 * before either pass. Handlers can change the scene at any event, so targets are kept as Refs and
 * looked up again.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <exception>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

// The pointer half of the UI module: fingers, the mouse and key shortcuts turned into pointer events.

namespace bay {
namespace {

constexpr int kMousePointer = kMousePointerId;
constexpr int kKeyPointerBase = kKeyPointerIdBase;

// `kind` may combine several bits, and one match is enough. The loop goes by index and reads the
// size each time, since `fn` may add components.
template <class Fn>
void ForEachHandler(SceneObject& o, uint32_t kind, Fn&& fn) {
  for (size_t i = 0; i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (c->IsDestroyed() || !c->Enabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h && (h->PointerEvents() & kind)) fn(*c, *h);
  }
}

}  // namespace

// The search starts at `from` itself; a null `from` gives null.
SceneObject* FindPointerTarget(SceneObject* from, uint32_t kind) {
  for (SceneObject* o = from; o; o = o->Parent()) {
    bool found = false;
    ForEachHandler(*o, kind, [&](Component&, PointerHandler&) { found = true; });
    if (found) return o;
  }
  return nullptr;
}

// Takes a single kind: a combination of bits matches no case and calls nothing. An exception is
// caught per handler, so the remaining handlers still get the event.
void SendPointer(SceneObject* object, uint32_t kind, PointerEvent& e) {
  if (!object) return;
  Ref<SceneObject> keep(object);
  ForEachHandler(*object, kind, [&](Component& c, PointerHandler& h) {
    try {
      switch (kind) {
        case kPointerDown:
          h.OnPointerDown(e);
          break;
        case kPointerUp:
          h.OnPointerUp(e);
          break;
        case kPointerClick:
          h.OnPointerClick(e);
          break;
        case kPointerEnter:
          h.OnPointerEnter(e);
          break;
        case kPointerExit:
          h.OnPointerExit(e);
          break;
        case kPointerBeginDrag:
          h.OnBeginDrag(e);
          break;
        case kPointerDrag:
          h.OnDrag(e);
          break;
        case kPointerEndDrag:
          h.OnEndDrag(e);
          break;
        default:
          break;
      }
    } catch (const std::exception& ex) {
      Engine::ReportException(c, "a pointer event", &ex);
    } catch (...) {
      Engine::ReportException(c, "a pointer event", nullptr);
    }
  });
}

PointerEvent& Ui::MakeEvent(Pointer& p, SceneObject* hit) const {
  // One record per pointer, updated in place: a handler may keep it while the pointer is down.
  PointerEvent& e = p.record;
  // Reset for each event; Move fills in the real delta after this call.
  e.delta = Vec2{0};
  e.used = false;
  e.pointerId = p.id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.pressFrame = p.pressFrame;
  e.pressed = p.press.Get();
  e.hit = hit;
  e.dragging = p.dragging;
  e.eligibleForClick = p.eligible;
  return e;
}

// The exit goes out before the enter, and nothing is sent while the target stays the same. A null
// hit just leaves the old target.
void Ui::SetEnter(Pointer& p, SceneObject* hit) {
  SceneObject* target = hit ? FindPointerTarget(hit, kPointerEnter) : nullptr;
  SceneObject* old = p.enter.Get();
  if (target == old) return;
  PointerEvent& e = MakeEvent(p, hit);
  if (old) SendPointer(old, kPointerExit, e);
  p.enter = target;
  if (target) SendPointer(target, kPointerEnter, e);
}

void Ui::Press(Pointer& p, Vec2 pos) {
  p.position = p.pressPosition = pos;
  p.pressFrame = Time::FrameCount();
  SceneObject* hit = TopHit(pos);
  SetEnter(p, hit);
  p.down = true;
  p.eligible = true;
  p.dragging = false;
  PointerEvent& e = MakeEvent(p, hit);
  SceneObject* press = FindPointerTarget(hit, kPointerDown);
  if (press) SendPointer(press, kPointerDown, e);
  // A control that takes only clicks gets no down event but is still remembered, so Release can
  // click it.
  if (!press) press = FindPointerTarget(hit, kPointerClick);
  p.press = press;
  // Looked up apart from the press, so a button can take the press while a parent that scrolls
  // takes the drag.
  p.drag = FindPointerTarget(hit, kPointerDrag | kPointerBeginDrag);
  // A press that finds no control passes null and so clears the selection.
  SetSelected(press);
}

void Ui::Move(Pointer& p, Vec2 pos, bool hover) {
  Vec2 delta = pos - p.position;
  p.position = pos;
  if (hover) SetEnter(p, TopHit(pos));
  if (!p.down) return;
  // The record a handler kept at the press is live: it follows every move, also those short of a drag, or a look
  // pad would miss a finger's small corrections.
  p.record.position = pos;
  SceneObject* drag = p.drag.Get();
  // Measured from where the press began, not from the last position. At the default threshold of
  // 10, an offset of (6, 8) has length 10 and starts the drag, while (6, 7) does not.
  if (drag && !p.dragging && glm::length(pos - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    PointerEvent& e = MakeEvent(p, nullptr);
    e.delta = delta;
    SendPointer(drag, kPointerBeginDrag, e);
    SceneObject* press = p.press.Get();
    if (press && press != drag) {
      // A drag that another widget takes cancels the press: no click follows.
      PointerEvent& up = MakeEvent(p, nullptr);
      SendPointer(press, kPointerUp, up);
      p.press = nullptr;
    }
    // Applies also when the pressed widget is the one dragged: it keeps its press and gets the up
    // at release, but no click.
    p.eligible = false;
  }
  // The move that begins a drag also sends its delta here, right after the begin event; a pointer
  // at rest sends nothing.
  if (p.dragging && drag && delta != Vec2{0}) {
    PointerEvent& e = MakeEvent(p, nullptr);
    e.delta = delta;
    SendPointer(drag, kPointerDrag, e);
  }
}

void Ui::Release(Pointer& p, Vec2 pos) {
  p.position = pos;
  SceneObject* hit = TopHit(pos);
  PointerEvent& e = MakeEvent(p, hit);
  if (SceneObject* press = p.press.Get()) {
    SendPointer(press, kPointerUp, e);
    // The click needs the finger to lift over something that leads to the same pressed object;
    // sliding off a button and letting go gives only the up.
    if (p.eligible && FindPointerTarget(hit, kPointerClick) == press) SendPointer(press, kPointerClick, e);
  }
  if (p.dragging) {
    if (SceneObject* drag = p.drag.Get()) SendPointer(drag, kPointerEndDrag, e);
  }
  p.down = p.dragging = p.eligible = false;
  p.press = nullptr;
  p.drag = nullptr;
}

std::vector<SceneObject*> Ui::HandOverPointers(SceneObject& from) {
  std::vector<SceneObject*> took;
  for (auto& [id, p] : pointers) {
    if (!p.down) continue;
    const bool pressed = p.press.Get() == &from, dragged = p.drag.Get() == &from;
    if (!pressed && !dragged) continue;
    // The topmost control under the finger's press other than `from` itself, as a veil passes the press on.
    SceneObject* press = nullptr;
    // Tests the point where the finger came down, not where it is now. Each call also lays out and
    // replaces the node snapshot.
    for (SceneObject* hit : RaycastAll(p.pressPosition)) {
      if (hit == &from) continue;
      SceneObject* target = FindPointerTarget(hit, kPointerDown);
      if (!target || target == &from) continue;
      press = target;
      break;
    }
    // Sought from the new press target upwards, so without one there is no drag target either.
    SceneObject* drag = press ? FindPointerTarget(press, kPointerDrag | kPointerBeginDrag) : nullptr;
    if (pressed) p.press = press;
    if (dragged) {
      p.drag = drag;
      // With a new drag target the flag stays as it was, so a drag under way goes on there without
      // a second begin event.
      if (!drag) p.dragging = false;
    }
    p.eligible = false;
    for (SceneObject* o : {press, drag})
      if (o && std::find(took.begin(), took.end(), o) == took.end()) took.push_back(o);
  }
  return took;
}

void Ui::ReleaseHidden(Pointer& p) {
  // A widget hidden while held is let go, so nothing stays pressed behind a closed panel.
  SceneObject* press = p.press.Get();
  // Goes by the active state alone; a control that is merely faded or clipped keeps its press.
  if (press && !press->ActiveInHierarchy()) {
    PointerEvent& e = MakeEvent(p, nullptr);
    SendPointer(press, kPointerUp, e);
    p.press = nullptr;
    p.eligible = false;
  }
  SceneObject* drag = p.drag.Get();
  if (drag && !drag->ActiveInHierarchy()) {
    // An end is sent only for a drag that has begun; otherwise the target is simply dropped.
    if (p.dragging) {
      PointerEvent& e = MakeEvent(p, nullptr);
      SendPointer(drag, kPointerEndDrag, e);
    }
    p.drag = nullptr;
    p.dragging = false;
  }
  if (SceneObject* enter = p.enter.Get(); enter && !enter->ActiveInHierarchy()) p.enter = nullptr;
}

void Ui::ProcessPointers() {
  Input* in = Input::Current();
  if (!in) return;
  // Comes before the touches, so their moves and releases no longer go to controls hidden since
  // the last pass.
  for (auto& [id, p] : pointers) ReleaseHidden(p);
  bool realTouch = false;
  for (const Touch& t : in->Touches()) {
    // Touches made from the mouse share the pointer that hovering uses, so entering and pressing
    // act on one record.
    int id = t.fromMouse ? kMousePointer : t.fingerId;
    realTouch = realTouch || !t.fromMouse;
    Pointer& p = pointers[id];
    p.id = id;
    switch (t.phase) {
      case TouchPhase::Began:
        Press(p, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(p, t.position, t.fromMouse);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // The last position goes through Move first. The final stretch of a drag is thus delivered
        // before its end, and a quick swipe past the threshold does not count as a click.
        Move(p, t.position, t.fromMouse);
        Release(p, t.position);
        // A lifted finger is nowhere, so it leaves what it was over and its record goes. The mouse
        // pointer stays, as it still hovers.
        if (!t.fromMouse) {
          SetEnter(p, nullptr);
          pointers.erase(id);
        }
        break;
    }
  }
  if (!realTouch && in->MousePresent()) {
    Pointer& m = pointers[kMousePointer];
    m.id = kMousePointer;
    // While the button is held, the touch loop above drives this pointer.
    if (!m.down) Move(m, in->MousePosition(), true);
    if (in->MouseWheel() != Vec2{0}) {
      // The scroll event carries the wheel as an extra argument and has no case in SendPointer, so
      // the handlers are called directly.
      if (SceneObject* target = FindPointerTarget(TopHit(in->MousePosition()), kPointerScroll)) {
        PointerEvent& e = MakeEvent(m, target);
        Vec2 wheel = in->MouseWheel();
        ForEachHandler(*target, kPointerScroll, [&](Component&, PointerHandler& h) { h.OnScroll(e, wheel); });
      }
    }
  }
}

// Works in three steps: ends held presses, clicks those kept earlier, then looks for new ones. A
// press begun in this pass is therefore not examined for release before the next.
void Ui::ProcessKeys() {
  Input* in = Input::Current();
  if (!in) return;
  // Releases first: a key let go, or a control hidden while its key is held.
  for (auto it = keyPresses.begin(); it != keyPresses.end();) {
    SceneObject* target = it->target.Get();
    bool shows = target && KeyReaches(*target);
    bool up = !in->RawKey(it->key);
    if (!target || !shows || up) {
      Pointer p;
      p.id = kKeyPointerBase - static_cast<int>(it->key);
      p.pressFrame = it->frame;
      PointerEvent& e = MakeEvent(p, target);
      if (target) {
        // The up goes out in every case. A click follows only if the key was let go while the
        // control could still be reached, so hiding a control ends its press without one.
        SendPointer(target, kPointerUp, e);
        // A press that a panel came up over is carried out after it, not under it, when the panel keeps presses.
        if (shows && up && in->KeepsPresses() && !HoldsGameKeys::Covers(*target))
          KeepPress(*target, it->key, it->frame);
        else if (shows && up)
          SendPointer(target, kPointerClick, e);
      }
      it = keyPresses.erase(it);
    } else {
      ++it;
    }
  }
  ClickKeptPresses();
  // Walks a copy, because a handler may call a query that rebuilds `nodes`. The Live test then
  // skips objects that handlers have destroyed or hidden meanwhile.
  for (const Node& n : std::vector<Node>(nodes)) {
    if (!Live(n)) continue;
    auto* k = n.parts.shortcut;
    if (!k || !k->Enabled() || k->key == Key::None || !in->RawKeyDown(k->key)) continue;
    // Typing never presses controls; a panel holding the game's keys lets only its own controls act.
    if (in->TextFocus()) continue;
    const bool caught = in->GameKeysHeld() && !HoldsGameKeys::Covers(*n.object);
    // Caught means a panel holds the keys and this control is not covered by it. Such a press is
    // dropped unless the input module keeps new presses at this moment.
    if (caught && !in->KeepsNewPresses(Time::RealNow())) continue;
    if (!KeyReaches(*n.object)) continue;
    if (auto* sel = n.parts.selectable; sel && !sel->IsInteractable()) continue;
    // A kept press sends no down event and does not enter `keyPresses`, so letting the key go does
    // nothing more; only the later click remains.
    if (caught) {
      KeepPress(*n.object, k->key, Time::FrameCount());
      continue;
    }
    Pointer p;
    // Each key has an id of its own, counted down from the base, so several held keys stay apart.
    p.id = kKeyPointerBase - static_cast<int>(k->key);
    p.pressFrame = Time::FrameCount();
    // A key has no position, so the press is placed at the centre of the control, or at zero
    // without a rectangle.
    p.position = p.pressPosition =
        n.object->Get<RectTransform>() ? n.object->Get<RectTransform>()->ScreenRect().Center() : Vec2{0};
    PointerEvent& e = MakeEvent(p, n.object);
    SendPointer(n.object, kPointerDown, e);
    keyPresses.push_back({n.object, k->key, p.pressFrame});
  }
}

// One press is kept per control, whichever key it came from; repeats are dropped and the first key
// and frame stay.
void Ui::KeepPress(SceneObject& target, Key key, int64_t frame) {
  for (const KeyPress& k : keptPresses)
    if (k.target.Get() == &target) return;
  keptPresses.push_back({&target, key, frame});
}

void Ui::ClickKeptPresses() {
  Input* in = Input::Current();
  const bool free = in && !in->GameKeysHeld();
  // Free for two passes running: a panel that hands over to the next (a card to its ad) may leave a pass between.
  const bool click = free && keysWereFree;
  // Stored on every pass, even with nothing kept. For passes held, free, free, the first free one
  // only sets this flag and the second clicks.
  keysWereFree = free;
  if (!click || keptPresses.empty()) return;
  std::vector<KeyPress> kept;
  // Taken out first, so a press that a click handler causes to be kept goes into the fresh list
  // and not the one being walked.
  kept.swap(keptPresses);
  for (const KeyPress& k : kept) {
    SceneObject* target = k.target.Get();
    // Checked again at the time of the click, since the control may have vanished or been disabled
    // while it waited. Its press is then dropped for good.
    if (!target || !KeyReaches(*target)) continue;
    if (auto* sel = target->Get<Selectable>(); sel && !sel->IsInteractable()) continue;
    Pointer p;
    p.id = kKeyPointerBase - static_cast<int>(k.key);
    p.pressFrame = k.frame;
    p.position = p.pressPosition =
        target->Get<RectTransform>() ? target->Get<RectTransform>()->ScreenRect().Center() : Vec2{0};
    PointerEvent& e = MakeEvent(p, target);
    SendPointer(target, kPointerClick, e);
  }
}

}  // namespace bay
