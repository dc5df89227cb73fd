#include "content/city/city_plan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/random.h"

namespace bay {

namespace {

constexpr std::array<float, 6> kAvenueX{-260, -156, -52, 52, 156, 260};
constexpr std::array<float, 6> kStreetZ{-240, -144, -48, 48, 144, 240};
constexpr float kMaxEdgeLength = 50;  ///< Road maps want no longer edge.
constexpr float kLampSpacing = 25;
constexpr float kHydrantSpacing = 60;
/// Where the further benches of a downtown block's side stand, as shares of its length.
constexpr std::array<float, 1> kDowntownExtraBenches{0.8f};
constexpr float kRailOffset = 20;     ///< Rail loop outside the coast road's centre line (m).
/// A south-kerb metro entrance's turn: its stairs' mouth (+z) runs east along the pavement and its side (+x) faces
/// the road.
constexpr float kMetroYaw = 90;

/// Districts of the 5 by 5 blocks, row 0 in the south.
constexpr District kBlockDistricts[5][5] = {
    {District::Beach, District::Beach, District::Beach, District::Docks, District::Docks},
    {District::GangYard, District::Houses, District::Downtown, District::Houses, District::Military},
    {District::GangYard, District::Downtown, District::Downtown, District::Downtown, District::Military},
    {District::Park, District::Downtown, District::Downtown, District::Downtown, District::Houses},
    {District::Park, District::Houses, District::Houses, District::Houses, District::Houses},
};

int LineCountOfAvenue(size_t index, size_t count) {
  if (index == 0 || index + 1 == count) return 2;  // the coast road
  if (index == 2 || index == 3) return 2;          // the two main avenues through the centre
  return 1;
}

class Builder {
 public:
  explicit Builder(uint32_t seed) : rng(seed) {}

  CityPlan Build() {
    LayRoads();
    LayBlocks();
    LayRail();
    LayRaces();
    LayPlaces();
    LayLoadingDocks();
    LaySeafront();
    LayBanks();
    LaySeaSteps();
    LayTrafficSignals();
    LayMilitaryYards();
    return std::move(plan);
  }

 private:
  int NodeAt(Vec2 p) {
    for (size_t i = 0; i < plan.nodes.size(); ++i)
      if (glm::distance(plan.nodes[i].position, p) < 0.01f) return static_cast<int>(i);
    plan.nodes.push_back({p, {}});
    return static_cast<int>(plan.nodes.size() - 1);
  }

  void Link(int a, int b, int lineCount, float speed, bool ring) {
    plan.nodes[static_cast<size_t>(a)].links.push_back(b);
    plan.nodes[static_cast<size_t>(b)].links.push_back(a);
    plan.edges.push_back({a, b, lineCount, speed, ring});
  }

  /// A straight road split into pieces no longer than the road maps allow.
  void Road(Vec2 from, Vec2 to, int lineCount, float speed, bool ring) {
    float length = glm::distance(from, to);
    int pieces = std::max(1, static_cast<int>(std::ceil(length / kMaxEdgeLength)));
    int previous = NodeAt(from);
    for (int k = 1; k <= pieces; ++k) {
      int next = NodeAt(glm::mix(from, to, static_cast<float>(k) / pieces));
      Link(previous, next, lineCount, speed, ring);
      previous = next;
    }
  }

  void LayRoads() {
    for (size_t i = 0; i < kAvenueX.size(); ++i) {
      bool ring = i == 0 || i + 1 == kAvenueX.size();
      int lines = LineCountOfAvenue(i, kAvenueX.size());
      for (size_t j = 0; j + 1 < kStreetZ.size(); ++j)
        Road({kAvenueX[i], kStreetZ[j]}, {kAvenueX[i], kStreetZ[j + 1]}, lines, ring ? 60.0f : 50.0f, ring);
    }
    for (size_t j = 0; j < kStreetZ.size(); ++j) {
      bool ring = j == 0 || j + 1 == kStreetZ.size();
      int lines = LineCountOfAvenue(j, kStreetZ.size());
      for (size_t i = 0; i + 1 < kAvenueX.size(); ++i)
        Road({kAvenueX[i], kStreetZ[j]}, {kAvenueX[i + 1], kStreetZ[j]}, lines, ring ? 60.0f : 40.0f, ring);
    }
  }

