#include "content/scenes/line_up_scenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "content/art/clips.h"
#include "content/art/outfits.h"
#include "content/art/palette.h"
#include "content/art/pose.h"
#include "content/layers.h"
#include "content/templates/humanoid_rig.h"
#include "content/vehicles/car_templates.h"
#include "content/vehicles/kind_templates.h"
#include "content/vehicles/mech_templates.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_settings.h"

namespace bay {

namespace {

constexpr float kPersonSpacing = 0.85f;  ///< m between figures in the people's row.
constexpr float kCarSpacing = 3.2f;      ///< m between car centres.
// The other kinds stand behind the cars in two rows facing the same way, so the low sun lights their fronts: the
// large ones at the back, the small ones in front of them, in the gaps.
constexpr float kLargeKindSpacing = 7.2f;  ///< m between the large kinds (helicopter, tank, mechs).
constexpr float kSmallKindSpacing = 4.6f;  ///< m between the small kinds (bikes, water scooter).
constexpr float kLargeRowZ = 36.0f;
constexpr float kSmallRowZ = 24.0f;
constexpr float kLargeKindReach = 4.5f;  ///< How far the widest large kind reaches either side of its mark (m).
constexpr float kSmallKindReach = 1.5f;  ///< The same for the small kinds, which stand turned to the side.
constexpr int kStripFrames = 8;
constexpr float kStripSpacing = 1.3f;  ///< Least m between the strip's figures, what standing ones take.
constexpr float kStripGap = 0.3f;      ///< Clear floor between two figures that lie or fly (m).
constexpr float kFigureSkin = 0.15f;   ///< How far the body's outline reaches past its bones (m).
constexpr float kStripMargin = 0.5f;   ///< Floor shown past the first and the last figure (m).
constexpr float kStripEyeHeight = 1.0f;
constexpr float kStripAimHeight = 0.95f;
/// The strip's camera stands at least this far in front of the row: what the standing strips need.
constexpr float kStripNearest = kStripSpacing * float(kStripFrames - 1) * 0.5f + 1.3f;

constexpr std::array kStripClips = {
    "Idle",      "Walk",        "Run",       "Sprint",        "CrouchWalk",    "StrafeRight", "Jump",
    "Fall",      "Glide",       "Land",      "Vault",         "Climb",         "ClimbOver",   "Swim",
    "Fly",       "Rope",        "RopeSwing", "Punch",         "Kick",          "MeleeSwing",  "Throw",
    "AimPistol", "ShootPistol", "AimRifle",  "ShootRifle",    "CarryRifle",    "AimHeavy",    "ShootHeavy",
    "GetIn",     "GetOut",      "Drive",     "Sit",           "GetUpFromBack", "GetUpFromChest"};

/// A flat lot with a collider, lit by a low sun, and the camera; every line-up stands on one. It reaches a quarter of
/// its depth in front of the row (-z), so a camera before the row stands on it and no edge of it shows.
Camera& Stage(Scene& scene, Vec2 halfSize, const Vec4& colour, const Viewpoint& view) {
  RenderSettings& sky = RenderSettings::Of(scene);
  sky.fog = false;
  sky.cloudCover = 0.3f;
  sky.ambientIntensity = 0.68f;  // a studio's fill: the sides away from the sun still show their colours
  SceneObject& ground = SceneObject::Create("Lot");
  ground.layer = layers::kTerrain;
  ground.transform.SetPosition({0, -0.5f, halfSize.y * 0.5f});
  ground.transform.SetLocalScale({2 * halfSize.x, 1, 2 * halfSize.y});
  ground.Add<BoxCollider>(Vec3(1));
  auto& r = ground.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeBox(Vec3(1)));
  r.SetMaterial(Material::Create(colour, "LineUpLot"));
  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetRotation(QuatFromEuler(Vec3(45, -30, 0)));
  auto& light = sun.Add<Light>();
  light.type = LightType::Directional;
  light.intensity = 1.05f;
  SceneObject& camera = SceneObject::Create("Main Camera");
  camera.tag = "MainCamera";
  Camera& eye = camera.Add<Camera>();
  eye.farClip = 400;
  camera.transform.SetPosition(view.position);
  camera.transform.LookAt(view.target);
  return eye;
}

/// The strip's figures and the clip they show; the tour asks for one clip after another.
class ClipStrip : public Component {
 public:
  std::vector<RigObjects> figures;
  Ref<Camera> camera;
  static inline ClipStrip* instance = nullptr;
  void OnCreate() { instance = this; }
  void OnDestroy() {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace

std::span<const char* const> StripClips() { return kStripClips; }

std::vector<Viewpoint> PeopleLineUpViews() {
  const float half = kPersonSpacing * float(outfits::All().size() - 1) * 0.5f;
  return {
      {"people_front", Vec3(0, 1.1f, -half - 0.6f), Vec3(0, 0.85f, 0)},
      {"people_back", Vec3(0, 1.1f, half + 0.6f), Vec3(0, 0.85f, 0)},
      {"people_three_quarter", Vec3(-half - 1.0f, 1.4f, -3.5f), Vec3(-half * 0.3f, 0.85f, 0)},
  };
}

namespace {

/// The view moved back along its line of sight, just far enough that every row of kinds fits the picture's width;
/// a wide picture already holds them, and keeps its view.
Viewpoint FitKindRows(Viewpoint view, float aspect, float verticalFieldOfView) {
  const float halfWidthSlope = std::tan(verticalFieldOfView * 0.5f * kDeg2Rad) * std::max(aspect, 0.1f);
  const struct {
    float z, halfWidth;
  } rows[] = {{kLargeRowZ, kLargeKindSpacing * 2 + kLargeKindReach}, {kSmallRowZ, kSmallKindSpacing + kSmallKindReach}};
  float cameraZ = view.position.z;
  for (const auto& row : rows) cameraZ = std::min(cameraZ, row.z - row.halfWidth / halfWidthSlope);
  const Vec3 back = view.position - view.target;
  if (cameraZ < view.position.z && back.z < 0) view.position += back * ((cameraZ - view.position.z) / back.z);
  return view;
}

}  // namespace

std::vector<Viewpoint> VehicleLineUpViews(float aspect, float verticalFieldOfView) {
  return {
      {"vehicles_cars", Vec3(-6, 4.0f, -13), Vec3(0, 0.5f, 0)},
      // From between the cars and the small kinds, a little above them, so both rows fill the frame's width.
      FitKindRows({"vehicles_kinds", Vec3(0, 3.4f, kSmallRowZ - 7), Vec3(0, 1.6f, kLargeRowZ - 4)}, aspect,
                  verticalFieldOfView),
  };
}

void BuildPeopleLineUpScene(Scene& scene) {
  const auto all = outfits::All();
  const float half = kPersonSpacing * float(all.size() - 1) * 0.5f;
  Stage(scene, Vec2(half + 6, 16), palette::Linear(palette::kSidewalk), PeopleLineUpViews().front());
  const ClipData* idle = FindHumanoidClip("Idle");
  for (size_t i = 0; i < all.size(); ++i) {
    SceneObject& figure = SceneObject::Create(all[i].name);
    figure.transform.SetPosition({-half + kPersonSpacing * float(i), 0, 0});
    figure.transform.SetRotation(QuatFromEuler(Vec3(0, 180, 0)));  // facing the front camera
    RigObjects rig = BuildSkinnedFigure(figure, all[i]);
    // Each at its own moment of the idle, so the row does not stand in step.
    if (idle) PoseRig(rig, SampleClip(humanoid::Skeleton(), *idle, 0.3f * float(i)));
  }
}

void BuildVehicleLineUpScene(Scene& scene) {
  Stage(scene, Vec2(50, 40), palette::Linear(palette::kSidewalk), VehicleLineUpViews().front());
  CarKit kit = BuildCarKit();
  std::vector<SceneObject*> cars = BuildCityCars(kit);
  float x = -(float(cars.size()) - 1) * 0.5f * kCarSpacing;
  const Quat facingCamera = QuatFromEuler(Vec3(0, 160, 0));
  for (SceneObject* car : cars) {
    Instantiate(*car, Vec3(x, 0.45f, 0), facingCamera);
    x += kCarSpacing;
  }
  const KindTemplates kinds = BuildKindTemplates(nullptr);
  const MechTemplates mechs = BuildMechTemplates(nullptr);
  // Turned so each shows its front and one side, the slim bikes more of their side; a mech's front is its -z, the
  // others' is +z.
  const Quat front = QuatFromEuler(Vec3(0, 140, 0)), mechFront = QuatFromEuler(Vec3(0, -35, 0));
  const Quat side = QuatFromEuler(Vec3(0, 115, 0));
  struct Place {
    SceneObject* kind;
    Quat facing;
  };
  const Place large[] = {{kinds.tank, front},
                         {mechs.walker, mechFront},
                         {kinds.helicopter, front},
                         {mechs.bigfoot, mechFront},
                         {mechs.spider, mechFront}};
  const Place small[] = {{kinds.motorbike, side}, {kinds.waterScooter, front}, {kinds.bicycle, side}};
  auto row = [&](std::span<const Place> places, float spacing, float z) {
    float at = -(float(places.size()) - 1) * 0.5f * spacing;
    for (const Place& p : places) {
      if (p.kind) Instantiate(*p.kind, Vec3(at, 1.0f, z), p.facing);
      at += spacing;
    }
  };
  row(large, kLargeKindSpacing, kLargeRowZ);
  row(small, kSmallKindSpacing, kSmallRowZ);
}

void BuildClipStripScene(Scene& scene) {
  const float half = kStripSpacing * float(kStripFrames - 1) * 0.5f;
  // Room for the long rows of lying figures, which the camera steps back to take in.
  Camera& eye = Stage(scene, Vec2(half + 14, 28), palette::Linear(palette::kSidewalk),
                      {"strip", Vec3(0, kStripEyeHeight, -kStripNearest), Vec3(0, kStripAimHeight, 0)});
  SceneObject& holder = SceneObject::Create("ClipStrip");
  ClipStrip& strip = holder.Add<ClipStrip>();
  strip.camera = eye;
  const humanoid::Outfit* hero = outfits::Find("Hero");
  if (!hero) hero = &outfits::All().front();
  const Quat facingRight = QuatFromEuler(Vec3(0, 90, 0));
  for (int i = 0; i < kStripFrames; ++i) {
    SceneObject& figure = SceneObject::Create(fmt::format("Frame{}", i), &holder);
    figure.transform.SetPosition({-half + kStripSpacing * float(i), 0, 0});
    figure.transform.SetRotation(facingRight);
    strip.figures.push_back(BuildSkinnedFigure(figure, *hero));
  }
}

namespace {

/// The pose's reach behind and ahead of the figure's mark along its facing (m), its outline included.
Vec2 ReachAlongFacing(const SkeletonDef& skeleton, const LocalPose& pose) {
  Vec2 reach(1e9f, -1e9f);
  for (const BoneWorld& bone : WorldPose(skeleton, pose)) {
    reach.x = std::min(reach.x, bone.position.z);
    reach.y = std::max(reach.y, bone.position.z);
  }
  return {reach.x - kFigureSkin, reach.y + kFigureSkin};
}

/// Steps the camera back until every point of the row fits the picture's width with the margin beside it. A point
/// is x along the row from its middle and y towards the camera (m): a hand held out towards the camera at the end of
/// the row is seen wider than the row, and would touch the picture's edge.
void FrameRow(Camera& camera, std::span<const Vec2> points) {
  const float halfAngle = std::max(std::tan(camera.fieldOfView * 0.5f * kDeg2Rad) * camera.Aspect(), 0.1f);
  float distance = kStripNearest;
  for (const Vec2& p : points) distance = std::max(distance, (std::fabs(p.x) + kStripMargin) / halfAngle + p.y);
  camera.Owner().transform.SetPosition({0, kStripEyeHeight, -distance});
  camera.Owner().transform.LookAt({0, kStripAimHeight, 0});
}

}  // namespace

bool PoseClipStrip(std::string_view name) {
  ClipStrip* strip = ClipStrip::instance;
  const ClipData* clip = FindHumanoidClip(name);
  if (!strip || !clip) return false;
  const SkeletonDef& skeleton = humanoid::Skeleton();
  const int frames = static_cast<int>(strip->figures.size());
  std::vector<LocalPose> poses;
  for (int i = 0; i < frames; ++i) {
    // A loop's frames spread over one turn; a one-shot's run from its first moment to its last.
    const float t = clip->length * float(i) / float(clip->loop ? frames : std::max(frames - 1, 1));
    LocalPose pose = SampleClip(skeleton, *clip, t);
    // The travel of the clip is left out, so every frame stands on its own mark; height stays, so jumps show.
    pose.positions[humanoid::kHips].x = skeleton.bones[humanoid::kHips].localPosition.x;
    pose.positions[humanoid::kHips].z = skeleton.bones[humanoid::kHips].localPosition.z;
    poses.push_back(std::move(pose));
  }
  // The figures face along the row: one that lies or flies is long along it, so each takes the room its pose
  // needs and none reaches into the next.
  std::vector<float> marks;
  float rowStart = 0, rowEnd = 0, lastMark = 0, lastAhead = 0;
  for (int i = 0; i < frames; ++i) {
    const Vec2 reach = ReachAlongFacing(skeleton, poses[size_t(i)]);
    const float mark = i == 0 ? -reach.x : std::max(lastMark + kStripSpacing, lastMark + lastAhead + kStripGap - reach.x);
    if (i == 0) rowStart = mark + reach.x;
    rowEnd = mark + reach.y;
    marks.push_back(mark);
    lastMark = mark;
    lastAhead = reach.y;
  }
  const float middle = (rowStart + rowEnd) * 0.5f;
  // The figures face along the row, so their right side is towards the camera.
  std::vector<Vec2> outline;
  for (int i = 0; i < frames; ++i) {
    RigObjects& figure = strip->figures[size_t(i)];
    if (SceneObject* root = figure.metarig ? figure.metarig->Parent() : nullptr)
      root->transform.SetPosition({marks[size_t(i)] - middle, 0, 0});
    PoseRig(figure, poses[size_t(i)]);
    for (const BoneWorld& bone : WorldPose(skeleton, poses[size_t(i)])) {
      const float along = marks[size_t(i)] - middle + bone.position.z;
      outline.push_back({std::fabs(along) + kFigureSkin, bone.position.x + kFigureSkin});
    }
  }
  if (Camera* camera = strip->camera.Get()) FrameRow(*camera, outline);
  return true;
}

}  // namespace bay
