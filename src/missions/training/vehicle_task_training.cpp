#include "missions/training/vehicle_task_training.h"

#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "missions/tasks/steal_a_vehicle_task.h"
#include "missions/training/training_manager.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {

bool VehicleTaskTraining::AJobAsksForAVehicle() {
  GameEventManager* events = GameEventManager::TryInstance();
  if (!events) return false;
  PlayerInteractionsManager* hero = PlayerInteractionsManager::Instance();
  if (hero && hero->inVehicle) return false;  // the control he would be shown is the way out
  for (Qwest* qwest : std::vector<Qwest*>(events->ActiveQwests))
    if (qwest && dynamic_cast<StealAVehicleTask*>(qwest->GetCurrentTask())) return true;
  return false;
}

void VehicleTaskTraining::OnFrame() {
  TrainingManager* manager = TrainingManager::Instance();
  TrainingBase* training = Training.Get();
  if (!manager || !training) return;
  if (manager->Skipped() || TrainingManager::IsCompleted(training->TrainingName) || !AJobAsksForAVehicle()) return;
  manager->InitOffSceneTraining(*training);
  // Watching reports only later appearances of the control; the hero may already stand by the job's car.
  manager->AddTrainingInQueue(*training);
  SetEnabled(false);
}

}  // namespace bay