  /// A signal pole at every approach of a four-way crossing: on the kerb to the right of the traffic coming in,
  /// level with where it stops, its lamps facing that traffic.
  void LayTrafficSignals() {
    auto linesBetween = [&](int a, int b) {
      for (const RoadEdge& e : plan.edges)
        if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return e.lineCount;
      return 1;
    };
    auto northSouth = [](Vec2 d) { return std::fabs(d.y) > std::fabs(d.x); };
    for (size_t n = 0; n < plan.nodes.size(); ++n) {
      const RoadNode& crossing = plan.nodes[n];
      if (crossing.links.size() != CityPlan::kCrossingLinks) continue;
      for (int other : crossing.links) {
        const Vec2 away = glm::normalize(plan.nodes[static_cast<size_t>(other)].position - crossing.position);
        int crossLines = 1;
        for (int side : crossing.links)
          if (northSouth(plan.nodes[static_cast<size_t>(side)].position - crossing.position) != northSouth(away))
            crossLines = linesBetween(static_cast<int>(n), side);
        // Traffic coming in runs against `away`; its right is `away` turned a quarter to the left.
        const Vec2 right(-away.y, away.x);
        const float back = CityPlan::RoadHalfWidth(crossLines) + CityPlan::kSignalSetback;
        const float aside = CityPlan::RoadHalfWidth(linesBetween(static_cast<int>(n), other)) + CityPlan::kSignalKerbGap;
        plan.props.push_back({PropKind::TrafficLight, crossing.position + away * back + right * aside,
                              std::atan2(away.x, away.y) * kRad2Deg});
      }
    }
  }

  float HalfRoad(size_t index, size_t count) { return CityPlan::RoadHalfWidth(LineCountOfAvenue(index, count)); }

  void LayBlocks() {
    for (size_t j = 0; j + 1 < kStreetZ.size(); ++j) {
      for (size_t i = 0; i + 1 < kAvenueX.size(); ++i) {
        GroundRect block;
        block.min = {kAvenueX[i] + HalfRoad(i, 6) + CityPlan::kSidewalkWidth,
                     kStreetZ[j] + HalfRoad(j, 6) + CityPlan::kSidewalkWidth};
        block.max = {kAvenueX[i + 1] - HalfRoad(i + 1, 6) - CityPlan::kSidewalkWidth,
                     kStreetZ[j + 1] - HalfRoad(j + 1, 6) - CityPlan::kSidewalkWidth};
        District d = kBlockDistricts[j][i];
        plan.blocks.push_back(block);
        plan.blockDistricts.push_back(d);
        FillBlock(block, d, static_cast<int>(i), static_cast<int>(j));
        LineSidewalks(block, d);
      }
    }
  }

  void FillBlock(const GroundRect& block, District d, int i, int j) {
    switch (d) {
      case District::Downtown: Subdivide(block, d, 3, 2, 4, [&](Vec2 c) { return TowerHeight(c); }, true); break;
      case District::Houses: Subdivide(block, d, 4, 3, 6, [&](Vec2) { return rng.Range(5.0f, 9.0f); }, false); break;
      case District::Beach: Subdivide(block, d, 3, 2, 10, [&](Vec2) { return rng.Range(4.0f, 7.0f); }, false); break;
      case District::GangYard:
      case District::Docks: Warehouses(block, d); break;
      case District::Military: Hangar(block, i, j); break;
      case District::Park: Trees(block); break;
    }
  }

  /// Towers rise towards the centre of downtown, and stay under 100 m.
  float TowerHeight(Vec2 c) {
    float centre = 1.0f - std::min(1.0f, glm::length(c - Vec2(0, 30)) / 200.0f);
    return std::min(96.0f, 24.0f + centre * 60.0f + rng.Range(-6.0f, 14.0f));
  }

