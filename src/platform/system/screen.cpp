/*
 * Each size falls back on its own to the window's while it is 0 or below, and the setters here
 * store their values before calling the listener.
 */
#include "platform/system/screen.h"

#include "platform/system/system_info.h"

namespace bay {

int Screen::Width() { return width > 0 ? width : SystemInfo::ScreenWidth(); }
int Screen::Height() { return height > 0 ? height : SystemInfo::ScreenHeight(); }

void Screen::SetFullScreen(bool on) {
  fullScreen = on;
  if (changed) changed();
}

void Screen::SetResolution(int w, int h, bool full) {
  width = w;
  height = h;
  fullScreen = full;
  if (changed) changed();
}

void Screen::SetSleepTimeout(int timeout) {
  sleepTimeout = timeout;
  if (changed) changed();
}

// Does not call `changed`, and leaves the listener registered.
void Screen::Reset() {
  width = height = 0;
  fullScreen = true;
  vSyncCount = 0;
}

}  // namespace bay
