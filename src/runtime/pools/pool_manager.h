#pragma once

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/i_initable.h"
#include "runtime/pools/pool_event_processor.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

/// The gameplay scene's object pools, keyed by template name: inactive instances wait under a holder and the most
/// recently returned one is handed out first; an empty pool makes one at once and refills in the background.
class PoolManager : public Component {
 public:
  struct PoolConfig {
    Ref<SceneObject> Prefab;
    int InitialCount = 2;
    int MaximumCount = kDefaultMaximumCount;               ///< Cap on instances in use, and on all made later.
    std::vector<const ComponentType*> InitableComponents;  ///< Root component types that are `IInitable`.
    Ref<SceneObject> Wrapper;                              ///< Holder of the vacant instances.
    int ItemsInUse = 0;
  };
  struct PoolFillRequest {
    std::string pool;
    int ToFillCount = 0;
  };

  static constexpr int kDefaultInitialCount = 2;
  static constexpr int kDefaultMaximumCount = 100;
  static constexpr int kRefillRequestCount = 3;  ///< Instances a background refill makes an emptied pool.
  static constexpr float kDebugReportPeriod = 10;  ///< s.
  static constexpr float kAutoFillPeriod = 0.6f;   ///< s.
  /// Seconds between looks past the city's walls at an object kept while in view: one behind a building goes at
  /// most this much later than once it leaves the view's cone.
  static constexpr float kSightRecheck = 0.25f;
  static constexpr int kExecutionOrder = -900;     ///< Respawners take from the pools in their enable callbacks.
  static constexpr std::string_view kHolderSuffix = "_Pool";  ///< Ends the name of a pool's holder.

  PoolManager() = default;
  PoolManager(const PoolManager& other);

  /// Throws "PoolManager is not initialized" when no manager is registered.
  static PoolManager& Instance();
  /// The registered manager, or nullptr; for callers that accept a scene without pools.
  static PoolManager* TryInstance();

  bool IsDebug = false;  ///< Keeps the in-use time table and logs the debug report.
  std::vector<Ref<SceneObject>> DebugArray;
  int ItemInUseCount = 0;

  /// Creates the pool named after `prefab` unless it exists. A different live template of that name is logged as an
  /// error (once per template) and gets the existing pool; one made again after the first went replaces it.
  void InitPoolingPrefab(const SceneObject& prefab, int initialCount);
  void InitPoolingPrefab(const Component& prefab, int initialCount) { InitPoolingPrefab(prefab.Owner(), initialCount); }
  /// Queues the background making of instances until the pool of `prefab` has made `count`, in use and vacant: for a
  /// pool first made smaller than its users turned out to need. Nothing for an unknown pool or one that has made as
  /// many; a refill queued already for the pool is raised to what is missing.
  void FillUpTo(const SceneObject& prefab, int count);

  /// Creates the pool (2 instances) if needed and takes an instance; nullptr when the pool is exhausted. A throw from
  /// a component's set-up reaches the caller once the instance is back in its pool.
  SceneObject* GetFromPool(const SceneObject& prefab);
  SceneObject* GetFromPool(const SceneObject& prefab, const Vec3& position, const Quat& rotation);
  template <class T>
  requires std::is_base_of_v<Component, T> T* GetFromPool(const T& prefab) {
    return GetFromPool<T>(prefab, kVec3Zero, kQuatIdentity);
  }
  template <class T>
  requires std::is_base_of_v<Component, T> T* GetFromPool(const T& prefab, const Vec3& position, const Quat& rotation) {
    SceneObject* o = GetFromPool(prefab.Owner(), position, rotation);
    return o ? o->Get<T>() : nullptr;
  }
  template <class T>
  T* GetFromPool(const SceneObject& prefab) {
    SceneObject* o = GetFromPool(prefab);
    return o ? o->Get<T>() : nullptr;
  }
  /// Takes from an existing pool by name; never creates a pool.
  SceneObject* GetFromPoolNotInitable(const std::string& poolName, const Vec3& position, const Quat& rotation);
  template <class T>
  T* GetFromPoolNotInitable(const std::string& poolName, const Vec3& position, const Quat& rotation) {
    SceneObject* o = GetFromPoolNotInitable(poolName, position, rotation);
    return o ? o->Get<T>() : nullptr;
  }