  template <class HeightFn>
  void Subdivide(const GroundRect& block, District d, int nx, int nz, float setback, HeightFn height, bool shops) {
    Vec2 size = block.Size();
    for (int a = 0; a < nx; ++a) {
      for (int b = 0; b < nz; ++b) {
        GroundRect lot;
        lot.min = block.min + Vec2(size.x * a / nx, size.y * b / nz);
        lot.max = block.min + Vec2(size.x * (a + 1) / nx, size.y * (b + 1) / nz);
        // Gardens and plazas: buildings stand back from the lot edge by a district's setback.
        float inset = setback * 0.5f;
        lot.min += Vec2(inset);
        lot.max -= Vec2(inset);
        if (lot.Size().x < 6 || lot.Size().y < 6) continue;
        plan.lots.push_back({lot, d, height(lot.Center()), rng.Range(0, 6), shops});
      }
    }
  }

  void Warehouses(const GroundRect& block, District d) {
    Subdivide(block, d, 2, 2, 14, [&](Vec2) { return rng.Range(8.0f, 12.0f); }, false);
    for (int k = 0; k < 10; ++k) {
      Vec2 p(rng.Range(block.min.x + 4, block.max.x - 4), rng.Range(block.min.y + 4, block.max.y - 4));
      bool insideLot = std::any_of(plan.lots.end() - 4, plan.lots.end(), [&](const Lot& l) {
        GroundRect grown{l.area.min - Vec2(2), l.area.max + Vec2(2)};
        return grown.Contains(p);
      });
      if (!insideLot) plan.props.push_back({k % 3 == 0 ? PropKind::Container : PropKind::Crate, p, rng.Range(0, 4) * 90.0f});
    }
  }

  void Hangar(const GroundRect& block, int i, int j) {
    Vec2 c = block.Center();
    if (j == 2) {
      plan.places.push_back({"Helipad", c, 0});
      return;
    }
    GroundRect lot{c - Vec2(22, 16), c + Vec2(22, 16)};
    plan.lots.push_back({lot, District::Military, 11, i, false});
  }

  /// Each military block fenced round with gates onto its streets, a hut by each gate, watch towers and sandbag
  /// posts in its corners and flood lights over its middle; the pad's yard has its containers and trucks off the
  /// ways in from the gates and off the mechs' run east, the hangar's its trucks, containers and crates round the
  /// hangar, clear of its door. Draws no random number and comes last, so the rest of the city stands as before.
  void LayMilitaryYards() {
    const Landmark* pad = plan.FindLandmark("Helipad");
    for (size_t b = 0; b < plan.blocks.size(); ++b) {
      if (plan.blockDistricts[b] != District::Military) continue;
      const GroundRect& block = plan.blocks[b];
      const bool hasPad = pad && block.Contains(pad->position);
      // Gates west, north and south onto the town's streets; the east side faces the coast road and the sea.
      const bool gates[4] = {true, true, true, false};  // west, north, south, east
      Fence(block, gates);
      Corners(block);
      if (hasPad) DressPadYard(block);
      else DressHangarYard(block);
    }
  }

  void Yard(PropKind kind, Vec2 at, float yaw = 0) { plan.yardProps.push_back({kind, at, yaw}); }

  /// The fence round a block, `gates` (west, north, south, east) saying which sides open in their middle, each
  /// with a hut inside, to the right of the way in.
  void Fence(const GroundRect& block, const bool (&gates)[4]) {
    constexpr float kHutIn = 3.5f, kHutAside = 2.5f;  ///< The hut's middle from the gate's post, inwards and aside (m).
    const GroundRect in{block.min + Vec2(CityPlan::kFenceInset), block.max - Vec2(CityPlan::kFenceInset)};
    const Vec2 sw = in.min, ne = in.max, nw(in.min.x, in.max.y), se(in.max.x, in.min.y);
    // Each side from one corner to the next, with the way into the yard across it.
    const std::array<std::array<Vec2, 3>, 4> sides{{{sw, nw, Vec2(1, 0)}, {nw, ne, Vec2(0, -1)},
                                                    {se, sw, Vec2(0, 1)}, {ne, se, Vec2(-1, 0)}}};
    for (size_t k = 0; k < sides.size(); ++k) {
      const auto [from, to, inward] = sides[k];
      if (!gates[k]) {
        plan.fences.push_back({from, to});
        continue;
      }
      const Vec2 mid = (from + to) * 0.5f, along = Normalize(to - from);
      const Vec2 postA = mid - along * (CityPlan::kGateWidth * 0.5f), postB = mid + along * (CityPlan::kGateWidth * 0.5f);
      plan.fences.push_back({from, postA});
      plan.fences.push_back({postB, to});
      // The way in runs along `inward`; its right is that turned a quarter clockwise seen from above.
      const Vec2 right(inward.y, -inward.x);
      const Vec2 post = glm::dot(postB - mid, right) > 0 ? postB : postA;
      Yard(PropKind::GuardHut, post + right * kHutAside + inward * kHutIn, std::atan2(-right.x, -right.y) * kRad2Deg);
    }
  }

