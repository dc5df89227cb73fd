#include "content/vehicles/rail_train.h"

#include <vector>

#include "content/art/humanoid.h"
#include "content/art/mesh_builder.h"
#include "content/templates/humanoid_rig.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/hud_minimap.h"
#include "hud/marks/mark_for_mini_map.h"
#include "content/scenes/scene_sound.h"
#include "content/ui/theme.h"
#include "content/vehicles/vehicle_controls.h"
#include "content/sound/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/system/spline_follower.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/train/train_manager.h"

namespace bay {

namespace {
/// The train button's place beside the train, low in the middle: clear of the on-foot buttons, the vehicle button
/// and the train's own panel, and above the radio that a driver who comes by in a vehicle has at the foot of the
/// screen.
constexpr Vec2 kBoardSpot{-850, 310};

/// Puts the train button where it belongs each time it comes up: beside the train it offers a ride, while riding
/// it stands where every vehicle's get-out button does, off the train in the middle of the view.
class TrainButtonSpot : public Component {
 public:
  Ref<GameManager> hub;

  void OnEnable() {
    GameManager* g = hub.Get();
    if (RectTransform* r = Owner().Get<RectTransform>(); r && g)
      r->SetAnchoredPosition(g->getInTrain ? kVehicleButtonSpot : kBoardSpot);
  }
};

constexpr float kGauge = 1.5f;          ///< Between the rails (m).
constexpr float kTrackLift = 0.04f;     ///< Above the street, clear of its lines.
constexpr float kLocoLength = 13;
constexpr float kLocoWidth = 3;
constexpr float kLocoHeight = 3.6f;
constexpr float kStartDistance = 60;    ///< Where along the loop the train waits (m).

SceneObject& Piece(SceneObject& parent, const char* name, const MeshData& mesh) {
  SceneObject& o = SceneObject::Create(name, &parent);
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(mesh);
  r.materials = {Material::Create(Vec4(1), name)};
  return o;
}

Spline TrackSpline() {
  std::vector<Vec3> points;
  for (const Vec2& p : SharedCityPlan().railLoop) points.emplace_back(p.x, CityPlan::kGroundHeight + kTrackLift, p.y);
  return Spline(std::move(points), true);
}

void LayTrack(SceneObject& root, const Spline& track) {
  // The loop never moves: it is laid in short static stretches that merge with the city around them, so only
  // the stretches in view are drawn.
  constexpr float kStretch = 32;
  std::shared_ptr<Material> material;
  auto lay = [&](MeshBuilder& b) {
    MeshRenderer& r = *Piece(root, "Track", b.Build()).Get<MeshRenderer>();
    if (material) r.materials = {material};
    material = r.materials.front();
    r.isStatic = true;
  };
  MeshBuilder b("Track");
  const float step = 2;
  float stretchEnd = kStretch;
  for (float d = 0; d < track.Length(); d += step) {
    if (d >= stretchEnd) {
      lay(b);
      b = MeshBuilder("Track");
      stretchEnd += kStretch;
    }
    Vec3 a = track.PositionAt(d), c = track.PositionAt(d + step);
    Vec3 along = Normalize(c - a);
    Vec3 side = Normalize(Cross(Vec3(0, 1, 0), along));
    auto strip = [&](float offset, float half, float lift, const Vec4& colour) {
      b.SetColor(colour);
      Vec3 up(0, lift, 0);
      b.Quad(a + side * (offset - half) + up, c + side * (offset - half) + up, c + side * (offset + half) + up,
             a + side * (offset + half) + up);
    };
    strip(0, 1.6f, 0, palette::Linear(palette::kCharcoal) * Vec4(0.8f, 0.8f, 0.8f, 1));  // ballast
    // A sleeper every step, then the two steel rails over them.
    b.SetColor(palette::kLeather);
    b.Box({a + Vec3(0, 0.05f, 0), LookRotation(along)}, Vec3(kGauge + 0.9f, 0.1f, 0.3f));
    for (float s : {-kGauge * 0.5f, kGauge * 0.5f}) strip(s, 0.05f, 0.14f, palette::Linear(palette::kPaintSilver));
  }
  lay(b);
}

MeshData LocomotiveMesh() {
  MeshBuilder b("Locomotive");
  // Under-frame and bogies.
  b.SetColor(palette::kPaintBlack);
  b.Box({Vec3(0, 0.55f, 0)}, Vec3(kLocoWidth - 0.2f, 0.5f, kLocoLength));
  for (float z : {-kLocoLength * 0.32f, kLocoLength * 0.32f})
    for (float x : {-kGauge * 0.5f, kGauge * 0.5f})
      for (float dz : {-0.8f, 0.8f}) {
        b.Cylinder({Vec3(x, 0.45f, z + dz), QuatFromEuler(Vec3(0, 0, 90))}, 0.42f, 0.42f, 0.16f, 12);
      }
  // The body: a long bonnet in front of the cab.
  b.SetColor(palette::kPaintRed);
  b.BevelBox({Vec3(0, 1.7f, 1.2f)}, Vec3(kLocoWidth - 0.6f, 1.8f, kLocoLength - 4.5f), 0.12f);
  b.SetColor(palette::kMustard);
  b.Box({Vec3(0, 0.95f, 0)}, Vec3(kLocoWidth + 0.02f, 0.25f, kLocoLength - 0.4f));
  // The cab at the rear, with its windows.
  b.SetColor(palette::kPaintRed);
  b.BevelBox({Vec3(0, 2.2f, -kLocoLength * 0.5f + 1.8f)}, Vec3(kLocoWidth, 2.8f, 3.2f), 0.1f);
  b.SetColor(palette::kPaintNavy);
  b.Box({Vec3(0, 2.9f, -kLocoLength * 0.5f + 3.42f)}, Vec3(kLocoWidth - 0.5f, 0.9f, 0.06f));
  for (float x : {-1.0f, 1.0f}) {
    b.Box({Vec3(x * (kLocoWidth * 0.5f + 0.01f), 2.9f, -kLocoLength * 0.5f + 1.8f)}, Vec3(0.04f, 0.8f, 1.8f));
  }
  b.SetColor(palette::kCharcoal);
  b.Box({Vec3(0, kLocoHeight + 0.05f, -kLocoLength * 0.5f + 1.8f)}, Vec3(kLocoWidth + 0.2f, 0.15f, 3.5f));
  b.Cylinder({Vec3(0, 2.8f, 3.5f)}, 0.25f, 0.25f, 0.6f, 10);
  return b.Build();
}

SceneObject& Lamps(SceneObject& parent, const char* name, float z, const Vec4& colour) {
  MeshBuilder b(name);
  b.SetColor(colour);
  for (float x : {-0.8f, 0.8f}) {
    b.Box({Vec3(x, 1.4f, z)}, Vec3(0.35f, 0.3f, 0.08f));
  }
  SceneObject& lamps = Piece(parent, name, b.Build());
  auto glow = Material::Create(Vec4(1), name);
  glow->emission = Vec3(colour.x, colour.y, colour.z);
  lamps.Get<MeshRenderer>()->materials = {glow};
  return lamps;
}

SceneObject& Point(SceneObject& parent, const char* name, const Vec3& at) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.transform.SetLocalPosition(at);
  return o;
}

void PanelButton(SceneObject& panel, const char* name, const char* label, Vec2 at, Key key, GameManager& hub,
                 void (TrainManager::*press)(), int id) {
  Button& b = theme::MakeButton(panel, name, label, theme::ButtonStyle::Secondary, {1, 0}, at, {208, 90});
  b.Owner().Add<KeyShortcut>(key);
  SceneObject& glow = theme::Element("Highlight", b.Owner(), {0, 1}, {1, 1}, {0, 0}, {0, 8});
  glow.Add<Image>().color = Vec4(1, 0.8f, 0.2f, 0.9f);
  glow.SetActive(false);
  TrainManager& manager = *hub.Owner().Get<TrainManager>();
  manager.highlighters.push_back(glow);
  Ref<TrainManager> m(manager);
  b.authoredClick.Add(nullptr, 0, [m, press, id] {
    if (TrainManager* t = m.Get()) {
      (t->*press)();
      if (id >= 0) t->HandleHighlighters(id);
    }
  });
}
}  // namespace

