#pragma once
/// Mouse-look for the desktop: the cursor held and hidden while locked, free and shown otherwise. A key locks it
/// and another frees it; the demo's views lock or free it as they are chosen.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"

namespace bay {

class CursorLocking : public Component {
 public:
  bool LockCursor = false;
  Key LockKey = Key::None;
  Key UnlockKey = Key::None;
  /// The cursor is held this frame (a panel that needs clicks frees it without unlocking).
  static inline bool IsLocked = false;

  void OnCreate() { instance = Ref<CursorLocking>(this); }
  void OnFrame();
  void OnDisable();

  /// Holds and hides the cursor, and keeps it so while the component runs.
  static void Lock();
  /// Frees the cursor and shows it.
  static void Unlock();

 private:
  /// Holds or lets go of this component's claim that frees the cursor.
  void Free(bool on);
  static inline Ref<CursorLocking> instance;
  Input* claimedOn = nullptr;  ///< The input that holds the claim, while it does.
};

}  // namespace bay