  /// A watch tower in the north-east and south-west corners, a sandbag post opening towards the middle in the other
  /// two.
  void Corners(const GroundRect& block) {
    constexpr float kTowerInset = 4.5f;  ///< A tower's middle from the block's edges (m).
    constexpr float kPostInset = 4;      ///< A post's corner from the block's edges (m).
    constexpr float kWall = 3, kWallDepth = 0.5f;  ///< A sandbag wall's length and thickness (m).
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const Vec2 corner(sx < 0 ? block.min.x : block.max.x, sz < 0 ? block.min.y : block.max.y);
        if (sx * sz > 0) {
          Yard(PropKind::WatchTower, corner - Vec2(sx, sz) * kTowerInset);
          continue;
        }
        const Vec2 post = corner - Vec2(sx, sz) * kPostInset;
        // Two walls meet at the post's corner; the second butts against the first rather than running through it.
        Yard(PropKind::Sandbags, post - Vec2(sx * kWall * 0.5f, 0), 0);
        Yard(PropKind::Sandbags, post - Vec2(0, sz * (kWall + kWallDepth) * 0.5f), 90);
      }
  }

  /// Round the pad: the ways in from the gates run straight to it and the mechs walk off it east, so the containers
  /// stand in the north-west, the trucks in the south-east, and the lights off the pad's corners.
  void DressPadYard(const GroundRect& block) {
    constexpr float kPadHalf = 18;  ///< The painted pad's half side (m).
    const Vec2 c = block.Center();
    for (float x : {block.min.x + 7, block.min.x + 10.5f}) Yard(PropKind::ArmyContainer, {x, block.max.y - 11});
    Stack(Vec2(block.min.x + 16, block.max.y - 7));
    for (float k : {0.0f, 1.0f, 2.0f})
      Yard(PropKind::ArmyTruck, {block.max.x - 18 + k * 5, block.min.y + 9}, 0);
    Yard(PropKind::FloodLight, c + Vec2(-kPadHalf - 2.5f, -kPadHalf - 3), 45);
    Yard(PropKind::FloodLight, c + Vec2(kPadHalf + 2.5f, kPadHalf + 3), 225);
  }

  /// Round the hangar: its door opens south onto the apron, so the trucks park on the west side off the way in from
  /// that gate, the containers along the north and the crates on the east.
  void DressHangarYard(const GroundRect& block) {
    const Vec2 c = block.Center();
    for (float z : {block.min.y + 15, block.min.y + 19.5f}) Yard(PropKind::ArmyTruck, {block.min.x + 11.5f, z}, 90);
    for (float x : {block.min.x + 14, block.min.x + 22}) Yard(PropKind::ArmyContainer, {x, block.max.y - 8}, 90);
    Stack(Vec2(block.max.x - 12, c.y - 3));
    Stack(Vec2(block.max.x - 12, c.y + 8));
    for (const Lot& lot : plan.lots)
      if (block.Contains(lot.area.Center()))
        for (float sx : {-1.0f, 1.0f})
          Yard(PropKind::FloodLight, {lot.area.Center().x + sx * (lot.area.Size().x * 0.5f + 2.5f), lot.area.min.y - 2.5f},
               sx < 0 ? 135.0f : 225.0f);
  }

  /// Three crates, two side by side and one turned beside them.
  void Stack(Vec2 at) {
    Yard(PropKind::Crate, at, 0);
    Yard(PropKind::Crate, at + Vec2(1.2f, 0), 10);
    Yard(PropKind::Crate, at + Vec2(0.5f, 1.4f), 35);
  }

