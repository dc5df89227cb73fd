/*
 * Lets a plain class act as a component without virtual callbacks. For a type T, MakeComponentType
 * tests at compile time which callbacks exist and stores a small thunk for each in a
 * ComponentType; TypeOf builds that record on first use and returns the same one afterwards. A
 * Component points to its record, so code that knows just the base class can reach T's methods
 * through the function pointers, skip types by the callbacks mask, and copy the object through
 * clone.
 */
#pragma once
/// `Component` is the base of every behaviour attached to a scene object. A component defines, as public
/// members, only the callbacks it needs; `SceneObject::Add<T>()` finds them at compile time:
///   OnCreate, OnEnable, OnStart, OnPhysicsStep, OnFrame, OnLateFrame, OnDisable, OnDestroy,
///   OnCollisionEnter/Stay/Exit(const Collision&), OnTriggerEnter/Stay/Exit(Collider&),
///   OnPause(bool paused), OnQuit, OnAnimatorMove, OnAnimatorIK(int layer), OnDebugGui.
/// A type may set `static constexpr int kExecutionOrder` (default 0): lower runs first, at scene load too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

class SceneObject;
class Transform;
class Component;
struct Collision;
class Collider;

// Enter, Stay and Exit share one bit, so kCbCollision or kCbTrigger says that at least one of the
// three exists; the pointer for the wanted one can still be null. A type with just OnEnable and
// OnDisable has the mask 2 + 64 = 66.
enum CallbackBit : uint32_t {
  kCbCreate = 1u << 0,
  kCbEnable = 1u << 1,
  kCbStart = 1u << 2,
  kCbPhysicsStep = 1u << 3,
  kCbFrame = 1u << 4,
  kCbLateFrame = 1u << 5,
  kCbDisable = 1u << 6,
  kCbDestroy = 1u << 7,
  kCbCollision = 1u << 8,
  kCbTrigger = 1u << 9,
  kCbPause = 1u << 10,
  kCbQuit = 1u << 11,
  kCbAnimatorMove = 1u << 12,
  kCbAnimatorIK = 1u << 13,
  kCbDebugGui = 1u << 14,
};

/// What the host knows of a component type: its callbacks and how to copy it.
struct ComponentType {
  // Points into a static string made by MakeComponentType, so it is not to be freed.
  const char* name = "";
  int order = 0;
  uint32_t callbacks = 0;
  // This pointer and those down to onDebugGui stay null when the type has no such method.
  void (*onCreate)(Component&) = nullptr;
  void (*onEnable)(Component&) = nullptr;
  void (*onStart)(Component&) = nullptr;
  void (*onPhysicsStep)(Component&) = nullptr;
  void (*onFrame)(Component&) = nullptr;
  void (*onLateFrame)(Component&) = nullptr;
  void (*onDisable)(Component&) = nullptr;
  void (*onDestroy)(Component&) = nullptr;
  void (*onCollisionEnter)(Component&, const Collision&) = nullptr;
  void (*onCollisionStay)(Component&, const Collision&) = nullptr;
  void (*onCollisionExit)(Component&, const Collision&) = nullptr;
  void (*onTriggerEnter)(Component&, Collider&) = nullptr;
  void (*onTriggerStay)(Component&, Collider&) = nullptr;
  void (*onTriggerExit)(Component&, Collider&) = nullptr;
  void (*onPause)(Component&, bool) = nullptr;
  void (*onQuit)(Component&) = nullptr;
  void (*onAnimatorMove)(Component&) = nullptr;
  void (*onAnimatorIK)(Component&, int) = nullptr;
  void (*onDebugGui)(Component&) = nullptr;
  // Gives null for a type that can't be copied. A fresh copy has no owner or type set yet.
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
};

std::string DemangleTypeName(const char* mangled);

template <class T>
const ComponentType& TypeOf();

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  // Needs an owner to be set and doesn't check for one, whereas IsActiveAndEnabled copes with
  // null.
  SceneObject& Owner() const { return *owner; }
  Transform& GetTransform() const;
  const ComponentType& Type() const { return *type; }
  // Falls back to "Component" while no type record is set, as inside a constructor.
  const char* TypeName() const { return type ? type->name : "Component"; }

  bool Enabled() const { return enabled; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* Get() const;
  template <class T>
  T* GetInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetInParent() const;

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  /// Schedules a call by name after a game-time delay; it runs until the object is destroyed, even while inactive.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float period, std::function<void()> call);
  /// Removes every pending call of that name.
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Instantiator;
  SceneObject* owner = nullptr;
  const ComponentType* type = nullptr;
  bool enabled = true;
  // Set just before OnCreate runs, so later enables skip it.
  bool created = false;
  // While this is false, enabling the component on a running object queues OnStart.
  bool started = false;
  bool live = false;  ///< Enabled callbacks are registered with the engine.
};

