#include "content/city/city_builder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/art/textures.h"
#include "content/city/landmark_fronts.h"
#include "content/layers.h"
#include "content/templates/view_pass.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "runtime/respawn/pseudo_dynamic_object.h"

namespace bay {

namespace {

constexpr float kRoadLift = 0.02f;      ///< Road surface above the bare ground, clear of depth fighting.
constexpr float kLawnLift = 0.03f;      ///< Lawns above the sidewalk slab of their block.
constexpr float kSlabDepth = 0.6f;      ///< Blocks and the island reach this far under street level.
constexpr float kIslandDepth = 8.0f;    ///< The island's cliff below street level.
constexpr float kFloorHeight = Lot::kStoreyHeight;
constexpr float kFacadeTileFloors = 4;  ///< Floors in one repeat of a facade picture.
constexpr float kGroundTile = 16;      ///< Edge of one ground collision tile (m).
constexpr float kSeaExtent = 4000;      ///< Half the sea's size (m): past the far clip, so no edge shows.
constexpr float kSeaBedDepth = 30;      ///< From the surface down to the sea bed (m); the water reaches 40.
/// A park tree's two balls of leaves, from its foot. The lower one hangs from just above a walker's head, its edge
/// curving up past the eye of the view that follows him (about 2.3 m up): a view passing a tree a metre from its trunk
/// has the faded leaves overhead in the top of the picture, rather than standing inside them, where their faces turn
/// away from it and leave the trunk alone in sight.
struct Crown {
  Vec3 centre;
  float radius;
};
constexpr float kTrunkHeight = 2.6f;  ///< m, to where the leaves close round it.
constexpr std::array<Crown, 2> kCrowns{Crown{Vec3(0, 3.9f, 0), 1.8f}, Crown{Vec3(0.6f, 5.0f, 0.3f), 1.2f}};
constexpr float kAwningHeight = 3.6f;      ///< Middle of a shop awning above the pavement (m): clear of a walker's head.
constexpr float kAwningDepth = 1.4f;       ///< How far it reaches out over the pavement (m).
constexpr float kAwningThickness = 0.15f;
constexpr float kAwningWidthShare = 0.8f;  ///< Share of the shop's frontage it covers.
constexpr float kShopGlassFoot = 0.35f;    ///< The shop window's bottom over the pavement (m).
constexpr float kShopGlassTop = 3.1f;      ///< And its top, under the awning (m).
constexpr float kShopMullionPitch = 4;     ///< Between the window's uprights (m).
constexpr float kShopDoorWidth = 1.6f;
constexpr float kShopDoorHeight = 2.4f;
/// How far the window, its frame and the door stand off the wall (m): enough to clear the wall's own picture, little
/// enough that the wall stays where it is solid.
constexpr float kShopGlassProud = 0.03f, kShopFrameProud = 0.06f;
constexpr size_t kStreetFacades = 4;       ///< The towers' facades, picked by style.
constexpr size_t kHospitalFacade = kStreetFacades;  ///< After them, the hospital's own.

struct Materials {
  std::shared_ptr<Material> grass, sand, asphalt, roadLines, sidewalk, cliff, water, roof, trim, glass;
  std::array<std::shared_ptr<Material>, kStreetFacades + 1> facades;
  std::shared_ptr<Material> flat;  ///< Vertex colours only: houses, props, trees.
};

std::shared_ptr<Material> Textured(ImageData image, float metresPerRepeat, std::string name) {
  auto m = Material::Create(Vec4(1), std::move(name));
  m->texture = Texture::Create(std::move(image));
  m->textureScale = Vec2(1.0f / metresPerRepeat);
  return m;
}

Materials MakeMaterials() {
  Materials m;
  // The kit's builder writes UVs in metres; texture scale turns them into repeats.
  m.grass = Textured(textures::Grass(), 6, "Grass");
  m.sand = Textured(textures::Sand(), 6, "Sand");
  m.asphalt = Textured(textures::Asphalt(), 8, "Asphalt");
  m.roadLines = Textured(textures::RoadMarkings(), 1, "RoadMarkings");
  m.sidewalk = Textured(textures::SidewalkTiles(), 3, "Sidewalk");
  m.cliff = Material::Create(palette::Display(palette::kFacadeConcrete), "Cliff");
  m.water = Material::Create(Vec4(0.16f, 0.42f, 0.55f, 0.82f), "Sea");
  m.water->shading = Shading::Water;
  m.water->transparent = true;
  m.water->castShadows = false;
  m.flat = Material::Create(Vec4(1), "Painted");
  m.roof = Material::Create(palette::Display(palette::kRoofDark), "Roof");
  std::array<textures::FacadeStyle, kStreetFacades + 1> styles;
  styles[0] = {.wall = palette::kFacadeSand, .glass = palette::kGlassDark, .floors = 4, .bays = 4, .seed = 3};
  styles[1] = {.wall = palette::kFacadeSlate, .glass = palette::kGlass, .floors = 4, .bays = 5, .windowWidth = 0.8f,
               .windowHeight = 0.7f, .seed = 4};
  styles[2] = {.wall = palette::kFacadeBrick, .glass = palette::kGlassDark, .floors = 4, .bays = 3, .bands = true,
               .seed = 5};
  styles[3] = {.wall = palette::kFacadeConcrete, .glass = palette::kGlass, .floors = 4, .bays = 4,
               .windowWidth = 0.7f, .seed = 6};
  styles[kHospitalFacade] = {.wall = palette::kFacadeWhite, .glass = palette::kGlass, .floors = 4, .bays = 5,
                             .windowWidth = 0.75f, .windowHeight = 0.5f, .bands = true, .seed = 8};
  for (size_t i = 0; i < styles.size(); ++i) {
    m.facades[i] = Material::Create(Vec4(1), "Facade");
    m.facades[i]->texture = Texture::Create(textures::Facade(styles[i]));
    m.facades[i]->vertexColors = false;
  }
  return m;
}

Vec3 At(Vec2 p, float y) { return {p.x, y, p.y}; }

/// Draws `mesh` on `o` as a renderer that never moves.
void DrawStatic(SceneObject& o, MeshData mesh, std::vector<std::shared_ptr<Material>> materials) {
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(std::move(mesh));
  r.materials = std::move(materials);
  r.isStatic = true;
}

SceneObject& StaticPiece(SceneObject& parent, const std::string& name, MeshData mesh,
                         std::vector<std::shared_ptr<Material>> materials, int layer) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.layer = layer;
  DrawStatic(o, std::move(mesh), std::move(materials));
  return o;
}

void AddBoxCollider(SceneObject& o, const Vec3& centre, const Vec3& size) { o.Add<BoxCollider>(size, centre); }

/// A block drawn into `drawn` and solid on `colliders` with the same centre and size.
void SolidBox(MeshBuilder& drawn, SceneObject& colliders, const Vec3& centre, const Vec3& size) {
  drawn.Box({centre}, size);
  AddBoxCollider(colliders, centre, size);
}

/// A tapered roof drawn into `drawn`, standing on `foot`, and made solid on `colliders` where it stands over its
/// walls (`walls`, width and depth): what stands on it, drives into it or looks at it meets the slope that shows.
/// The eaves' lip past the walls is left open, so a hero climbing the wall comes up past it onto the roof.
void SolidTaper(MeshBuilder& drawn, SceneObject& colliders, const Vec3& foot, const Vec2& bottom, const Vec2& top,
                float height, const Vec2& walls = Vec2(std::numeric_limits<float>::max())) {
  drawn.TaperBox({foot}, bottom, top, height);
  // Every level of the roof is a rectangle, shrinking evenly from the bottom to the top; cut to the walls, its sides
  // bend only where they leave the walls' faces, so those levels and the two ends give the solid's corners.
  std::vector<float> levels{0, height};
  for (int axis = 0; axis < 2; ++axis)
    if (bottom[axis] > walls[axis] && top[axis] < walls[axis])
      levels.push_back(height * (bottom[axis] - walls[axis]) / (bottom[axis] - top[axis]));
  auto hull = std::make_shared<MeshData>();
  hull->name = "RoofHull";
  for (float y : levels) {
    const Vec2 half = glm::min(glm::mix(bottom, top, y / height), walls) * 0.5f;
    for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
      hull->positions.push_back(foot + Vec3(corner.x * half.x, y, corner.y * half.y));
  }
  colliders.Add<MeshCollider>(std::move(hull), true);
}

/// A flat panel on a wall that looks north or south (`out` is +1 or -1 along z), `proud` off its face through
/// `face`: its middle `x` along the wall and `y` up, `size` wide and tall. Only its front is ever seen, so it is one
/// face: two triangles where a box would cost twelve.
void WallPanel(MeshBuilder& b, Vec2 face, float out, float x, float y, Vec2 size, float proud) {
  const float z = face.y + out * proud, y0 = y - size.y * 0.5f, y1 = y + size.y * 0.5f;
  // Seen from the street, the viewer's left lies towards -x on a south face and +x on a north one.
  const float left = face.x + x + out * size.x * 0.5f, right = face.x + x - out * size.x * 0.5f;
  b.Quad({left, y1, z}, {right, y1, z}, {right, y0, z}, {left, y0, z});
}

class CityMaker {
 public:
  CityMaker(const CityPlan& plan, CityBuildStats& stats) : plan(plan), stats(stats), rng(91) {}