  void Trees(const GroundRect& block) {
    for (float x = block.min.x + 6; x < block.max.x - 4; x += 11) {
      for (float z = block.min.y + 6; z < block.max.y - 4; z += 11) {
        Vec2 p(x + rng.Range(-3.0f, 3.0f), z + rng.Range(-3.0f, 3.0f));
        // A path crosses the park diagonally; keep it clear.
        Vec2 rel = p - block.Center();
        if (std::fabs(rel.x - rel.y) < 5) continue;
        // The middle is an open lawn where the park's vehicles stand: the helicopter's rotor and the view from
        // behind the vehicles (to the west, as they face east) meet no trunk or crown. The tree left out still draws
        // its turn, so the rest of the city is laid out as before.
        if (glm::length(rel) < 8 || (rel.x < 0 && rel.x > -26 && std::fabs(rel.y) < 6)) {
          rng.Range(0.0f, 360.0f);
          continue;
        }
        plan.props.push_back({PropKind::Tree, p, rng.Range(0.0f, 360.0f)});
      }
    }
    plan.props.push_back({PropKind::Bench, block.Center() + Vec2(4, -4), 45});
    plan.props.push_back({PropKind::Bench, block.Center() + Vec2(-4, 4), 225});
  }

  /// Lamps and hydrants on the outer strip of every block's sidewalk, clear of the walking line.
  void LineSidewalks(const GroundRect& block, District d) {
    float edge = CityPlan::kSidewalkWidth - 0.6f;
    std::array<std::pair<Vec2, Vec2>, 4> sides{{
        {{block.min.x, block.min.y - edge}, {block.max.x, block.min.y - edge}},
        {{block.max.x + edge, block.min.y}, {block.max.x + edge, block.max.y}},
        {{block.max.x, block.max.y + edge}, {block.min.x, block.max.y + edge}},
        {{block.min.x - edge, block.max.y}, {block.min.x - edge, block.min.y}},
    }};
    float yaws[4] = {180, 90, 0, 270};
    for (int s = 0; s < 4; ++s) {
      auto [from, to] = sides[static_cast<size_t>(s)];
      float length = glm::distance(from, to);
      for (float t = 8; t < length - 8; t += kLampSpacing)
        plan.props.push_back({PropKind::Lamp, glm::mix(from, to, t / length), yaws[s]});
      for (float t = 20; t < length - 20; t += kHydrantSpacing)
        plan.props.push_back({PropKind::Hydrant, glm::mix(from, to, (t + 3) / length), yaws[s]});
      // A bench halfway along each side where people walk past: downtown, by the park and along the docks, whose
      // person standing beside it is somebody to meet in streets that the traffic's few walkers leave empty.
      if (d == District::Downtown || d == District::Park || d == District::Docks)
        plan.props.push_back({PropKind::Bench, glm::mix(from, to, 0.5f) + Vec2(0.1f), yaws[s]});
      // Downtown, where a new player starts and looks for a fight, one more along each side, between two lamps. More
      // would crowd the corner where the hero starts, where every body alarmed by a fight there costs its frames.
      if (d == District::Downtown)
        for (float along : kDowntownExtraBenches)
          plan.props.push_back({PropKind::Bench, glm::mix(from, to, along) + Vec2(0.1f), yaws[s]});
      plan.props.push_back({PropKind::Sign, from + glm::normalize(to - from) * 2.5f, yaws[s]});
    }
  }

  void LayRail() {
    float hx = kAvenueX.back() + kRailOffset, hz = kStreetZ.back() + kRailOffset, r = 40;
    for (int corner = 0; corner < 4; ++corner) {
      float sx = corner == 0 || corner == 3 ? 1.0f : -1.0f;
      float sz = corner < 2 ? 1.0f : -1.0f;
      Vec2 centre(sx * (hx - r), sz * (hz - r));
      float start = corner * 90.0f;
      for (int k = 0; k <= 6; ++k) {
        float a = (start + k * 15.0f) * kDeg2Rad;
        plan.railLoop.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
      }
    }
  }

