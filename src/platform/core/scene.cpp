/*
 * Keeps the table of scene names and builders and passes load requests to the engine, which owns
 * the loaded scenes. Table order is the build order, with aliases sharing the table but skipped
 * when indices are counted. Loading checks the name, resolves an alias to its scene and queues a
 * request, so the scene is not yet built when the call returns. Objects can also be moved here,
 * whole trees at a time, into the persistent scene.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <functional>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bay {

namespace {
struct SceneEntry {
  std::string name;
  SceneBuilder builder;
  std::string aliasOf;  ///< Non-empty: loading this name loads that scene.
};
std::vector<SceneEntry>& SceneTable() {
  static std::vector<SceneEntry> table;
  return table;
}

}  // namespace

void SceneManager::Register(std::string name, SceneBuilder builder) {
  auto& table = SceneTable();
  for (auto& e : table) {
    if (e.name == name) {
      // Replacing the builder in place keeps the entry's position, and with it the build indices
      // of the other scenes.
      e.builder = std::move(builder);
      return;
    }
  }
  table.push_back({std::move(name), std::move(builder)});
}

void SceneManager::RegisterAlias(std::string alias, std::string sceneName) {
  auto& table = SceneTable();
  for (auto& e : table) {
    if (e.name == alias) {
      e.aliasOf = std::move(sceneName);
      // An alias has no builder of its own; turning an existing scene entry into an alias also
      // takes it out of the build indices.
      e.builder = nullptr;
      return;
    }
  }
  table.push_back({std::move(alias), nullptr, std::move(sceneName)});
}

std::string SceneManager::Resolve(std::string_view name) {
  // One step only: an alias that names another alias yields that second alias, not the scene
  // behind it. An unknown name comes back as it is.
  for (auto& e : SceneTable())
    if (e.name == name && !e.aliasOf.empty()) return e.aliasOf;
  return std::string(name);
}

bool SceneManager::Exists(std::string_view name) {
  for (auto& e : SceneTable())
    if (e.name == name) return true;
  return false;
}

std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> names;
  for (auto& e : SceneTable()) names.push_back(e.name);
  return names;
}

std::string SceneManager::NameAt(int buildIndex) {
  if (buildIndex < 0) return {};
  int index = 0;
  for (auto& e : SceneTable()) {
    // With the table Menu, alias Start, Level, index 1 is Level because the alias does not advance
    // the counter.
    if (!e.aliasOf.empty()) continue;
    if (index++ == buildIndex) return e.name;
  }
  return {};
}

int SceneManager::BuildIndexOf(std::string_view name) {
  int index = 0;
  for (auto& e : SceneTable()) {
    if (!e.aliasOf.empty()) continue;
    if (e.name == name) return index;
    ++index;
  }
  return -1;
}

int SceneManager::Count() {
  auto& t = SceneTable();
  return static_cast<int>(std::count_if(t.begin(), t.end(), [](auto& e) { return e.aliasOf.empty(); }));
}

void SceneManager::SetBuildOrder(const std::vector<std::string>& first) {
  auto& table = SceneTable();
  auto end = table.begin();
  for (const std::string& name : first) {
    // The search begins after the entries already placed, so a name listed twice is passed over
    // the second time. For T, A, B, C and the list B, A, the table becomes B, T, A, C and then B,
    // A, T, C.
    auto it = std::find_if(end, table.end(), [&](auto& e) { return e.name == name; });
    if (it == table.end()) continue;
    // Rotating keeps the entries it passes over in their old order.
    std::rotate(end, it, it + 1);
    ++end;
  }
}

bool SceneManager::Find(std::string_view name, SceneBuilder& builder, int& buildIndex) {
  auto& table = SceneTable();
  auto it = std::find_if(table.begin(), table.end(), [&](auto& e) { return e.name == name; });
  if (it == table.end()) return false;
  builder = it->builder;
  buildIndex = BuildIndexOf(it->name);
  return true;
}

static void LogUnknownScene(std::string_view name) {
  std::string valid;
  for (auto& n : SceneManager::Names()) valid += (valid.empty() ? "" : ", ") + n;
  Log::Error("unknown scene \"{}\"; valid scenes: {}", name, valid);
}

bool SceneManager::Load(std::string_view name, bool additive) {
  if (!Exists(name)) {
    LogUnknownScene(name);
    return false;
  }
  auto load = std::make_shared<AsyncLoad>();
  // The request carries the resolved name, so the engine gets the scene's own name even when the
  // caller used an alias.
  load->sceneName = Resolve(name);
  load->additive = additive;
  // This starting count is the one difference from the request that LoadAsync makes, which begins
  // at 0.
  load->framesWaited = 1;
  Engine::Current().RequestLoad(load);
  return true;
}

bool SceneManager::Load(int buildIndex, bool additive) {
  std::string name = NameAt(buildIndex);
  // NameAt gives an empty string for a negative index or one past the end, so both are reported
  // here.
  if (name.empty()) {
    Log::Error("no scene at build index {}", buildIndex);
    return false;
  }
  return Load(name, additive);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string_view name, bool additive) {
  if (!Exists(name)) {
    // An unknown name gives null, so the caller must check the result before reading progress from
    // it.
    LogUnknownScene(name);
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->sceneName = Resolve(name);
  load->additive = additive;
  Engine::Current().RequestLoad(load);
  return load;
}

Scene* SceneManager::Active() { return Engine::Current().ActiveScene(); }

Scene* SceneManager::Loaded(std::string_view name) {
  // Loaded scenes are compared by their own names, so an alias has to be resolved before the
  // search.
  std::string resolved = Resolve(name);
  for (Scene* s : Engine::Current().LoadedScenes())
    if (s->Name() == resolved) return s;
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() { return Engine::Current().LoadedScenes(); }

void SceneManager::KeepAcrossLoads(SceneObject& object) {
  // Passing a child moves its whole tree, since the root is what gets moved.
  SceneObject* root = &object.transform.Root()->Owner();
  Scene& target = Engine::Current().PersistentScene();
  if (root->scene == &target) return;
  std::vector<SceneObject*> tree;
  // The tree is listed before anything moves, parents ahead of their children, and that becomes
  // their order in the persistent scene.
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    tree.push_back(&o);
    for (Transform* c : o.transform.Children()) collect(c->Owner());
  };
  collect(*root);
  for (SceneObject* o : tree) {
    auto& from = o->scene->objects;
    auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
    if (it != from.end()) {
      // Ownership moves but the object stays at the same address, so pointers and ids to it still
      // hold. The emptied entry is then erased from the old scene.
      target.objects.push_back(std::move(*it));
      from.erase(it);
    }
    o->scene = &target;
  }
}

// ---- Scene ----

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  // An entry can be null, so it is tested before its parent is read.
  for (auto& p : objects)
    if (p && !p->transform.Parent()) out.push_back(p.get());
  return out;
}

}  // namespace bay
