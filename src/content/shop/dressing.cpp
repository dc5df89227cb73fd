/*
 * Turns outfits into separate garment meshes, hangs them on a figure's skeleton and draws small
 * pictures of meshes in software. A request for a piece goes through a cache keyed by outfit name
 * and slot; on a miss the piece is cut from the figure's slot meshes, with the skin drawn in under
 * the clothes or the headwear moved into head space. Dressing a figure wraps such pieces in
 * renderers that share the rig's bones and one material. The pictures take another path: meshes
 * are flattened into a triangle list in view space, then fitted, depth-tested and lit on the CPU.
 */
#include "content/shop/dressing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/art/outfits.h"
#include "content/art/pose.h"
#include "content/templates/humanoid_rig.h"
#include "economy/loadout/stuff_helper.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bay::content::dressing {
namespace {

using humanoid::Outfit;
using humanoid::Slot;

/// Every limb bare: the figure under any garment.
Outfit BareOf(const Outfit& outfit) {
  Outfit bare = outfit;
  // The mesh cache goes by name alone, so without the suffix the bare figure would get the clothed
  // meshes, or the other way round.
  bare.name += "/bare";
  bare.top = humanoid::TopStyle::TShirt;
  bare.legs = humanoid::LegStyle::Shorts;
  bare.shoes = humanoid::ShoeStyle::Sneakers;
  bare.gloves = false;
  return bare;
}

// Two outfits of the same name share whichever meshes were built first. The returned reference
// stays valid as more outfits are added, because a map does not move its entries.
const humanoid::FigureMeshes& SlotsOf(const Outfit& outfit) {
  static std::map<std::string, humanoid::FigureMeshes> made;
  auto it = made.find(outfit.name);
  if (it == made.end()) it = made.emplace(outfit.name, humanoid::BuildFigureSlots(outfit)).first;
  return it->second;
}

// The maker runs only when the key is new, so the key must tell apart everything that changes the
// result: outfit, slot and which maker is used. The cache keeps its own share of each piece, so
// pieces live on after the figures that wear them.
Piece Cached(const std::string& key, MeshData (*make)(const Outfit&, Slot), const Outfit& outfit, Slot slot) {
  static std::map<std::string, Piece> made;
  auto it = made.find(key);
  if (it == made.end()) it = made.emplace(key, std::make_shared<const MeshData>(make(outfit, slot))).first;
  return it->second;
}

/// How far the bare limbs sit inside a garment made on the same limb (m). Built alike, the two would share a
/// surface, and the skin would show through trousers, sleeves and gloves wherever the depth test ties.
constexpr float kBareLimbInset = 0.004f;

/// The stretch of a limb bone that its skin wraps, in the bind pose.
struct LimbAxis {
  Vec3 from, to;
};

/// The limb bones that garments cover, each with its axis: to the next joint down, and for a hand on along the
/// forearm's line by half its length.
std::map<int, LimbAxis> CoveredLimbAxes() {
  using namespace humanoid;
  const std::vector<BoneWorld> w = WorldPose(Skeleton(), BindPose(Skeleton()));
  auto at = [&](int bone) { return w[static_cast<size_t>(bone)].position; };
  std::map<int, LimbAxis> axes;
  for (auto [bone, next] : {std::pair{kThighL, kShinL}, {kShinL, kFootL}, {kThighR, kShinR}, {kShinR, kFootR},
                            {kUpperArmL, kForearmL}, {kForearmL, kHandL}, {kUpperArmR, kForearmR},
                            {kForearmR, kHandR}})
    axes[bone] = {at(bone), at(next)};
  // The table above gives a hand no next joint, so its axis is extended past the wrist: with a
  // forearm 0.24 m long it runs 0.12 m further on.
  for (auto [hand, forearm] : {std::pair{kHandL, kForearmL}, {kHandR, kForearmR}})
    axes[hand] = {at(hand), at(hand) + (at(hand) - at(forearm)) * 0.5f};
  return axes;
}

/// Draws the skin of each covered limb in towards its bone. The move depends on the corner's place and bone alone,
/// so the corners that faces share stay together and the skin stays closed.
void InsetBareLimbs(MeshData& skin) {
  static const std::map<int, LimbAxis> axes = CoveredLimbAxes();
  // Stops at the shortest of the three arrays, so a mesh without skinning data is left as it is.
  for (size_t v = 0; v < skin.positions.size() && v < skin.boneIndices.size() && v < skin.boneWeights.size(); ++v) {
    // A corner follows the bone with the greatest weight; on a tie the earlier influence wins.
    // Corners whose strongest bone is not in the table keep their place.
    int strongest = 0;
    for (int k = 1; k < 4; ++k)
      if (skin.boneWeights[v][k] > skin.boneWeights[v][strongest]) strongest = k;
    auto axis = axes.find(skin.boneIndices[v][static_cast<size_t>(strongest)]);
    if (axis == axes.end()) continue;
    Vec3& p = skin.positions[v];
    const Vec3 centre = ClosestOnSegment(p, axis->second.from, axis->second.to);
    const float reach = Length(p - centre);
    // A corner 0.050 m from the axis is scaled by 0.046 / 0.050 and ends at 0.046 m. Those within
    // 0.008 m stay put, which avoids a division by zero on the axis and keeps thin parts from
    // collapsing onto it.
    if (reach > kBareLimbInset * 2) p = centre + (p - centre) * ((reach - kBareLimbInset) / reach);
  }
}

// The body slot comes from the bare variant of the outfit, the other slots from the outfit itself.
// The inset works on a copy, so the cached slot meshes keep their shape.
MeshData SkinnedPiece(const Outfit& outfit, Slot slot) {
  if (slot != Slot::Body) return SlotsOf(outfit)[slot];
  MeshData bare = SlotsOf(BareOf(outfit))[slot];
  InsetBareLimbs(bare);
  return bare;
}

// The inverse bind matrix takes the piece from bind-pose space to the head bone's. Positions use w
// = 1 to pick up the translation, normals w = 0 to leave it out. The bone data is dropped because
// the model will follow the head as its child, not by skinning.
MeshData HeadPiece(const Outfit& outfit, Slot slot) {
  MeshData piece = SlotsOf(outfit)[slot];
  const Mat4& toHead = humanoid::InverseBindMatrices()[humanoid::kHead];
  for (Vec3& p : piece.positions) p = Vec3(toHead * Vec4(p, 1));
  for (Vec3& n : piece.normals) n = Normalize(Vec3(toHead * Vec4(n, 0)));
  piece.boneIndices.clear();
  piece.boneWeights.clear();
  return piece;
}

/// A child of the same sort as its parent: a template's, or a live one's.
SceneObject& Child(const char* name, SceneObject& parent) {
  return parent.IsTemplate() ? SceneObject::CreateTemplate(name, &parent) : SceneObject::Create(name, &parent);
}

// The bone must not be null: it is dereferenced at once.
SceneObject& Placeholder(const char* name, SceneObject* bone) { return Child(name, *bone); }

// --- Pictures: a small rasteriser with a depth buffer and one light ---

struct Canvas {
  int size;
  std::vector<float> depth;
  ImageData image;
  // Depth starts far below any real value because larger means nearer here, and the zeroed pixels
  // leave the background transparent.
  explicit Canvas(int s) : size(s), depth(static_cast<size_t>(s * s), -1e9f) {
    image.width = image.height = s;
    image.pixels.assign(static_cast<size_t>(s * s * 4), 0);
  }
};

// An unindexed list: each run of three entries is one triangle, and the three arrays must stay
// equally long.
struct Triangles {
  std::vector<Vec3> positions, normals;
  std::vector<Vec4> colors;  ///< Per vertex, linear.
};

void Append(Triangles& out, const MeshData& mesh, const Mat4& toView) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    for (size_t k = 0; k < 3; ++k) {
      uint32_t v = mesh.indices[i + k];
      if (v >= mesh.positions.size()) return;
      out.positions.push_back(Vec3(toView * Vec4(mesh.positions[v], 1)));
      Vec3 n = v < mesh.normals.size() ? mesh.normals[v] : Vec3(0, 0, -1);
      out.normals.push_back(Normalize(Vec3(toView * Vec4(n, 0))));
      out.colors.push_back(v < mesh.colors.size() ? mesh.colors[v] : Vec4(0.8f, 0.8f, 0.8f, 1));
    }
}

