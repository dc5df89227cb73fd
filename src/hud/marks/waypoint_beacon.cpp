/*
 * Every late frame this moves the beacon's object onto the map's user mark, switches that mark off
 * once the player is close, and then offers or withdraws its own object as the static mark's
 * target.
 */
#include "hud/marks/waypoint_beacon.h"

#include "hud/marks/ui_mark_manager.h"
#include "hud/minimap/mini_map.h"
#include "platform/core/scene_object.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {

void WaypointBeacon::OnLateFrame() {
  MiniMap* m = map.Get();
  UIMarkManager* screen = marks.Get();
  SceneObject* user = m ? m->UserMark.Get() : nullptr;
  bool set = user && user->ActiveSelf();
  if (set) {
    Vec3 p = user->transform.Position();
    Owner().transform.SetPosition({p.x, groundHeight, p.z});
    if (PlayerInteractionsManager* player = PlayerInteractionsManager::Instance()) {
      Vec3 at = player->GetPlayerPosition();
      // Only the flat distance counts, compared in squares: at a reach of 6, offsets of 3 and 4
      // give 25 < 36, so the waypoint clears.
      float dx = at.x - p.x, dz = at.z - p.z;
      // Arrived: the waypoint has done its job.
      if (dx * dx + dz * dz < reachedDistance * reachedDistance) {
        user->SetActive(false);
        set = false;
      }
    }
  }
  if (!screen) return;
  // A race's checkpoint holds the mark until the race lets it go.
  if (SceneObject* held = screen->TargetStaticMark(); held && held != &Owner()) return;
  screen->SetTargetStaticMark(set ? &Owner() : nullptr);
  screen->ActivateStaticMark(set);
}

}  // namespace bay
