#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/object.h"

namespace bay {

class SceneObject;

/// One-shot callbacks that run just before a pooled object goes back, so owners can let go of it.
class PoolEventProcessor {
 public:
  /// A callback with an identity (target and method, or target and tag), so the same one is never listed twice.
  struct PoolEvent {
    ObjectId ownerId;
    const void* target = nullptr;
    std::array<unsigned char, 16> method{};
    int tag = 0;
    std::function<void(SceneObject&)> call;

    template <class T>
    static PoolEvent Of(T* owner, void (T::*fn)(SceneObject&)) {
      static_assert(sizeof(fn) <= 16, "member function pointer too large");
      PoolEvent e;
      if constexpr (std::is_base_of_v<Object, T>) e.ownerId = owner->Id();
      e.target = owner;
      std::memcpy(e.method.data(), &fn, sizeof(fn));
      e.tag = -1;
      e.call = [owner, fn](SceneObject& o) { (owner->*fn)(o); };
      return e;
    }
    static PoolEvent Of(const Object* owner, int tag, std::function<void(SceneObject&)> call) {
      PoolEvent e;
      if (owner) e.ownerId = owner->Id();
      e.target = owner;
      e.tag = tag;
      e.call = std::move(call);
      return e;
    }
    bool SameAs(const PoolEvent& o) const { return target == o.target && method == o.method && tag == o.tag; }
  };

  void AddBeforeReturnToPoolEvent(const SceneObject& object, PoolEvent event);
  /// Runs the object's callbacks, the last added first, and forgets them.
  void InvokeBeforeReturnToPoolEvents(SceneObject& object);

 private:
  std::map<ObjectId, std::vector<PoolEvent>> beforeReturnToPoolEvent;
};

}  // namespace bay