  /// True when the object went back now or already lies in a pool. A throw from a component's reset reaches the
  /// caller once the object lies in its pool.
  bool ReturnToPool(SceneObject* object);
  bool ReturnToPool(Component* component) { return ReturnToPool(component ? &component->Owner() : nullptr); }
  /// Returns after a game-time delay; a return in between cancels it, so a later user keeps the object, and so does
  /// `KeepFromDelayedReturn`. With `mostInSight` above 0 it then waits while the player sees the object (in the
  /// camera's view and not behind a building), at most that long more, so that nothing vanishes before his eyes.
  bool ReturnToPoolWithDelay(SceneObject* object, float seconds, float mostInSight = 0);
  bool ReturnToPoolWithDelay(Component* component, float seconds, float mostInSight = 0) {
    return ReturnToPoolWithDelay(component ? &component->Owner() : nullptr, seconds, mostInSight);
  }
  /// Returns the object now when the player does not see it, else once he does no more (however long that takes);
  /// true when it went now.
  bool ReturnToPoolOutOfSight(SceneObject* object);
  /// A delayed return asked for the object lapses: the player has taken it for his own.
  void KeepFromDelayedReturn(const SceneObject& object) { ++returnEpochs[object.Id()]; }

  /// Registers a callback for the object's next return; false when the object is none or not in use.
  bool AddBeforeReturnEvent(SceneObject* object, PoolEventProcessor::PoolEvent event);
  bool AddBeforeReturnEvent(Component* component, PoolEventProcessor::PoolEvent event) {
    return AddBeforeReturnEvent(component ? &component->Owner() : nullptr, std::move(event));
  }

  SceneObject* PrefabOf(const SceneObject* object) const;
  const PoolConfig* GetConfig(const SceneObject& prefab) const { return GetConfig(prefab.name); }
  const PoolConfig* GetConfig(const std::string& poolName) const;
  bool IsInUse(const SceneObject& object) const { return itemsInUse.contains(object.Id()); }
  /// Whether the object is, or lies inside, an instance that the pools made: vacant, or taken and out in play.
  bool IsPooledCopy(const SceneObject& object) const;
  int VacantCount(const std::string& poolName) const;
  /// Instances made over all pools, vacant and in use.
  int InstanceCount() const;
  const std::vector<PoolFillRequest>& FillRequests() const { return fillRequests; }

  /// Writes component `T` of the objects in use, in order of taking, and returns how many were written.
  template <class T>
  int GetItemInUse(std::span<T*> buffer) const {
    size_t n = 0;
    for (const Ref<SceneObject>& ref : activeItems) {
      if (n >= buffer.size()) break;
      SceneObject* o = ref.Get();
      if (!o) continue;
      if (T* c = o->Get<T>()) buffer[n++] = c;
    }
    return static_cast<int>(n);
  }

  void OnCreate();
  void OnDestroy();
  void OnPhysicsStep();

 private:
  static std::vector<const ComponentType*> InitableTypesOf(const SceneObject& prefab);
  SceneObject& MakeInstance(PoolConfig& config);
  int Fill(const std::string& poolName, PoolConfig& config);
  /// Queues a background refill of an emptied pool, unless one for it is queued already.
  void QueueRefill(const std::string& poolName);
  /// Makes one instance for the oldest request whose pool may still make one; requests of pools that have made
  /// their maximum leave the queue.
  void ServeFillRequest();
  void DebugReport();
  /// Tells every initable of the object; the first exception thrown, if any, is handed back.
  std::exception_ptr CallInitables(SceneObject& object, const PoolConfig& config, bool init);
  /// Returns an object in use to its pool's vacant ones; the first exception of a reset is handed back.
  std::exception_ptr SendBack(SceneObject& object);
  Routine DelayedReturn(Ref<SceneObject> object, float seconds, float mostInSight, uint64_t epoch);

  std::map<std::string, std::vector<Ref<SceneObject>>> storage;
  std::map<ObjectId, std::string> itemsInUse;
  std::vector<Ref<SceneObject>> activeItems;
  std::map<ObjectId, float> debugItemsInUse;
  std::map<std::string, PoolConfig> poolConfigsByName;
  std::vector<PoolFillRequest> fillRequests;
  PoolEventProcessor eventProcessor;
  std::set<ObjectId> clashesReported;  ///< Templates already logged as sharing another template's pool name.
  std::map<ObjectId, uint64_t> returnEpochs;  ///< Bumped by each return; a delayed return of an older epoch lapses.
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  std::unique_ptr<SlowUpdateProc> autoFillUpdateProc;
  double createdAt = 0;

  static inline Ref<PoolManager> instance;
};

/// An instance of `prefab` from the scene's pools, or a fresh copy where the scene has none or the pool is spent,
/// placed under `parent` at the parent's own position and rotation.
SceneObject& TakeFromPoolOrInstantiate(const SceneObject& prefab, SceneObject& parent);
/// Sends `object` back to its pool, or destroys it where it came from none or the scene has no pools.
void ReturnToPoolOrDestroy(SceneObject& object);

}  // namespace bay
