/*
 * Drives component callbacks, routines, scheduled calls, destruction and scene changes from one
 * per-frame sequence. Starts, destruction and loads are queued and then worked off by Frame at
 * fixed points. Callbacks can change these lists while they are being walked, so the passes use
 * copies, fixed lengths or moved-out batches, resolve references again just before use, and let
 * Unregister blank slots that Frame compacts later. PerformLoad destroys the old scenes unless the
 * load is additive, runs the builder, then wakes the new objects in execution order. Shutdown
 * tears scenes down through the same DestroyNow path.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/scene_templates.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "platform/system/memory.h"

namespace bay {

namespace detail {
extern thread_local RoutineState* currentRoutine;
extern thread_local Component* currentOwner;
}  // namespace detail

namespace {
// The most recently constructed engine. A destructor clears it only while it still points to that
// engine, so the end of an older engine leaves a newer one reachable.
Engine* current = nullptr;

/// The template roots each scene's last build made, by scene name.
std::map<std::string, std::vector<Ref<SceneObject>>>& BuiltTemplates() {
  static std::map<std::string, std::vector<Ref<SceneObject>>> built;
  return built;
}
}  // namespace

void scene_templates::NoteBuilt(const std::string& scene, SceneObject& root) {
  BuiltTemplates()[scene].emplace_back(&root);
}

void scene_templates::ReleaseBuiltFor(const std::string& scene) {
  auto it = BuiltTemplates().find(scene);
  if (it == BuiltTemplates().end()) return;
  // DestroyNow can run callbacks, so the list leaves the map first; a NoteBuilt for the same scene
  // during the loop then starts a fresh list instead of growing this one.
  std::vector<Ref<SceneObject>> roots = std::move(it->second);
  BuiltTemplates().erase(it);
  for (Ref<SceneObject>& r : roots)
    if (SceneObject* o = r.Get()) Engine::Current().DestroyNow(*o);
}

void scene_templates::Forget() { BuiltTemplates().clear(); }

Engine::Engine() {
  persistent = std::make_unique<Scene>("KeptAcrossLoads", -1);
  persistent->loaded = true;
  templates = std::make_unique<Scene>("Templates", -1);
  current = this;
}

Engine::~Engine() {
  Shutdown();
  if (current == this) current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::AddModule(EngineModule* module) {
  if (std::find(modules.begin(), modules.end(), module) == modules.end()) modules.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) { std::erase(modules, module); }

void Engine::ReportException(const Component& c, const char* what, const std::exception* e) {
  std::string path = c.owner ? c.owner->Path() : std::string("?");
  Log::Error("{} ({}.{}): {}", path, c.TypeName(), what, e ? e->what() : "unknown exception");
}

void Engine::RunCallback(Component& c, void (*fn)(Component&), const char* what) {
  if (!fn) return;
  try {
    fn(c);
  } catch (const std::exception& e) {
    ReportException(c, what, &e);
  } catch (...) {
    ReportException(c, what, nullptr);
  }
}

// Lists the component once for each per-frame callback its type has, and the live flag stops a
// second listing. Buckets are sorted by order, with registration order inside each, so a component
// that is unregistered and registered again moves to the end of its order.
void Engine::Register(Component& c) {
  if (c.live) return;
  c.live = true;
  const ComponentType& t = *c.type;
  if (t.onPhysicsStep) physicsList[t.order].push_back(&c);
  if (t.onFrame) frameList[t.order].push_back(&c);
  if (t.onLateFrame) lateList[t.order].push_back(&c);
}

void Engine::Unregister(Component& c) {
  if (!c.live) return;
  c.live = false;
  const ComponentType& t = *c.type;
  auto drop = [&](Bucket& b, bool& dirty) {
    auto it = b.find(t.order);
    if (it == b.end()) return;
    // The slot is blanked, not erased, because RunList may be walking this vector by index and an
    // erase would shift the components after it. Frame removes the blanks once its passes are
    // over.
    for (auto& p : it->second)
      if (p == &c) p = nullptr;
    dirty = true;
  };
  if (t.onPhysicsStep) drop(physicsList, physicsDirty);
  if (t.onFrame) drop(frameList, frameDirty);
  if (t.onLateFrame) drop(lateList, lateDirty);
}

void Engine::Compact(Bucket& bucket) {
  for (auto& [order, list] : bucket) std::erase(list, nullptr);
}

void Engine::QueueStart(Component& c) {
  if (c.type->onStart || !c.started) pendingStarts.emplace_back(&c);
}

void Engine::RunPendingStarts() {
  while (!pendingStarts.empty()) {
    // Taking the batch out lets OnStart queue further components. The outer loop picks those up
    // before returning, so execution order holds within a batch but not across batches.
    auto batch = std::move(pendingStarts);
    pendingStarts.clear();
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      // A reference that no longer resolves sorts as order 0, which keeps the comparison
      // consistent; the loop below then skips it.
      Component* x = a.Get();
      Component* y = b.Get();
      return (x ? x->type->order : 0) < (y ? y->type->order : 0);
    });
    for (auto& r : batch) {
      Component* c = r.Get();
      if (!c || c->started || !c->live) continue;
      // Set before the call, so a start that throws is reported once and not tried again.
      c->started = true;
      RunCallback(*c, c->type->onStart, "OnStart");
    }
  }
}

void Engine::RunList(Bucket& bucket, void (*ComponentType::*fn)(Component&), const char* what) {
  for (auto& [order, list] : bucket) {
    size_t n = list.size();  // components added during the pass run from the next frame
    for (size_t i = 0; i < n; ++i) {
      // Read by index each time, since a callback that registers a component can reallocate this
      // vector.
      Component* c = list[i];
      if (!c || !c->live) continue;
      RunCallback(*c, c->type->*fn, what);
    }
  }
}

// Spends the frame's time in whole fixed steps and carries the rest over: with a step of 0.02 and
// a delta of 0.05, two steps run and about 0.01 remains. The small tolerance lets a step run when
// rounding leaves the sum just short of it.
void Engine::RunPhysicsSteps() {
  accumulator += Time::Delta();
  float step = Time::FixedDelta();
  while (accumulator >= step - 1e-7) {
    accumulator -= step;
    Time::BeginFixedStep();
    // Components enabled by one step get their start before the next step calls them.
    RunPendingStarts();
    RunList(physicsList, &ComponentType::onPhysicsStep, "OnPhysicsStep");
    for (EngineModule* m : std::vector<EngineModule*>(modules)) m->OnPhysicsStep(step);
    Time::EndFixedStep();
    // Read again because a callback may have changed the fixed step.
    step = Time::FixedDelta();
  }
}

void Engine::Frame(float realDelta) {
  Time::BeginFrame(realDelta, appPaused);
  ++frameCount;
  // Modules are called over a copy so that a call may add or remove modules. One removed during a
  // pass is still called in that pass, so it must stay alive until the pass ends.
  for (EngineModule* m : std::vector<EngineModule*>(modules)) m->OnInput();
  RunPendingStarts();
  RunPhysicsSteps();
  // The physics steps may have enabled more components, and these must start before their first
  // OnFrame.
  RunPendingStarts();
  RunList(frameList, &ComponentType::onFrame, "OnFrame");
  RunRoutines(false);
  RunInvokes();
  Tween::Step();
  for (EngineModule* m : std::vector<EngineModule*>(modules)) m->OnAnimate(Time::Delta());
  RunList(lateList, &ComponentType::onLateFrame, "OnLateFrame");
  for (EngineModule* m : std::vector<EngineModule*>(modules)) m->OnRender();
  RunRoutines(true);
  for (EngineModule* m : std::vector<EngineModule*>(modules)) m->OnEndFrame();
  RunDestruction();
  RunSceneSwitch();
  if (physicsDirty) Compact(physicsList), physicsDirty = false;
  if (frameDirty) Compact(frameList), frameDirty = false;
  if (lateDirty) Compact(lateList), lateDirty = false;
}

// ---- Routines ----

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  auto state = routine.State();
  if (!state || state->done) return {};
  if (!owner.owner || !owner.owner->Runs()) {
    Log::Warning("{}: a routine cannot start while the object is inactive", owner.owner ? owner.owner->Path() : "?");
    return {};
  }
  // Listed before it first runs, so that a StopRoutines call from its own body finds it. The
  // resume then works on a copy, because a nested StartRoutine can reallocate the vector. The body
  // runs up to its first wait right here, not in the next pass.
  routines.push_back({Ref<Component>(&owner), state});
  RoutineEntry entry = routines.back();
  ResumeRoutine(entry);
  return {state};
}

void Engine::ResumeRoutine(RoutineEntry& entry) {
  RoutineState& s = *entry.state;
  if (s.done || s.stopRequested || s.running) return;
  Component* owner = entry.owner.Get();
  if (!owner) {
    s.stopRequested = true;
    return;
  }
  // Routines nest when a body starts another one, so the outer values are put back after the inner
  // one suspends or ends.
  RoutineState* savedRoutine = detail::currentRoutine;
  Component* savedOwner = detail::currentOwner;
  detail::currentRoutine = &s;
  detail::currentOwner = owner;
  s.running = true;
  // Cleared so that an old wait is not reused; a body that suspends without a new request resumes
  // in the next pass that is not the end-of-frame one.
  s.wait = WaitRequest{WaitKind::None};
  try {
    s.handle.resume();
  } catch (const std::exception& e) {
    ReportException(*owner, "routine", &e);
    // A routine that throws counts as finished, which also releases a parent waiting on it.
    s.done = true;
  } catch (...) {
    ReportException(*owner, "routine", nullptr);
    s.done = true;
  }
  s.running = false;
  detail::currentRoutine = savedRoutine;
  detail::currentOwner = savedOwner;
}

bool Engine::WaitSatisfied(const WaitRequest& w, bool endOfFrame) const {
  switch (w.kind) {
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::None:
    case WaitKind::NextFrame: return !endOfFrame;
    case WaitKind::GameSeconds: return !endOfFrame && Time::Now() >= w.until;
    case WaitKind::RealSeconds: return !endOfFrame && Time::RealNow() >= w.until;
    case WaitKind::Until: return !endOfFrame && (!w.condition || w.condition());
    // This wait ignores which pass is running, so a parent resumes in the first pass that reaches
    // it after the child has finished or been stopped.
    case WaitKind::Child: return !w.child || w.child->done || w.child->stopRequested;
  }
  return true;
}

void Engine::RunRoutines(bool endOfFrame) {
  // Routines started during the pass have already run their first stretch, so the fixed count
  // keeps them from being resumed again in it. The second bound covers a list that shrinks
  // meanwhile.
  size_t n = routines.size();
  for (size_t i = 0; i < n && i < routines.size(); ++i) {
    RoutineEntry entry = routines[i];
    RoutineState& s = *entry.state;
    if (s.done || s.stopRequested) continue;
    bool ready = false;
    try {
      ready = WaitSatisfied(s.wait, endOfFrame);
    } catch (const std::exception& e) {
      if (Component* c = entry.owner.Get()) ReportException(*c, "routine condition", &e);
      s.stopRequested = true;
      continue;
    }
    if (ready) ResumeRoutine(entry);
  }
  // Stopping a routine only marks it; entries leave the list here, after the loop, so its indices
  // stay valid.
  std::erase_if(routines, [](const RoutineEntry& e) {
    return (e.state->done || e.state->stopRequested || !e.owner) && !e.state->running;
  });
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& e : routines)
    if (e.owner.RawId() == owner.Id()) e.state->stopRequested = true;
}

void Engine::StopRoutine(const RoutineHandle& handle) {
  if (auto s = handle.state.lock()) s->stopRequested = true;
}

// ---- Calls by name ----

void Engine::AddInvoke(Component& owner, std::string name, double due, float period, std::function<void()> call) {
  invokes.push_back({Ref<Component>(&owner), std::move(name), due, period, std::move(call), invokeSequence++});
}

void Engine::CancelInvokes(const Component& owner, const std::string* name) {
  std::erase_if(invokes, [&](const InvokeEntry& e) {
    // A null name matches every call the owner has scheduled, which is what destruction asks for.
    return e.owner.RawId() == owner.Id() && (!name || e.name == *name);
  });
}

bool Engine::HasInvoke(const Component& owner, const std::string& name) const {
  for (auto& e : invokes)
    if (e.owner.RawId() == owner.Id() && e.name == name) return true;
  return false;
}

// Due calls are copied out before the first one runs, because a call may add or cancel entries.
// Whatever it schedules waits for the next frame, even if already due.
void Engine::RunInvokes() {
  double now = Time::Now();
  std::vector<InvokeEntry> due;
  for (auto it = invokes.begin(); it != invokes.end();) {
    if (!it->owner) {
      it = invokes.erase(it);
    } else if (it->due <= now) {
      due.push_back(*it);
      if (it->period > 0) {
        // Advances from the due time, not from now, so the rhythm does not drift. Each entry fires
        // at most once per frame: due at 1.0 with period 0.5, at time 2.2 it fires once and moves
        // to 1.5, catching up over later frames.
        it->due += std::max(it->period, 0.0001f);
        ++it;
      } else {
        it = invokes.erase(it);
      }
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& e : due) {
    // An earlier call in this batch may have destroyed the owner.
    Component* c = e.owner.Get();
    if (!c) continue;
    try {
      e.call();
    } catch (const std::exception& ex) {
      ReportException(*c, e.name.c_str(), &ex);
    }
  }
}

// ---- Destruction ----

void Engine::QueueDestroy(SceneObject& o, double at) {
  if (o.pendingDestroyDone) return;
  // An object due now is flagged at once but stays in place until RunDestruction; one due later is
  // only queued.
  if (at <= Time::Now()) o.pendingDestroy = true;
  destroyQueue.emplace_back(Ref<SceneObject>(&o), at);
}

void Engine::QueueDestroy(Component& c) { componentDestroyQueue.emplace_back(&c); }

void Engine::DestroyNow(SceneObject& o) {
  if (o.pendingDestroyDone) return;
  // Children first, so a parent's callbacks never see half-destroyed children.
  auto children = o.transform.children;
  // Walks a copy, since each child removes itself from this object's child list as it goes.
  for (Transform* c : children) DestroyNow(c->Owner());
  if (o.running) o.Deactivate();
  // Set before the callbacks, so an OnDestroy that destroys this object again returns at the top.
  o.pendingDestroyDone = true;
  for (auto& c : o.components) {
    StopRoutines(*c);
    CancelInvokes(*c, nullptr);
    if (c->created && !o.isTemplate) RunCallback(*c, c->type->onDestroy, "OnDestroy");
  }
  // Ids are released only after every OnDestroy has run, so those callbacks can still resolve
  // sibling components.
  for (auto& c : o.components) {
    c->destroyed = true;
    ObjectRegistry::Release(c->id);
  }
  o.destroyed = true;
  ObjectRegistry::Release(o.id);
  if (o.transform.parent) std::erase(o.transform.parent->children, &o.transform);
  o.transform.parent = nullptr;
  Scene* s = o.scene;
  if (s) {
    for (auto& p : s->objects) {
      if (p.get() == &o) {
        // Leaves an empty slot, because a caller may be walking the scene's objects;
        // RunDestruction sweeps the slots later. The object may be freed here, so nothing after
        // this may touch it.
        p.reset();
        break;
      }
    }
  }
}

void Engine::RunDestruction() {
  double now = Time::Now();
  // Components queued by the callbacks below wait for the next frame, while objects they queue as
  // due now are still picked up further down.
  auto components = std::move(componentDestroyQueue);
  componentDestroyQueue.clear();
  for (auto& r : components) {
    Component* c = r.Get();
    if (!c) continue;
    SceneObject& o = *c->owner;
    if (c->live) {
      Unregister(*c);
      RunCallback(*c, c->type->onDisable, "OnDisable");
    }
    StopRoutines(*c);
    CancelInvokes(*c, nullptr);
    if (c->created) RunCallback(*c, c->type->onDestroy, "OnDestroy");
    c->destroyed = true;
    ObjectRegistry::Release(c->id);
    std::erase_if(o.components, [c](auto& p) { return p.get() == c; });
  }
  std::vector<Ref<SceneObject>> ready;
  std::erase_if(destroyQueue, [&](auto& e) {
    if (!e.first) return true;
    if (e.second <= now) {
      // Collected first, because OnDestroy may queue more objects and must not change destroyQueue
      // during the erase.
      ready.push_back(e.first);
      return true;
    }
    return false;
  });
  for (auto& r : ready)
    if (SceneObject* o = r.Get()) DestroyNow(*o);
  for (auto& s : scenes) std::erase(s->objects, nullptr);
  std::erase(persistent->objects, nullptr);
  std::erase(templates->objects, nullptr);
}

void Engine::DestroySceneObjects(Scene& scene) {
  std::vector<Ref<SceneObject>> roots;
  for (auto& p : scene.objects)
    if (p && !p->transform.parent) roots.emplace_back(p.get());
  for (auto& r : roots)
    if (SceneObject* o = r.Get()) DestroyNow(*o);
  scene.objects.clear();
}

// ---- Scenes ----

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes)
    if (s->loaded) out.push_back(s.get());
  out.push_back(persistent.get());
  return out;
}

void Engine::RequestLoad(std::shared_ptr<AsyncLoad> load) { loads.push_back(std::move(load)); }

void Engine::RunSceneSwitch() {
  // Loading runs callbacks that may request further loads; the copy leaves those for the next
  // frame.
  auto pending = loads;
  for (auto& load : pending) {
    if (load->done) continue;
    if (load->framesWaited++ == 0 && !load->allowActivation) {
      load->progress = 0.9f;
      continue;
    }
    load->progress = 0.9f;
    // A load held back by allowActivation stays at 0.9 and is looked at again each frame; one
    // allowed from the start loads at its first switch.
    if (!load->allowActivation) continue;
    PerformLoad(*load);
    load->progress = 1.0f;
    load->done = true;
  }
  std::erase_if(loads, [](auto& l) { return l->done; });
}

void Engine::PerformLoad(AsyncLoad& load) {
  SceneBuilder builder;
  int index = 0;
  // Checked before anything is unloaded, so an unknown name leaves the current scenes in place.
  if (!SceneManager::Find(load.sceneName, builder, index)) return;
  if (!load.additive) {
    // Moved out so that LoadedScenes does not list scenes being torn down. The local list keeps
    // each Scene alive until the modules and listeners have been told.
    auto old = std::move(scenes);
    scenes.clear();
    for (auto& s : old) {
      DestroySceneObjects(*s);
      s->loaded = false;
      for (EngineModule* m : std::vector<EngineModule*>(modules)) m->OnSceneUnloaded(*s);
      SceneManager::sceneUnloaded.Raise(*s);
    }
    active = nullptr;
  }
  auto scene = std::make_unique<Scene>(load.sceneName, index);
  Scene& s = *scene;
  scenes.push_back(std::move(scene));
  if (!load.additive || !active) active = &s;
  // The earlier build's templates go before the builder makes its own again.
  scene_templates::ReleaseBuiltFor(s.name);
  Scene* savedBuilding = building;
  building = &s;
  s.building = true;
  try {
    builder(s);
  } catch (const std::exception& e) {
    // The scene is still activated after this, with the objects the builder made before it threw.
    Log::Error("scene {}: building failed: {}", s.name, e.what());
  }
  s.building = false;
  building = savedBuilding;
  // Loaded before it wakes, so creation and enable callbacks can find the scene's other objects.
  s.loaded = true;
  ActivateBuiltScene(s);
  SceneManager::sceneLoaded.Raise(s);
  // The old scene's memory has gone back to the allocator and the new one has taken what it needs of it; the rest
  // goes back to the system, so going back and forth between a big scene and a small one does not hold the big
  // one's pages for ever.
  if (!load.additive) Memory::ReleaseFreedPages();
}

void Engine::ActivateBuiltScene(Scene& scene) {
  // Every component wakes in execution order; within one order, in creation order.
  struct Item {
    Ref<Component> c;
    int order;
    size_t seq;
  };
  std::vector<Item> items;
  size_t seq = 0;
  for (auto& p : scene.objects) {
    if (!p) continue;
    for (auto& c : p->components) items.push_back({Ref<Component>(c.get()), c->type->order, seq++});
  }
  std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.order < b.order; });
  // Every running flag is set before the first callback, so the activity check below does not
  // depend on wake order.
  for (auto& p : scene.objects)
    if (p) p->running = p->Runs();
  for (auto& item : items) {
    Component* c = item.c.Get();
    if (!c || !c->owner->running) continue;
    // OnCreate and OnEnable run back to back for each component: with A at order 0 and B at order
    // 1, A gets both before B gets either. OnStart waits for RunPendingStarts.
    if (!c->created) {
      c->created = true;
      RunCallback(*c, c->type->onCreate, "OnCreate");
    }
    // Checked after OnCreate, which may have disabled the component or its object, or already
    // caused it to be registered.
    if (c->enabled && c->owner->running && !c->live) {
      Register(*c);
      RunCallback(*c, c->type->onEnable, "OnEnable");
      QueueStart(*c);
    }
  }
}

void Engine::LoadSceneNow(const std::string& name, bool additive) {
  AsyncLoad load;
  load.sceneName = SceneManager::Resolve(name);
  load.additive = additive;
  // Skips the queue, so allowActivation is not consulted and the scene is awake on return.
  PerformLoad(load);
}

void Engine::SendPause(bool paused) {
  appPaused = paused;
  SceneObject::ForEachLoaded(false, [&](SceneObject& o) {
    // The size is read on each turn because a callback may add components to the object.
    for (size_t i = 0; i < o.components.size(); ++i) {
      Component* c = o.components[i].get();
      if (!c->type->onPause || !c->IsActiveAndEnabled()) continue;
      // This callback takes an extra argument and does not fit RunCallback, so its exceptions are
      // caught here.
      try {
        c->type->onPause(*c, paused);
      } catch (const std::exception& e) {
        ReportException(*c, "OnPause", &e);
      }
    }
    return false;
  });
}

void Engine::SendQuit() {
  SceneObject::ForEachLoaded(true, [&](SceneObject& o) {
    for (size_t i = 0; i < o.components.size(); ++i) {
      Component* c = o.components[i].get();
      if (c->type->onQuit) RunCallback(*c, c->type->onQuit, "OnQuit");
    }
    return false;
  });
}

void Engine::RunDebugGui() {
  SceneObject::ForEachLoaded(false, [&](SceneObject& o) {
    for (size_t i = 0; i < o.components.size(); ++i) {
      Component* c = o.components[i].get();
      if (c->type->onDebugGui && c->IsActiveAndEnabled()) RunCallback(*c, c->type->onDebugGui, "OnDebugGui");
    }
    return false;
  });
}

void Engine::Shutdown() {
  loads.clear();
  for (auto& s : scenes) DestroySceneObjects(*s);
  scenes.clear();
  DestroySceneObjects(*persistent);
  DestroySceneObjects(*templates);
  scene_templates::Forget();
  // The lists are emptied after the scenes, because OnDestroy callbacks can still add to them.
  routines.clear();
  invokes.clear();
  Tween::KillAll();
  pendingStarts.clear();
  destroyQueue.clear();
  physicsList.clear();
  frameList.clear();
  lateList.clear();
  active = nullptr;
  appPaused = false;
  ObjectRegistry::Rewind();
}

}  // namespace bay
