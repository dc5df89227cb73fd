#pragma once
/// A list of (owner, operation) listeners. Listeners are removable by identity, raised over a copy (so handlers may
/// add or remove listeners), and silent once their owner is destroyed.

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/object.h"

namespace bay {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a member function of an object; adding the same pair again adds a second call, as callback lists do.
  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    listeners.push_back({OwnerId(owner), KeyOf(owner, method), [owner, method](Args... a) { (owner->*method)(a...); }});
  }
  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    RemoveKey(KeyOf(owner, method));
  }
  template <class T>
  bool Contains(T* owner, void (T::*method)(Args...)) const {
    Key k = KeyOf(owner, method);
    for (auto& l : listeners)
      if (l.key == k) return true;
    return false;
  }
  /// Adds a free handler tied to an owner and a tag of the caller's choice; the pair is its identity.
  void Add(const Object* owner, int tag, Handler handler) {
    Key k{};
    k.object = owner;
    k.tag = tag;
    listeners.push_back({OwnerId(owner), k, std::move(handler)});
  }
  void Remove(const Object* owner, int tag) {
    Key k{};
    k.object = owner;
    k.tag = tag;
    RemoveKey(k);
  }
  /// Removes every listener of an owner.
  void RemoveAll(const Object* owner) {
    std::erase_if(listeners, [owner](const Listener& l) { return l.key.object == owner; });
  }
  void Clear() { listeners.clear(); }
  size_t Count() const { return listeners.size(); }
  bool Empty() const { return listeners.empty(); }

  void Raise(Args... args) const {
    auto copy = listeners;
    for (auto& l : copy) {
      if (!l.owner.IsNone() && !ObjectRegistry::Resolve(l.owner)) continue;
      l.handler(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Key {
    const void* object = nullptr;
    std::array<unsigned char, 16> method{};
    int tag = 0;
    bool operator==(const Key& o) const { return object == o.object && method == o.method && tag == o.tag; }
  };
  struct Listener {
    ObjectId owner;
    Key key;
    Handler handler;
  };
  template <class T>
  static ObjectId OwnerId(const T* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return owner ? static_cast<const Object*>(owner)->Id() : ObjectId{};
    } else {
      auto* o = dynamic_cast<const Object*>(owner);
      return o ? o->Id() : ObjectId{};
    }
  }
  template <class T>
  static Key KeyOf(T* owner, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= 16, "member function pointer too large");
    Key k{};
    k.object = owner;
    std::memcpy(k.method.data(), &method, sizeof(method));
    k.tag = -1;
    return k;
  }
  void RemoveKey(const Key& k) {
    // Removes one registration, the most recent, as callback lists do.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
      if (it->key == k) {
        listeners.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<Listener> listeners;
};

}  // namespace bay
