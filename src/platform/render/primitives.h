#pragma once
/// Simple meshes built in code: boxes, planes, spheres and quads, centred on the origin.

#include "platform/render/mesh_data.h"

namespace bay {

/// A box of `size` (m) with flat faces and a vertex colour.
MeshData MakeBox(const Vec3& size = Vec3(1), const Vec4& color = Vec4(1));
/// A horizontal square of `size` by `size` (m) facing up, split into `divisions` squares per side. Its texture reads
/// +x right and +z up once the plane is turned half round about y.
MeshData MakePlane(float size = 10, int divisions = 1, const Vec4& color = Vec4(1));
MeshData MakeSphere(float radius = 0.5f, int segments = 16, int rings = 12, const Vec4& color = Vec4(1));

}  // namespace bay
