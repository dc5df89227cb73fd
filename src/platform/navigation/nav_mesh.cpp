/*
 * Builds a walkable navigation mesh from boxes and triangle meshes, answers path, ray and
 * nearest-point queries on it, and cuts obstacles out of it while the game runs. Bake gathers the
 * sources into one triangle soup, voxelises it tile by tile with Recast on several threads, and
 * hands the resulting layers to a Detour tile cache, which makes the polygons. Queries go through
 * a filter built on each call from an area mask and the current costs. Obstacle calls only queue
 * requests; UpdateCarving must run before their effect on the mesh is complete. The mesh, cache,
 * query and obstacle table live in Impl and are replaced by each bake.
 */
#include "platform/navigation/nav_mesh.h"

#include <Recast.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/core/log.h"
#include "platform/navigation/nav_detour.h"

namespace bay {

namespace {

constexpr int kMaxVertsPerPoly = 6;
// Layers are floors stacked over one tile; those past this number are left out of the bake.
constexpr int kMaxLayersPerTile = 32;
// Size of the search's node pool. A search that runs out of nodes ends early with the best route
// so far, which Path reports as partial.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxLayerCells = 255;  ///< Layer width and height are stored in one byte.
constexpr int kBorderExtraCells = 3;
constexpr float kEndpointExtent = 2.0f;  ///< Half size of the box that finds the polygon under a path end (m).
constexpr float kEdgeSearchRadius = 100.0f;
constexpr int kMaxCarveRounds = 4096;  ///< Each round rebuilds one tile.
// Detour refuses to set up a mesh with fewer than 10 salt bits in a 32-bit reference, which leaves
// 22 to share between tile and polygon indices.
constexpr int kRefBits = 22;
constexpr unsigned kMaxBakeThreads = 8;
constexpr int kMaxRegrow = 3;        ///< Times a cut that came out filled in is made again, wider.
constexpr float kHoleProbe = 0.05f;  ///< How near (m) the mesh may come to a cut's middle before it counts as lost.
                                     ///< ///< Tile and polygon bits of a 32-bit reference.

/// Triangles of the input in world space, with a library area each.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  // The bounds start inside out, so the first vertex sets both of them.
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};

  // Returns the index of the new vertex. Bounds grow with every vertex, including those that no
  // triangle ends up using.
  int AddVertex(const Vec3& v) {
    verts.insert(verts.end(), {v.x, v.y, v.z});
    min = glm::min(min, v);
    max = glm::max(max, v);
    return static_cast<int>(verts.size() / 3 - 1);
  }
  void AddTriangle(int a, int b, int c, unsigned char area) {
    tris.insert(tris.end(), {a, b, c});
    areas.push_back(area);
  }
  Vec3 Vertex(int i) const { return Vec3(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]); }
};

/// A box volume whose walkable surface takes its area.
struct AreaMark {
  std::array<float, 12> footprint;  ///< Four corners (x, y, z), y unused.
  float minY, maxY;
  unsigned char area;
};

// Not walkable, negative and unknown areas all become the null area: the surface is still
// rasterised and can block, but nobody can stand on it.
unsigned char SurfaceArea(int area) {
  if (area == kNavAreaNotWalkable || area < 0 || area >= kNavAreaCount) return RC_NULL_AREA;
  return ToLibraryArea(area);
}

// Box corners: bit 0 is +x, bit 1 is +z, bit 2 is +y. Each face is split into two triangles.
constexpr int kBoxQuads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};

// Adds the box as twelve triangles and, unless its area is plain walkable, also a volume that
// repaints walkable surface inside it, whichever source that surface came from.
void AddBox(Soup& soup, std::vector<AreaMark>& marks, const NavBuildSource& s, float climb) {
  int base = static_cast<int>(soup.verts.size() / 3);
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // Corner 5 is binary 101, so it gets +x, -z and +y.
    Vec3 local((i & 1 ? 0.5f : -0.5f) * s.size.x, (i & 4 ? 0.5f : -0.5f) * s.size.y, (i & 2 ? 0.5f : -0.5f) * s.size.z);
    corners[i] = Vec3(s.transform * Vec4(local, 1.0f));
    soup.AddVertex(corners[i]);
  }
  // The local box is centred on its origin, so the matrix's translation is the world centre that
  // the outward test below needs.
  Vec3 center(s.transform[3]);
  unsigned char area = SurfaceArea(s.area);
  for (auto& q : kBoxQuads) {
    for (int half = 0; half < 2; ++half) {
      // The first half takes corners 0, 1, 2 of the quad and the second 0, 2, 3; the face {0, 1,
      // 3, 2} gives triangles 0-1-3 and 0-3-2.
      int a = q[0], b = q[1 + half], c = q[2 + half];
      // Outward faces, whatever the matrix does: the slope test reads the face normal.
      Vec3 n = Cross(corners[b] - corners[a], corners[c] - corners[a]);
      // A normal pointing towards the centre means the winding is inside out, and swapping two
      // corners flips it. Without this a box top could read as a ceiling and be dropped as too
      // steep.
      if (Dot(n, (corners[a] + corners[b] + corners[c]) / 3.0f - center) < 0) std::swap(b, c);
      soup.AddTriangle(base + a, base + b, base + c, area);
    }
  }
  if (s.area == kNavAreaWalkable) return;
  AreaMark mark{};
  // The outline has to be walked round its edge. In bit order, 0, 1, 2, 3, the sides would cross.
  const int ring[4] = {0, 1, 3, 2};
  float minY = corners[0].y, maxY = corners[0].y;
  for (const Vec3& c : corners) minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  for (int i = 0; i < 4; ++i) {
    mark.footprint[i * 3] = corners[ring[i]].x;
    mark.footprint[i * 3 + 1] = 0;
    mark.footprint[i * 3 + 2] = corners[ring[i]].z;
  }
  mark.minY = minY;
  // The extra climb lets the volume reach surfaces lying up to one step above the box top, so they
  // take its area too.
  mark.maxY = maxY + climb;
  mark.area = area;
  marks.push_back(mark);
}

