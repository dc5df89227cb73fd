#pragma once
/// Builds low-poly, flat-shaded meshes by appending parts, each under a placement, a colour and (for skinned
/// models) a bone binding. Every triangle gets its own vertices and face normal, which gives the faceted look and
/// lets parts be mirrored, merged and painted freely. Triangles wind clockwise seen from the front (left-handed).

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/art/palette.h"
#include "platform/math/math.h"
#include "platform/render/mesh_data.h"

namespace bay {

/// Where a part goes: translation, rotation and scale applied to its local coordinates.
struct Place {
  Vec3 position{0};
  Quat rotation = kQuatIdentity;
  Vec3 scale{1};
};

/// One cross-section on a loft's path; the profile's x goes to the station's right, its y to its up.
struct LoftStation {
  Vec3 position{0};
  Quat rotation = kQuatIdentity;
  Vec2 scale{1};
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = "");

  // ---- State that applies to everything appended next.
  void SetColor(const Vec4& linear) { color = linear; }
  void SetColor(palette::Srgb c) { color = palette::Linear(c); }
  /// Material index of the sub-mesh that next triangles join (default 0).
  void SetMaterial(int index);
  /// World-size of one texture repeat for the box projection (m, default 1).
  void SetUvScale(float metresPerRepeat) { uvScale = metresPerRepeat; }
  /// Multiplies a placement onto the current one until the matching `Pop`.
  void Push(const Place& place);
  void Push(const Vec3& position, const Quat& rotation = kQuatIdentity, const Vec3& scale = Vec3(1));
  void Pop();

  /// Binds next vertices rigidly to one bone.
  void BindBone(int bone);
  /// Blends next vertices from bone `a` to bone `b` across a band of `halfWidth` (m) around the joint at `joint`
  /// (model space); `axis` points from `a`'s side to `b`'s.
  void BindBlend(int a, int b, const Vec3& joint, const Vec3& axis, float halfWidth);

  // ---- Raw faces, in the current placement.
  void Triangle(const Vec3& a, const Vec3& b, const Vec3& c);
  /// Corners clockwise seen from the front.
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  /// A convex polygon, corners clockwise seen from the front.
  void Fan(std::span<const Vec3> corners);

  // ---- Shapes, centred as stated, in the current placement.
  /// Axis-aligned box centred on the origin.
  void Box(const Vec3& size);
  /// Box with chamfered edges and corners; `bevel` (m) is clamped to under half the smallest side.
  void BevelBox(const Vec3& size, float bevel);
  /// Box from y = 0 to `height` whose x/z size goes from `bottom` to `top`, its top shifted by `topOffset` (x, z).
  void TaperBox(const Vec2& bottom, const Vec2& top, float height, const Vec2& topOffset = Vec2(0));
  /// Frustum of a cone along +y from 0 to `height`; radius 0 at either end gives a cone.
  void Cylinder(float bottomRadius, float topRadius, float height, int sides, bool caps = true);
  void Cone(float radius, float height, int sides) { Cylinder(radius, 0, height, sides, true); }
  /// Low-poly UV sphere centred on the origin (scale it for an ellipsoid).
  void Sphere(float radius, int segments = 8, int rings = 6);
  /// The same shapes under a placement of their own, on top of the current one, for that shape only.
  void Box(const Place& at, const Vec3& size);
  void BevelBox(const Place& at, const Vec3& size, float bevel);
  void TaperBox(const Place& at, const Vec2& bottom, const Vec2& top, float height, const Vec2& topOffset = Vec2(0));
  void Cylinder(const Place& at, float bottomRadius, float topRadius, float height, int sides, bool caps = true);
  void Cone(const Place& at, float radius, float height, int sides) { Cylinder(at, radius, 0, height, sides, true); }
  void Sphere(const Place& at, float radius, int segments = 8, int rings = 6);
  /// Turns a profile of (radius, y) points, bottom to top, around the y axis; zero radii close the ends.
  void Lathe(std::span<const Vec2> profile, int sides);
  /// Sweeps a closed profile (clockwise seen from the path's start looking along it) through the stations;
  /// `capEnds` closes the first and last sections.
  void Loft(std::span<const Vec2> profile, std::span<const LoftStation> path, bool capEnds = true);
  /// Lofts along a polyline: each section stands square to the path with its up as near +y as it can be (kerbs,
  /// rails, pipes, cables); `scales` gives one per point or is empty for 1.
  void SweepAlong(std::span<const Vec2> profile, std::span<const Vec3> points, std::span<const Vec2> scales = {},
                  bool capEnds = true);
  /// Extrudes a 2D outline (x, y; any winding) from z = 0 to z = `depth`, with optional holes.
  void Extrude(std::span<const Vec2> outline, float depth, std::span<const std::vector<Vec2>> holes = {});

  // ---- Whole-mesh edits.
  /// Index of the next vertex; pass it to `MirrorSince` to mirror everything appended after it.
  size_t Mark() const { return positions.size(); }
  /// Appends a mirror image across the plane x = 0 of the vertices from `mark` on, wound the right way round.
  /// `remapBone` turns a bone index into its mirror twin (identity when empty).
  void MirrorSince(size_t mark, const std::function<int(int)>& remapBone = {});
  /// Appends another mesh under the current placement, keeping its colours, UVs and bone weights.
  void Merge(const MeshData& other);

  size_t VertexCount() const { return positions.size(); }
  /// The finished mesh: sub-meshes sorted by material, indices in append order within each.
  MeshData Build() const;

 private:
  struct Binding {
    int boneA = -1, boneB = -1;
    Vec3 joint{0}, axis{0};
    float halfWidth = 0;
  };
  void Emit(const Vec3& worldPos, const Vec3& normal, const Vec4& vertexColor, const Binding& binding,
            const Vec3& uvNormal);
  void EmitTriangleWorld(const Vec3& a, const Vec3& b, const Vec3& c);
  /// A planar convex loop (either winding) turned to face `outward`, in local coordinates.
  void Face(std::vector<Vec3> loop, const Vec3& outward);
  void Hexahedron(const Vec3 (&corners)[8]);
  Vec3 ToWorld(const Vec3& local) const;

  std::string name;
  Vec4 color{1, 1, 1, 1};
  float uvScale = 1;
  int material = 0;
  Binding binding;
  std::vector<Mat4> stack;
  Mat4 current{1};
  bool flipped = false;  ///< The current placement mirrors, so winding must swap to stay clockwise.

  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<Vec4> colors;
  std::vector<std::array<uint8_t, 4>> boneIndices;
  std::vector<Vec4> boneWeights;
  std::vector<int> triangleMaterials;  ///< One entry per triangle (three consecutive vertices).
  bool skinned = false;
};

}  // namespace bay