// Encodes linear light as sRGB, so 0.5 becomes 188. The clamp matters because lit colours can pass
// 1, and adding 0.5 rounds to the nearest byte.
uint8_t ToByte(float linear) {
  float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
  return static_cast<uint8_t>(std::clamp(s, 0.0f, 1.0f) * 255 + 0.5f);
}

/// Draws the triangles seen along +z (nearer is smaller z), fitted into the square with a margin.
ImageData Draw(const Triangles& t, int size) {
  Canvas c(size);
  if (t.positions.empty()) return c.image;
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : t.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  // A mesh with no width or height would divide by zero below, so it yields the blank square.
  if (extent <= 0) return c.image;
  // The longer side takes 86% of the square: at size 160 that is 137.6 pixels, leaving 11.2 at
  // each end.
  float scale = size * 0.86f / extent;
  Vec2 mid((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  // Flips y, as image rows run downwards, and negates z so that a nearer point has the larger
  // depth.
  auto screen = [&](const Vec3& p) {
    return Vec3(size / 2.0f + (p.x - mid.x) * scale, size / 2.0f - (p.y - mid.y) * scale, -p.z);
  };
  const Vec3 light = Normalize(Vec3(-0.4f, 0.7f, -0.6f));
  for (size_t i = 0; i + 2 < t.positions.size(); i += 3) {
    Vec3 a = screen(t.positions[i]), b = screen(t.positions[i + 1]), d = screen(t.positions[i + 2]);
    // Twice the signed area. Triangles seen edge-on are skipped since the weights divide by it;
    // either winding is drawn, because the sign cancels in that division.
    float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    if (std::fabs(area) < 1e-6f) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))));
    int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, d.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))));
    int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, d.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Barycentric weights of the pixel's centre, w0 for corner a and w1 for b. They sum to 1,
        // and a negative one means the centre lies outside the triangle.
        float w0 = ((b.x - px) * (d.y - py) - (b.y - py) * (d.x - px)) / area;
        float w1 = ((d.x - px) * (a.y - py) - (d.y - py) * (a.x - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * a.z + w1 * b.z + w2 * d.z;
        size_t at = static_cast<size_t>(y * size + x);
        // On equal depth the triangle drawn first keeps the pixel.
        if (z <= c.depth[at]) continue;
        c.depth[at] = z;
        Vec3 n = Normalize(t.normals[i] * w0 + t.normals[i + 1] * w1 + t.normals[i + 2] * w2);
        Vec4 col = t.colors[i] * w0 + t.colors[i + 1] * w1 + t.colors[i + 2] * w2;
        // Faces turned from the light still get 0.45; one facing it squarely gets 1.1, which the
        // byte conversion clamps.
        float lit = 0.45f + 0.65f * std::max(0.0f, Dot(n, light));
        uint8_t* px4 = &c.image.pixels[at * 4];
        px4[0] = ToByte(col.x * lit);
        px4[1] = ToByte(col.y * lit);
        px4[2] = ToByte(col.z * lit);
        px4[3] = 255;
      }
  }
  return c.image;
}

}  // namespace

