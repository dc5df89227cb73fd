#pragma once
/// The frame loop. A frame: input and pointer events; pending starts; zero or more physics steps (callbacks,
/// module steps, contacts); frame callbacks; routines, scheduled calls, tweens; animation; late callbacks; drawing;
/// end-of-frame waits; destruction; scene switch. Host modules plug in as `EngineModule`s. Tweens advance in
/// `Tween::Step`, called right after the scheduled calls.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace bay {

/// A host module (physics, animation, drawing, sound, input) that the frame loop calls at its place.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnInput() {}
  /// After the components' physics-step callbacks, with the fixed step.
  virtual void OnPhysicsStep(float /*step*/) {}
  virtual void OnAnimate(float /*delta*/) {}
  virtual void OnRender() {}
  /// After the late callbacks and drawing, before destruction.
  virtual void OnEndFrame() {}
  virtual void OnSceneUnloaded(Scene&) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  static Engine& Current();
  static bool Exists();

  /// Runs one frame of `realDelta` real seconds.
  void Frame(float realDelta);
  void AddModule(EngineModule* module);
  void RemoveModule(EngineModule* module);
  template <class T>
  T* FindModule() const {
    for (auto* m : modules)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }

  /// Pause and quit reach every component that listens. While the app is paused (in the background, or a full-screen
  /// ad in front of it) its frames still run for the screens and real-time waits, but no game time passes, as a
  /// device stops a game it does not show.
  void SendPause(bool paused);
  void SendQuit();
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  /// Runs the debug-window callbacks; the UI module calls it inside its debug frame.
  void RunDebugGui();
  /// Destroys every scene and object; the engine can be used again afterwards.
  void Shutdown();

  int64_t FrameCount() const { return frameCount; }
  size_t RoutineCount() const { return routines.size(); }

  // Host side, used by SceneObject, Component and SceneManager.
  void Register(Component& c);
  void Unregister(Component& c);
  void QueueStart(Component& c);
  void QueueDestroy(SceneObject& o, double at);
  void QueueDestroy(Component& c);
  void DestroyNow(SceneObject& o);
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  void StopRoutine(const RoutineHandle& handle);
  void AddInvoke(Component& owner, std::string name, double due, float period, std::function<void()> call);
  void CancelInvokes(const Component& owner, const std::string* name);
  bool HasInvoke(const Component& owner, const std::string& name) const;
  void RunCallback(Component& c, void (*fn)(Component&), const char* what);
  static void ReportException(const Component& c, const char* what, const std::exception* e);

  // Scenes.
  Scene* BuildingScene() const { return building; }
  Scene* ActiveScene() const { return active; }
  Scene& PersistentScene() { return *persistent; }
  /// Holds template trees; it never runs and survives every load.
  Scene& TemplateScene() { return *templates; }
  std::vector<Scene*> LoadedScenes() const;
  void RequestLoad(std::shared_ptr<AsyncLoad> load);
  /// Loads a scene at once, outside the frame (boot and tests).
  void LoadSceneNow(const std::string& name, bool additive);

 private:
  struct RoutineEntry {
    Ref<Component> owner;
    std::shared_ptr<RoutineState> state;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    std::string name;
    double due;
    float period;
    std::function<void()> call;
    uint64_t sequence;
  };
  using Bucket = std::map<int, std::vector<Component*>>;

  void RunPendingStarts();
  void RunList(Bucket& bucket, void (*ComponentType::*fn)(Component&), const char* what);
  void RunPhysicsSteps();
  void RunRoutines(bool endOfFrame);
  void ResumeRoutine(RoutineEntry& entry);
  bool WaitSatisfied(const WaitRequest& wait, bool endOfFrame) const;
  void RunInvokes();
  void RunDestruction();
  void RunSceneSwitch();
  void PerformLoad(AsyncLoad& load);
  void ActivateBuiltScene(Scene& scene);
  void DestroySceneObjects(Scene& scene);
  void Compact(Bucket& bucket);

  std::vector<EngineModule*> modules;
  Bucket physicsList, frameList, lateList;
  bool physicsDirty = false, frameDirty = false, lateDirty = false;
  std::vector<Ref<Component>> pendingStarts;
  std::vector<RoutineEntry> routines;
  std::vector<InvokeEntry> invokes;
  uint64_t invokeSequence = 0;
  std::vector<std::pair<Ref<SceneObject>, double>> destroyQueue;
  std::vector<Ref<Component>> componentDestroyQueue;
  std::vector<std::shared_ptr<AsyncLoad>> loads;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> templates;
  Scene* active = nullptr;
  Scene* building = nullptr;
  double accumulator = 0;
  int64_t frameCount = 0;
  bool quitRequested = false;
  bool appPaused = false;
};

}  // namespace bay
