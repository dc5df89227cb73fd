/*
 * Lights stars from the front of the list and counts those lit.
 */
#include "hud/game/winner_stars_controller.h"

#include "platform/core/scene_object.h"

namespace bay {

void WinnerStarsController::OnCreate() { SetStarts(0); }

void WinnerStarsController::SetStarts(int count) {
  // With three stars, a count of 2 lights the first two; zero or less hides them all.
  for (size_t i = 0; i < Stars.size(); ++i)
    if (SceneObject* star = Stars[i].Get()) star->SetActive(static_cast<int>(i) < count);
}

int WinnerStarsController::Shown() const {
  int shown = 0;
  for (const Ref<SceneObject>& star : Stars)
    if (star.Get() && star->ActiveSelf()) ++shown;
  return shown;
}

}  // namespace bay
