#pragma once
/// The root object "CameraRoot" under which the camera's helpers (input, touch controls, debug drawing,
/// transparency, tweens) are made on first use.

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace bay {

class CameraInstance {
 public:
  static constexpr const char* RootName = "CameraRoot";

  static SceneObject& GetCameraRoot();
  /// The first T under the root (active objects), else a new object `name` under the root carrying a new T.
  template <class T>
  static T& CreateInstance(const char* name) {
    SceneObject& root = GetCameraRoot();
    if (T* t = root.GetInChildren<T>()) return *t;
    return SceneObject::Create(name, &root).Add<T>();
  }

 private:
  static inline Ref<SceneObject> cameraRoot;
};

}  // namespace bay
