#pragma once
/// A walkable surface baked from scene geometry in square tiles, queried for positions, paths, rays and edges,
/// and carved at run time by obstacles.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh_data.h"

namespace bay {

/// Areas are indices 0..15; a mask has one bit per area. Content names the areas it uses below.
inline constexpr int kNavAreaCount = 16;
inline constexpr int kNavAreaWalkable = 0;
inline constexpr int kNavAreaNotWalkable = 1;  ///< Never part of the mesh; agents keep their radius from it.
inline constexpr int kNavAreaRoad = 3;
inline constexpr int kNavAreaSidewalk = 4;
inline constexpr int kNavAreaWater = 5;
inline constexpr uint32_t kNavAllAreas = 0xffffu;
inline constexpr uint32_t NavAreaBit(int area) { return area >= 0 && area < kNavAreaCount ? 1u << area : 0u; }
/// Every area but water: where walkers and drivers look for ground near a point.
inline constexpr uint32_t kNavLandAreas = kNavAllAreas & ~NavAreaBit(kNavAreaWater);
/// The index of a named area ("Walkable", "Not Walkable", "Road", "Sidewalk", "Water"), or -1.
int NavAreaFromName(std::string_view name);

/// One piece of input geometry: a triangle mesh or a box, placed by a matrix, with the area its surfaces get.
/// A box with an area other than walkable also marks the walkable surface inside its volume (a road slab, a pond).
struct NavBuildSource {
  enum class Shape { Mesh, Box };
  Shape shape = Shape::Box;
  const MeshData* mesh = nullptr;  ///< Read during the bake only.
  Mat4 transform{1.0f};            ///< Local to world.
  Vec3 size{1.0f};                 ///< Box edge lengths (m), centred on the local origin.
  int area = kNavAreaWalkable;

  static NavBuildSource Box(const Vec3& center, const Vec3& size, int area = kNavAreaWalkable,
                            const Quat& rotation = kQuatIdentity);
  static NavBuildSource Mesh(const MeshData& mesh, const Mat4& transform, int area = kNavAreaWalkable);
};

/// How the mesh is baked; one agent type fits it.
struct NavBakeSettings {
  float agentRadius = 0.5f;   ///< Clearance kept from walls (m).
  float agentHeight = 2.0f;   ///< Headroom needed (m).
  float maxClimb = 0.4f;      ///< Highest step walked up (m).
  float maxSlope = 45.0f;     ///< Steepest walkable slope (degrees).
  float cellSize = 0.25f;     ///< Horizontal voxel (m).
  float cellHeight = 0.1f;    ///< Vertical voxel (m).
  float tileSize = 32.0f;     ///< Tile edge (m); smaller tiles carve faster. At most 240 cells.
  float maxEdgeError = 1.3f;  ///< Contour simplification (cells).
  int threads = 0;            ///< Tiles baked at once; 0 uses the cores, up to 8.
  int maxObstacles = 1024;    ///< Carving obstacles alive at once.
};

/// The answer of a point query on the mesh.
struct NavHit {
  bool hit = false;
  Vec3 position{0};
  Vec3 normal{0};
  float distance = std::numeric_limits<float>::infinity();
  uint32_t mask = 0;  ///< Area bit of the polygon found.
};

enum class NavPathStatus { Complete, Partial, Invalid };

/// A path as its corners, from the start point to the end point (or as near as the mesh allows).
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;
  float Length() const;
  void Clear();

  // Host side: the polygons it crosses, which an agent can take over while the mesh has not changed.
  std::vector<uint32_t> polygons;
  uint32_t meshVersion = 0;
};

/// Identifies a carving obstacle; zero is none.
using NavObstacleId = uint32_t;

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Bakes every tile that the sources touch; the same input gives the same mesh. False when nothing is walkable.
  bool Bake(std::span<const NavBuildSource> sources, const NavBakeSettings& settings = {});
  bool IsBaked() const;
  const NavBakeSettings& Settings() const;
  int TileCount() const;
  int PolygonCount() const;
  /// A digest of every tile's data, for telling two bakes apart.
  uint64_t Digest() const;
  /// Counts bakes; a bake drops every obstacle.
  uint32_t BakeCount() const;
  /// Counts mesh changes (bake, carving); agents replan when it moves.
  uint32_t Version() const;

  /// The nearest point on the mesh within `maxDistance` (m) of `point`, on an area in the mask.
  NavHit SamplePosition(const Vec3& point, float maxDistance, uint32_t areaMask = kNavAllAreas) const;
  /// A path between points near the mesh; Partial ends as close to `to` as the mesh reaches.
  NavPath CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask = kNavAllAreas) const;
  /// Walks a straight line over the mesh; `hit` is true when an edge stops it before `to`.
  NavHit Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask = kNavAllAreas) const;
  /// The nearest boundary edge of the mesh around a point on it.
  NavHit FindClosestEdge(const Vec3& point, uint32_t areaMask = kNavAllAreas) const;

  /// Cost per metre of crossing an area (default 1, at least 1).
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const;

  /// Carving: shapes are cut out of the mesh at the next `UpdateCarving`.
  NavObstacleId AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees);
  NavObstacleId AddCylinderObstacle(const Vec3& bottomCenter, float radius, float height);
  void RemoveObstacle(NavObstacleId id);
  /// Rebuilds the tiles that obstacles changed; true when the mesh changed.
  bool UpdateCarving();

  struct Impl;
  Impl& Internal() const { return *impl; }

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace bay