Piece PieceOf(const Outfit& outfit, Slot slot) {
  return Cached(outfit.name + "/" + std::string(humanoid::SlotName(slot)), &SkinnedPiece, outfit, slot);
}

// The extra part in the key keeps this unskinned version apart from the skinned piece of the same
// outfit and slot.
Piece HeadPieceOf(const Outfit& outfit, Slot slot) {
  return Cached(outfit.name + "/head/" + std::string(humanoid::SlotName(slot)), &HeadPiece, outfit, slot);
}

// An empty mesh rather than a null pointer, so callers can read its indices without a check.
Piece NoPiece() {
  static const Piece empty = std::make_shared<const MeshData>();
  return empty;
}

void MakeDressable(SceneObject& root, const RigObjects& rig, std::shared_ptr<Material> material, StuffHelper& helper,
                   const humanoid::Outfit* look) {
  const Outfit& hero = look ? *look : outfits::All().front();
  SceneObject& parts = Child("BodyParts", root);
  auto renderer = [&](const char* name, Piece piece) -> Ref<BodyPartSkin> {
    SceneObject& o = Child(name, parts);
    SkinnedMeshRenderer& skin = o.Add<SkinnedMeshRenderer>();
    skin.SetMaterial(material);
    // Bones go in rig order, which must match the bind matrices and the bone indices stored in the
    // pieces.
    for (SceneObject* bone : rig.bones) skin.bones.push_back(bone);
    skin.bindPoses = humanoid::InverseBindMatrices();
    BodyPartSkin& part = o.Add<BodyPartSkin>();
    // Authored in the default clothes, so a fresh loadout needs no redraw.
    skin.mesh = BodyPartSkin::MeshOf(piece);
    // A slot with no geometry starts switched off. This has to read the piece before the next line
    // moves it away.
    skin.SetEnabled(!piece->indices.empty());
    part.mesh = std::move(piece);
    return Ref<BodyPartSkin>(part);
  };
  auto worn = [&](Slot s) { return PieceOf(hero, s); };
  SlotRenderer& r = helper.SlotRenderers;
  r.HeadRenderer = renderer("Hair", worn(Slot::Hair));
  r.FaceRenderer = renderer("Face", worn(Slot::Face));
  r.BodyRenderer = renderer("Top", worn(Slot::Top));
  // The bare figure goes to the arms renderer whole, legs and all; the forearms and external foots
  // renderers start empty.
  r.ArmsRenderer = renderer("Skin", worn(Slot::Body));
  r.ForearmsRenderer = renderer("Sleeves", NoPiece());
  r.HandsRenderer = renderer("Gloves", worn(Slot::Gloves));
  r.ThighsRenderer = renderer("Legs", worn(Slot::Legs));
  r.ShinsRenderer = renderer("Belt", worn(Slot::Belt));
  r.FootsRenderer = renderer("Shoes", worn(Slot::Shoes));
  r.ExternalBodyRenderer = renderer("Outer", worn(Slot::Outer));
  r.ExternalFootsRenderer = renderer("Gaiters", NoPiece());

  using namespace humanoid;
  helper.HatPlaceholder = &Placeholder("HatPlaceholder", rig.bones[kHead]);
  helper.GlassPlaceholder = &Placeholder("GlassPlaceholder", rig.bones[kHead]);
  helper.MaskPlaceholder = &Placeholder("MaskPlaceholder", rig.bones[kHead]);
  helper.LeftBraceletPlaceholder = &Placeholder("LeftBraceletPlaceholder", rig.bones[kForearmL]);
  helper.RightBraceletPlaceholder = &Placeholder("RightBraceletPlaceholder", rig.bones[kForearmR]);
  helper.LeftHucklePlaceholder = &Placeholder("LeftHucklePlaceholder", rig.bones[kHandL]);
  helper.RightHucklePlaceholder = &Placeholder("RightHucklePlaceholder", rig.bones[kHandR]);
  helper.LeftPalmPlaceholder = &Placeholder("LeftPalmPlaceholder", rig.bones[kHandL]);
  helper.RightPalmPlaceholder = &Placeholder("RightPalmPlaceholder", rig.bones[kHandR]);
  helper.LeftToePlaceholder = &Placeholder("LeftToePlaceholder", rig.bones[kToeL]);
  helper.RightToePlaceholder = &Placeholder("RightToePlaceholder", rig.bones[kToeR]);
  // A look of the table may come with its own hat and glasses (a stand-in's helmet); the hero's has none.
  auto own = [&](Slot s, SceneObject* placeholder, const char* name) {
    Piece piece = HeadPieceOf(hero, s);
    // Most looks may lack one of these slots, so an empty piece adds no child.
    if (!placeholder || piece->indices.empty()) return;
    MeshRenderer& r = Child(name, *placeholder).Add<MeshRenderer>();
    r.mesh = Mesh::Create(*piece);
    r.SetMaterial(material);
  };
  own(Slot::Hat, helper.HatPlaceholder.Get(), "OwnHat");
  own(Slot::Glasses, helper.GlassPlaceholder.Get(), "OwnGlasses");
}

