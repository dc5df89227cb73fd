#include "camera_input/utils/cursor_locking.h"

namespace bay {

void CursorLocking::Lock() {
  Input* in = Input::Current();
  if (in) in->SetCursorCaptureWanted(true);
  CursorLocking* c = instance.Get();
  if (!c) return;
  c->LockCursor = true;
  c->Free(false);
}

void CursorLocking::Unlock() {
  Input* in = Input::Current();
  if (in) in->SetCursorCaptureWanted(false);
  CursorLocking* c = instance.Get();
  if (!c) return;
  c->LockCursor = false;
  // Controls that look with the mouse want the cursor too; freeing it overrides them as a panel would.
  c->Free(true);
}

void CursorLocking::Free(bool on) {
  Input* in = Input::Current();
  if (claimedOn && claimedOn != in) claimedOn = nullptr;  // that input is gone, and its claim with it
  if (on && !claimedOn && in) {
    in->AddCursorNeed();
    claimedOn = in;
  } else if (!on && claimedOn) {
    claimedOn->RemoveCursorNeed();
    claimedOn = nullptr;
  }
}

void CursorLocking::OnFrame() {
  if (LockCursor)
    Lock();
  else
    Unlock();
  Input* in = Input::Current();
  if (!in) return;
  if (LockKey != Key::None && in->GetKeyDown(LockKey)) Lock();
  if (UnlockKey != Key::None && in->GetKeyDown(UnlockKey)) Unlock();
  IsLocked = in->CursorCaptured();
}

void CursorLocking::OnDisable() {
  // Leaving the scene gives the cursor back to whatever else wants or frees it.
  Free(false);
  if (instance.Get() != this) return;
  if (Input* in = Input::Current()) in->SetCursorCaptureWanted(false);
  IsLocked = false;
}

}  // namespace bay
