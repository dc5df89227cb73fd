#pragma once
/// The library side of `NavMesh`, shared by the navigation sources only: never include it from a public header.

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <map>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace bay {

/// The layers are kept as they are: carving rebuilds are small and memory is not the limit.
struct NavStoreLayers : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

/// Gives each polygon the flag bit of its area, which the query filters test against an area mask.
struct NavAreaFlags : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

/// Library areas are the game's areas plus one, since zero means "no area" to the library.
inline unsigned char ToLibraryArea(int area) { return static_cast<unsigned char>(area + 1); }
inline int FromLibraryArea(unsigned char area) { return area == 0 ? -1 : area - 1; }

inline const float* Raw(const Vec3& v) { return &v.x; }
inline Vec3 FromRaw(const float* p) { return Vec3(p[0], p[1], p[2]); }

struct NavMesh::Impl {
  ~Impl();
  void Clear();
  dtQueryFilter Filter(uint32_t areaMask) const;
  /// The polygon nearest to `point` inside the box of half size `extents`, or 0.
  dtPolyRef Nearest(const Vec3& point, const Vec3& extents, const dtQueryFilter& filter, Vec3& onMesh) const;
  uint32_t AreaMaskOf(dtPolyRef ref) const;
  /// A path from a known polygon and point on it.
  NavPath Path(dtPolyRef startRef, Vec3 start, const Vec3& to, uint32_t areaMask) const;

  /// An obstacle as the caller gave it; the library's handle changes when it is carved again.
  struct CarvedShape {
    bool box = false;
    Vec3 center{0};  ///< Box middle, or cylinder bottom.
    Vec3 half{0};
    float yaw = 0;
    float radius = 0;
    float height = 0;
    int grow = 0;  ///< Extra cells added to a cut that came out filled in.
    dtObstacleRef ref = 0;
  };
  NavObstacleId Add(CarvedShape shape);
  bool Submit(CarvedShape& shape);
  bool Withdraw(CarvedShape& shape);
  /// True when the mesh still covers the middle of a carved shape.
  bool StillWalkable(const CarvedShape& shape) const;

  NavBakeSettings settings;
  dtNavMesh* mesh = nullptr;
  dtTileCache* cache = nullptr;
  dtNavMeshQuery* query = nullptr;
  NavStoreLayers store;
  NavAreaFlags areaFlags;
  dtTileCacheAlloc alloc;
  std::array<float, kNavAreaCount> costs{};
  uint32_t version = 0;
  uint32_t bakes = 0;
  bool carvingDirty = false;  ///< Obstacles were added or removed since the last rebuild.
  std::map<NavObstacleId, CarvedShape> obstacles;
  NavObstacleId nextObstacle = 1;
  std::vector<Vec3> touched;  ///< Where cuts were made or lifted since the last rebuild.
};

}  // namespace bay
