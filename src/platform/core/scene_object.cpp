/*
 * Manages the life of scene objects: creating them, switching them on and off, finding them,
 * passing events to their components and copying whole trees. A scene owns its objects and an
 * object owns its components, while parent links are plain pointers through the transforms. The
 * running flag records whether an object has been activated, and Runs computes whether it should
 * be; methods that change activity or parentage compare the two and call Activate or Deactivate on
 * a difference. Copying reserves ids first, builds the objects, clones the components and wakes
 * the result last.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_templates.h"
#include "platform/core/time.h"

namespace bay {

SceneObject::SceneObject(std::string n, Scene* s, bool tmpl)
    : name(std::move(n)), transform(*this), scene(s), isTemplate(tmpl) {}

SceneObject::~SceneObject() {
  // Components first, while the transform they may read still exists.
  components.clear();
}

namespace {
// Objects made during a build belong to the scene being built, not to the active one. The
// persistent scene is the fallback when neither exists.
Scene& TargetScene() {
  Engine& e = Engine::Current();
  if (e.BuildingScene()) return *e.BuildingScene();
  if (e.ActiveScene()) return *e.ActiveScene();
  return e.PersistentScene();
}
}  // namespace

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  Scene& scene = parent ? *parent->scene : TargetScene();
  // A child of a template becomes a template too, so it does not run either.
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), &scene, parent && parent->isTemplate));
  SceneObject& o = *owned;
  scene.objects.push_back(std::move(owned));
  if (parent) {
    // Both directions of the link are needed: the parent pointer for walking up, the children list
    // for walking down.
    o.transform.parent = &parent->transform;
    parent->transform.children.push_back(&o.transform);
    o.transform.MarkDirty(true);
  }
  // No callbacks are due because there are no components yet. If this is true, components attached
  // later get their callbacks at once from Attach; during a scene build it is false and they wait
  // for Activate.
  o.running = o.Runs();
  return o;
}

SceneObject& SceneObject::CreateTemplate(std::string name, SceneObject* parent) {
  // With a parent, the template flag and the scene come from that parent, so only root templates
  // reach the code below.
  if (parent) return Create(std::move(name), parent);
  Engine& engine = Engine::Current();
  Scene& scene = engine.TemplateScene();
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), &scene, true));
  SceneObject& o = *owned;
  scene.objects.push_back(std::move(owned));
  // Templates made during a build are recorded under that scene's name.
  if (Scene* building = engine.BuildingScene()) scene_templates::NoteBuilt(building->Name(), o);
  return o;
}

std::string SceneObject::Path() const {
  std::string path = name;
  // Names are added in front while walking up, so a Wheel under Body under Car gives
  // "Car/Body/Wheel".
  for (const SceneObject* p = Parent(); p; p = p->Parent()) path = p->name + "/" + path;
  return path;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->Parent())
    if (!o->activeSelf) return false;
  return true;
}

// Being active is not enough: templates, objects in a scene still being built and objects already
// destroyed do not run.
bool SceneObject::Runs() const {
  return !isTemplate && scene && !scene->building && !pendingDestroyDone && ActiveInHierarchy();
}

SceneObject* SceneObject::Parent() const { return transform.parent ? &transform.parent->Owner() : nullptr; }

SceneObject* SceneObject::Child(int index) const {
  Transform* t = transform.Child(index);
  return t ? &t->Owner() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  Transform* t = transform.Find(path);
  return t ? &t->Owner() : nullptr;
}

SceneObject* SceneObject::FindDeep(std::string_view n) const {
  Transform* t = transform.FindDeep(n);
  return t ? &t->Owner() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  transform.SetParent(parent ? &parent->transform : nullptr, worldPositionStays);
}

void SceneObject::OnParentChanged() {
  // A child takes its root's scene; moving under an inactive parent deactivates it and the reverse.
  Scene* rootScene = transform.Root()->Owner().scene;
  // Compared by scene, so a move within one scene skips the transfer and leaves the order of
  // objects alone.
  if (rootScene != scene && rootScene) {
    std::vector<SceneObject*> tree;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
      tree.push_back(&o);
      for (Transform* c : o.transform.children) collect(c->Owner());
    };
    collect(*this);
    // Each object's owning pointer moves to the new scene, while the object itself stays at its
    // address.
    for (SceneObject* o : tree) {
      auto& from = o->scene->objects;
      auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
      if (it != from.end()) {
        rootScene->objects.push_back(std::move(*it));
        from.erase(it);
      }
      o->scene = rootScene;
    }
  }
  bool now = Runs();
  if (now && !running) Activate();
  if (!now && running) Deactivate();
}

void SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component& c = *component;
  c.owner = this;
  c.type = &type;
  components.push_back(std::move(component));
  // On an object that is not running, callbacks wait until Activate goes through the component
  // list.
  if (!running) return;
  Engine& engine = Engine::Current();
  // Set before the callback, so an Activate triggered from inside OnCreate does not create the
  // component again.
  c.created = true;
  engine.RunCallback(c, type.onCreate, "OnCreate");
  // OnCreate may have disabled the component, deactivated the object or already made the component
  // live, so all three are tested afresh.
  if (c.enabled && running && !c.live) {
    engine.Register(c);
    engine.RunCallback(c, type.onEnable, "OnEnable");
    engine.QueueStart(c);
  }
}

void SceneObject::Activate() {
  // Pre-order: this object's components, then the children that are themselves active.
  running = true;
  Engine& engine = Engine::Current();
  std::vector<Component*> list;
  for (auto& c : components) list.push_back(c.get());
  for (Component* c : list) {
    // A callback may deactivate this object, in which case the remaining components and the
    // children are left alone.
    if (!running) return;
    if (c->IsDestroyed()) continue;
    if (!c->created) {
      c->created = true;
      engine.RunCallback(*c, c->type->onCreate, "OnCreate");
    }
    if (c->enabled && running && !c->live) {
      engine.Register(*c);
      engine.RunCallback(*c, c->type->onEnable, "OnEnable");
      // Enabling can happen many times, but a component that has started is not queued again.
      if (!c->started) engine.QueueStart(*c);
    }
  }
  // Iterating a copy keeps the loop valid when callbacks reparent or add children.
  auto children = transform.children;
  for (Transform* child : children) {
    SceneObject& o = child->Owner();
    // An earlier callback may already have activated this child or made it unable to run, so its
    // state is checked again here.
    if (o.activeSelf && !o.running && o.Runs()) o.Activate();
  }
}

void SceneObject::Deactivate() {
  // Cleared first, so an Activate still looping over this object stops at its next check.
  running = false;
  Engine& engine = Engine::Current();
  std::vector<Component*> list;
  for (auto& c : components) list.push_back(c.get());
  for (Component* c : list) {
    if (c->live) {
      // The component leaves the engine's lists before OnDisable runs.
      engine.Unregister(*c);
      engine.RunCallback(*c, c->type->onDisable, "OnDisable");
    }
    // Outside the live check, so routines of a disabled component are stopped as well.
    engine.StopRoutines(*c);
  }
  auto children = transform.children;
  for (Transform* child : children) {
    SceneObject& o = child->Owner();
    // Goes by the running flag rather than activeSelf, since a child's own flag stays true when
    // its parent is switched off.
    if (o.running) o.Deactivate();
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  // The flag is stored even under an inactive parent; nothing runs then, but the object wakes when
  // the parent does.
  activeSelf = active;
  bool now = Runs();
  if (now && !running) Activate();
  if (!now && running) Deactivate();
}

void SceneObject::Destroy(SceneObject& object, float delay) {
  if (!Engine::Exists()) return;
  // A negative delay counts as 0. At time 10 a delay of 2 queues the destruction for 12.
  Engine::Current().QueueDestroy(object, Time::Now() + std::max(0.0f, delay));
}

void SceneObject::Destroy(Component& component) { Engine::Current().QueueDestroy(component); }

void SceneObject::DestroyImmediate(SceneObject& object) { Engine::Current().DestroyNow(object); }

void SceneObject::ForEachLoaded(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
  for (Scene* s : Engine::Current().LoadedScenes()) {
    // An index and a fresh size each round keep the loop valid if the visitor creates objects,
    // which are then visited too.
    for (size_t i = 0; i < s->objects.size(); ++i) {
      SceneObject* o = s->objects[i].get();
      if (!o || o->pendingDestroyDone) continue;
      if (!includeInactive && !o->ActiveInHierarchy()) continue;
      // A visitor that returns true ends the search over all scenes, not just this one.
      if (visit(*o)) return;
    }
  }
}

SceneObject* SceneObject::Find(std::string_view n, bool includeInactive) {
  SceneObject* found = nullptr;
  ForEachLoaded(includeInactive, [&](SceneObject& o) {
    if (o.name == n) found = &o;
    return found != nullptr;
  });
  return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view t) {
  SceneObject* found = nullptr;
  // Inactive objects are skipped, so a tag on a switched-off object is not found.
  ForEachLoaded(false, [&](SceneObject& o) {
    if (o.tag == t) found = &o;
    return found != nullptr;
  });
  return found;
}

namespace {
/// Calls one contact callback on the object's enabled components, over a copy so handlers may add or destroy.
template <class Arg>
void SendContact(const std::vector<std::unique_ptr<Component>>& components, uint32_t bit,
                 void (*ComponentType::*pick)(Component&, Arg&), Arg& arg, const char* what) {
  // References rather than pointers: if a handler destroys a later component, its entry reads as
  // none and is skipped.
  std::vector<Ref<Component>> list;
  for (auto& c : components)
    if (c->Type().callbacks & bit) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.Get();
    // Checked just before the call, since an earlier handler may have disabled this component or
    // its object.
    if (!c || !c->IsActiveAndEnabled()) continue;
    auto fn = c->Type().*pick;
    if (!fn) continue;
    // The catch is inside the loop, so an exception is reported against the component that threw
    // it.
    try {
      fn(*c, arg);
    } catch (const std::exception& e) {
      Engine::ReportException(*c, what, &e);
    }
  }
}
}  // namespace

void SceneObject::SendCollision(int which, const Collision& collision) {
  // 0 picks enter, 1 picks stay and any other value picks exit.
  auto pick = which == 0 ? &ComponentType::onCollisionEnter
              : which == 1 ? &ComponentType::onCollisionStay
                           : &ComponentType::onCollisionExit;
  SendContact<const Collision>(components, kCbCollision, pick, collision, "collision");
}

void SceneObject::SendTrigger(int which, Collider& other) {
  auto pick = which == 0 ? &ComponentType::onTriggerEnter
              : which == 1 ? &ComponentType::onTriggerStay
                           : &ComponentType::onTriggerExit;
  SendContact<Collider>(components, kCbTrigger, pick, other, "trigger");
}

void SceneObject::SendAnimatorMove() {
  // The size is read again each round, so components added by a callback are reached in the same
  // pass.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->type->onAnimatorMove && c->IsActiveAndEnabled()) Engine::Current().RunCallback(*c, c->type->onAnimatorMove, "OnAnimatorMove");
  }
}

void SceneObject::SendAnimatorIK(int layer) {
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->type->onAnimatorIK || !c->IsActiveAndEnabled()) continue;
    try {
      // Called directly because it takes the layer as an extra argument, hence its own catch.
      c->type->onAnimatorIK(*c, layer);
    } catch (const std::exception& e) {
      Engine::ReportException(*c, "OnAnimatorIK", &e);
    }
  }
}

// ---- Instantiation ----

class Instantiator {
 public:
  static SceneObject& Copy(const SceneObject& original, SceneObject* parent, bool worldPositionStays);
};

SceneObject& Instantiator::Copy(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  std::unordered_map<ObjectId, ObjectId, ObjectIdHash> map;
  std::vector<const SceneObject*> sources;
  // Ids for the whole tree are reserved before anything is copied, so a reference to an object
  // copied later can already be redirected. The walk lists parents before their children, which
  // the build loop below relies on.
  std::function<void(const SceneObject&)> reserve = [&](const SceneObject& o) {
    sources.push_back(&o);
    map[o.Id()] = ObjectRegistry::Reserve();
    for (auto& c : o.components) map[c->Id()] = ObjectRegistry::Reserve();
    for (Transform* child : o.transform.children) reserve(child->Owner());
  };
  reserve(original);

  // Build the object tree first (inactive for callbacks), then copy components with the map in force.
  Engine& engine = Engine::Current();
  Scene* scene = parent ? parent->scene : (engine.BuildingScene() ? engine.BuildingScene() : engine.ActiveScene());
  if (!scene) scene = &engine.PersistentScene();
  std::unordered_map<const SceneObject*, SceneObject*> copies;
  for (const SceneObject* src : sources) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(src->name, scene, false));
    SceneObject* o = owned.get();
    // The constructor took an id of its own. It is given back before the reserved one is bound, or
    // its slot would stay occupied.
    ObjectRegistry::Release(o->id);
    o->id = map[src->Id()];
    ObjectRegistry::Bind(o->id, o);
    o->tag = src->tag;
    o->layer = src->layer;
    o->activeSelf = src->activeSelf;
    o->transform.localPosition = src->transform.localPosition;
    o->transform.localRotation = src->transform.localRotation;
    o->transform.localScale = src->transform.localScale;
    o->transform.worldDirty = true;
    scene->objects.push_back(std::move(owned));
    copies[src] = o;
    if (src != &original) {
      // The parent's copy already exists because parents come first in the list. The root is
      // skipped and linked after its components are cloned.
      SceneObject* p = copies[src->Parent()];
      o->transform.parent = &p->transform;
      p->transform.children.push_back(&o->transform);
    }
  }
  SceneObject& root = *copies[&original];
  root.name = original.name + "(Clone)";
  {
    // The scope covers only the cloning. Ended here, it no longer redirects references that
    // callbacks copy during activation.
    RemapScope scope(&map);
    for (const SceneObject* src : sources) {
      SceneObject* o = copies[src];
      for (auto& c : src->components) {
        // Copy construction claims the component's reserved id and redirects its references. If
        // Car holds a reference to its child Wheel, the copy points at the new Wheel, while a
        // reference to something outside Car stays as it was.
        std::unique_ptr<Component> copy = c->type->clone ? c->type->clone(*c) : nullptr;
        if (!copy) {
          Log::Error("{}: component {} cannot be copied", src->Path(), c->TypeName());
          continue;
        }
        copy->owner = o;
        copy->type = c->type;
        o->components.push_back(std::move(copy));
      }
    }
  }
  if (parent) {
    // The pose is read from the original, because the copy has only local values so far.
    Vec3 worldPos = original.transform.Position();
    Quat worldRot = original.transform.Rotation();
    root.transform.parent = &parent->transform;
    parent->transform.children.push_back(&root.transform);
    root.transform.MarkDirty(true);
    // Without this the copied local pose applies relative to the new parent. Position and rotation
    // are restored, but the local scale is kept.
    if (worldPositionStays) root.transform.SetPositionAndRotation(worldPos, worldRot);
  }
  root.transform.MarkDirty(true);
  for (auto& [src, o] : copies) o->running = false;
  // Activation waits until the tree is complete, so OnCreate can reach siblings and children.
  // Copies are not templates, so a copied template can run.
  if (root.Runs()) root.Activate();
  return root;
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  return Instantiator::Copy(original, parent, worldPositionStays);
}

SceneObject& InstantiateInactive(const SceneObject& original, SceneObject* parent) {
  bool wasActive = original.activeSelf;
  // The copy takes this flag over, so its root cannot run and Copy skips activation. The original
  // gets its value back afterwards, and the children keep their own flags.
  const_cast<SceneObject&>(original).activeSelf = false;
  SceneObject& copy = Instantiator::Copy(original, parent, false);
  const_cast<SceneObject&>(original).activeSelf = wasActive;
  return copy;
}

SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
  // Place the copy before it wakes, so enable callbacks see their final pose.
  SceneObject& copy = InstantiateInactive(original, parent);
  copy.transform.SetPositionAndRotation(position, rotation);
  // Wakes the copy only if the original's own flag was set; otherwise it stays inactive at its new
  // pose.
  copy.SetActive(original.ActiveSelf());
  return copy;
}

}  // namespace bay
