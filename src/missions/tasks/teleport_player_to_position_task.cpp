/*
 * Starts the dialog, then moves the player and advances within the same call, but only if the
 * teleport reports success; otherwise the task stays current.
 */
#include "missions/tasks/teleport_player_to_position_task.h"

#include "player/interaction/player_interactions_manager.h"

namespace bay {

void TeleportPlayerToPositionTask::TaskStart() {
  StartDialog(DialogData);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (interactions && interactions->TeleportPlayerToPosition(targetPosition, targetRotarion)) MoveTo(NextTask);
}

}  // namespace bay
