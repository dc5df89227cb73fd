#pragma once
/// What tells the hospital from the towers round it, where a new player's first job ends: glass doors under the
/// awning in the middle of its street front, a sign with a red cross standing out over them, seen from along the
/// street, and a red cross high on each face, seen from across downtown. The tower's walls take the white facade.

#include <string_view>

namespace bay {

class MeshBuilder;
struct CityPlan;
struct Lot;

/// The lot whose building's street front looks onto a kerb landmark (its middle in front of the landmark); none
/// when no building stands behind it.
const Lot* LotBehind(const CityPlan& plan, std::string_view landmark);

/// Draws the doors and the crosses onto the hospital's tower, in vertex colours. All of it lies on the walls'
/// faces or stands out over the pavement, never inside the walls, which stay solid as they were.
void HospitalFront(MeshBuilder& painted, const Lot& lot);

}  // namespace bay
