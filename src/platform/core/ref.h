#pragma once
/// `Ref<T>` is the only way to keep a reference to a scene object or component. It reads as none once its target
/// is destroyed, and using none throws. Copying a template redirects references that point inside the copied tree.

#include <compare>
#include <type_traits>

#include "platform/core/object.h"

namespace bay {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Assign(target); }
  Ref(T& target) { Assign(&target); }
  Ref(const Ref& other) : id(RemapScope::Map(other.id)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {
    Assign(other.Get());
    if (!other.Get()) id = RemapScope::Map(other.RawId());
  }
  Ref& operator=(const Ref& other) {
    id = RemapScope::Map(other.id);
    return *this;
  }
  Ref& operator=(T* target) {
    Assign(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    id = {};
    return *this;
  }

  /// The target, or nullptr when none.
  T* Get() const {
    Object* o = ObjectRegistry::Resolve(id);
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  ObjectId RawId() const { return id; }

 private:
  void Assign(T* target) {
    if (!target) {
      id = {};
    } else if constexpr (std::is_base_of_v<Object, T>) {
      id = static_cast<const Object*>(target)->Id();
    } else {
      auto* o = dynamic_cast<const Object*>(target);
      id = o ? o->Id() : ObjectId{};
    }
  }
  T& Deref() const {
    T* p = Get();
    if (!p) throw NullReferenceError("reference to a missing or destroyed object");
    return *p;
  }

  ObjectId id;
};

}  // namespace bay