  SceneObject& Make() {
    materials = MakeMaterials();
    SceneObject& root = SceneObject::Create("RootCity");
    Island(root);
    Sea(root);
    Roads(root);
    Blocks(root);
    Helipad(root);
    Buildings(root);
    Props(root, plan.props, "Props");
    LoadingDocks(root);
    BeachShelf(root);
    SeaSteps(root);
    Seafront(root);
    Props(root, plan.yardProps, "YardProps");
    Fences(root);
    return root;
  }

 private:
  void Island(SceneObject& root) {
    // The bare ground between blocks is asphalt-coloured sand near the coast, grass inland; one slab with a cliff.
    MeshBuilder top("IslandTop");
    top.SetUvScale(1);
    const std::vector<Vec2> outline = plan.CoastOutline();
    // Extrude builds along +z from the xy outline; lay it flat so it becomes the ground.
    top.Push(Vec3(0, CityPlan::kGroundHeight, 0), AngleAxis(90, kVec3Right));
    top.Extrude(outline, kIslandDepth);
    top.Pop();
    SceneObject& ground = StaticPiece(root, "Island", top.Build(), {materials.sand}, layers::kTerrain);
    IslandSolid(ground);
    stats.triangles += ground.Get<MeshRenderer>()->mesh->Data().TriangleCount();
  }