  void LayRaces() {
    // The coast road as one loop, and a shorter circuit round the centre on the main avenues.
    plan.raceTracks.push_back({{kAvenueX[5], kStreetZ[1]}, {kAvenueX[5], kStreetZ[4]}, {kAvenueX[4], kStreetZ[5]},
                               {kAvenueX[1], kStreetZ[5]}, {kAvenueX[0], kStreetZ[3]}, {kAvenueX[0], kStreetZ[1]},
                               {kAvenueX[1], kStreetZ[0]}, {kAvenueX[4], kStreetZ[0]}});
    plan.raceTracks.push_back({{kAvenueX[3], kStreetZ[2] - 20}, {kAvenueX[3], kStreetZ[3]}, {kAvenueX[2], kStreetZ[3]},
                               {kAvenueX[2], kStreetZ[2]}, {kAvenueX[3] - 20, kStreetZ[2]}});
  }

  Vec2 BlockCentre(int i, int j) const { return plan.blocks[static_cast<size_t>(j * 5 + i)].Center(); }
  /// A point on the sidewalk in front of a block's south edge.
  Vec2 SouthKerb(int i, int j, float along) const {
    const GroundRect& b = plan.blocks[static_cast<size_t>(j * 5 + i)];
    return {glm::mix(b.min.x, b.max.x, along), b.min.y - CityPlan::kSidewalkWidth * 0.5f};
  }

  /// One dock before each warehouse's door (its south wall), a little wider than the door, unless a crate or a
  /// container stands where it would go. Draws no random number.
  void LayLoadingDocks() {
    for (const Lot& lot : plan.lots) {
      if (lot.district != District::Docks) continue;
      const Vec2 c = lot.area.Center();
      const float half = std::min(8.0f, lot.area.Size().x * 0.5f) * 0.5f + 1;
      GroundRect dock{{c.x - half, lot.area.min.y - CityPlan::kLoadingDockDepth}, {c.x + half, lot.area.min.y}};
      const bool blocked = std::any_of(plan.props.begin(), plan.props.end(), [&](const Prop& p) {
        if (p.kind != PropKind::Crate && p.kind != PropKind::Container) return false;
        const float reach = p.kind == PropKind::Container ? 3.5f : 1.0f;
        return GroundRect{dock.min - Vec2(reach), dock.max + Vec2(reach)}.Contains(p.position);
      });
      if (!blocked) plan.loadingDocks.push_back(dock);
    }
  }

  /// Bollards along the sea side of each stretch of the coast road, the ends meeting round its corners. The beach
  /// ramps stand on the beach's frontage between its streets' ends, where the sand shelves into the sea; the
  /// harbour's slipway keeps its own way down. Draws no random number.
  void LaySeafront() {
    const float out = CityPlan::RoadHalfWidth(LineCountOfAvenue(0, kAvenueX.size())) + CityPlan::kBollardSetBack;
    const float hx = kAvenueX.back() + out, hz = kStreetZ.back() + out;
    const float beachFront = kStreetZ.front() - out;
    plan.places.push_back({"BeachRampWest", {(kAvenueX[1] + kAvenueX[2]) * 0.5f, beachFront}, 180});
    plan.places.push_back({"BeachRampEast", {(kAvenueX[2] + kAvenueX[3]) * 0.5f, beachFront}, 180});
    std::vector<Vec2> gaps{plan.FindLandmark("BeachRampWest")->position, plan.FindLandmark("BeachRampEast")->position,
                           {plan.FindLandmark("Port2")->position.x, beachFront}};
    auto line = [&](Vec2 from, Vec2 to) {
      const float length = glm::distance(from, to);
      const int posts = static_cast<int>(std::floor(length / CityPlan::kBollardPitch));
      for (int k = 0; k <= posts; ++k) {
        const Vec2 p = glm::mix(from, to, static_cast<float>(k) / static_cast<float>(posts));
        const bool inGap = std::any_of(gaps.begin(), gaps.end(), [&](Vec2 g) {
          return glm::distance(p, g) < CityPlan::kBeachRampWidth * 0.5f;
        });
        if (!inGap) plan.bollards.push_back(p);
      }
    };
    line({-hx, -hz}, {hx, -hz});
    line({hx, -hz + CityPlan::kBollardPitch}, {hx, hz});
    line({hx - CityPlan::kBollardPitch, hz}, {-hx, hz});
    line({-hx, hz - CityPlan::kBollardPitch}, {-hx, -hz + CityPlan::kBollardPitch});
  }

