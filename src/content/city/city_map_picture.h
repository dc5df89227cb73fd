#pragma once
/// The minimap's picture of the island, painted from the city plan: sea, shore, district blocks and the roads.

#include "content/city/city_plan.h"
#include "platform/render/mesh_data.h"

namespace bay {

/// The map area the picture covers: the island and a band of sea around it (m; x east, z north).
GroundRect CityMapArea(const CityPlan& plan);

/// A north-up picture of `area`, `pixels` on a side: row 0 is the north edge, column 0 the west edge.
ImageData PaintCityMap(const CityPlan& plan, const GroundRect& area, int pixels = 512);

}  // namespace bay
