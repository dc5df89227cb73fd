#pragma once
/// A step of a mission. Each kind of task overrides the game-event handlers it reacts to; a task ends only through
/// its mission's `MoveToTask`, with its next task (done) or its previous one (precondition lost).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "missions/events/i_event.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace bay {

class GameItem;
class Qwest;
class ISeachProcess;

class BaseTask : public IEvent {
 public:
  std::string TaskText;           ///< Shown in the missions panel; respawners match it too.
  BaseTask* NextTask = nullptr;   ///< None: the mission completes after this task.
  BaseTask* PrevTask = nullptr;   ///< Where the task steps back to.
  float AdditionalTimer = 0;      ///< Seconds added to a timed mission's countdown each time the task starts.
  std::string DialogData;         ///< Started when the task starts.
  std::string EndDialogData;      ///< Started when the task finishes.
  Qwest* CurrentQwest = nullptr;  ///< The owning mission, set by `Init`.

  BaseTask() = default;
  BaseTask(const BaseTask&) = delete;
  ~BaseTask() override;

  virtual void TaskStart();
  virtual void Init(Qwest* qwest);
  virtual void Cancel();
  virtual void Finished();
  /// A bought item; raised only towards mission tasks.
  virtual void BuyItemEvent(GameItem* /*item*/) {}
  virtual std::string TaskStatus();
  virtual SceneObject* TaskTarget();
  /// A vehicle's damage entity is no victim: its wreck neither counts nor is marked.
  static bool CountsAsVictim(const HitEntity& entity);

 protected:
  /// Lets go of what the task set up when it started (points, marks, listeners, lent things); run when it finishes
  /// and when its mission is cancelled, so a cancelled mission leaves nothing behind for its next start.
  virtual void Release() {}
  /// Starts the dialog when the text is longer than the mission's shortest dialog.
  void StartDialog(const std::string& dialog);
  /// Moves the mission on; nothing when the task has no mission.
  void MoveTo(BaseTask* task);
  /// Back to `PrevTask`; without one the mission fails, since a lost precondition is no success.
  void StepBack();
  /// Tells the feed how far a counting task has got ("Take down three of the marked: 1/3") while it is short of its
  /// goal; the last one is told by the mission's own line.
  void SayProgress(int done, int needed) const;

  /// Takes a mission point from the pool of `prefab`, ties it to this task and puts it at `position`. The point's
  /// return to its pool clears `Target`, its task and `holder`.
  template <class P>
  P* PlaceMissionPoint(SceneObject* prefab, Ref<P>& holder, const Vec3& position);
  /// Returns a still-held point to its pool.
  template <class P>
  void ReturnMissionPoint(Ref<P>& holder);

  /// Makes the object that keeps screen marks on the nearest pooled objects a search process looks for.
  SceneObject* MakeSearchMarks(const std::string& kindName, std::vector<std::shared_ptr<ISeachProcess>> processes);
  void DestroySearchMarks();
  /// Makes the search-marks object over the people a fight could knock down: `count` marks of `type` on the nearest
  /// who stand, of `factions` on foot only, or of anyone that counts as a victim when none is named.
  void MakeVictimMarks(const std::string& kindName, int count, const std::string& type, std::vector<Faction> factions);

  Ref<SceneObject> Target;  ///< What the direction arrow points at.
  Ref<SceneObject> searchGo;
};

}  // namespace bay

#include "missions/tasks/base_task_points.inl"
