#include "runtime/pools/pool_manager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "camera_input/rig/camera_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "runtime/hub/game_manager.h"

namespace bay {

PoolManager::PoolManager(const PoolManager& other) : Component(other), IsDebug(other.IsDebug) {}

PoolManager& PoolManager::Instance() {
  if (PoolManager* p = instance.Get()) return *p;
  throw std::runtime_error("PoolManager is not initialized");
}

PoolManager* PoolManager::TryInstance() { return instance.Get(); }

void PoolManager::OnCreate() {
  if (!instance) instance = this;
  createdAt = Time::Now();
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { DebugReport(); }, kDebugReportPeriod);
  autoFillUpdateProc = std::make_unique<SlowUpdateProc>([this] { ServeFillRequest(); }, kAutoFillPeriod);
}

void PoolManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void PoolManager::OnPhysicsStep() {
  slowUpdateProc->ProceedOnFixedUpdate();
  autoFillUpdateProc->ProceedOnFixedUpdate();
}

void PoolManager::InitPoolingPrefab(const SceneObject& prefab, int initialCount) {
  const std::string& name = prefab.name;
  if (auto kept = poolConfigsByName.find(name); kept != poolConfigsByName.end()) {
    PoolConfig& config = kept->second;
    SceneObject* first = config.Prefab.Get();
    if (first == &prefab) return;
    if (!first) {
      // The template went with its scene's build and the build made it again: the new one makes what is made from
      // now on (the copies of the old one already made stay in the pool).
      config.Prefab = const_cast<SceneObject*>(&prefab);
      config.InitableComponents = InitableTypesOf(prefab);
      return;
    }
    // Two live templates under one name: whoever asks with the second gets copies of the first.
    if (clashesReported.insert(prefab.Id()).second)
      Log::Error("PoolManager: a second template named {0} is pooled with the first one's copies", name);
    return;
  }
  if (name.find("(Clone)") != std::string::npos) throw std::runtime_error("Prefab based objects are only allowed");
  PoolConfig config;
  config.Prefab = const_cast<SceneObject*>(&prefab);
  config.InitialCount = initialCount;
  config.InitableComponents = InitableTypesOf(prefab);
  SceneObject& holder = SceneObject::Create(name + std::string(kHolderSuffix), &Owner());
  holder.transform.SetPositionAndRotation(kVec3Zero, kQuatIdentity);
  config.Wrapper = holder;
  auto& vacant = storage[name];
  auto& stored = poolConfigsByName.emplace(name, std::move(config)).first->second;
  for (int i = 0; i < initialCount; ++i) vacant.push_back(MakeInstance(stored));
}

std::vector<const ComponentType*> PoolManager::InitableTypesOf(const SceneObject& prefab) {
  std::vector<const ComponentType*> types;
  for (const auto& c : prefab.Components())
    if (dynamic_cast<IInitable*>(c.get())) types.push_back(&c->Type());
  return types;
}

SceneObject& PoolManager::MakeInstance(PoolConfig& config) {
  // Made switched off, it first wakes when it is taken: woken here, a wreck would start its bang at the world origin
  // only to have it cut off again.
  SceneObject& copy = InstantiateInactive(*config.Prefab, config.Wrapper.Get());
  copy.transform.SetPositionAndRotation(kVec3Zero, kQuatIdentity);
  return copy;
}

SceneObject* PoolManager::GetFromPool(const SceneObject& prefab) {
  return GetFromPool(prefab, kVec3Zero, kQuatIdentity);
}

SceneObject* PoolManager::GetFromPool(const SceneObject& prefab, const Vec3& position, const Quat& rotation) {
  InitPoolingPrefab(prefab, kDefaultInitialCount);
  return GetFromPoolNotInitable(prefab.name, position, rotation);
}

SceneObject* PoolManager::GetFromPoolNotInitable(const std::string& poolName, const Vec3& position,
                                                 const Quat& rotation) {
  auto configIt = poolConfigsByName.find(poolName);
  if (configIt == poolConfigsByName.end()) return nullptr;
  PoolConfig& config = configIt->second;
  auto& vacant = storage[poolName];
  // Instances destroyed by someone else are not ours to hand out.
  std::erase_if(vacant, [](const Ref<SceneObject>& r) { return r.IsNone(); });
  if (vacant.empty()) Fill(poolName, config);
  if (vacant.empty()) return nullptr;

  SceneObject& object = *vacant.back();
  object.SetParent(nullptr, false);
  object.transform.SetPositionAndRotation(position, rotation);
  itemsInUse[object.Id()] = poolName;
  activeItems.push_back(object);
  if (IsDebug) debugItemsInUse[object.Id()] = static_cast<float>(Time::Now() - createdAt);
  vacant.pop_back();
  if (vacant.empty()) QueueRefill(poolName);
  ++config.ItemsInUse;
  object.SetActive(true);
  std::exception_ptr failure = CallInitables(object, config, true);
  ++ItemInUseCount;
  if (failure) {
    // The caller never gets the object, so nobody would send it back: it goes back now, and the take leaves the pool
    // as it found it. The failure of its set-up is the one the caller hears of.
    SendBack(object);
    std::rethrow_exception(failure);
  }
  return &object;
}

