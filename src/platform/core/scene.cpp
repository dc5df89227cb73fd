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
      e.builder = nullptr;
      return;
    }
  }
  table.push_back({std::move(alias), nullptr, std::move(sceneName)});
}

std::string SceneManager::Resolve(std::string_view name) {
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
  auto& t = SceneTable();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(buildIndex)].name;
}

int SceneManager::Count() { return static_cast<int>(SceneTable().size()); }

bool SceneManager::Find(std::string_view name, SceneBuilder& builder, int& buildIndex) {
  auto& table = SceneTable();
  auto it = std::find_if(table.begin(), table.end(), [&](auto& e) { return e.name == name; });
  if (it == table.end()) return false;
  builder = it->builder;
  buildIndex = static_cast<int>(it - table.begin());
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
  load->sceneName = Resolve(name);
  load->additive = additive;
  load->framesWaited = 1;
  Engine::Current().RequestLoad(load);
  return true;
}

bool SceneManager::Load(int buildIndex, bool additive) {
  std::string name = NameAt(buildIndex);
  if (name.empty()) {
    Log::Error("no scene at build index {}", buildIndex);
    return false;
  }
  return Load(name, additive);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string_view name, bool additive) {
  if (!Exists(name)) {
    LogUnknownScene(name);
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->sceneName = Resolve(name);
  load->additive = additive;
  Engine::Current().RequestLoad(load);
  return load;
}

void SceneManager::Unload(std::string_view name) {
  if (Scene* s = Loaded(name)) Engine::Current().UnloadScene(*s);
}

Scene* SceneManager::Active() { return Engine::Current().ActiveScene(); }

Scene* SceneManager::Loaded(std::string_view name) {
  std::string resolved = Resolve(name);
  for (Scene* s : Engine::Current().LoadedScenes())
    if (s->Name() == resolved) return s;
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() { return Engine::Current().LoadedScenes(); }

void SceneManager::KeepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object.transform.Root()->Owner();
  Scene& target = Engine::Current().PersistentScene();
  if (root->scene == &target) return;
  std::vector<SceneObject*> tree;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    tree.push_back(&o);
    for (Transform* c : o.transform.Children()) collect(c->Owner());
  };
  collect(*root);
  for (SceneObject* o : tree) {
    auto& from = o->scene->objects;
    auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
    if (it != from.end()) {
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
  for (auto& p : objects)
    if (p && !p->transform.Parent()) out.push_back(p.get());
  return out;
}

size_t Scene::ObjectCount() const {
  size_t n = 0;
  for (auto& p : objects)
    if (p) ++n;
  return n;
}

}  // namespace bay