// Index triples pointing past the last vertex are skipped, and one or two indices left over at the
// end are ignored. Every position is added even if unused, so mesh index i is always soup index
// base + i.
void AddMesh(Soup& soup, const NavBuildSource& s) {
  if (!s.mesh) return;
  const MeshData& m = *s.mesh;
  int base = static_cast<int>(soup.verts.size() / 3);
  for (const Vec3& p : m.positions) soup.AddVertex(Vec3(s.transform * Vec4(p, 1.0f)));
  // A mirroring matrix turns clockwise faces counter-clockwise.
  bool mirrored = glm::determinant(Mat3(s.transform)) < 0;
  unsigned char area = SurfaceArea(s.area);
  size_t n = m.positions.size();
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    if (mirrored) std::swap(b, c);
    soup.AddTriangle(base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c), area);
  }
}

/// Surfaces steeper than the limit are not walkable whatever their area.
void DropSteepTriangles(Soup& soup, float maxSlope) {
  float minNormalY = std::cos(maxSlope * kDeg2Rad);
  for (size_t t = 0; t < soup.areas.size(); ++t) {
    Vec3 a = soup.Vertex(soup.tris[t * 3]), b = soup.Vertex(soup.tris[t * 3 + 1]),
         c = soup.Vertex(soup.tris[t * 3 + 2]);
    Vec3 n = Normalize(Cross(b - a, c - a));
    if (n.y <= minNormalY) soup.areas[t] = RC_NULL_AREA;
  }
}

struct TileGrid {
  float originX = 0, originZ = 0, tileWorld = 0;
  int tilesX = 0, tilesZ = 0;
  int tileCells = 0, border = 0;
};

struct BakeContext : rcContext {
  // Turns off the library's logging and timers. Each worker has a context of its own.
  BakeContext() : rcContext(false) {}
};

/// Rasterises one tile and turns its walkable spans into carvable layers, handed to the cache in order.
bool BakeTileLayers(BakeContext& ctx, const Soup& soup, const std::vector<int>& tileTris,
                    const std::vector<AreaMark>& marks, const rcConfig& base, const TileGrid& grid, int tx, int tz,
                    dtTileCacheCompressor& comp, std::vector<std::pair<unsigned char*, int>>& out) {
  rcConfig cfg = base;
  // The bounds take in a border on every side, so erosion at the tile's edge sees the neighbours'
  // geometry. With 32 m tiles, a border of 5 and 0.25 m cells, tile 1 runs from origin + 30.75 to
  // origin + 65.25, which is 138 cells: 128 and twice 5.
  cfg.bmin[0] = grid.originX + tx * grid.tileWorld - grid.border * cfg.cs;
  cfg.bmin[2] = grid.originZ + tz * grid.tileWorld - grid.border * cfg.cs;
  cfg.bmax[0] = grid.originX + (tx + 1) * grid.tileWorld + grid.border * cfg.cs;
  cfg.bmax[2] = grid.originZ + (tz + 1) * grid.tileWorld + grid.border * cfg.cs;

  std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), rcFreeHeightField);
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(tileTris.size() * 3);
  // Only this tile's triangles are copied; their indices still point into the shared vertex array,
  // which no worker changes.
  for (int t : tileTris) {
    tris.insert(tris.end(), {soup.tris[t * 3], soup.tris[t * 3 + 1], soup.tris[t * 3 + 2]});
    areas.push_back(soup.areas[t]);
  }
  if (!tris.empty() &&
      !rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
    return false;
  // This filter only makes spans walkable (kerbs and steps within the climb), while the two after
  // it only rule spans out. Run later, it could bring back spans they had rejected.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(),
                                                                             rcFreeCompactHeightfield);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  // The compact field holds all that the later steps need, so the larger one is freed early;
  // several tiles may be in memory at once.
  solid.reset();
  for (const AreaMark& m : marks) {
    float minX = std::min({m.footprint[0], m.footprint[3], m.footprint[6], m.footprint[9]});
    float maxX = std::max({m.footprint[0], m.footprint[3], m.footprint[6], m.footprint[9]});
    float minZ = std::min({m.footprint[2], m.footprint[5], m.footprint[8], m.footprint[11]});
    float maxZ = std::max({m.footprint[2], m.footprint[5], m.footprint[8], m.footprint[11]});
    // Volumes that miss the tile's bordered bounds are passed over before the costlier marking.
    if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2]) continue;
    rcMarkConvexPolyArea(&ctx, m.footprint.data(), 4, m.minY, m.maxY, m.area, *chf);
  }
  // Erosion comes after the marks, so not-walkable volumes also keep the agent's radius clear
  // around them. Borders between two walkable areas are not eroded.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;

  std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> layers(rcAllocHeightfieldLayerSet(),
                                                                                  rcFreeHeightfieldLayerSet);
  if (!rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers)) return false;
  for (int i = 0; i < std::min(layers->nlayers, kMaxLayersPerTile); ++i) {
    const rcHeightfieldLayer& layer = layers->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    // The library's tile grid is two-dimensional, so its y is the world's z.
    header.ty = tz;
    header.tlayer = i;
    std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
    std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
    // Carved polygons come out one cell above the voxel tops; lowering the layer puts them on the surface.
    header.bmin[1] -= cfg.ch;
    header.bmax[1] -= cfg.ch;
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int size = 0;
    // The library allocates the data and the caller takes it over through `out`. If a later layer
    // fails, the earlier ones are already in `out` and Bake frees them.
    if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
      return false;
    out.emplace_back(data, size);
  }
  return true;
}