namespace detail {
// The cast is unchecked: c must really be a T, which holds when clone is reached through the
// object's own type record.
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(c));
  } else {
    return nullptr;
  }
}
template <class T>
constexpr int ExecutionOrderOf() {
  // The test also finds a constant in a base class, so a derived component inherits its base's
  // order unless it sets its own.
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}
template <class T>
ComponentType MakeComponentType() {
  ComponentType t;
  // One string per T that lives until the program ends; with a plain local, t.name would dangle
  // after the return.
  static const std::string name = DemangleTypeName(typeid(T).name());
  t.name = name.c_str();
  t.order = ExecutionOrderOf<T>();
  t.clone = &CloneComponent<T>;
// The tests run outside T, so a private or misspelt callback is no error: it is just left out of
// the record. The thunks capture nothing, which lets them convert to plain function pointers.
#define BAY_CALLBACK0(Method, field, bit)                                    \
  if constexpr (requires(T& x) { x.Method(); }) {                            \
    t.field = [](Component& c) { static_cast<T&>(c).Method(); };             \
    t.callbacks |= bit;                                                      \
  }
  BAY_CALLBACK0(OnCreate, onCreate, kCbCreate)
  BAY_CALLBACK0(OnEnable, onEnable, kCbEnable)
  BAY_CALLBACK0(OnStart, onStart, kCbStart)
  BAY_CALLBACK0(OnPhysicsStep, onPhysicsStep, kCbPhysicsStep)
  BAY_CALLBACK0(OnFrame, onFrame, kCbFrame)
  BAY_CALLBACK0(OnLateFrame, onLateFrame, kCbLateFrame)
  BAY_CALLBACK0(OnDisable, onDisable, kCbDisable)
  BAY_CALLBACK0(OnDestroy, onDestroy, kCbDestroy)
  BAY_CALLBACK0(OnQuit, onQuit, kCbQuit)
  BAY_CALLBACK0(OnAnimatorMove, onAnimatorMove, kCbAnimatorMove)
  BAY_CALLBACK0(OnDebugGui, onDebugGui, kCbDebugGui)
#undef BAY_CALLBACK0
  if constexpr (requires(T& x, const Collision& c) { x.OnCollisionEnter(c); }) {
    // The argument is part of the test: a method that can't take a const Collision& isn't picked
    // up.
    t.onCollisionEnter = [](Component& c, const Collision& k) { static_cast<T&>(c).OnCollisionEnter(k); };
    t.callbacks |= kCbCollision;
  }
  if constexpr (requires(T& x, const Collision& c) { x.OnCollisionStay(c); }) {
    t.onCollisionStay = [](Component& c, const Collision& k) { static_cast<T&>(c).OnCollisionStay(k); };
    t.callbacks |= kCbCollision;
  }
  if constexpr (requires(T& x, const Collision& c) { x.OnCollisionExit(c); }) {
    t.onCollisionExit = [](Component& c, const Collision& k) { static_cast<T&>(c).OnCollisionExit(k); };
    t.callbacks |= kCbCollision;
  }
  if constexpr (requires(T& x, Collider& c) { x.OnTriggerEnter(c); }) {
    t.onTriggerEnter = [](Component& c, Collider& k) { static_cast<T&>(c).OnTriggerEnter(k); };
    t.callbacks |= kCbTrigger;
  }
  if constexpr (requires(T& x, Collider& c) { x.OnTriggerStay(c); }) {
    t.onTriggerStay = [](Component& c, Collider& k) { static_cast<T&>(c).OnTriggerStay(k); };
    t.callbacks |= kCbTrigger;
  }
  if constexpr (requires(T& x, Collider& c) { x.OnTriggerExit(c); }) {
    t.onTriggerExit = [](Component& c, Collider& k) { static_cast<T&>(c).OnTriggerExit(k); };
    t.callbacks |= kCbTrigger;
  }
  if constexpr (requires(T& x) { x.OnPause(true); }) {
    // The true in the test above is not passed on; it just checks that the method accepts a bool.
    t.onPause = [](Component& c, bool p) { static_cast<T&>(c).OnPause(p); };
    t.callbacks |= kCbPause;
  }
  if constexpr (requires(T& x) { x.OnAnimatorIK(0); }) {
    t.onAnimatorIK = [](Component& c, int layer) { static_cast<T&>(c).OnAnimatorIK(layer); };
    t.callbacks |= kCbAnimatorIK;
  }
  return t;
}
}  // namespace detail

template <class T>
const ComponentType& TypeOf() {
  // Built once per T and constant from then on, so pointers to it stay good while components use
  // them.
  static const ComponentType type = detail::MakeComponentType<T>();
  return type;
}

}  // namespace bay
