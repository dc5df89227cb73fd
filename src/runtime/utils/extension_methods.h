#pragma once

#include <cstdint>

#include "platform/core/scene_object.h"

namespace bay {

/// Small helpers on objects and layer masks.
class ExtensionMethods {
 public:
  /// Detaches and destroys (at the end of the frame) every child.
  static void DestroyChildrens(Transform& transform);
  /// Bit (layer modulo 32) of the mask.
  static bool LayerInMask(int32_t mask, int layer) {
    return (static_cast<uint32_t>(mask) >> (static_cast<uint32_t>(layer % 32) & 31u)) & 1u;
  }
  /// The object's component `T`; nullptr for no object.
  template <class T>
  static T* MyGetComponent(const SceneObject* object) {
    return object ? object->Get<T>() : nullptr;
  }
};

}  // namespace bay