std::exception_ptr PoolManager::CallInitables(SceneObject& object, const PoolConfig& config, bool init) {
  std::exception_ptr failure;
  for (const ComponentType* type : config.InitableComponents) {
    std::vector<IInitable*> targets;
    for (const auto& c : object.Components())
      if (&c->Type() == type && !c->IsDestroyed())
        if (auto* i = dynamic_cast<IInitable*>(c.get())) targets.push_back(i);
    // One that throws does not keep the others from being told.
    for (IInitable* i : targets) {
      try {
        init ? i->Init() : i->DeInit();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
  }
  return failure;
}

int PoolManager::Fill(const std::string& poolName, PoolConfig& config) {
  if (config.ItemsInUse >= config.MaximumCount) {
    Log::Warning("PoolManager: pool, named {0} exceed maximum object count {1}",
                 config.Prefab ? config.Prefab->name : poolName, config.MaximumCount);
    return 0;
  }
  auto& vacant = storage[poolName];
  auto total = [&] { return config.ItemsInUse + static_cast<int>(vacant.size()); };
  int target = std::min(config.MaximumCount, total() + 1);
  int made = 0;
  while (total() < target) {
    vacant.push_back(MakeInstance(config));
    ++made;
  }
  return made;
}

void PoolManager::FillUpTo(const SceneObject& prefab, int count) {
  auto configIt = poolConfigsByName.find(prefab.name);
  if (configIt == poolConfigsByName.end()) return;
  const int missing = count - configIt->second.ItemsInUse - VacantCount(prefab.name);
  if (missing <= 0) return;
  // A refill queued already (the pool ran dry in the first seconds) makes what is missing instead of its three.
  auto queued = std::ranges::find_if(fillRequests, [&](const PoolFillRequest& r) { return r.pool == prefab.name; });
  if (queued != fillRequests.end())
    queued->ToFillCount = std::max(queued->ToFillCount, missing);
  else
    fillRequests.push_back({prefab.name, missing});
}

void PoolManager::QueueRefill(const std::string& poolName) {
  // A pool emptied again while its refill waits needs no second one: every take from the empty pool made its own
  // instance, and each extra request would make three more for good.
  if (std::ranges::any_of(fillRequests, [&](const PoolFillRequest& r) { return r.pool == poolName; })) return;
  fillRequests.push_back({poolName, kRefillRequestCount});
}

void PoolManager::ServeFillRequest() {
  while (!fillRequests.empty()) {
    PoolFillRequest& request = fillRequests.front();
    auto configIt = poolConfigsByName.find(request.pool);
    // A pool that makes nothing has made all it may, and as its instances are never destroyed it never will again:
    // left at the head, its request would stop the refill of every pool behind it.
    const int made = configIt == poolConfigsByName.end() ? 0 : Fill(request.pool, configIt->second);
    request.ToFillCount -= made;
    if (made == 0 || request.ToFillCount <= 0) fillRequests.erase(fillRequests.begin());
    if (made > 0) return;
  }
}

bool PoolManager::ReturnToPool(SceneObject* object) {
  if (!object) return false;
  if (!itemsInUse.contains(object->Id())) return object->transform.IsChildOf(Owner().transform);
  // A throw from a component's reset still reaches the caller, but only once the object lies in its pool: half
  // returned, it would count as in use for ever while nobody could hand it out.
  if (std::exception_ptr failure = SendBack(*object)) std::rethrow_exception(failure);
  return true;
}

std::exception_ptr PoolManager::SendBack(SceneObject& object) {
  ++returnEpochs[object.Id()];
  eventProcessor.InvokeBeforeReturnToPoolEvents(object);
  // A callback may have returned the object already.
  auto inUse = itemsInUse.find(object.Id());
  if (inUse == itemsInUse.end()) return nullptr;
  std::string poolName = inUse->second;
  PoolConfig& config = poolConfigsByName.at(poolName);
  object.SetActive(false);
  --config.ItemsInUse;
  std::exception_ptr failure = CallInitables(object, config, false);
  itemsInUse.erase(object.Id());
  std::erase_if(activeItems, [&object](const Ref<SceneObject>& r) { return r.Get() == &object || r.IsNone(); });
  debugItemsInUse.erase(object.Id());
  storage[poolName].push_back(object);
  object.SetParent(config.Wrapper.Get(), false);
  object.transform.SetPositionAndRotation(kVec3Zero, kQuatIdentity);
  --ItemInUseCount;
  return failure;
}

bool PoolManager::ReturnToPoolWithDelay(SceneObject* object, float seconds, float mostInSight) {
  if (!object || !itemsInUse.contains(object->Id())) return false;
  StartRoutine(DelayedReturn(object, seconds, mostInSight, returnEpochs[object->Id()]));
  return true;
}

bool PoolManager::ReturnToPoolOutOfSight(SceneObject* object) {
  if (!object) return false;
  if (!CameraManager::IsInSight(object->transform.Position())) return ReturnToPool(object);
  ReturnToPoolWithDelay(object, 0, std::numeric_limits<float>::infinity());
  return false;
}

Routine PoolManager::DelayedReturn(Ref<SceneObject> object, float seconds, float mostInSight, uint64_t epoch) {
  co_await Seconds(seconds);
  auto lapsed = [this, object, epoch] {
    const SceneObject* o = object.Get();
    if (!o) return true;
    auto it = returnEpochs.find(o->Id());
    return it != returnEpochs.end() && it->second != epoch;
  };
  if (mostInSight > 0) {
    const double latest = Time::Now() + mostInSight;
    co_await Until([object, latest, lapsed, nextLook = 0.0]() mutable {
      if (lapsed() || Time::Now() >= latest) return true;
      const Vec3 at = object->transform.Position();
      if (!CameraManager::IsInCameraFrustrum(at, CameraManager::BodyBounds)) return true;
      // The cone is cheap and looked at every frame; the rays past the city's walls only now and then.
      if (Time::Now() < nextLook) return false;
      nextLook = Time::Now() + kSightRecheck;
      return CameraManager::IsHiddenBehindSolids(at, CameraManager::BodyBounds);
    });
  }
  if (!lapsed()) ReturnToPool(object.Get());
}

bool PoolManager::AddBeforeReturnEvent(SceneObject* object, PoolEventProcessor::PoolEvent event) {
  if (!object || !itemsInUse.contains(object->Id())) return false;
  eventProcessor.AddBeforeReturnToPoolEvent(*object, std::move(event));
  return true;
}

SceneObject* PoolManager::PrefabOf(const SceneObject* object) const {
  if (!object) return nullptr;
  auto it = itemsInUse.find(object->Id());
  if (it == itemsInUse.end()) return nullptr;
  const PoolConfig* config = GetConfig(it->second);
  return config ? config->Prefab.Get() : nullptr;
}

const PoolManager::PoolConfig* PoolManager::GetConfig(const std::string& poolName) const {
  auto it = poolConfigsByName.find(poolName);
  return it == poolConfigsByName.end() ? nullptr : &it->second;
}

bool PoolManager::IsPooledCopy(const SceneObject& object) const {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (IsInUse(*o) || o == &Owner()) return true;
  return false;
}

int PoolManager::VacantCount(const std::string& poolName) const {
  auto it = storage.find(poolName);
  return it == storage.end() ? 0 : static_cast<int>(it->second.size());
}

int PoolManager::InstanceCount() const {
  int count = ItemInUseCount;
  for (const auto& [name, vacant] : storage) count += static_cast<int>(vacant.size());
  return count;
}

void PoolManager::DebugReport() {
  if (!IsDebug) return;
  DebugArray.clear();
  std::string text;
  for (const auto& [id, takenAt] : debugItemsInUse) {
    auto* o = static_cast<SceneObject*>(ObjectRegistry::Resolve(id));
    DebugArray.push_back(o);
    text += fmt::format("{} {}\n", takenAt, o ? o->Path() : std::string("null"));
  }
  if (GameManager::ShowDebugs) Log::Info("{}", text);
}

SceneObject& TakeFromPoolOrInstantiate(const SceneObject& prefab, SceneObject& parent) {
  PoolManager* pools = PoolManager::TryInstance();
  SceneObject* object = pools ? pools->GetFromPool(prefab) : nullptr;
  if (!object) object = &Instantiate(prefab);
  object->SetParent(&parent, false);
  object->transform.SetLocalPosition(kVec3Zero);
  object->transform.SetLocalRotation(kQuatIdentity);
  return *object;
}

void ReturnToPoolOrDestroy(SceneObject& object) {
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools || !pools->ReturnToPool(&object)) SceneObject::Destroy(object);
}

}  // namespace bay