// Smallest power of two not below v: 5 gives 8, 8 gives 8, and 0 or 1 gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Number of bits needed to index v items, rounded up: 5 and 8 both give 3, and 1 gives 0.
int Log2(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

}  // namespace

// ---- Library glue ----

dtStatus NavStoreLayers::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                  const int maxCompressedSize, int* compressedSize) {
  // A plain copy with no state, which is why all bake threads can share one compressor.
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, bufferSize);
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus NavStoreLayers::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                                    const int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, compressedSize);
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

// The cache calls this for each tile it builds, so carved tiles get their flags again. Area 2 gets
// flag 1 << 2 = 4. A polygon with no area gets no flag, and no filter accepts it. Flags are 16
// bits wide, so kNavAreaCount must not pass 16.
void NavAreaFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    int area = FromLibraryArea(polyAreas[i]);
    polyFlags[i] = static_cast<unsigned short>(area >= 0 && area < kNavAreaCount ? 1u << area : 0u);
  }
}

NavMesh::Impl::~Impl() { Clear(); }

// Drops the mesh and everything tied to it. Null pointers are what the other methods read as "not
// baked". Area costs, the version and nextObstacle are kept on purpose of use: costs carry over to
// the next bake, and an id from before it finds nothing instead of naming a new obstacle.
void NavMesh::Impl::Clear() {
  dtFreeNavMeshQuery(query);
  dtFreeTileCache(cache);
  dtFreeNavMesh(mesh);
  query = nullptr;
  cache = nullptr;
  mesh = nullptr;
  carvingDirty = false;
  obstacles.clear();
  touched.clear();
}

// Built anew on each query, so a changed area cost counts from the next query on without a rebake.
dtQueryFilter NavMesh::Impl::Filter(uint32_t areaMask) const {
  dtQueryFilter f;
  f.setIncludeFlags(static_cast<unsigned short>(areaMask & kNavAllAreas));
  f.setExcludeFlags(0);
  for (int a = 0; a < kNavAreaCount; ++a) f.setAreaCost(ToLibraryArea(a), costs[a]);
  return f;
}

// Leaves `onMesh` untouched when it returns 0. The library also reports success when the box holds
// no polygon, so the reference has to be tested as well as the status.
dtPolyRef NavMesh::Impl::Nearest(const Vec3& point, const Vec3& extents, const dtQueryFilter& filter,
                                 Vec3& onMesh) const {
  if (!query || !IsFinite(point)) return 0;
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query->findNearestPoly(Raw(point), Raw(extents), &filter, &ref, nearest))) return 0;
  if (ref) onMesh = FromRaw(nearest);
  return ref;
}

// Gives 0 for a zero or outdated reference, since the library refuses to resolve it.
uint32_t NavMesh::Impl::AreaMaskOf(dtPolyRef ref) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (!mesh || dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
  return NavAreaBit(FromLibraryArea(poly->getArea()));
}

// ---- Records ----

int NavAreaFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, int> kNames[] = {{"Walkable", kNavAreaWalkable},
                                                                {"Not Walkable", kNavAreaNotWalkable},
                                                                {"Road", kNavAreaRoad},
                                                                {"Sidewalk", kNavAreaSidewalk},
                                                                {"Water", kNavAreaWater}};
  for (auto& [n, a] : kNames)
    if (n == name) return a;
  return -1;
}

// The matrix has unit scale because the size is kept apart; AddBox applies it to the corners.
NavBuildSource NavBuildSource::Box(const Vec3& center, const Vec3& size, int area, const Quat& rotation) {
  NavBuildSource s;
  s.shape = Shape::Box;
  s.transform = Compose(center, rotation, kVec3One);
  s.size = size;
  s.area = area;
  return s;
}

// Keeps a pointer to the mesh, not a copy, so the mesh must outlive the Bake call that reads this
// source.
NavBuildSource NavBuildSource::Mesh(const MeshData& mesh, const Mat4& transform, int area) {
  NavBuildSource s;
  s.shape = Shape::Mesh;
  s.mesh = &mesh;
  s.transform = transform;
  s.area = area;
  return s;
}

