/*
 * Holds the parts of a component that don't depend on its concrete type: the enable switch with
 * its lifecycle callbacks, and thin forwards that hand routines and timed calls to the current
 * Engine, with the component as their owner. The engine does that bookkeeping, so these calls need
 * a current Engine.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

// A name that can't be demangled is returned as it came, apart from the prefix cut.
// "bay::AudioSource" becomes "AudioSource"; a "bay::" further inside the name stays.
std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : mangled;
  std::free(out);
  if (name.rfind("bay::", 0) == 0) name = name.substr(5);
  return name;
}

// The owner, type and lifecycle flags keep their defaults, so a copy goes through OnCreate and
// OnStart on its own.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner->transform; }

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  // Without a running owner just the flag is stored, and no callback runs.
  if (!owner || !owner->Runs()) return;
  Engine& engine = Engine::Current();
  if (on) {
    if (!created) {
      // Set before the callback, so a nested SetEnabled can't run OnCreate twice.
      created = true;
      engine.RunCallback(*this, type->onCreate, "OnCreate");
    }
    engine.Register(*this);
    engine.RunCallback(*this, type->onEnable, "OnEnable");
    if (!started) engine.QueueStart(*this);
  } else {
    engine.Unregister(*this);
    engine.RunCallback(*this, type->onDisable, "OnDisable");
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle); }

void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  Engine::Current().AddInvoke(*this, std::move(name), Time::Now() + delay, -1.0f, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float period, std::function<void()> call) {
  Engine::Current().AddInvoke(*this, std::move(name), Time::Now() + delay, period, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { Engine::Current().CancelInvokes(*this, &name); }

void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this, nullptr); }

bool Component::IsInvoking(const std::string& name) const { return Engine::Current().HasInvoke(*this, name); }

}  // namespace bay
