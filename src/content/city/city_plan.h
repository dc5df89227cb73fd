#pragma once
/// The island's plan: one description from which the city's meshes, colliders, both road maps, the navigation
/// mesh and the minimap's picture are all made, so they cannot disagree. Data only; x is east, z is north.

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/math.h"

namespace bay {

enum class District { Downtown, Houses, Park, GangYard, Military, Docks, Beach };

/// A rectangle on the ground plane.
struct GroundRect {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct RoadNode {
  Vec2 position{0};
  std::vector<int> links;  ///< Indices of linked nodes; every link is two-way.
};

/// A straight piece of road between two nodes.
struct RoadEdge {
  int a = 0;
  int b = 0;
  int lineCount = 1;       ///< Lanes each way.
  float speedLimit = 50;   ///< km/h.
  bool ring = false;       ///< Part of the coast road.
};

struct Lot {
  /// Share of its lot's width and depth that a house covers; the rest is the garden round it.
  static constexpr float kHouseShare = 0.8f;
  static constexpr float kStoreyHeight = 3.2f;      ///< A downtown storey (m).
  static constexpr float kPodiumTowerShare = 0.7f;  ///< A podium tower's width and depth over its podium's.

  GroundRect area;
  District district = District::Downtown;
  float height = 10;   ///< Roof height (m).
  int style = 0;       ///< Picks silhouette, facade and colour within the district.
  bool shopFront = false;

  /// The ground the building's walls enclose: a house stands in the middle of its garden, anything else fills
  /// its lot. Meshes, colliders and whatever looks for a wall all take it from here.
  GroundRect Footprint() const;
  /// A tall downtown tower of every third style stands on a podium that fills its lot.
  bool HasPodium() const { return district == District::Downtown && style % 3 == 1 && height > 40; }
  /// How high a podium tower's podium stands over the kerb: the whole storeys nearest a third of the tower (m).
  float PodiumHeight() const;
};

enum class PropKind {
  Lamp, Bench, Hydrant, Sign, TrafficLight, Tree, Palm, Crate, Container,
  // The military yards' dressing.
  Sandbags, WatchTower, ArmyContainer, ArmyTruck, GuardHut, FloodLight
};

/// A flight of sea steps: a walkable slope laid against the sea wall's face, running along it from the quay's edge
/// at street level down under the water, so a swimmer off any stretch of coast has a short swim back to land.
struct SeaSteps {
  Vec2 top{0};   ///< Where the flight meets street level, on the wall's face.
  Vec2 down{0};  ///< Unit direction along the wall, from the top towards the foot.
  Vec2 out{0};   ///< Unit direction across the wall, away from the island.

  static constexpr float kWidth = 3.5f;   ///< Out from the wall (m).
  static constexpr float kSlope = 20;     ///< Degrees: as gentle as the beach, which a walker climbs out of the water.
  static constexpr float kFootDepth = 5;  ///< Below street level at the foot (m): under where a swimmer floats.
  /// Perpendicular to the slope (m): a solid mass whose underside lies under the water even at the top, so nothing
  /// afloat, a scooter or a swimmer, passes in under the flight's upper end.
  static constexpr float kThickness = 3;
  /// Along the wall from top to foot (m).
  static float Run() { return kFootDepth / std::tan(kSlope * kDeg2Rad); }
  /// The middle of the flight's lower end, at the water's surface: where a swimmer makes for.
  Vec2 Foot() const { return top + down * Run() + out * (kWidth * 0.5f); }
};

/// The box a piece of street furniture takes up before its turn, standing on the ground: width (x), height and depth
/// (z), in metres. What is solid of it is solid as this box.
Vec3 PropSize(PropKind kind);

struct Prop {
  PropKind kind = PropKind::Lamp;
  Vec2 position{0};
  float yaw = 0;  ///< Degrees; 0 faces north.

  /// The corners of the ground the prop stands on, turned with it.
  std::array<Vec2, 4> Corners() const;
};

/// A named spot the rules need: spawn, garage, hospital, police, ports, metro stations, race starts.
struct Landmark {
  std::string name;
  Vec2 position{0};
  float yaw = 0;
};

struct CityPlan {
  static constexpr float kSectorSize = 64;       ///< Streaming sector edge (m).
  static constexpr int kSectorLines = 12;        ///< Sectors per side: the island and a wide belt of sea.
  /// Half the side of the square the player may reach: the streaming grid's, less a margin for the world's edge.
  static constexpr float kReachHalf = kSectorSize * kSectorLines * 0.5f - 4;
  static constexpr float kLaneWidth = 3;         ///< Each lane (m).
  static constexpr float kLaneSpacer = 0.5f;     ///< Gap between the centre line and the first lane (m).
  static constexpr float kSidewalkWidth = 3.5f;  ///< Each side (m).
  static constexpr float kKerbHeight = 0.12f;    ///< Low enough for walkers to step up.
  static constexpr float kGroundHeight = 0;      ///< Street level.
  static constexpr size_t kCrossingLinks = 4;    ///< Roads meeting at a crossing with traffic lights.
  /// A signal pole stands this far back from the crossing road (m): past the corner that turning cars cut.
  static constexpr float kSignalSetback = 4.5f;
  static constexpr float kSignalKerbGap = 0.6f;  ///< And this far in from its own road's kerb (m).
  static constexpr float kSeaLevel = -2.0f;      ///< Water surface; dry land stands above it.

