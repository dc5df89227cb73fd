#pragma once
/// What tells the two towers a player comes back to from those round them. The hospital, where a new player's first
/// job ends and where he wakes after a fall, has white walls and red crosses; the police station, where he comes
/// back after the police took him down, has blue signs with a white star, as the map marks it. Each has glass doors
/// under the awning in the middle of its street front, a sign standing out over them, seen from along the street,
/// and a large sign high on each face, seen from across downtown.

#include <string_view>

namespace bay {

class MeshBuilder;
struct CityPlan;
struct Lot;

/// The lot whose building's street front looks onto a kerb landmark (its middle in front of the landmark); none
/// when no building stands behind it.
const Lot* LotBehind(const CityPlan& plan, std::string_view landmark);

/// Draws the hospital's doors and crosses onto its tower, in vertex colours. All of it lies on the walls' faces or
/// stands out over the pavement, never inside the walls, which stay solid as they were.
void HospitalFront(MeshBuilder& painted, const Lot& lot);
/// The same for the police station, with its stars.
void PoliceFront(MeshBuilder& painted, const Lot& lot);

}  // namespace bay