void NavPath::Clear() {
  status = NavPathStatus::Invalid;
  corners.clear();
  polygons.clear();
  meshVersion = 0;
}

// Sums the straight legs between corners; a path of one corner or none has length 0.
float NavPath::Length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

// ---- Bake ----

NavMesh::NavMesh() : impl(std::make_unique<Impl>()) { impl->costs.fill(1.0f); }
// Defined here because destroying the implementation needs its full type, which the public header
// does not have.
NavMesh::~NavMesh() = default;

bool NavMesh::IsBaked() const { return impl->mesh != nullptr; }
const NavBakeSettings& NavMesh::Settings() const { return impl->settings; }
uint32_t NavMesh::Version() const { return impl->version; }
uint32_t NavMesh::BakeCount() const { return impl->bakes; }

// Replaces the old mesh and forgets its obstacles before looking at the input, so a failed bake
// does not bring the former mesh back. The version rises even on failure, which lets holders of
// older paths see that they are out of date.
bool NavMesh::Bake(std::span<const NavBuildSource> sources, const NavBakeSettings& requested) {
  impl->Clear();
  ++impl->version;
  ++impl->bakes;
  NavBakeSettings s = requested;
  // Cell sizes are divisors below, so zero and negative values are raised to a centimetre.
  s.cellSize = std::max(s.cellSize, 0.01f);
  s.cellHeight = std::max(s.cellHeight, 0.01f);
  impl->settings = s;

  Soup soup;
  std::vector<AreaMark> marks;
  for (const NavBuildSource& src : sources) {
    if (src.shape == NavBuildSource::Shape::Box)
      AddBox(soup, marks, src, s.maxClimb);
    else
      AddMesh(soup, src);
  }
  // Without triangles the bounds would still be inside out and the grid below would make no sense.
  if (soup.areas.empty()) return false;
  DropSteepTriangles(soup, s.maxSlope);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // World sizes become whole cells, each rounded to the strict side. With 0.25 m cells, a height
  // of 1.8 m needs 8 cells (7.2 up), a climb of 0.4 m allows 1 (1.6 down) and a radius of 0.4 m
  // clears 2 (1.6 up).
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxSimplificationError = s.maxEdgeError;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.borderSize = cfg.walkableRadius + kBorderExtraCells;
  // The bordered tile must still fit the one-byte limit: a border of 5 leaves 255 - 10 = 245 cells
  // for the tile itself.
  int maxCells = kMaxLayerCells - 2 * cfg.borderSize;
  cfg.tileSize = std::clamp(static_cast<int>(s.tileSize / cfg.cs), 16, maxCells);
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  // A metre of slack below and above keeps the lowest and highest surfaces off the edge of the
  // height range.
  cfg.bmin[1] = soup.min.y - 1.0f;
  cfg.bmax[1] = soup.max.y + 1.0f;
  // Stores the tile size really used, after rounding and clamping, because UpdateCarving measures
  // its reach from it. Asking for 100 m with 0.25 m cells and a limit of 245 gives 61.25 m.
  impl->settings.tileSize = cfg.tileSize * cfg.cs;

  TileGrid grid;
  grid.tileCells = cfg.tileSize;
  grid.border = cfg.borderSize;
  grid.tileWorld = cfg.tileSize * cfg.cs;
  // The origin snaps down to a multiple of the tile size, so small changes in the input's bounds
  // do not shift the grid. With 32 m tiles and x from -5 to 70, the origin is -32 and ceil(102 /
  // 32) = 4 tiles cover the range.
  grid.originX = std::floor(soup.min.x / grid.tileWorld) * grid.tileWorld;
  grid.originZ = std::floor(soup.min.z / grid.tileWorld) * grid.tileWorld;
  // Geometry lying flat on the origin line has no width and would otherwise get no tile.
  grid.tilesX = std::max(1, static_cast<int>(std::ceil((soup.max.x - grid.originX) / grid.tileWorld)));
  grid.tilesZ = std::max(1, static_cast<int>(std::ceil((soup.max.z - grid.originZ) / grid.tileWorld)));
  // Multiplied in 64 bits, since two large tile counts could overflow an int before the test.
  if (static_cast<int64_t>(grid.tilesX) * grid.tilesZ > (1 << 16)) {
    Log::Error("navigation bake: {} x {} tiles is too many; raise the tile size", grid.tilesX, grid.tilesZ);
    return false;
  }

  // Each triangle goes to every tile whose bordered bounds its bounds touch.
  std::vector<std::vector<int>> tileTris(static_cast<size_t>(grid.tilesX) * grid.tilesZ);
  float pad = grid.border * cfg.cs;
  for (size_t t = 0; t < soup.areas.size(); ++t) {
    Vec3 a = soup.Vertex(soup.tris[t * 3]), b = soup.Vertex(soup.tris[t * 3 + 1]),
         c = soup.Vertex(soup.tris[t * 3 + 2]);
    Vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    // With 32 m tiles from 0 and a pad of 1.25 m, a triangle from x = 31 to 31.5 covers
    // floor(29.75 / 32) = 0 to floor(32.75 / 32) = 1, so both tiles get it.
    int x0 = std::max(0, FloorToInt((lo.x - pad - grid.originX) / grid.tileWorld));
    int x1 = std::min(grid.tilesX - 1, FloorToInt((hi.x + pad - grid.originX) / grid.tileWorld));
    int z0 = std::max(0, FloorToInt((lo.z - pad - grid.originZ) / grid.tileWorld));
    int z1 = std::min(grid.tilesZ - 1, FloorToInt((hi.z + pad - grid.originZ) / grid.tileWorld));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) tileTris[static_cast<size_t>(z) * grid.tilesX + x].push_back(static_cast<int>(t));
  }

  // Tiles bake on their own on several threads; their layers are gathered in tile order, so the result is the same.
  std::vector<int> work;
  for (int i = 0; i < grid.tilesX * grid.tilesZ; ++i)
    if (!tileTris[i].empty()) work.push_back(i);
  std::vector<std::vector<std::pair<unsigned char*, int>>> perTile(work.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::atomic<int> failedTile{-1};
  // Workers draw the next tile from an atomic counter and write only to that tile's own slot in
  // `perTile`; the rest of what they share is read-only, so no lock is needed. After a failure the
  // others finish their current tile and stop.
  auto worker = [&] {
    BakeContext ctx;
    for (size_t w = next++; w < work.size() && !failed; w = next++) {
      int x = work[w] % grid.tilesX, z = work[w] / grid.tilesX;
      if (!BakeTileLayers(ctx, soup, tileTris[work[w]], marks, cfg, grid, x, z, impl->store, perTile[w])) {
        // Set before `failed`, so once the flag is seen there is a tile index to report.
        failedTile = work[w];
        failed = true;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one. A thread
  // count in the settings is not held to the usual cap.
  unsigned cores = s.threads > 0 ? static_cast<unsigned>(s.threads)
                                 : std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxBakeThreads));
  int threads = static_cast<int>(std::min<size_t>(work.size(), cores));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread runs the worker too.
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  std::vector<std::pair<unsigned char*, int>> layers;
  // Gathered before the failure test, so layers from tiles that did succeed are freed along with
  // the rest.
  for (auto& tile : perTile) layers.insert(layers.end(), tile.begin(), tile.end());
  auto freeLayers = [&] {
    for (auto& [data, size] : layers) dtFree(data);
    layers.clear();
  };
  if (failed) {
    Log::Error("navigation bake: tile {},{} failed", failedTile % grid.tilesX, failedTile / grid.tilesX);
    freeLayers();
    return false;
  }
  if (layers.empty()) return false;

  dtTileCacheParams tcp{};
  // The cache must share the tile grid's origin, not the soup's corner, or its tile coordinates
  // would not match the headers. Agent sizes go in as metres here, not as cells.
  tcp.orig[0] = grid.originX;
  tcp.orig[1] = cfg.bmin[1];
  tcp.orig[2] = grid.originZ;
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = cfg.tileSize;
  tcp.height = cfg.tileSize;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.maxClimb;
  tcp.maxSimplificationError = s.maxEdgeError;
  tcp.maxTiles = NextPowerOfTwo(static_cast<int>(layers.size()));
  tcp.maxObstacles = std::max(1, s.maxObstacles);

  int tileBits = std::max(1, Log2(tcp.maxTiles));
  // Tiles take their bits first and polygons get the rest, 16 at most. 300 layers round up to 512
  // tiles, or 9 bits, leaving 13 bits and 8192 polygons per tile. Beyond 16384 layers fewer than 8
  // bits remain and the bake gives up.
  int polyBits = std::min(kRefBits - tileBits, 16);
  if (polyBits < 8) {
    Log::Error("navigation bake: {} layers leave too few polygons per tile", layers.size());
    freeLayers();
    return false;
  }
  dtNavMeshParams nmp{};
  std::memcpy(nmp.orig, tcp.orig, sizeof(nmp.orig));
  nmp.tileWidth = grid.tileWorld;
  nmp.tileHeight = grid.tileWorld;
  nmp.maxTiles = 1 << tileBits;
  nmp.maxPolys = 1 << polyBits;

  impl->cache = dtAllocTileCache();
  impl->mesh = dtAllocNavMesh();
  impl->query = dtAllocNavMeshQuery();
  bool ok = impl->cache && impl->mesh && impl->query &&
            dtStatusSucceed(impl->cache->init(&tcp, &impl->alloc, &impl->store, &impl->areaFlags)) &&
            dtStatusSucceed(impl->mesh->init(&nmp)) && dtStatusSucceed(impl->query->init(impl->mesh, kQueryNodes));
  if (!ok) {
    Log::Error("navigation bake: could not set up the mesh");
    freeLayers();
    impl->Clear();
    return false;
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    auto [data, size] = layers[i];
    // On success the cache owns the data and frees it later; on failure it is still ours, so it is
    // freed here. Either way the entry is nulled so that nothing frees it twice.
    if (dtStatusFailed(impl->cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(data);
    layers[i].first = nullptr;
  }
  layers.clear();
  // Polygons are built only once all layers are in the cache. Grid cells without layers add
  // nothing.
  for (int z = 0; z < grid.tilesZ; ++z)
    for (int x = 0; x < grid.tilesX; ++x) impl->cache->buildNavMeshTilesAt(x, z, impl->mesh);
  // Polygon references hold a fixed number of bits per tile; a fuller tile would alias its neighbours' polygons.
  for (int i = 0; i < impl->mesh->getMaxTiles(); ++i) {
    // The cast picks the const overload of getTile, the public one.
    const dtMeshTile* t = static_cast<const dtNavMesh*>(impl->mesh)->getTile(i);
    if (t->header && t->header->polyCount > nmp.maxPolys) {
      Log::Error("navigation bake: a tile holds {} polygons, more than {}; lower the tile size", t->header->polyCount,
                 nmp.maxPolys);
      impl->Clear();
      return false;
    }
  }
  return PolygonCount() > 0;
}

// Counts occupied slots. Each layer fills its own, so two floors over the same grid cell count as
// two.
int NavMesh::TileCount() const {
  if (!impl->mesh) return 0;
  const dtNavMesh& m = *impl->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (m.getTile(i)->header) ++n;
  return n;
}

int NavMesh::PolygonCount() const {
  if (!impl->mesh) return 0;
  const dtNavMesh& m = *impl->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t->header) n += t->header->polyCount;
  return n;
}

// Folds the mesh into one number to compare bakes. Fields are mixed one by one, so padding and
// references stay out of it. Slot order matters, since each byte is xored in and then multiplied.
// Without a mesh the starting value comes back.
uint64_t NavMesh::Digest() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  if (!impl->mesh) return h;
  const dtNavMesh& m = *impl->mesh;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (!t->header) continue;
    const dtMeshHeader& hd = *t->header;
    mix(&hd.x, sizeof hd.x);
    mix(&hd.y, sizeof hd.y);
    mix(&hd.layer, sizeof hd.layer);
    mix(t->verts, sizeof(float) * 3 * hd.vertCount);
    for (int p = 0; p < hd.polyCount; ++p) {
      const dtPoly& poly = t->polys[p];
      // Only the first vertCount entries of a polygon's fixed-size arrays are in use.
      mix(poly.verts, sizeof(poly.verts[0]) * poly.vertCount);
      mix(poly.neis, sizeof(poly.neis[0]) * poly.vertCount);
      mix(&poly.flags, sizeof poly.flags);
      unsigned char area = poly.getArea();
      mix(&area, 1);
    }
  }
  return h;
}