  /// The banks: every piece of the outline from the north-east corner round by the north side, the north-west
  /// corner and the west side to the end of the south-west corner, where the south side's beach takes over. Draws
  /// no random number.
  void LayBanks() {
    const std::vector<Vec2> coast = plan.CoastOutline();
    const size_t perCorner = CityPlan::kCoastPiecesPerCorner + 1;
    // The outline starts at the north-east corner's east end; the south-west corner's last point closes the run.
    const size_t last = 3 * perCorner - 1;
    for (size_t i = 0; i < last; ++i) plan.banks.push_back({coast[i], coast[i + 1]});
  }

  /// Sea steps every so far round the coast, each laid along one straight piece of the wall, skipping the stretch
  /// the beach's shelf, the banks and the harbour's slipway already serve. Draws no random number.
  void LaySeaSteps() {
    constexpr float kEndMargin = 1;  ///< Kept clear of a piece's ends, where the wall turns (m).
    constexpr float kServedReach = 10;  ///< Past the beach's and the slipway's ends that they serve (m).
    const std::vector<Vec2> coast = plan.CoastOutline();
    const float south = -plan.islandHalfSize.y, slipX = plan.FindLandmark("Port2")->position.x;
    auto served = [&](Vec2 p) {
      for (const auto& [a, b] : plan.banks)
        if (glm::distance(ClosestOnSegment(p, a, b), p) < kServedReach) return true;
      if (p.y > south + 1) return false;
      return (p.x > CityPlan::kBeachShelfWest - kServedReach && p.x < CityPlan::kBeachShelfEast + kServedReach) ||
             std::fabs(p.x - slipX) < kServedReach;
    };
    const float run = SeaSteps::Run();
    float travelled = 0, next = CityPlan::kSeaStepsPitch * 0.5f;
    for (size_t i = 0; i < coast.size(); ++i) {
      const Vec2 a = coast[i], b = coast[(i + 1) % coast.size()];
      const float length = glm::distance(a, b);
      const Vec2 along = (b - a) / length;
      while (next < travelled + length) {
        // Slid to fit the piece it falls on: a flight never bends round a corner of the wall.
        const float at = std::clamp(next - travelled, kEndMargin, length - run - kEndMargin);
        if (length >= run + kEndMargin * 2) {
          const SeaSteps steps{a + along * at, along, Vec2(along.y, -along.x)};
          if (!served(steps.Foot()) && !served(steps.top)) plan.seaSteps.push_back(steps);
        }
        next += CityPlan::kSeaStepsPitch;
      }
      travelled += length;
    }
  }

  void LayPlaces() {
    plan.places.push_back({"PlayerSpawn", SouthKerb(2, 2, 0.35f), 180});
    plan.places.push_back({"HomeGarage", SouthKerb(1, 1, 0.5f) + Vec2(0, 6), 180});
    plan.places.push_back({"Hospital", SouthKerb(3, 3, 0.5f), 180});
    plan.places.push_back({"PoliceStation", SouthKerb(1, 2, 0.5f), 180});
    float coastZ = -islandHalf.y;
    plan.places.push_back({"Port1", {kAvenueX[4] + 20, coastZ - 6}, 180});
    plan.places.push_back({"Port2", {kAvenueX[3] + 30, coastZ - 6}, 180});
    // The metro entrances stand along the pavement, their stairs' mouths down it, so the way in lies on the
    // pavement and the road beside them stays clear.
    plan.places.push_back({"MetroDowntown", SouthKerb(2, 3, 0.5f), kMetroYaw});
    plan.places.push_back({"MetroHouses", SouthKerb(3, 4, 0.5f), kMetroYaw});
    plan.places.push_back({"MetroDocks", SouthKerb(3, 0, 0.3f), kMetroYaw});
    // Gun stands off the busy streets: one on the park's lawn, one on the quay by the docks.
    plan.places.push_back({"GunStandPark", BlockCentre(0, 3) + Vec2(12, -8), 0});
    plan.places.push_back({"GunStandDocks", SouthKerb(3, 0, 0.65f) + Vec2(0, 1.0f), 180});
    plan.places.push_back({"GangYard", BlockCentre(0, 1), 0});
    plan.places.push_back({"Park", BlockCentre(0, 3), 0});
    plan.places.push_back({"Beach", {kAvenueX[1], coastZ + 12}, 180});
    plan.places.push_back({"RaceStartCoast", plan.raceTracks[0][0], 0});
    plan.places.push_back({"RaceStartCentre", plan.raceTracks[1][0], 0});
  }

