/*
 * Compares the hero's swimming flag with the last applied state each late frame and touches the
 * canvas group only when they differ. A missing manager or player counts as not swimming.
 */
#include "hud/menus/hides_while_swimming.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {

void HidesWhileSwimming::OnLateFrame() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions ? interactions->CurrentPlayer() : nullptr;
  const bool swimming = hero && hero->IsSwiming;
  if (swimming != hidden) Show(!swimming);
}

// Without this the group would keep its zero alpha while the component is off, since only the late
// frame brings it back.
void HidesWhileSwimming::OnDisable() {
  if (hidden) Show(true);
}

void HidesWhileSwimming::Show(bool shown) {
  CanvasGroup* group = Owner().Get<CanvasGroup>();
  if (!group) group = &Owner().Add<CanvasGroup>();
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
  hidden = !shown;
}

}  // namespace bay