  /// The ground as solid as it is drawn, out to the wall's face all round. Tiles of the ground's grid cover all that
  /// they fit inside, as wheel rays lose precision far from the centre of one huge box and the roads run over their
  /// seams; the strip the grid leaves on the east side is tiled on its own, and round each rounded corner the rim
  /// past the whole tiles is filled by pieces that follow its outline.
  void IslandSolid(SceneObject& ground) {
    const Vec2 h = plan.islandHalfSize;
    const std::vector<Vec2> outline = plan.CoastOutline();
    auto inside = [&](Vec2 p) {
      for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], e = outline[(i + 1) % outline.size()] - a, d = p - a;
        if (e.x * d.y - e.y * d.x < -1e-3f) return false;
      }
      return true;
    };
    const Vec2 half(kGroundTile * 0.5f);
    Vec2 gridEnd = -h;
    for (float x = -h.x + half.x; x + half.x <= h.x + 1e-3f; x += kGroundTile) {
      for (float z = -h.y + half.y; z + half.y <= h.y + 1e-3f; z += kGroundTile) {
        const Vec2 c(x, z);
        gridEnd = glm::max(gridEnd, c + half);
        if (!inside(c - half) || !inside(c + half) || !inside(Vec2(c.x - half.x, c.y + half.y)) ||
            !inside(Vec2(c.x + half.x, c.y - half.y)))
          continue;
        AddBoxCollider(ground, At(c, CityPlan::kGroundHeight - kIslandDepth * 0.5f),
                       Vec3(kGroundTile, kIslandDepth, kGroundTile));
      }
    }
    const Vec2 inner = h - Vec2(plan.coastCornerRadius);
    if (gridEnd.x < h.x - 1e-3f) TileGround(ground, Vec2(gridEnd.x, -inner.y), Vec2(h.x, inner.y));
    if (gridEnd.y < h.y - 1e-3f) TileGround(ground, Vec2(-inner.x, gridEnd.y), Vec2(inner.x, h.y));
    // Whole tiles reach within a tile's diagonal of the corner's edge, so the rim starts a little further in.
    const float rimFrom = plan.coastCornerRadius * std::cos(45.0f / CityPlan::kCoastPiecesPerCorner * kDeg2Rad) -
                          kGroundTile * std::sqrt(2.0f) - 1;
    const size_t perCorner = CityPlan::kCoastPiecesPerCorner + 1;
    for (size_t c = 0; c < 4; ++c) {
      const Vec2 centre(c == 0 || c == 3 ? inner.x : -inner.x, c < 2 ? inner.y : -inner.y);
      for (size_t k = 0; k + 1 < perCorner; ++k) {
        const Vec2 p0 = outline[c * perCorner + k], p1 = outline[c * perCorner + k + 1];
        const Vec2 q0 = centre + Normalize(p0 - centre) * rimFrom, q1 = centre + Normalize(p1 - centre) * rimFrom;
        GroundPrism(ground, {q0, p0, p1, q1});
      }
    }
  }

  /// Boxes of about the tile's size that fill the rectangle exactly.
  void TileGround(SceneObject& ground, Vec2 min, Vec2 max) {
    const Vec2 size = max - min;
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / kGroundTile)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.y / kGroundTile)));
    const Vec2 tile(size.x / static_cast<float>(nx), size.y / static_cast<float>(nz));
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < nz; ++j) {
        const Vec2 c = min + tile * Vec2(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
        AddBoxCollider(ground, Vec3(c.x, CityPlan::kGroundHeight - kIslandDepth * 0.5f, c.y),
                       Vec3(tile.x, kIslandDepth, tile.y));
      }
  }

  /// A solid piece of the ground: the convex outline from street level down the island's depth.
  static void GroundPrism(SceneObject& ground, std::initializer_list<Vec2> corners) {
    auto hull = std::make_shared<MeshData>();
    hull->name = "GroundHull";
    for (float y : {CityPlan::kGroundHeight, CityPlan::kGroundHeight - kIslandDepth})
      for (Vec2 p : corners) hull->positions.push_back(At(p, y));
    ground.Add<MeshCollider>(std::move(hull), true);
  }

  void Sea(SceneObject& root) {
    MeshBuilder sea("Sea");
    sea.Push(Vec3(0, CityPlan::kSeaLevel, 0));
    const int cells = 16;  // a grid, so the waves have vertices to move
    float step = kSeaExtent * 2 / cells;
    for (int i = 0; i < cells; ++i) {
      for (int j = 0; j < cells; ++j) {
        float x0 = -kSeaExtent + i * step, z0 = -kSeaExtent + j * step;
        sea.Quad({x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0});
      }
    }
    sea.Pop();
    SceneObject& water = StaticPiece(root, "Sea", sea.Build(), {materials.water}, layers::kWater);
    water.Get<MeshRenderer>()->isStatic = false;
    water.Get<MeshRenderer>()->castShadows = false;
    // The water volume: its object's height is the surface; it is deep and reaches under the whole island.
    SceneObject& volume = SceneObject::Create("WaterVolume", &root);
    volume.layer = layers::kWater;
    volume.transform.SetPosition(Vec3(0, CityPlan::kSeaLevel, 0));
    auto& box = volume.Add<BoxCollider>(Vec3(kSeaExtent * 2, 40, kSeaExtent * 2), Vec3(0, -20, 0));
    box.SetTrigger(true);
    // The sea bed, well inside the water, as far as anyone can reach: whatever sinks comes to rest on it rather than
    // fall for ever. It is laid in tiles, as the island's ground is, since wheel rays lose precision on one huge box.
    SceneObject& bed = SceneObject::Create("SeaBed", &root);
    bed.layer = layers::kTerrain;
    bed.transform.SetPosition(Vec3(0, CityPlan::kSeaLevel - kSeaBedDepth, 0));
    const float tile = CityPlan::kSectorSize, reach = CityPlan::kReachHalf + tile;
    for (float x = -reach; x < reach; x += tile)
      for (float z = -reach; z < reach; z += tile)
        AddBoxCollider(bed, Vec3(x + tile * 0.5f, -2, z + tile * 0.5f), Vec3(tile, 4, tile));
    WorldEdge(root);
  }

  /// Unseen walls out at sea, from the sea floor to far above the roofs: no one swims, sails, drives or flies past
  /// the square the city streams in.
  void WorldEdge(SceneObject& root) {
    SceneObject& edge = SceneObject::Create("WorldEdge", &root);
    edge.layer = layers::kTerrain;
    const float half = CityPlan::kReachHalf, thick = 8, bottom = CityPlan::kSeaLevel - 40, top = 1500;
    const float mid = (bottom + top) * 0.5f, height = top - bottom, span = half * 2 + thick * 2;
    for (float side : {-1.0f, 1.0f}) {
      AddBoxCollider(edge, Vec3(side * (half + thick * 0.5f), mid, 0), Vec3(thick, height, span));
      AddBoxCollider(edge, Vec3(0, mid, side * (half + thick * 0.5f)), Vec3(span, height, thick));
    }
  }

  bool IsJunction(int node) const { return plan.nodes[static_cast<size_t>(node)].links.size() >= 3; }

  float JunctionHalf(int node) const {
    float widest = 0;
    for (auto& e : plan.edges)
      if (e.a == node || e.b == node) widest = std::max(widest, CityPlan::RoadHalfWidth(e.lineCount));
    return widest;
  }

  void Roads(SceneObject& root) {
    MeshBuilder lines("RoadLines");
    MeshBuilder plain("Junctions");
    for (auto& e : plan.edges) {
      Vec2 a = plan.nodes[static_cast<size_t>(e.a)].position, b = plan.nodes[static_cast<size_t>(e.b)].position;
      Vec2 dir = Normalize(b - a);
      // Strips stop at the edge of a junction square, which is plain asphalt.
      if (IsJunction(e.a)) a += dir * JunctionHalf(e.a);
      if (IsJunction(e.b)) b -= dir * JunctionHalf(e.b);
      float half = CityPlan::RoadHalfWidth(e.lineCount);
      Vec2 side(-dir.y, dir.x);
      // Markings run across u (0..1 over the road's width) and repeat along v every 6 m.
      lines.Quad(At(a + side * half, kRoadLift), At(b + side * half, kRoadLift), At(b - side * half, kRoadLift),
                 At(a - side * half, kRoadLift));
      ++stats.roadPieces;
    }
    for (size_t n = 0; n < plan.nodes.size(); ++n) {
      if (!IsJunction(static_cast<int>(n))) continue;
      float half = JunctionHalf(static_cast<int>(n));
      Vec2 p = plan.nodes[n].position;
      plain.Quad(At(p + Vec2(-half, -half), kRoadLift), At(p + Vec2(-half, half), kRoadLift),
                 At(p + Vec2(half, half), kRoadLift), At(p + Vec2(half, -half), kRoadLift));
    }
    MeshData lineMesh = lines.Build();
    RoadUvs(lineMesh);
    stats.triangles += lineMesh.TriangleCount();
    StaticPiece(root, "Roads", std::move(lineMesh), {materials.roadLines}, layers::kTerrain);
    MeshData junctions = plain.Build();
    stats.triangles += junctions.TriangleCount();
    StaticPiece(root, "Junctions", std::move(junctions), {materials.asphalt}, layers::kTerrain);
  }

  /// Each road quad gets u across its width and v along it in metres, so the markings line up with the lanes.
  void RoadUvs(MeshData& mesh) const {
    if (mesh.uvs.size() != mesh.positions.size()) mesh.uvs.assign(mesh.positions.size(), Vec2(0));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 6) {
      // Quads come as two triangles sharing the builder's vertex order: find the quad's four corners.
      std::array<uint32_t, 6> idx{};
      for (size_t k = 0; k < 6 && t + k < mesh.indices.size(); ++k) idx[k] = mesh.indices[t + k];
      Vec3 lo = mesh.positions[idx[0]], hi = lo;
      for (uint32_t i : idx) lo = glm::min(lo, mesh.positions[i]), hi = glm::max(hi, mesh.positions[i]);
      bool alongZ = (hi.z - lo.z) > (hi.x - lo.x);
      for (uint32_t i : idx) {
        Vec3 p = mesh.positions[i];
        float across = alongZ ? InverseLerp(lo.x, hi.x, p.x) : InverseLerp(lo.z, hi.z, p.z);
        float along = alongZ ? p.z : p.x;
        mesh.uvs[i] = Vec2(across, along / 6.0f);
      }
    }
  }

  void Blocks(SceneObject& root) {
    MeshBuilder walks("Sidewalks");
    MeshBuilder lawns("Lawns");
    SceneObject& holder = SceneObject::Create("Blocks", &root);
    holder.layer = layers::kTerrain;
    for (size_t i = 0; i < plan.blocks.size(); ++i) {
      const GroundRect& b = plan.blocks[i];
      Vec2 min = b.min - Vec2(CityPlan::kSidewalkWidth), max = b.max + Vec2(CityPlan::kSidewalkWidth);
      Vec2 size = max - min, centre = (min + max) * 0.5f;
      float height = CityPlan::kKerbHeight + kSlabDepth;
      walks.BevelBox({At(centre, CityPlan::kKerbHeight - height * 0.5f)}, Vec3(size.x, height, size.y), 0.04f);
      District d = plan.blockDistricts[i];
      if (d == District::Park || d == District::Houses || d == District::Military) {
        lawns.SetColor(d == District::Military ? palette::kKhaki : palette::Hex(0xFFFFFF));
        lawns.Box({At(b.Center(), CityPlan::kKerbHeight + kLawnLift * 0.5f)}, Vec3(b.Size().x, kLawnLift, b.Size().y));
      }
      AddBoxCollider(holder, At(centre, CityPlan::kKerbHeight - height * 0.5f), Vec3(size.x, height, size.y));
    }
    MeshData walkMesh = walks.Build(), lawnMesh = lawns.Build();
    stats.triangles += walkMesh.TriangleCount() + lawnMesh.TriangleCount();
    StaticPiece(root, "Sidewalks", std::move(walkMesh), {materials.sidewalk}, layers::kTerrain);
    StaticPiece(root, "Lawns", std::move(lawnMesh), {materials.grass}, layers::kTerrain);
  }

  /// The military yard's landing pad: a concrete square with a yellow edge and a white H, painted on the lawn. It
  /// has no collider of its own: what stands on it stands on the block.
  void Helipad(SceneObject& root) {
    const Landmark* pad = plan.FindLandmark("Helipad");
    if (!pad) return;
    constexpr float kSide = 36, kSlab = 0.02f, kPaint = 0.015f, kEdge = 1.2f;
    const float top = CityPlan::kKerbHeight + kLawnLift + kSlab;
    const Vec2 c = pad->position;
    MeshBuilder mesh("Helipad");
    mesh.SetColor(palette::kFacadeConcrete);
    mesh.Box({At(c, top - kSlab * 0.5f)}, Vec3(kSide, kSlab, kSide));
    const float paint = top + kPaint * 0.5f, inner = kSide * 0.5f - kEdge * 0.5f - 0.6f;
    mesh.SetColor(palette::kCabYellow);
    for (float side : {-1.0f, 1.0f}) {
      mesh.Box({At(c + Vec2(side * inner, 0), paint)}, Vec3(kEdge, kPaint, 2 * inner + kEdge));
      mesh.Box({At(c + Vec2(0, side * inner), paint)}, Vec3(2 * inner - kEdge, kPaint, kEdge));
    }
    mesh.SetColor(palette::kPaintWhite);
    for (float side : {-1.0f, 1.0f}) mesh.Box({At(c + Vec2(side * 5, 0), paint)}, Vec3(2.2f, kPaint, 16));
    mesh.Box({At(c, paint)}, Vec3(7.8f, kPaint, 2.2f));
    MeshData built = mesh.Build();
    stats.triangles += built.TriangleCount();
    StaticPiece(root, "Helipad", std::move(built), {materials.flat}, layers::kTerrain);
  }

  void Buildings(SceneObject& root) {
    SceneObject& holder = SceneObject::Create("Buildings", &root);
    holder.layer = layers::kSimpleStaticObject;
    SceneObject& awnings = SceneObject::Create("Awnings", &root);
    awnings.layer = layers::kOverhead;
    std::array<MeshBuilder, kStreetFacades + 1> facades{MeshBuilder("Towers0"), MeshBuilder("Towers1"),
                                                        MeshBuilder("Towers2"), MeshBuilder("Towers3"),
                                                        MeshBuilder("Hospital")};
    for (auto& f : facades) f.SetUvScale(kFloorHeight * kFacadeTileFloors);
    MeshBuilder painted("Painted");
    MeshBuilder roofs("Roofs");
    const Lot* hospital = LotBehind(plan, "Hospital");
    const Lot* police = LotBehind(plan, "PoliceStation");
    for (const Lot& lot : plan.lots) {
      switch (lot.district) {
        case District::Downtown:
          if (&lot == hospital) {
            Tower(facades[kHospitalFacade], roofs, painted, holder, awnings, lot);
            HospitalFront(painted, lot);
            break;
          }
          Tower(facades[static_cast<size_t>(lot.style) % kStreetFacades], roofs, painted, holder, awnings, lot);
          if (&lot == police) PoliceFront(painted, lot);
          break;
        case District::Houses:
        case District::Beach: House(painted, holder, lot); break;
        default: Shed(painted, holder, lot); break;
      }
      ++stats.buildings;
    }
    for (size_t i = 0; i < facades.size(); ++i) {
      MeshData mesh = facades[i].Build();
      stats.triangles += mesh.TriangleCount();
      StaticPiece(root, "Towers", std::move(mesh), {materials.facades[i]}, layers::kSimpleStaticObject);
    }
    MeshData paintedMesh = painted.Build(), roofMesh = roofs.Build();
    stats.triangles += paintedMesh.TriangleCount() + roofMesh.TriangleCount();
    StaticPiece(root, "Houses", std::move(paintedMesh), {materials.flat}, layers::kSimpleStaticObject);
    StaticPiece(root, "Roofs", std::move(roofMesh), {materials.roof}, layers::kSimpleStaticObject);
  }

  void Tower(MeshBuilder& facade, MeshBuilder& roofs, MeshBuilder& painted, SceneObject& colliders,
             SceneObject& awnings, const Lot& lot) {
    Vec2 c = lot.area.Center(), s = lot.area.Size();
    float base = CityPlan::kKerbHeight;
    int shape = lot.style % 3;
    float h = lot.height;
    if (lot.HasPodium()) {
      // A podium with a slimmer tower on top, each block solid as drawn: a hero who comes down beside the tower
      // stands on the podium's roof.
      const float podium = lot.PodiumHeight();
      SolidBox(facade, colliders, At(c, base + podium * 0.5f), Vec3(s.x, podium, s.y));
      SolidBox(facade, colliders, At(c, base + podium + (h - podium) * 0.5f),
               Vec3(s.x * Lot::kPodiumTowerShare, h - podium, s.y * Lot::kPodiumTowerShare));
      SolidBox(roofs, colliders, At(c, base + podium + 0.15f), Vec3(s.x - 0.2f, 0.3f, s.y - 0.2f));
    } else {
      SolidBox(facade, colliders, At(c, base + h * 0.5f), Vec3(s.x, h, s.y));
    }
    float topWidth = lot.HasPodium() ? Lot::kPodiumTowerShare : 1.0f;
    // The roof slab and the plant on it are solid too, so a hero up there stands on them rather than in them.
    const Vec3 slab(s.x * topWidth + 0.4f, 0.4f, s.y * topWidth + 0.4f);
    SolidBox(roofs, colliders, At(c, base + h + 0.2f), slab);
    if (shape == 2) {
      // A crown: a tapered cap and a mast.
      SolidTaper(roofs, colliders, At(c, base + h + 0.4f), Vec2(s.x * 0.6f, s.y * 0.6f), Vec2(s.x * 0.3f, s.y * 0.3f),
                 4);
      roofs.Cylinder({At(c, base + h + 4.4f)}, 0.2f, 0.1f, 8, 6);
    }
    // Roof plant: a few boxes that break the silhouette.
    Random r(static_cast<uint64_t>(lot.style * 977 + static_cast<int>(c.x * 13 + c.y * 7)));
    for (int k = 0; k < 3; ++k) {
      Vec2 off(r.Range(-0.3f, 0.3f) * s.x * topWidth, r.Range(-0.3f, 0.3f) * s.y * topWidth);
      painted.SetColor(palette::kMetalGrey);
      const Vec3 plant(r.Range(1.5f, 3.0f), 1.2f, r.Range(1.5f, 3.0f));
      SolidBox(painted, colliders, At(c + off, base + h + 0.4f + 0.6f), plant);
    }
    if (lot.shopFront) ShopFront(painted, awnings, lot);
  }

  /// A glazed ground floor with a coloured awning over the pavement on each long side. The awnings hold people: a
  /// hero who jumps lands on one and walks off it, and the view is kept below it.
  void ShopFront(MeshBuilder& painted, SceneObject& colliders, const Lot& lot) {
    Vec2 c = lot.area.Center(), s = lot.area.Size();
    for (float sign : {-1.0f, 1.0f}) {
      painted.SetColor(lot.style % 2 ? palette::kAwningRed : palette::kAwningGreen);
      const Vec3 centre = At(c + Vec2(0, sign * (s.y * 0.5f + kAwningDepth * 0.5f)),
                             CityPlan::kKerbHeight + kAwningHeight);
      const Vec3 size(s.x * kAwningWidthShare, kAwningThickness, kAwningDepth);
      painted.Box({centre}, size);
      AddBoxCollider(colliders, centre, size);
      ShopWindow(painted, c + Vec2(0, sign * s.y * 0.5f), sign, s.x * kAwningWidthShare);
    }
  }

  /// Under an awning, the shop's window across it in its frame with uprights, and its door in the middle, flat on
  /// the wall whose face runs through `face` and looks along `out` (z).
  static void ShopWindow(MeshBuilder& painted, Vec2 face, float out, float width) {
    const float base = CityPlan::kKerbHeight, tall = kShopGlassTop - kShopGlassFoot;
    auto flat = [&](float x, float foot, Vec2 size, float proud) {
      WallPanel(painted, face, out, x, base + foot + size.y * 0.5f, size, proud);
    };
    painted.SetColor(palette::kGlass);
    flat(0, kShopGlassFoot, {width, tall}, kShopGlassProud);
    painted.SetColor(palette::kWindowFrame);
    constexpr float kBar = 0.12f;
    flat(0, kShopGlassFoot - kBar, {width + kBar, kBar}, kShopFrameProud);
    flat(0, kShopGlassTop, {width + kBar, kBar}, kShopFrameProud);
    const int bays = std::max(1, static_cast<int>(width / kShopMullionPitch));
    for (int k = 0; k <= bays; ++k) {
      const float x = -width * 0.5f + width * static_cast<float>(k) / static_cast<float>(bays);
      // The uprights keep out of the doorway.
      if (std::fabs(x) < kShopDoorWidth * 0.5f + kBar) continue;
      flat(x, kShopGlassFoot, {kBar, tall}, kShopFrameProud);
    }
    flat(-(kShopDoorWidth + kBar) * 0.5f, 0, {kBar, kShopDoorHeight}, kShopFrameProud);
    flat((kShopDoorWidth + kBar) * 0.5f, 0, {kBar, kShopDoorHeight}, kShopFrameProud);
    flat(0, kShopDoorHeight, {kShopDoorWidth + kBar * 2, kBar}, kShopFrameProud);
    // The door stands between the window and its frame, clear of both.
    painted.SetColor(palette::kGlassDark);
    flat(0, 0, {kShopDoorWidth, kShopDoorHeight}, (kShopGlassProud + kShopFrameProud) * 0.5f);
  }

  /// A house in its garden: the walls and the gabled roof are solid where they are drawn, and the garden is open.
  void House(MeshBuilder& painted, SceneObject& colliders, const Lot& lot) {
    static constexpr std::array<palette::Srgb, 6> walls{palette::kFacadeCream,      palette::kFacadeMint,
                                                        palette::kFacadePastelBlue, palette::kFacadePeach,
                                                        palette::kFacadeTerracotta, palette::kFacadeSand};
    const GroundRect footprint = lot.Footprint();
    Vec2 c = footprint.Center(), s = footprint.Size();
    float base = CityPlan::kKerbHeight;
    float wall = lot.height * 0.65f;
    painted.SetColor(walls[static_cast<size_t>(lot.style) % walls.size()]);
    painted.BevelBox({At(c, base + wall * 0.5f)}, Vec3(s.x, wall, s.y), 0.05f);
    AddBoxCollider(colliders, At(c, base + wall * 0.5f), Vec3(s.x, wall, s.y));
    // Windows and a door as dark insets on the long sides, and a window in the middle of each end wall.
    painted.SetColor(palette::kGlassDark);
    for (float sign : {-1.0f, 1.0f}) {
      for (float u : {-0.3f, 0.3f}) {
        painted.Box({At(c + Vec2(u * s.x, sign * (s.y * 0.5f + 0.02f)), base + wall * 0.6f)}, Vec3(1.1f, 1.2f, 0.06f));
      }
      painted.Box({At(c + Vec2(sign * (s.x * 0.5f + 0.02f), 0), base + wall * 0.6f)}, Vec3(0.06f, 1.2f, 1.1f));
    }
    painted.SetColor(palette::kLeather);
    painted.Box({At(c + Vec2(0, -(s.y * 0.5f + 0.02f)), base + 1.05f)}, Vec3(1.0f, 2.1f, 0.06f));
    painted.SetColor(lot.style % 2 ? palette::kRoofTile : palette::kRoofDark);
    SolidTaper(painted, colliders, At(c, base + wall), Vec2(s.x + 0.6f, s.y + 0.6f), Vec2(s.x * 0.9f, 0.2f),
               lot.height - wall, s);
  }

  void Shed(MeshBuilder& painted, SceneObject& colliders, const Lot& lot) {
    const GroundRect footprint = lot.Footprint();
    Vec2 c = footprint.Center(), s = footprint.Size();
    float base = CityPlan::kKerbHeight;
    bool military = lot.district == District::Military;
    painted.SetColor(military ? palette::kArmyGreen : (lot.style % 2 ? palette::kMetalGrey : palette::kFacadeConcrete));
    SolidBox(painted, colliders, At(c, base + lot.height * 0.5f), Vec3(s.x, lot.height, s.y));
    painted.SetColor(military ? palette::kOliveDark : palette::kRoofDark);
    SolidTaper(painted, colliders, At(c, base + lot.height), Vec2(s.x + 0.4f, s.y + 0.4f),
               Vec2(s.x + 0.4f, s.y * 0.3f), 1.6f, s);
    if (military) {
      MilitaryHangarFront(painted, lot);
      return;
    }
    WarehouseFront(painted, lot, lot.style % 2 ? palette::kMetalGrey : palette::kFacadeConcrete);
  }

  /// A warehouse's look on its walls: a roller shutter in a dark frame in the middle of its south front, where the
  /// loading dock stands, ribs of its cladding up the long walls and a row of small windows under the eaves, all
  /// flush enough that the wall stays where it is solid.
  static void WarehouseFront(MeshBuilder& painted, const Lot& lot, palette::Srgb wall) {
    constexpr float kDoorHeight = 5, kSlatPitch = 0.45f, kSlat = 0.06f, kRibPitch = 3, kRib = 0.2f, kProud = 0.03f;
    constexpr float kWindowPitch = 6, kWindowWidth = 2, kWindowHeight = 0.7f, kWindowDrop = 1.4f;
    const GroundRect footprint = lot.Footprint();
    const Vec2 c = footprint.Center(), s = footprint.Size();
    const float base = CityPlan::kKerbHeight, doorWidth = std::min(8.0f, s.x * 0.5f), front = -s.y * 0.5f;
    const Vec2 south(c.x, c.y + front);
    painted.SetColor(palette::kCharcoal);
    WallPanel(painted, south, -1, 0, base + kDoorHeight * 0.5f + 0.1f, {doorWidth + 0.4f, kDoorHeight + 0.2f}, kProud);
    painted.SetColor(palette::kMetalGrey);
    WallPanel(painted, south, -1, 0, base + kDoorHeight * 0.5f, {doorWidth, kDoorHeight}, kProud * 2);
    painted.SetColor(palette::kCharcoal);
    for (float y = kSlatPitch; y < kDoorHeight - kSlat; y += kSlatPitch)
      WallPanel(painted, south, -1, 0, base + y, {doorWidth, kSlat}, kProud * 3);
    for (float side : {-1.0f, 1.0f}) {
      const Vec2 face(c.x, c.y + side * s.y * 0.5f);
      // The cladding's ribs a shade darker than the wall they stand on.
      painted.SetColor(palette::Linear(wall) * Vec4(0.8f, 0.8f, 0.8f, 1));
      for (float x = -s.x * 0.5f + kRibPitch; x < s.x * 0.5f - 1; x += kRibPitch) {
        if (side < 0 && std::fabs(x) < doorWidth * 0.5f + 0.2f + kRib) continue;  // the shutter stands there
        WallPanel(painted, face, side, x, base + lot.height * 0.5f, {kRib, lot.height}, kProud);
      }
      painted.SetColor(palette::kGlassDark);
      const int windows = static_cast<int>(s.x / kWindowPitch);
      for (int k = 0; k < windows; ++k) {
        const float x = (static_cast<float>(k) + 0.5f - static_cast<float>(windows) * 0.5f) * kWindowPitch;
        WallPanel(painted, face, side, x, base + lot.height - kWindowDrop, {kWindowWidth, kWindowHeight}, kProud * 2);
      }
    }
  }

  /// A hangar's look on its walls: doors across most of its south front, parted in the middle, and ribs up the
  /// walls every few metres, all flush enough that the wall stays where it is solid.
  static void MilitaryHangarFront(MeshBuilder& painted, const Lot& lot) {
    constexpr float kDoorShare = 0.6f, kDoorHeightShare = 0.7f, kRibPitch = 5, kRib = 0.25f, kProud = 0.04f;
    const GroundRect footprint = lot.Footprint();
    const Vec2 c = footprint.Center(), s = footprint.Size();
    const float base = CityPlan::kKerbHeight, doorHeight = lot.height * kDoorHeightShare;
    const float doorWidth = s.x * kDoorShare, front = -(s.y * 0.5f + kProud);
    painted.SetColor(palette::kOliveDark);
    for (float side : {-1.0f, 1.0f})
      painted.Box({At(c + Vec2(side * doorWidth * 0.25f, front), base + doorHeight * 0.5f)},
                  Vec3(doorWidth * 0.5f - 0.1f, doorHeight, kProud * 2));
    painted.SetColor(palette::kCharcoal);
    painted.Box({At(c + Vec2(0, front - kProud), base + doorHeight + 0.2f)}, Vec3(doorWidth + 0.4f, 0.4f, kProud * 2));
    painted.SetColor(palette::kOlive);
    for (float x = -s.x * 0.5f + kRibPitch; x < s.x * 0.5f - 1; x += kRibPitch)
      for (float side : {-1.0f, 1.0f}) {
        if (side < 0 && std::fabs(x) < doorWidth * 0.5f + kRib) continue;  // the doors stand there
        painted.Box({At(c + Vec2(x, side * (s.y * 0.5f + kProud * 0.5f)), base + lot.height * 0.5f)},
                    Vec3(kRib, lot.height, kProud));
      }
  }

  /// The warehouses' loading docks, 1.2 m high before their doors: a jump at one climbs onto it.
  void LoadingDocks(SceneObject& root) {
    SceneObject& holder = SceneObject::Create("LoadingDocks", &root);
    holder.layer = layers::kSimpleStaticObject;
    MeshBuilder docks("LoadingDocks");
    for (const GroundRect& dock : plan.loadingDocks) {
      const Vec3 size(dock.Size().x, CityPlan::kLoadingDockHeight, dock.Size().y);
      const Vec3 centre = At(dock.Center(), CityPlan::kKerbHeight + size.y * 0.5f);
      docks.SetColor(palette::kFacadeConcrete);
      docks.BevelBox({centre}, size, 0.04f);
      // A yellow band along the front edge, where the trucks back up.
      docks.SetColor(palette::kRoadMarkYellow);
      docks.Box({At(Vec2(dock.Center().x, dock.min.y + 0.1f), CityPlan::kKerbHeight + size.y - 0.1f)},
                Vec3(size.x + 0.02f, 0.22f, 0.22f));
      AddBoxCollider(holder, centre, size);
    }
    MeshData mesh = docks.Build();
    stats.triangles += mesh.TriangleCount();
    StaticPiece(root, "LoadingDocks", std::move(mesh), {materials.flat}, layers::kSimpleStaticObject);
  }

  /// Along the beach and the banks the sand shelves down under the sea instead of ending at the cliff, so a swimmer
  /// can wade back out: the slope is gentle enough to walk and reaches well below where a swimmer floats.
  void BeachShelf(SceneObject& root) {
    const float edgeZ = -plan.islandHalfSize.y;
    // The beach blocks' frontage, clear of the rounded corner and of the ports east of it.
    SandShelf(root, "BeachShelf", {CityPlan::kBeachShelfWest, edgeZ}, {CityPlan::kBeachShelfEast, edgeZ}, 0);
    // Round a corner the pieces of the wall turn a little each; the banks' shelves reach past their ends, so the
    // wedge each turn would open between neighbours out in the water is filled.
    constexpr float kBankOverlap = 2.5f;
    for (const auto& [from, to] : plan.banks) SandShelf(root, "CoastBank", from, to, kBankOverlap);
  }

  /// One shelf on the sea side of the wall from `from` to `to` (anticlockwise round the island, so the sea lies to
  /// the right), reaching `overlap` past each end; its top face starts on the wall's edge at street level.
  void SandShelf(SceneObject& root, const char* name, Vec2 from, Vec2 to, float overlap) {
    constexpr float kSlope = 20 * kDeg2Rad;
    constexpr float kDepth = 6;  ///< Below street level where the shelf ends (m).
    constexpr float kThickness = 2;
    const float width = glm::distance(from, to) + overlap * 2, length = kDepth / std::sin(kSlope);
    const Vec2 along = Normalize(to - from), seaward(along.y, -along.x);
    MeshBuilder shelf(name);
    shelf.SetUvScale(1);
    shelf.Box({Vec3(0, -kThickness * 0.5f, length * 0.5f)}, Vec3(width, kThickness, length));
    MeshData mesh = shelf.Build();
    stats.triangles += mesh.TriangleCount();
    // The shelf's own forward runs out to sea and down.
    SceneObject& o = StaticPiece(root, name, std::move(mesh), {materials.sand}, layers::kTerrain);
    const Vec3 out = At(seaward, 0) * std::cos(kSlope) - kVec3Up * std::sin(kSlope);
    const Vec3 up = At(seaward, 0) * std::sin(kSlope) + kVec3Up * std::cos(kSlope);
    o.transform.SetPositionAndRotation(At((from + to) * 0.5f, CityPlan::kGroundHeight), LookRotation(out, up));
    AddBoxCollider(o, Vec3(0, -kThickness * 0.5f, length * 0.5f), Vec3(width, kThickness, length));
  }

  /// The flights of sea steps: each a block of concrete against the wall, reaching down under the water, its top one
  /// smooth slope so a walker's feet never catch, with its treads drawn on it and a kerb along the sea side.
  void SeaSteps(SceneObject& root) {
    if (plan.seaSteps.empty()) return;
    constexpr float kTreadRise = 0.25f;  ///< Drawn height of one step (m).
    SceneObject& holder = SceneObject::Create("SeaSteps", &root);
    holder.layer = layers::kTerrain;
    MeshBuilder drawn("SeaSteps");
    const float slope = bay::SeaSteps::kSlope * kDeg2Rad, run = bay::SeaSteps::Run();
    const float length = run / std::cos(slope), w = bay::SeaSteps::kWidth, t = bay::SeaSteps::kThickness;
    const int treads = static_cast<int>(bay::SeaSteps::kFootDepth / kTreadRise);
    for (const bay::SeaSteps& steps : plan.seaSteps) {
      SceneObject& flight = SceneObject::Create("Flight", &holder);
      flight.layer = layers::kTerrain;
      flight.tag = "Ground";
      const Vec3 down = Normalize(Vec3(steps.down.x, -std::tan(slope), steps.down.y));
      const Vec3 out = At(steps.out, 0);
      const Vec3 up = Normalize(Cross(down, out)) * (Dot(Cross(down, out), kVec3Up) > 0 ? 1.0f : -1.0f);
      const Vec3 topEdge = At(steps.top, CityPlan::kGroundHeight) + out * (w * 0.5f);
      // The slab's upper face runs from the quay's edge to the foot; its centre sits half its thickness below.
      const Vec3 centre = topEdge + down * (length * 0.5f) - up * (t * 0.5f);
      flight.transform.SetPositionAndRotation(centre, LookRotation(down, up));
      AddBoxCollider(flight, Vec3(0), Vec3(w, t, length));
      drawn.Push(centre, LookRotation(down, up));
      drawn.SetColor(palette::kFacadeConcrete);
      drawn.Box(Vec3(w, t, length));
      drawn.SetColor(palette::kKerb);
      for (int k = 1; k < treads; ++k) {
        const float along = length * static_cast<float>(k) / static_cast<float>(treads) - length * 0.5f;
        drawn.Box({Vec3(0, t * 0.5f + 0.01f, along)}, Vec3(w - 0.4f, 0.02f, 0.12f));
      }
      const float side = Dot(out, LookRotation(down, up) * kVec3Right) > 0 ? 1.0f : -1.0f;
      drawn.Box({Vec3(side * (w * 0.5f - 0.15f), t * 0.5f + 0.06f, 0)}, Vec3(0.3f, 0.12f, length));
      drawn.Pop();
    }
    MeshData mesh = drawn.Build();
    stats.triangles += mesh.TriangleCount();
    StaticPiece(root, "SeaStepsDrawn", std::move(mesh), {materials.flat}, layers::kTerrain);
  }

  /// The seafront's bollards: one drawn mesh and one solid body for the whole line, as the posts never move.
  void Seafront(SceneObject& root) {
    if (plan.bollards.empty()) return;
    SceneObject& o = SceneObject::Create("Seafront", &root);
    o.layer = layers::kSimpleStaticObject;
    MeshBuilder posts("Bollards");
    posts.SetColor(palette::kCharcoal);
    const Vec3 size(CityPlan::kBollardSize, CityPlan::kBollardHeight, CityPlan::kBollardSize);
    for (Vec2 p : plan.bollards) SolidBox(posts, o, At(p, CityPlan::kGroundHeight + size.y * 0.5f), size);
    MeshData mesh = posts.Build();
    stats.triangles += mesh.TriangleCount();
    DrawStatic(o, std::move(mesh), {materials.flat});
    // Thin posts: the view passes them rather than jump in front of the hero walking along the line.
    LetFollowViewsPass(o);
  }

  /// The yards' fences: posts, a top and a bottom rail and strands of wire between, with barbed wire leaning out
  /// on arms along the top. One drawn mesh a yard, so a yard out of view is culled whole, and one thin solid panel
  /// a run, that the following views pass through.
  void Fences(SceneObject& root) {
    for (size_t b = 0; b < plan.blocks.size(); ++b) {
      const GroundRect& block = plan.blocks[b];
      std::vector<std::pair<Vec2, Vec2>> runs;
      for (const auto& run : plan.fences)
        if (block.Contains((run.first + run.second) * 0.5f)) runs.push_back(run);
      if (!runs.empty()) Fence(root, runs);
    }
  }

  void Fence(SceneObject& root, const std::vector<std::pair<Vec2, Vec2>>& runs) {
    constexpr float kPostPitch = 4, kPost = 0.08f, kRail = 0.05f, kWire = 0.02f, kPanel = 0.1f;
    constexpr int kStrands = 3;
    const float h = CityPlan::kFenceHeight, base = CityPlan::kKerbHeight + kLawnLift;
    SceneObject& o = SceneObject::Create("Fence", &root);
    o.layer = layers::kSimpleStaticObject;
    MeshBuilder fence("Fence");
    for (const auto& [from, to] : runs) {
      const float length = glm::distance(from, to);
      if (length < 0.5f) continue;
      const Vec2 mid = (from + to) * 0.5f, along = (to - from) / length;
      const Quat turn = AngleAxis(std::atan2(along.x, along.y) * kRad2Deg, kVec3Up);
      fence.Push(At(mid, base), turn);
      fence.SetColor(palette::kMetalGrey);
      const int posts = std::max(1, static_cast<int>(std::round(length / kPostPitch)));
      for (int k = 0; k <= posts; ++k) {
        const float z = -length * 0.5f + length * static_cast<float>(k) / static_cast<float>(posts);
        fence.Box({Vec3(0, h * 0.5f, z)}, Vec3(kPost, h, kPost));
        // The arm that holds the barbed wire, leaning out towards the street: the runs go round clockwise seen from
        // above, so out is to their left (-x).
        fence.Box({Vec3(-0.15f, h + 0.12f, z), AngleAxis(45, kVec3Forward)}, Vec3(kRail, 0.4f, kRail));
      }
      for (float y : {0.1f, h - 0.05f}) fence.Box({Vec3(0, y, 0)}, Vec3(kRail, kRail, length));
      fence.SetColor(palette::kCharcoal);
      for (int k = 1; k <= kStrands; ++k)
        fence.Box({Vec3(0, h * static_cast<float>(k) / (kStrands + 1), 0)}, Vec3(kWire, kWire, length));
      for (float r : {0.2f, 0.3f}) fence.Box({Vec3(-r, h + r * 0.6f, 0)}, Vec3(kWire, kWire, length));
      fence.Pop();
      // Every run lies along x or z, as the blocks do.
      const bool eastWest = std::fabs(along.x) > std::fabs(along.y);
      AddBoxCollider(o, At(mid, base + h * 0.5f), eastWest ? Vec3(length, h, kPanel) : Vec3(kPanel, h, length));
    }
    MeshData mesh = fence.Build();
    stats.triangles += mesh.TriangleCount();
    DrawStatic(o, std::move(mesh), {materials.flat});
    LetFollowViewsPass(o);
  }

  /// One mesh per kind of furniture, shared by every copy.
  MeshHandle PropMesh(PropKind kind) {
    auto it = propMeshes.find(kind);
    if (it != propMeshes.end()) return it->second;
    MeshBuilder b("Prop");
    switch (kind) {
      case PropKind::Lamp:
        // A dark head with its glow on the underside only: seen from above, as from a first floor, a head lit all
        // over read as a pale box standing in the road beneath it.
        b.SetColor(palette::kCharcoal);
        b.Cylinder(0.09f, 0.07f, 5.5f, 6);
        b.Box({Vec3(0, 5.4f, 0.5f)}, Vec3(0.1f, 0.1f, 1.1f));
        b.TaperBox({Vec3(0, 5.2f, 1.0f)}, Vec2(0.36f, 0.52f), Vec2(0.2f, 0.4f), 0.18f);
        b.SetColor(palette::kWindowLit);
        b.Box({Vec3(0, 5.19f, 1.0f)}, Vec3(0.3f, 0.03f, 0.44f));
        break;
      case PropKind::Bench:
        b.SetColor(palette::kLeather);
        b.Box({Vec3(0, 0.45f, 0)}, Vec3(1.8f, 0.08f, 0.45f));
        b.Box({Vec3(0, 0.75f, -0.2f)}, Vec3(1.8f, 0.4f, 0.06f));
        b.SetColor(palette::kCharcoal);
        for (float x : {-0.75f, 0.75f}) {
          b.Box({Vec3(x, 0.22f, 0)}, Vec3(0.08f, 0.45f, 0.4f));
        }
        break;
      case PropKind::Hydrant:
        b.SetColor(palette::kPaintRed);
        b.Cylinder(0.14f, 0.12f, 0.7f, 8);
        b.Sphere({Vec3(0, 0.7f, 0)}, 0.14f, 8, 4);
        b.Box({Vec3(0, 0.45f, 0)}, Vec3(0.45f, 0.1f, 0.1f));
        break;
      case PropKind::Sign:
        b.SetColor(palette::kMetalGrey);
        b.Cylinder(0.04f, 0.04f, 2.6f, 6);
        b.SetColor(palette::kPoliceBlue);
        b.Box({Vec3(0, 2.4f, 0)}, Vec3(0.7f, 0.5f, 0.04f));
        break;
      case PropKind::Tree:
        b.SetColor(palette::kBark);
        b.Cylinder(0.18f, 0.12f, kTrunkHeight, 6);
        b.SetColor(palette::Hex(0x4E8A3E));
        b.Sphere({kCrowns[0].centre}, kCrowns[0].radius, 7, 5);
        b.SetColor(palette::Hex(0x5FA04A));
        b.Sphere({kCrowns[1].centre}, kCrowns[1].radius, 6, 4);
        break;
      case PropKind::Palm:
        b.SetColor(palette::kKhaki);
        b.Cylinder(0.16f, 0.1f, 6, 6);
        b.SetColor(palette::Hex(0x3F8A4A));
        for (int k = 0; k < 6; ++k) {
          b.Push(Vec3(0, 6, 0), AngleAxis(k * 60.0f, kVec3Up) * AngleAxis(20, kVec3Right));
          b.Box({Vec3(0, 0, 1.3f)}, Vec3(0.5f, 0.05f, 2.6f));
          b.Pop();
        }
        break;
      case PropKind::Crate:
        b.SetColor(palette::kKhaki);
        b.BevelBox({Vec3(0, 0.5f, 0)}, Vec3(1, 1, 1), 0.05f);
        break;
      case PropKind::Container:
        b.SetColor(palette::kPaintSkyBlue);
        b.Box({Vec3(0, 1.3f, 0)}, Vec3(2.4f, 2.6f, 6.0f));
        break;
      case PropKind::TrafficLight:
        b.SetColor(palette::kCharcoal);
        b.Cylinder(0.08f, 0.08f, 3.2f, 6);
        b.Box({Vec3(0, 3.0f, 0)}, Vec3(0.3f, 0.9f, 0.3f));
        break;
      case PropKind::Sandbags:
        // Two courses of bags along x, the upper one laid over the joints of the lower.
        for (int course = 0; course < 2; ++course) {
          b.SetColor(course == 0 ? palette::kKhaki : palette::kSandWet);
          const int bags = course == 0 ? 4 : 3;
          for (int k = 0; k < bags; ++k) {
            const float x = (static_cast<float>(k) - static_cast<float>(bags - 1) * 0.5f) * 0.74f;
            b.TaperBox({Vec3(x, static_cast<float>(course) * 0.3f, 0)}, Vec2(0.72f, 0.5f), Vec2(0.6f, 0.4f), 0.3f);
          }
        }
        break;
      case PropKind::WatchTower: {
        // Four legs, a railed platform, a ladder and a flat roof on corner posts.
        constexpr float kLeg = 1.1f, kDeck = 4.6f, kRoof = 6.9f;
        b.SetColor(palette::kOliveDark);
        for (float x : {-kLeg, kLeg})
          for (float z : {-kLeg, kLeg}) {
            b.Box({Vec3(x, kDeck * 0.5f, z)}, Vec3(0.18f, kDeck, 0.18f));
            b.Box({Vec3(x, (kDeck + kRoof) * 0.5f, z)}, Vec3(0.1f, kRoof - kDeck, 0.1f));
          }
        for (float y : {1.5f, 3.0f})
          for (float side : {-1.0f, 1.0f}) b.Box({Vec3(side * kLeg, y, 0)}, Vec3(0.08f, 0.08f, kLeg * 2));
        b.SetColor(palette::kOlive);
        b.Box({Vec3(0, kDeck + 0.1f, 0)}, Vec3(2.6f, 0.2f, 2.6f));
        for (float side : {-1.0f, 1.0f}) {
          b.Box({Vec3(side * 1.25f, kDeck + 0.65f, 0)}, Vec3(0.08f, 0.9f, 2.6f));
          b.Box({Vec3(0, kDeck + 0.65f, side * 1.25f)}, Vec3(2.42f, 0.9f, 0.08f));
        }
        b.SetColor(palette::kArmyGreen);
        b.TaperBox({Vec3(0, kRoof, 0)}, Vec2(3.0f), Vec2(1.2f), 0.5f);
        b.SetColor(palette::kWindowLit);
        b.Box({Vec3(0, kRoof - 0.12f, 1.0f), AngleAxis(-30, kVec3Right)}, Vec3(0.3f, 0.2f, 0.12f));
        break;
      }
      case PropKind::ArmyContainer:
        b.SetColor(palette::kArmyGreen);
        b.Box({Vec3(0, 1.3f, 0)}, Vec3(2.4f, 2.6f, 6.0f));
        // Doors at the north end, a shade darker, standing proud of the end wall, and ribs along the sides.
        b.SetColor(palette::kOliveDark);
        b.Box({Vec3(0, 1.3f, 3.02f)}, Vec3(2.2f, 2.4f, 0.04f));
        for (float z : {-2.0f, -0.7f, 0.7f, 2.0f}) b.Box({Vec3(0, 1.3f, z)}, Vec3(2.46f, 2.5f, 0.12f));
        break;
      case PropKind::ArmyTruck: {
        // A cab at the front (+z) and a covered load bed behind it, on three axles.
        constexpr float kWheel = 0.5f, kTrack = 1.0f;
        b.SetColor(palette::kCharcoal);
        b.Box({Vec3(0, 0.85f, 0)}, Vec3(2.1f, 0.3f, 6.8f));
        b.SetColor(palette::kTyre);
        for (float z : {2.4f, -1.3f, -2.5f})
          for (float side : {-1.0f, 1.0f}) {
            b.Push(Vec3(side * kTrack - 0.2f, kWheel, z), QuatFromEuler(Vec3(0, 0, -90)));
            b.Cylinder(kWheel, kWheel, 0.4f, 8);
            b.Pop();
          }
        b.SetColor(palette::kArmyGreen);
        b.BevelBox({Vec3(0, 1.75f, 2.45f)}, Vec3(2.4f, 1.5f, 1.9f), 0.08f);
        b.Box({Vec3(0, 1.3f, -1.0f)}, Vec3(2.5f, 0.6f, 4.6f));
        b.SetColor(palette::kGlassDark);
        b.Box({Vec3(0, 2.05f, 3.41f)}, Vec3(2.0f, 0.6f, 0.04f));
        b.SetColor(palette::kOlive);
        b.TaperBox({Vec3(0, 1.6f, -1.0f)}, Vec2(2.5f, 4.6f), Vec2(2.1f, 4.6f), 1.5f);
        break;
      }
      case PropKind::GuardHut:
        b.SetColor(palette::kFacadeConcrete);
        b.Box({Vec3(0, 1.25f, 0)}, Vec3(2.4f, 2.5f, 2.4f));
        b.SetColor(palette::kGlassDark);
        b.Box({Vec3(0, 1.6f, 1.21f)}, Vec3(1.8f, 0.8f, 0.04f));
        for (float side : {-1.0f, 1.0f}) b.Box({Vec3(side * 1.21f, 1.6f, 0)}, Vec3(0.04f, 0.8f, 1.6f));
        b.SetColor(palette::kArmyGreen);
        b.Box({Vec3(0, 2.6f, 0)}, Vec3(2.8f, 0.2f, 2.8f));
        break;
      case PropKind::FloodLight:
        // A mast with a bar of three lamps at its top, facing its front (+z) and tipped down.
        b.SetColor(palette::kMetalGrey);
        b.Cylinder(0.14f, 0.09f, 10, 6);
        b.Box({Vec3(0, 9.8f, 0.2f)}, Vec3(2.0f, 0.12f, 0.12f));
        for (float x : {-0.75f, 0.0f, 0.75f}) {
          b.SetColor(palette::kCharcoal);
          b.Box({Vec3(x, 9.8f, 0.45f), AngleAxis(35, kVec3Right)}, Vec3(0.55f, 0.4f, 0.2f));
          b.SetColor(palette::kWindowLit);
          b.Box({Vec3(x, 9.74f, 0.55f), AngleAxis(35, kVec3Right)}, Vec3(0.45f, 0.3f, 0.04f));
        }
        break;
    }
    MeshHandle mesh = Mesh::Create(b.Build());
    propMeshes[kind] = mesh;
    return mesh;
  }

  /// Poles too thin to hide the hero: the following views pass through them rather than jump in front of them.
  static bool ViewPassesThrough(PropKind kind) {
    return kind == PropKind::Lamp || kind == PropKind::Sign || kind == PropKind::TrafficLight ||
           kind == PropKind::Palm || kind == PropKind::Hydrant || kind == PropKind::FloodLight;
  }

  /// A signal pole stands at a corner, where walkers and cars round it close and a police car pulls up to let its
  /// crew out: it is drawn only, so that it holds nobody up there.
  static bool IsSolid(PropKind kind) { return kind != PropKind::TrafficLight; }

  static bool KnocksOver(PropKind kind) {
    return kind == PropKind::Lamp || kind == PropKind::Bench || kind == PropKind::Hydrant || kind == PropKind::Sign ||
           kind == PropKind::Crate;
  }

  /// The leaves as the camera alone sees them: a view probe that meets the crown fades the tree as the trunk does,
  /// so the screen never fills with leaves, while walkers, cars and shots pass through the foliage.
  static void CrownForTheView(SceneObject& tree) {
    SceneObject& crown = SceneObject::Create("Crown", &tree);
    crown.layer = layers::kCameraOnly;
    crown.Add<TransparentCollision>().FadeTarget = tree;
    for (const Crown& c : kCrowns) crown.Add<SphereCollider>(c.radius, c.centre);
  }

  /// A pole the following views pass through fades as they do, like a tree: one drawn between the eye and the
  /// hero, or round the eye itself, would fill the picture with its inside or hide what the view follows. The
  /// camera alone sees its drawn shape, the box its mesh fills (a sign's panel, a lamp's arm and head); the prop's
  /// own collider stays the trunk it always was. The shape stands beside the prop, not under it, so that a lamp
  /// knocked loose is the body it always was; it goes where the prop goes, and back with it when its sector is
  /// stashed. Each such prop has its own material, so only the one in the way fades.
  static void SeeThroughForTheView(SceneObject& prop, PropKind kind, MeshRenderer& r, SceneObject& holder) {
    auto own = std::make_shared<Material>(*r.materials.front());
    own->name = "SeeThroughProp";
    r.materials = {own};
    const Aabb& drawn = r.mesh->LocalBounds();
    if (drawn.IsEmpty()) return;
    SceneObject& shape = SceneObject::Create("ViewShape", &holder);
    shape.transform.SetPositionAndRotation(prop.transform.Position(), prop.transform.Rotation());
    shape.layer = layers::kCameraOnly;
    shape.Add<TransparentCollision>().FadeTarget = prop;
    shape.Add<BoxCollider>(drawn.max - drawn.min, (drawn.max + drawn.min) * 0.5f);
    if (KnocksOver(kind)) shape.Add<KeepsWithFadeTarget>();
  }

  bool OnLawn(Vec2 p) const {
    for (size_t i = 0; i < plan.blocks.size(); ++i) {
      const District d = plan.blockDistricts[i];
      if ((d == District::Park || d == District::Houses || d == District::Military) && plan.blocks[i].Contains(p))
        return true;
    }
    return false;
  }

  void Props(SceneObject& root, const std::vector<Prop>& props, const char* name) {
    if (props.empty()) return;
    SceneObject& holder = SceneObject::Create(name, &root);
    for (const Prop& p : props) {
      SceneObject& o = SceneObject::Create("Prop", &holder);
      bool loose = KnocksOver(p.kind);
      o.layer = loose ? layers::kSmallDynamic : layers::kSimpleStaticObject;
      // On a lawn a prop stands on the grass, not sunk to the slab under it.
      float groundY = CityPlan::kKerbHeight + (OnLawn(p.position) ? kLawnLift : 0.0f);
      o.transform.SetPositionAndRotation(At(p.position, groundY), AngleAxis(p.yaw, kVec3Up));
      auto& r = o.Add<MeshRenderer>();
      r.mesh = PropMesh(p.kind);
      r.materials = {materials.flat};
      // A tree between the view and the hero fades rather than pulling the view in to its trunk; each has its own
      // material, so only the one in the way fades.
      if (p.kind == PropKind::Tree) {
        o.Add<TransparentCollision>();
        auto own = std::make_shared<Material>(*materials.flat);
        own->name = "Tree";
        r.materials = {own};
        CrownForTheView(o);
      }
      r.isStatic = !loose;
      Vec3 size = PropSize(p.kind);
      if (IsSolid(p.kind)) o.Add<BoxCollider>(size, Vec3(0, size.y * 0.5f, 0));
      if (ViewPassesThrough(p.kind)) {
        LetFollowViewsPass(o);
        SeeThroughForTheView(o, p.kind, r, holder);
      }
      if (loose) o.Add<PseudoDynamicObject>();
      ++stats.props;
    }
  }

  const CityPlan& plan;
  CityBuildStats& stats;
  Random rng;
  Materials materials;
  std::map<PropKind, MeshHandle> propMeshes;
};

}  // namespace

SceneObject& BuildCity(const CityPlan& plan, CityBuildStats* stats) {
  CityBuildStats local;
  return CityMaker(plan, stats ? *stats : local).Make();
}

}  // namespace bay