ImageData PictureOf(const MeshData& piece, int size) {
  Triangles t;
  // Seen from the front: the figure faces -z towards the viewer, so turn it about y.
  Append(t, piece, Compose(Vec3(0), QuatFromEuler(Vec3(0, 180, 0)), Vec3(1)));
  return Draw(t, size);
}

// Each step up multiplies the parent's placement on the left, so a part at (1, 0, 0) under a
// parent at (0, 2, 0) ends at (1, 2, 0) when nothing is turned or scaled. The model's own
// placement is left out, and the model itself gives the identity.
Mat4 PlacementIn(const SceneObject& part, const SceneObject& model) {
  Mat4 m(1.0f);
  for (const SceneObject* o = &part; o && o != &model; o = o->Parent()) {
    const Transform& t = o->transform;
    m = Compose(t.LocalPosition(), t.LocalRotation(), t.LocalScale()) * m;
  }
  return m;
}

// The meshes go into one list before drawing, so they share one scale and one depth buffer and
// hide each other correctly. Each is placed in the model first and then turned to the view.
ImageData PictureOfModel(const SceneObject& model, int size) {
  Triangles t;
  std::vector<MeshRenderer*> renderers;
  model.GetAllInChildren<MeshRenderer>(renderers, true);
  Mat4 view = Compose(Vec3(0), QuatFromEuler(Vec3(20, 215, 0)), Vec3(1));
  for (MeshRenderer* r : renderers)
    if (r->mesh) Append(t, r->mesh->Data(), view * PlacementIn(r->Owner(), model));
  return Draw(t, size);
}

}  // namespace bay::content::dressing
