#include "hud/values/wanted_stars_display.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "population/factions/factions_manager.h"

namespace bay {

void WantedStarsDisplay::Refresh(bool force) {
  FactionsManager* factions = FactionsManager::TryInstance();
  const int stars = factions ? static_cast<int>(std::lround(factions->CopRelationSlider.Value)) : 0;
  // The police value runs over the row at one star a weight, so the part past the lit stars is the next one's fill.
  const float value = factions ? factions->CopRelationSubSlider.Value : 0;
  const float heat = std::clamp(value / PlayerRelations::OneStarWeight - static_cast<float>(stars), 0.0f, 1.0f);
  if (stars == shown && heat == shownHeat && !force) return;
  shown = stars;
  shownHeat = heat;
  if (SceneObject* row = Row.Get()) row->SetActive(stars > 0 || heat > 0);
  for (size_t i = 0; i < Stars.size(); ++i)
    if (Image* star = Stars[i].Get()) star->color = static_cast<int>(i) < stars ? LitColor : DimColor;
  for (size_t i = 0; i < Heat.size(); ++i)
    if (Image* fill = Heat[i].Get()) {
      fill->color = HeatColor;
      fill->SetFillAmount(static_cast<int>(i) == stars ? heat : 0);
    }
}

}  // namespace bay
