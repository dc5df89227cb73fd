#pragma once
/// Scenes: built by a registered function, loaded at once or asynchronously, alone or additively, with activation
/// held back if asked. Objects kept across loads live in a scene of their own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace bay {

class SceneObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
  ~Scene();
  const std::string& Name() const { return name; }
  int BuildIndex() const { return buildIndex; }
  std::vector<SceneObject*> Roots() const;
  /// Unique for each scene made in this run, so that caches keyed by scene never take a new one for an old one.
  uint64_t Serial() const { return serial; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class SceneManager;
  friend class Instantiator;
  std::string name;
  int buildIndex;
  bool loaded = false;
  bool building = false;
  std::vector<std::unique_ptr<SceneObject>> objects;  ///< Creation order; destroyed slots are compacted later.
  static inline uint64_t serialCounter = 0;
  uint64_t serial = ++serialCounter;
};

/// A pending asynchronous load. Progress stops at 0.9 while activation is held back.
struct AsyncLoad {
  std::string sceneName;
  bool additive = false;
  bool allowActivation = true;
  float progress = 0;
  bool done = false;
  int framesWaited = 0;
};

class SceneManager {
 public:
  /// Content registers its scenes; registration order is the build order, and a name registered again keeps its
  /// place. Build indices count scenes only, never aliases.
  static void Register(std::string name, SceneBuilder builder);
  /// Puts the named entries first, in this order, ahead of any registered before them (a test's own scene, say);
  /// the others follow in their old order. Unknown names are passed over.
  static void SetBuildOrder(const std::vector<std::string>& first);
  /// A second name for a registered scene: loading `alias` loads `sceneName`, and the scene keeps its own name.
  static void RegisterAlias(std::string alias, std::string sceneName);
  /// The scene a name loads: itself, or what an alias stands for.
  static std::string Resolve(std::string_view name);
  static bool Exists(std::string_view name);
  static std::vector<std::string> Names();
  /// The scene at a build index, or "" past the end.
  static std::string NameAt(int buildIndex);
  /// A scene's build index, or -1 for an alias or an unknown name.
  static int BuildIndexOf(std::string_view name);
  /// How many scenes (not aliases) are registered.
  static int Count();

  /// Loads at the scene-switch step of this frame; names an unknown scene's valid choices in the log.
  static bool Load(std::string_view name, bool additive = false);
  static bool Load(int buildIndex, bool additive = false);
  static std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name, bool additive = false);
  /// The scene that the last single load made; objects created outside a build go there.
  static Scene* Active();
  static Scene* Loaded(std::string_view name);
  static std::vector<Scene*> LoadedScenes();
  /// Moves a root object (and its tree) into the scene that survives loads.
  static void KeepAcrossLoads(SceneObject& object);

  static inline Event<Scene&> sceneLoaded;    ///< After a scene's objects are created and enabled.
  static inline Event<Scene&> sceneUnloaded;  ///< After a scene's objects are destroyed.

 private:
  friend class Engine;
  /// A registered name's builder (a copy: a build may register more scenes) and its place in the build order.
  static bool Find(std::string_view name, SceneBuilder& builder, int& buildIndex);
};

}  // namespace bay
