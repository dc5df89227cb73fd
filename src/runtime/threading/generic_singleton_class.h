#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace bay {

/// The base of process-wide service components: found or made on first access, kept across scene loads, and a
/// later copy destroys its own object. `T` is the concrete subclass.
template <class T>
class GenericSingletonClass : public Component {
 public:
  static T& Instance() {
    if (T* found = Live(instance.Get())) return *found;
    for (T* candidate : SceneObject::FindAllOfType<T>()) {
      if (!Live(candidate)) continue;
      instance = candidate;
      return *candidate;
    }
    instance = nullptr;
    SceneObject& object = SceneObject::Create(ShortTypeName());
    T& made = object.Add<T>();
    instance = &made;
    return made;
  }
  static T* InstanceIfAny() { return instance.Get(); }

  /// Subclasses that need a creation step of their own call this first and stop when it gives false. A copy
  /// that the accessor registered before this step ran gives way too, and the next access looks again.
  bool OnCreateSingleton() {
    if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
    if (Live(instance.Get())) {
      SceneObject::Destroy(Owner());
      return false;
    }
    instance = static_cast<T*>(this);
    return true;
  }
  void OnCreate() { OnCreateSingleton(); }

 private:
  static T* Live(T* t) { return t && !t->Owner().IsPendingDestroy() ? t : nullptr; }
  static std::string ShortTypeName() {
    std::string name = DemangleTypeName(typeid(T).name());
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
  }
  static inline Ref<T> instance;
};

}  // namespace bay
