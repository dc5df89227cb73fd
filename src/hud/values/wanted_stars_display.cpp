#include "hud/values/wanted_stars_display.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "population/factions/factions_manager.h"

namespace bay {

void WantedStarsDisplay::Refresh(bool force) {
  FactionsManager* factions = FactionsManager::TryInstance();
  int stars = factions ? static_cast<int>(std::lround(factions->CopRelationSlider.Value)) : 0;
  if (stars == shown && !force) return;
  shown = stars;
  if (SceneObject* row = Row.Get()) row->SetActive(stars > 0);
  for (size_t i = 0; i < Stars.size(); ++i)
    if (Image* star = Stars[i].Get()) star->color = static_cast<int>(i) < stars ? LitColor : DimColor;
}

}  // namespace bay
