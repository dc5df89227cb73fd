#pragma once
// Platform-private: draws a UI draw list with OpenGL ES 3 into the current context, over what is already there.

#include <memory>

#include "platform/math/math.h"

namespace bay {

class UiDrawList;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  /// False when no drawing context is current.
  static bool ContextCurrent();
  void Draw(const UiDrawList& list, IVec2 screen);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace bay