// ---- Queries ----

NavHit NavMesh::SamplePosition(const Vec3& point, float maxDistance, uint32_t areaMask) const {
  NavHit hit;
  // Written as a negation so that NaN is rejected along with negative distances.
  if (!impl->query || !(maxDistance >= 0)) return hit;
  dtQueryFilter filter = impl->Filter(areaMask);
  Vec3 onMesh;
  dtPolyRef ref = impl->Nearest(point, Vec3(maxDistance), filter, onMesh);
  if (!ref) return hit;
  float d = Distance(point, onMesh);
  // The search uses a box, whose corners lie beyond the radius: with a limit of 1, a point 0.9
  // away on both x and z is in the box but 1.27 away.
  if (d > maxDistance) return hit;
  hit.hit = true;
  hit.position = onMesh;
  hit.normal = kVec3Up;
  hit.distance = d;
  hit.mask = impl->AreaMaskOf(ref);
  return hit;
}

// The start polygon must belong to the current mesh; a caller that already knows it is spared the
// search. Either end off the mesh gives an invalid path with no corners.
NavPath NavMesh::Impl::Path(dtPolyRef startRef, Vec3 start, const Vec3& to, uint32_t areaMask) const {
  NavPath path;
  dtQueryFilter filter = Filter(areaMask);
  Vec3 end;
  dtPolyRef endRef = Nearest(to, Vec3(kEndpointExtent, kEndpointExtent * 2, kEndpointExtent), filter, end);
  if (!startRef || !endRef) return path;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus st = query->findPath(startRef, endRef, Raw(start), Raw(end), &filter, polys, &count, kMaxPathPolys);
  if (dtStatusFailed(st) || count == 0) return path;
  // When the goal can't be reached, or the route needs more than kMaxPathPolys polygons, the
  // library returns a route ending elsewhere. The end is then moved onto that last polygon so the
  // corners stop on the mesh.
  bool partial = polys[count - 1] != endRef;
  if (partial) query->closestPointOnPoly(polys[count - 1], Raw(end), &end.x, nullptr);
  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  st =
      query->findStraightPath(Raw(start), Raw(end), polys, count, corners, nullptr, nullptr, &cornerCount, kMaxCorners);
  if (dtStatusFailed(st) || cornerCount == 0) return path;
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromRaw(corners + i * 3));
  // More corners than the buffer holds also counts as partial, because the list stops short of the
  // goal.
  path.status = partial || dtStatusDetail(st, DT_BUFFER_TOO_SMALL) ? NavPathStatus::Partial : NavPathStatus::Complete;
  path.polygons.assign(polys, polys + count);
  path.meshVersion = version;
  return path;
}

