#pragma once
/// A `SceneObject` has a name, tag, layer, transform, children and components. Objects belong to a scene, or are
/// templates: trees that never run and are only copied by `Instantiate`.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/layer_count.h"
#include "platform/core/transform.h"

namespace bay {

class Scene;

class SceneObject : public Object {
 public:
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;

  /// Creates an object in the scene being built, else in the active scene; under `parent` when given.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  /// Creates a template root (or a child of a template): it never runs.
  static SceneObject& CreateTemplate(std::string name, SceneObject* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  ///< 0 to kLayerCount - 1.
  Transform transform;

  const std::string& Name() const { return name; }
  bool CompareTag(std::string_view t) const { return tag == t; }
  /// Names from the root down, joined by '/'.
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const;
  /// Activation and deactivation call the enable and disable callbacks synchronously, children included.
  void SetActive(bool active);
  bool IsTemplate() const { return isTemplate; }
  Scene* GetScene() const { return scene; }
  SceneObject* Parent() const;
  SceneObject* Child(int index) const;
  int ChildCount() const { return transform.ChildCount(); }
  SceneObject* FindChild(std::string_view path) const;
  SceneObject* FindDeep(std::string_view name) const;
  void SetParent(SceneObject* parent, bool worldPositionStays = true);

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), TypeOf<T>());
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroyed()) return p;
    return nullptr;
  }
  template <class T>
  T& GetOrAdd() {
    if (T* p = Get<T>()) return *p;
    return Add<T>();
  }
  template <class T>
  void GetAll(std::vector<T*>& out) const {
    for (auto& c : components)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroyed()) out.push_back(p);
  }
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* p = Get<T>()) return p;
    for (Transform* child : transform.Children())
      if (T* p = child->Owner().GetInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetAll<T>(out);
    for (Transform* child : transform.Children()) child->Owner().GetAllInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent())
      if (T* p = o->Get<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  /// Destruction waits for the end of the frame (or `delay` game seconds); children go too.
  static void Destroy(SceneObject& object, float delay = 0);
  static void Destroy(Component& component);
  static void DestroyImmediate(SceneObject& object);
  bool IsPendingDestroy() const { return pendingDestroy; }

  /// The first object with that name among loaded scenes (active ones only unless asked), or nullptr.
  static SceneObject* Find(std::string_view name, bool includeInactive = false);
  static SceneObject* FindWithTag(std::string_view tag);
  template <class T>
  static T* FindOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachLoaded(includeInactive, [&](SceneObject& o) {
      if (!found) found = o.Get<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindAllOfType(bool includeInactive = false) {
    std::vector<T*> found;
    ForEachLoaded(includeInactive, [&](SceneObject& o) {
      o.GetAll<T>(found);
      return false;
    });
    return found;
  }
  /// Walks live objects of loaded scenes in creation order until the visitor returns true.
  static void ForEachLoaded(bool includeInactive, const std::function<bool(SceneObject&)>& visit);

  /// Sends a message to components that have the callback, on this object only.
  void SendCollision(int which, const Collision& collision);  ///< 0 enter, 1 stay, 2 exit.
  void SendTrigger(int which, Collider& other);
  void SendAnimatorMove();
  void SendAnimatorIK(int layer);

 private:
  friend class Engine;
  friend class Scene;
  friend class Instantiator;
  friend class Component;
  friend class Transform;
  friend class SceneManager;
  friend SceneObject& InstantiateInactive(const SceneObject&, SceneObject*);
  void OnParentChanged();
  SceneObject(std::string name, Scene* scene, bool isTemplate);
  void Attach(std::unique_ptr<Component> component, const ComponentType& type);
  void Activate();
  void Deactivate();
  bool Runs() const;

  std::vector<std::unique_ptr<Component>> components;
  Scene* scene = nullptr;
  bool activeSelf = true;
  bool isTemplate = false;
  bool pendingDestroy = false;
  bool pendingDestroyDone = false;  ///< Being torn down: runs no more callbacks.
  bool running = false;  ///< Active in hierarchy as far as callbacks are concerned.
};

/// Copies an object tree. References inside the tree follow the copy; references out of it stay.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr, bool worldPositionStays = false);
SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);
/// A copy that starts switched off: none of its components is created or enabled until it is switched on, so a copy
/// made ahead of its use neither sounds nor shows anything meanwhile.
SceneObject& InstantiateInactive(const SceneObject& original, SceneObject* parent = nullptr);

template <class T>
T* Component::Get() const {
  return owner->Get<T>();
}
template <class T>
T* Component::GetInChildren(bool includeInactive) const {
  return owner->GetInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetInParent() const {
  return owner->GetInParent<T>();
}

}  // namespace bay