  Vec2 islandHalfSize{300, 280};
  float coastCornerRadius = 70;
  std::vector<RoadNode> nodes;
  std::vector<RoadEdge> edges;
  std::vector<GroundRect> blocks;
  std::vector<District> blockDistricts;
  std::vector<Lot> lots;
  std::vector<Prop> props;
  /// The military yards' dressing: laid after every random draw and built after the rest of the city, so all that
  /// stood before stands as it did, in the same order.
  std::vector<Prop> yardProps;
  /// The yards' fences, each a straight run of posts and wire; a gate is the gap between two runs.
  std::vector<std::pair<Vec2, Vec2>> fences;
  static constexpr float kFenceHeight = 2.4f;  ///< (m).
  static constexpr float kFenceInset = 1.5f;   ///< In from the block's edge (m).
  static constexpr float kGateWidth = 14;      ///< The gap a gate leaves in a fence (m): a truck turns in off the street.
  /// Loading docks: waist-high platforms before the warehouses' doors, laid out from the lots and props after
  /// every random draw, so the rest of the city stands as before. A jump at one climbs onto it.
  std::vector<GroundRect> loadingDocks;
  static constexpr float kLoadingDockHeight = 1.2f;  ///< Above the yard (m).
  static constexpr float kLoadingDockDepth = 2;       ///< Out from the door's wall (m).
  std::vector<Landmark> places;
  /// The seafront's bollards, along the sea side of the coast road: a car that overshoots a street's end stops at
  /// them rather than run on across the sand into the sea. Walkers pass between them; cars go down onto the beach
  /// only where the line leaves a gap, at the beach ramps and the harbour's slipway. Laid after every random draw.
  std::vector<Vec2> bollards;
  static constexpr float kBollardSetBack = 5.5f;  ///< Out from the coast road's paved edge, past a racer's wide line (m).
  static constexpr float kBollardPitch = 1.3f;    ///< Centre to centre (m): a walker's shoulders pass, a car's don't.
  static constexpr float kBollardSize = 0.26f;    ///< Square section (m).
  static constexpr float kBollardHeight = 0.9f;   ///< (m).
  static constexpr float kBeachRampWidth = 9;     ///< The gap a beach ramp leaves in the line (m).
  /// The banks: pieces of the coast's outline, each from one point to the next going anticlockwise, where the sand
  /// shelves down under the sea as it does along the beach, so a swimmer who makes for the shore there walks out.
  /// They run round the north and west of the island, corners included; the east side and the docks' frontage keep
  /// their quay wall, where boats berth and the sea steps stand.
  std::vector<std::pair<Vec2, Vec2>> banks;
  /// Sea steps round the coast wherever the beach's shelf, the banks and the harbour's slipway leave bare wall.
  std::vector<SeaSteps> seaSteps;
  static constexpr float kSeaStepsPitch = 60;  ///< Along the coast between flights (m).
  /// The beach's frontage, where the sand shelves into the sea: from the rounded south-west corner to the ports.
  static constexpr float kBeachShelfWest = -220, kBeachShelfEast = 30;
  std::vector<Vec2> railLoop;  ///< Closed loop of track points.
  std::vector<std::vector<Vec2>> raceTracks;

  /// Half the paved width of a road with that many lanes each way (m).
  static float RoadHalfWidth(int lineCount) { return kLaneWidth * lineCount + kLaneSpacer; }
  const Landmark* FindLandmark(std::string_view name) const;
  bool OnIsland(Vec2 p, float margin = 0) const;
  /// How far a point lies outside the nearest road: 0 on a carriageway, else metres beyond its edge.
  float BeyondTheRoads(Vec2 p) const;
  /// The island's edge as drawn and made solid: the straight sides and each rounded corner in six pieces, going
  /// anticlockwise seen from above (east, then north, west, south).
  std::vector<Vec2> CoastOutline() const;
  static constexpr int kCoastPiecesPerCorner = 6;
};

/// Lays out the island. The same seed always gives the same city.
CityPlan MakeCityPlan(uint32_t seed = 7);

}  // namespace bay