void PlaceRailTrain(GameManager& hub, SceneObject& hud, SceneObject* onFootPanel) {
  if (SharedCityPlan().railLoop.size() < 4) return;
  Spline track = TrackSpline();
  SceneObject& railway = SceneObject::Create("Railway");
  LayTrack(railway, track);

  SceneObject& train = SceneObject::Create("RailTrain", &railway);
  train.layer = layers::kBigDynamic;
  auto& body = train.Add<Rigidbody>(60000.0f);
  body.SetKinematic(true);
  train.Add<BoxCollider>(Vec3(kLocoWidth, kLocoHeight - 0.3f, kLocoLength), Vec3(0, (kLocoHeight + 0.3f) * 0.5f, 0));
  Piece(train, "Locomotive", LocomotiveMesh());
  auto& follower = train.Add<SplineFollower>();
  follower.spline = track;
  follower.endMode = SplineFollower::EndMode::Loop;
  follower.inPhysicsStep = true;
  follower.SetDistance(kStartDistance);

  // On the map wherever it stands along its loop, with an arrow at the map's edge while it is out of range.
  SceneObject& onMap = SceneObject::Create("MapMark", &train);
  onMap.SetActive(false);
  StyleMiniMapMark(onMap.Add<MarkForMiniMap>(), textures::Icon::Train, palette::kUiTrain);
  onMap.SetActive(true);

  // The boarding zone round the cab: the hero's sensor finds the train by it.
  SceneObject& door = SceneObject::Create("TrainDoor", &train);
  door.layer = layers::kBigDynamic;
  door.Add<BoxCollider>(Vec3(kLocoWidth + 4, 3, 6), Vec3(0, 1.5f, -kLocoLength * 0.5f + 1.8f)).SetTrigger(true);
  auto& specific = door.Add<TrainSpecific>();
  specific.getInTrainPos = Point(train, "GetInTrainPos", Vec3(0, 1.2f, -kLocoLength * 0.5f + 1.6f));
  specific.getOutTrainPos = Point(train, "GetOutTrainPos", Vec3(-kLocoWidth * 0.5f - 1.6f, 0.3f, -kLocoLength * 0.5f + 1.8f));
  specific.driver = Point(train, "Driver", Vec3(0, 1.2f, -kLocoLength * 0.5f + 1.6f));
  // The driver's pose as bone objects with the hero's names, for his skeleton to take on in the cab.
  SceneObject& seat = SceneObject::Create("PlayerSkeleton", specific.driver.Get());
  RigObjects rig = BuildRigObjects(seat);
  PoseRigAtClipStart(rig, "Drive");
  specific.hip = rig.bones[0];
  auto& horn = train.Add<AudioSource>();
  horn.mixerGroup = kWorldSoundGroup;
  horn.clip = SharedClip("TrainHorn");
  horn.spatialBlend = 1;
  horn.minDistance = 12;
  FollowGameSounds(horn);
  specific.audioSource = horn;

  auto& manager = hub.Owner().Get<TrainManager>() ? *hub.Owner().Get<TrainManager>() : hub.Owner().Add<TrainManager>();
  manager.trainSpline = follower;
  manager.trainSpecific = specific;
  manager.forwarTrain = Lamps(train, "HeadLamps", kLocoLength * 0.5f + 0.02f, Vec4(1, 0.95f, 0.75f, 1));
  manager.backwardTrain = Lamps(train, "TailLamps", -kLocoLength * 0.5f - 0.02f, Vec4(1, 0.15f, 0.1f, 1));
  manager.backwardTrain->SetActive(false);
  hub.trainSpecific = specific;
  hub.trainSpline = follower;

  // The train button: boards when near, leaves while riding.
  Button& button = theme::MakeButton(hud, "TrainButton", "TRAIN", theme::ButtonStyle::Primary, {1, 0}, kBoardSpot,
                                     {170, 90});
  button.Owner().Add<KeyShortcut>(Key::F);
  Ref<GameManager> h(hub);
  button.Owner().Add<TrainButtonSpot>().hub = h;
  button.authoredClick.Add(nullptr, 0, [h] {
    if (GameManager* g = h.Get()) g->GetInTrain();
  });
  button.Owner().SetActive(false);
  hub.trainGetInBtn = button.Owner();
  if (SceneObject* label = button.Owner().FindChild("Label")) hub.trainGetInLabel = label->Get<Text>();

  // The driver's panel, in place of the on-foot controls while riding; the lower row stays right of the banner.
  SceneObject& panel = theme::Element("TrainPanel", hud, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  PanelButton(panel, "TrainEngine", "ENGINE", {-640, 230}, Key::E, hub, &TrainManager::TrainEngine, -1);
  PanelButton(panel, "TrainAccelerator", "GO", {-180, 230}, Key::W, hub, &TrainManager::TrainAccelerator, 1);
  PanelButton(panel, "TrainBrake", "BRAKE", {-180, 120}, Key::S, hub, &TrainManager::TrainBrake, 2);
  PanelButton(panel, "TrainReverse", "REVERSE", {-420, 120}, Key::Q, hub, &TrainManager::TrainReverse, 3);
  PanelButton(panel, "TrainHorn", "HORN", {-420, 230}, Key::H, hub, &TrainManager::Horn, -1);
  panel.SetActive(false);
  hub.trainComponents = {panel};
  if (onFootPanel) hub.playerComponents = {*onFootPanel};
}

}  // namespace bay