// The search box is twice as tall as it is wide, 4 m up and down against 2 m sideways, so an
// agent's origin may sit well above or below the surface.
NavPath NavMesh::CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
  if (!impl->query) return {};
  Vec3 start;
  dtPolyRef startRef =
      impl->Nearest(from, Vec3(kEndpointExtent, kEndpointExtent * 2, kEndpointExtent), impl->Filter(areaMask), start);
  return impl->Path(startRef, start, to, areaMask);
}

NavHit NavMesh::Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
  NavHit hit;
  if (!impl->query) return hit;
  dtQueryFilter filter = impl->Filter(areaMask);
  Vec3 start;
  dtPolyRef startRef = impl->Nearest(from, Vec3(kEndpointExtent, kEndpointExtent * 2, kEndpointExtent), filter, start);
  // A start off the mesh counts as blocked on the spot, so callers do not take it for a clear
  // line.
  if (!startRef) {
    hit.hit = true;
    hit.position = from;
    hit.distance = 0;
    return hit;
  }
  float t = 0;
  float normal[3] = {0, 0, 0};
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  if (dtStatusFailed(
          impl->query->raycast(startRef, Raw(start), Raw(to), &filter, &t, normal, polys, &count, kMaxPathPolys)))
    return hit;
  // The library's ray works in the ground plane, so the end is taken at the start's height and the
  // real height is read from the last polygon reached.
  Vec3 flatEnd(to.x, start.y, to.z);
  // The library sets t to the largest float when the ray gets to its end, and to a fraction of the
  // way when a wall stops it. With t = 0.25 on an 8 m ray, the stop is 2 m along.
  bool blocked = t <= 1.0f;
  Vec3 stop = blocked ? start + (flatEnd - start) * t : flatEnd;
  if (count > 0) {
    float h = stop.y;
    if (dtStatusSucceed(impl->query->getPolyHeight(polys[count - 1], Raw(stop), &h))) stop.y = h;
    hit.mask = impl->AreaMaskOf(polys[count - 1]);
  }
  hit.hit = blocked;
  hit.position = stop;
  hit.normal = blocked ? FromRaw(normal) : Vec3(0);
  hit.distance = Distance(start, stop);
  return hit;
}

