#pragma once
/// The library side of `NavMesh`, shared by the navigation sources only: never include it from a public header.

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>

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

  NavBakeSettings settings;
  dtNavMesh* mesh = nullptr;
  dtTileCache* cache = nullptr;
  dtNavMeshQuery* query = nullptr;
  NavStoreLayers store;
  NavAreaFlags areaFlags;
  dtTileCacheAlloc alloc;
  std::array<float, kNavAreaCount> costs{};
  uint32_t version = 0;
};

}  // namespace bay