  Vec2 islandHalf{300, 280};
  Random rng;
  CityPlan plan;
};

}  // namespace

GroundRect Lot::Footprint() const {
  if (district != District::Houses && district != District::Beach) return area;
  const Vec2 half = area.Size() * (kHouseShare * 0.5f);
  return {area.Center() - half, area.Center() + half};
}

Vec3 PropSize(PropKind kind) {
  switch (kind) {
    case PropKind::Lamp: return {0.25f, 5.6f, 0.25f};
    case PropKind::Bench: return {1.8f, 0.9f, 0.5f};
    case PropKind::Hydrant: return {0.35f, 0.85f, 0.35f};
    case PropKind::Sign: return {0.2f, 2.7f, 0.2f};
    case PropKind::Tree: return {0.5f, 3.0f, 0.5f};
    case PropKind::Palm: return {0.4f, 6.0f, 0.4f};
    case PropKind::Crate: return {1, 1, 1};
    case PropKind::Container: return {2.4f, 2.6f, 6};
    case PropKind::TrafficLight: return {0.3f, 3.4f, 0.3f};
    case PropKind::Sandbags: return {3, 0.6f, 0.5f};
    case PropKind::WatchTower: return {2.4f, 7.1f, 2.4f};
    case PropKind::ArmyContainer: return {2.4f, 2.6f, 6};
    case PropKind::ArmyTruck: return {2.5f, 3.1f, 7};
    case PropKind::GuardHut: return {2.4f, 2.7f, 2.4f};
    case PropKind::FloodLight: return {0.3f, 10, 0.3f};
  }
  return {1, 1, 1};
}

std::array<Vec2, 4> Prop::Corners() const {
  const Vec3 size = PropSize(kind);
  const float turn = yaw * kDeg2Rad;
  // Yaw turns north (+z) towards east (+x), as the builder's turn about up does.
  const Vec2 right(std::cos(turn), -std::sin(turn)), forward(std::sin(turn), std::cos(turn));
  const Vec2 x = right * (size.x * 0.5f), z = forward * (size.z * 0.5f);
  return {position - x - z, position + x - z, position + x + z, position - x + z};
}

float Lot::PodiumHeight() const { return std::round(height * 0.35f / kStoreyHeight) * kStoreyHeight; }

const Landmark* CityPlan::FindLandmark(std::string_view name) const {
  for (auto& p : places)
    if (p.name == name) return &p;
  return nullptr;
}

bool CityPlan::OnIsland(Vec2 p, float margin) const {
  Vec2 half = islandHalfSize - Vec2(margin);
  Vec2 q = glm::abs(p) - (half - Vec2(coastCornerRadius));
  if (q.x <= 0 || q.y <= 0) return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y;
  return glm::length(q) <= coastCornerRadius;
}

float CityPlan::BeyondTheRoads(Vec2 p) const {
  float best = 1e9f;
  for (const RoadEdge& e : edges) {
    const Vec2 q = ClosestOnSegment(p, nodes[e.a].position, nodes[e.b].position);
    best = std::min(best, glm::length(p - q) - RoadHalfWidth(e.lineCount));
  }
  return std::max(best, 0.0f);
}

std::vector<Vec2> CityPlan::CoastOutline() const {
  std::vector<Vec2> outline;
  const Vec2 h = islandHalfSize;
  const float r = coastCornerRadius;
  for (int c = 0; c < 4; ++c) {
    const Vec2 centre((c == 0 || c == 3 ? 1.0f : -1.0f) * (h.x - r), (c < 2 ? 1.0f : -1.0f) * (h.y - r));
    for (int k = 0; k <= kCoastPiecesPerCorner; ++k) {
      const float a = (c * 90.0f + k * 90.0f / kCoastPiecesPerCorner) * kDeg2Rad;
      outline.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
    }
  }
  return outline;
}

CityPlan MakeCityPlan(uint32_t seed) { return Builder(seed).Build(); }

}  // namespace bay