NavHit NavMesh::FindClosestEdge(const Vec3& point, uint32_t areaMask) const {
  NavHit hit;
  if (!impl->query) return hit;
  dtQueryFilter filter = impl->Filter(areaMask);
  Vec3 start;
  dtPolyRef ref = impl->Nearest(point, Vec3(kEndpointExtent, kEndpointExtent * 2, kEndpointExtent), filter, start);
  if (!ref) return hit;
  float distance = 0;
  float pos[3], normal[3];
  if (dtStatusFailed(
          impl->query->findDistanceToWall(ref, Raw(start), kEdgeSearchRadius, &filter, &distance, pos, normal)))
    return hit;
  // When no edge is in reach the library hands back the search radius itself as the distance.
  hit.hit = distance < kEdgeSearchRadius;
  hit.position = FromRaw(pos);
  hit.normal = FromRaw(normal);
  hit.distance = distance;
  hit.mask = impl->AreaMaskOf(ref);
  return hit;
}

// Costs below 1 are raised to 1 because the path search estimates what remains by straight
// distance; cheaper ground would make that estimate too high and the route no longer the cheapest.
// NaN and infinity also become 1.
void NavMesh::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= kNavAreaCount) return;
  impl->costs[area] = std::isfinite(cost) ? std::max(cost, 1.0f) : 1.0f;
}

float NavMesh::AreaCost(int area) const { return area >= 0 && area < kNavAreaCount ? impl->costs[area] : 1.0f; }

// ---- Carving ----

namespace {
/// Runs a carving request; when the library's queue is full it is drained first, so no request is ever dropped.
template <class Request>
dtStatus Queue(dtTileCache& cache, dtNavMesh& mesh, Request request) {
  // The request runs again after each update until it gets in or fails for a reason other than a
  // full queue, so it must be repeatable and leave nothing behind when refused.
  dtStatus st = request();
  for (int round = 0; dtStatusDetail(st, DT_BUFFER_TOO_SMALL) && round < kMaxCarveRounds; ++round) {
    bool upToDate = false;
    cache.update(0, &mesh, &upToDate);
    st = request();
  }
  return st;
}
}  // namespace

bool NavMesh::Impl::Submit(CarvedShape& shape) {
  // The layers are not eroded again after carving, so the cut itself keeps the agent's radius clear.
  float widen = settings.agentRadius + shape.grow * settings.cellSize;
  dtObstacleRef ref = 0;
  dtStatus st;
  if (shape.box) {
    // Widened sideways only: a half width of 1 m with a radius of 0.5 m, one grow step and 0.25 m
    // cells becomes 1.75 m, while the height stays as given.
    Vec3 half = shape.half + Vec3(widen, 0, widen);
    float yaw = shape.yaw * kDeg2Rad;
    st = Queue(*cache, *mesh, [&] { return cache->addBoxObstacle(Raw(shape.center), Raw(half), yaw, &ref); });
  } else {
    float radius = shape.radius + widen;
    st = Queue(*cache, *mesh, [&] { return cache->addObstacle(Raw(shape.center), radius, shape.height, &ref); });
  }
  if (dtStatusFailed(st)) return false;
  // The handle is valid at once, although the mesh changes only when the cache is updated.
  shape.ref = ref;
  carvingDirty = true;
  touched.push_back(shape.center);
  return true;
}

