#include "runtime/utils/extension_methods.h"

namespace bay {

void ExtensionMethods::DestroyChildrens(Transform& transform) {
  while (transform.ChildCount() > 0) {
    SceneObject& child = transform.Child(0)->Owner();
    // Detached first, so the loop ends though destruction waits for the end of the frame.
    child.SetParent(nullptr, true);
    SceneObject::Destroy(child);
  }
}

}  // namespace bay
