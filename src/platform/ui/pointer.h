#pragma once
/// Pointer events over the UI: a component that also derives from `PointerHandler` receives them for the
/// pointers (fingers or the mouse) that hit its object or a child of it.

#include <cstdint>

#include "platform/math/math.h"

namespace bay {

class SceneObject;

constexpr int kMousePointerId = -1;  ///< `PointerEvent::pointerId` of the mouse.
constexpr int kKeyPointerIdBase = -100;  ///< A key acting on a control has this id minus the key's number.

/// What a pointer is doing, as the handler receives it. The record of a finger or the mouse stays the same object
/// while the pointer is down, so a handler may keep a pointer to it and read it later (until the release).
struct PointerEvent {
  int pointerId = 0;  ///< The finger number, or -1 for the mouse, -100 - key for a key acting on a control.
  Vec2 position{0};   ///< Screen pixels from the bottom left.
  Vec2 delta{0};      ///< Motion since the previous event of this pointer (px).
  Vec2 pressPosition{0};
  int64_t pressFrame = 0;          ///< The frame whose input began the press (a key's: the frame it went down).
  SceneObject* pressed = nullptr;  ///< The object that took the press, if any.
  SceneObject* hit = nullptr;      ///< The topmost object under the pointer now, if any.
  bool dragging = false;
  bool eligibleForClick = false;
  bool used = false;  ///< A handler may mark the event as consumed.

  bool ByKey() const { return pointerId <= kKeyPointerIdBase; }  ///< A key's shortcut, not a finger or the mouse.
};

enum PointerEventBit : uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerEnter = 1u << 3,
  kPointerExit = 1u << 4,
  kPointerBeginDrag = 1u << 5,
  kPointerDrag = 1u << 6,
  kPointerEndDrag = 1u << 7,
  kPointerScroll = 1u << 8,
  kPointerAll = 0x1ffu,
};

/// Implemented beside `Component` by widgets and game controls. The first object from the hit upwards whose
/// handler takes an event kind (see `PointerEvents`) receives it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// The kinds this handler takes (bits of `PointerEventBit`); default all.
  virtual uint32_t PointerEvents() const { return kPointerAll; }
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
  virtual void OnPointerEnter(PointerEvent&) {}
  virtual void OnPointerExit(PointerEvent&) {}
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}
  virtual void OnScroll(PointerEvent&, Vec2 /*wheel*/) {}
  /// The object became the selected one (it took a press), or stopped being it (another object was pressed).
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace bay