// A zero handle means the shape is not in the cache, so there is nothing to take out.
bool NavMesh::Impl::Withdraw(CarvedShape& shape) {
  if (!shape.ref) return true;
  dtObstacleRef ref = shape.ref;
  if (dtStatusFailed(Queue(*cache, *mesh, [&] { return cache->removeObstacle(ref); }))) return false;
  shape.ref = 0;
  carvingDirty = true;
  touched.push_back(shape.center);
  return true;
}

// A proper cut leaves the nearest mesh point at its rim, at least about the agent's radius away,
// so mesh within kHoleProbe of the middle means the hole was filled in. The height reach adds the
// climb to find a floor just outside the shape.
bool NavMesh::Impl::StillWalkable(const CarvedShape& shape) const {
  Vec3 middle = shape.box ? shape.center : shape.center + Vec3(0, shape.height * 0.5f, 0);
  float reach = (shape.box ? shape.half.y : shape.height * 0.5f) + settings.maxClimb;
  dtQueryFilter all = Filter(kNavAllAreas);
  Vec3 onMesh;
  dtPolyRef ref = Nearest(middle, Vec3(kHoleProbe, reach, kHoleProbe), all, onMesh);
  // The probe is a square, so its corners need this round test: 0.04 off on both axes is 0.057
  // away and does not count.
  return ref && std::hypot(onMesh.x - middle.x, onMesh.z - middle.z) < kHoleProbe;
}

// Zero is the failure value, for no baked mesh or a refused request; ids start at 1 and are not
// reused.
NavObstacleId NavMesh::Impl::Add(CarvedShape shape) {
  if (!cache || !Submit(shape)) return 0;
  NavObstacleId id = nextObstacle++;
  obstacles.emplace(id, shape);
  return id;
}

NavObstacleId NavMesh::AddBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees) {
  if (!IsFinite(center) || !IsFinite(halfExtents) || !std::isfinite(yawDegrees)) return 0;
  Impl::CarvedShape shape;
  shape.box = true;
  shape.center = center;
  // Negative extents are taken as their size, so a box given with swapped corners still cuts.
  shape.half = glm::abs(halfExtents);
  shape.yaw = yawDegrees;
  return impl->Add(shape);
}

NavObstacleId NavMesh::AddCylinderObstacle(const Vec3& bottomCenter, float radius, float height) {
  // The negated tests reject NaN as well as zero and negative sizes, and the sum catches an
  // infinite radius or height in one check.
  if (!IsFinite(bottomCenter) || !(radius > 0) || !(height > 0) || !std::isfinite(radius + height)) return 0;
  Impl::CarvedShape shape;
  shape.center = bottomCenter;
  shape.radius = radius;
  shape.height = height;
  return impl->Add(shape);
}

// An unknown or already removed id does nothing, so calling it twice is harmless.
void NavMesh::RemoveObstacle(NavObstacleId id) {
  auto it = impl->obstacles.find(id);
  if (it == impl->obstacles.end() || !impl->cache) return;
  impl->Withdraw(it->second);
  impl->obstacles.erase(it);
}

// Returns false when nothing was queued. Otherwise it drains the cache, looks for cuts that were
// filled in, and repeats while wider ones are made; the version rises once however many passes
// that took.
bool NavMesh::UpdateCarving() {
  if (!impl->cache || !impl->carvingDirty) return false;
  for (int pass = 0; pass <= kMaxRegrow && impl->carvingDirty; ++pass) {
    for (int round = 0; round < kMaxCarveRounds; ++round) {
      bool upToDate = false;
      // One update handles the queued requests or rebuilds a single tile, so it is called until
      // the cache reports that it is up to date.
      impl->cache->update(0, impl->mesh, &upToDate);
      if (upToDate) break;
    }
    // Cleared before the check below, so that only a cut made again there sets it and asks for
    // another pass.
    impl->carvingDirty = false;
    std::vector<Vec3> touched = std::move(impl->touched);
    impl->touched.clear();
    // Passes 0 to 2 may each widen a cut; the last one only builds what pass 2 asked for.
    if (pass == kMaxRegrow) break;
    // Only cuts in or next to a rebuilt tile can have changed.
    float reach = impl->settings.tileSize * 1.5f;
    // With 32 m tiles the reach is 48 m on each axis.
    auto nearRebuilt = [&](const Vec3& p) {
      for (const Vec3& t : touched)
        if (std::abs(p.x - t.x) < reach && std::abs(p.z - t.z) < reach) return true;
      return false;
    };
    // The library's region merging can close a ring of polygons round a cut and fill it in; a cut one cell wider
    // comes out with another partition, so a lost cut is made again a little larger.
    for (auto& [id, shape] : impl->obstacles) {
      if (!shape.ref || !nearRebuilt(shape.center) || !impl->StillWalkable(shape)) continue;
      if (impl->Withdraw(shape)) {
        // The growth stays with the shape, so later rebuilds start from the wider cut. Withdraw
        // and Submit change only the entry's value, never the map, so the loop over it stays
        // valid.
        ++shape.grow;
        impl->Submit(shape);
      }
    }
  }
  ++impl->version;
  return true;
}

}  // namespace bay
