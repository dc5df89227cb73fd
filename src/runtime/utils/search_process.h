#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hud/marks/ui_mark_manager.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

/// Orders components by squared distance of their objects to the player, nearest first.
template <class T>
class DistanceComparer {
 public:
  Vec3 playerPosition{0};
  int Compare(const T* a, const T* b) const {
    float da = SqrLength(a->GetTransform().Position() - playerPosition);
    float db = SqrLength(b->GetTransform().Position() - playerPosition);
    return da < db ? -1 : (da > db ? 1 : 0);
  }
};

class ISeachProcess {
 public:
  virtual ~ISeachProcess() = default;
  virtual void Initialize() = 0;
  virtual void Processing() = 0;
  virtual void Release() = 0;
};

/// Puts screen marks on the pooled objects of a kind nearest to the player.
template <class T>
class SearchProcess : public ISeachProcess {
 public:
  static constexpr int C_ARRAY_SIZE = 200;
  static constexpr int kDefaultCountMarks = 10;

  int countMarks = kDefaultCountMarks;
  std::string markType = "Kill";
  std::function<bool(const T&)> Condition = [](const T&) { return true; };
  /// Optional: while any object that passes `Condition` passes this too, only such objects are marked; the others
  /// are marked only when none does.
  std::function<bool(const T&)> Preferred;

  void Initialize() override {
    comparer = DistanceComparer<T>();
    m_Founded.fill(nullptr);
    containersMarks.clear();
    if (UIMarkManager* marks = UIMarkManager::Instance())
      for (int i = 0; i < countMarks; ++i) containersMarks.push_back(marks->AddDinamicMark(nullptr, markType));
  }

  void Processing() override {
    PoolManager* pools = PoolManager::TryInstance();
    int found = pools ? pools->GetItemInUse<T>(std::span<T*>(m_Founded)) : 0;
    size_t next = 0;
    if (found > 0) {
      if (PlayerInteractionsManager* player = PlayerInteractionsManager::Instance())
        comparer.playerPosition = player->GetPlayerPosition();
      // Stable, so equal distances keep the order of taking.
      std::stable_sort(m_Founded.begin(), m_Founded.begin() + found,
                       [this](const T* a, const T* b) { return comparer.Compare(a, b) < 0; });
      auto passes = [this](const T& o) { return !Condition || Condition(o); };
      bool anyPreferred = false;
      if (Preferred)
        for (int i = 0; i < found && !anyPreferred; ++i)
          anyPreferred = passes(*m_Founded[i]) && Preferred(*m_Founded[i]);
      for (int i = 0; i < found && next < containersMarks.size(); ++i)
        if (passes(*m_Founded[i]) && (!anyPreferred || Preferred(*m_Founded[i])))
          containersMarks[next++]->target = m_Founded[i]->Owner();
    }
    for (; next < containersMarks.size(); ++next) containersMarks[next]->target = nullptr;
  }

  void Release() override {
    if (UIMarkManager* marks = UIMarkManager::Instance())
      for (auto& mark : containersMarks) marks->RemoveDinamicMarks(mark);
    containersMarks.clear();
  }

  const std::vector<std::shared_ptr<MarkContainer>>& Marks() const { return containersMarks; }

 private:
  std::array<T*, C_ARRAY_SIZE> m_Founded{};
  std::vector<std::shared_ptr<MarkContainer>> containersMarks;
  DistanceComparer<T> comparer;
};

/// Runs a search process on a slow tick while started, and releases it when destroyed.
class SearchProcessing : public Component {
 public:
  static constexpr float kSearchPeriod = 0.3f;  ///< s.

  std::shared_ptr<ISeachProcess> process;

  SearchProcessing() = default;
  SearchProcessing(const SearchProcessing& other) : Component(other) {}

  void Init() {
    if (!process) return;
    isInit = true;
    process->Initialize();
    updateProcess = std::make_unique<SlowUpdateProc>([this] { process->Processing(); }, kSearchPeriod);
  }
  void OnPhysicsStep() {
    if (isInit && updateProcess) updateProcess->ProceedOnFixedUpdate();
  }
  void OnDestroy() {
    if (isInit && process) process->Release();
  }

 private:
  std::unique_ptr<SlowUpdateProc> updateProcess;
  bool isInit = false;
};

}  // namespace bay
