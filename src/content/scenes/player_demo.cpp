#include "content/scenes/player_demo.h"

#include "camera_input/input/input_manager.h"
#include "content/layers.h"
#include "content/population/city_traffic.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/gameplay_world.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/projector.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/time.h"
#include "player/ik/limb_reach.h"
#include "player/props/small_physics.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui.h"
#include "camera_input/touch/touch_widgets.h"
#include "player/character/player.h"
#include "player/click/click_to_move.h"

namespace bay {

namespace {

/// Turns a tap or click on open ground (not on a button or the stick) into the input manager's waypoint for this frame.
class ClickWaypoints : public Component {
 public:
  static constexpr int kExecutionOrder = -40;  ///< After the input manager, before the driver.
  static constexpr float kReach = 300;         ///< Longest ray from the view (m).

  void OnFrame() {
    InputManager& manager = InputManager::Instance();
    InputSlot& slot = manager.GetInputArray()[static_cast<size_t>(InputType::WaypointPos)];
    slot.Valid = false;
    Input* in = Input::Current();
    Camera* camera = Camera::Main();
    if (!in || !camera) return;
    for (const Touch& t : in->Touches()) {
      if (t.phase != TouchPhase::Began) continue;
      // Buttons and the move stick keep their taps; the open view (the look pad) passes them to the ground.
      if (Ui* ui = Ui::Current())
        if (SceneObject* top = ui->Raycast(t.position);
            top && (top->GetInParent<Selectable>() || top->GetInParent<JoyPad>()))
          continue;
      Ray ray = camera->ScreenPointToRay(t.position);
      RaycastHit hit;
      if (!Physics::Raycast(ray.origin, ray.direction, &hit, kReach, static_cast<int32_t>(layers::kGroundMask),
                            TriggerQuery::Ignore))
        continue;
      slot.Valid = true;
      slot.value = hit.point;
    }
  }
};

/// Carries its object round a circle about where it started.
class Circling : public Component {
 public:
  float radius = 0.1f;
  float speed = 1.2f;  ///< Radians per second.
  Vec3 centre{0};
  void OnStart() { centre = GetTransform().Position(); }
  void OnFrame() {
    float a = static_cast<float>(Time::Now()) * speed;
    GetTransform().SetPosition(centre + Vec3(std::cos(a) * radius, std::sin(a) * radius, 0));
  }
};

SceneObject& Block(const char* name, SceneObject* parent, const Vec3& size, const Vec3& localAt, const Vec4& colour) {
  SceneObject& o = SceneObject::Create(name, parent);
  o.transform.SetLocalPosition(localAt);
  SceneObject& look = SceneObject::Create(std::string(name) + "Look", &o);
  look.transform.SetLocalPosition(Vec3(0, 0, size.z * 0.5f));
  auto& r = look.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeBox(size, colour));
  r.materials = {Material::Create(colour, name)};
  return o;
}

/// Upper arm, forearm and hand along +z from the shoulder.
struct DemoArm {
  SceneObject *shoulder, *upper, *fore, *hand;
};
DemoArm MakeArm(const char* name, const Vec3& at, const Vec4& colour) {
  DemoArm a;
  a.shoulder = &SceneObject::Create(name);
  a.shoulder->transform.SetPosition(at);
  a.upper = &Block("UpperArm", a.shoulder, {0.08f, 0.08f, 0.3f}, Vec3(0), colour);
  a.fore = &Block("Forearm", a.upper, {0.07f, 0.07f, 0.27f}, {0, 0, 0.3f}, colour);
  a.hand = &Block("Hand", a.fore, {0.09f, 0.04f, 0.1f}, {0, 0, 0.27f}, colour);
  return a;
}

}  // namespace

void BuildLimbsDemoScene(Scene& scene) {
  SceneObject& camera = BuildCityScene(scene);
  const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn");
  Vec3 at = spawn ? Vec3(spawn->position.x, CityPlan::kKerbHeight, spawn->position.y) : Vec3(0);
  camera.transform.SetPosition(at + Vec3(0, 1.6f, -2.2f));
  camera.transform.SetRotation(LookRotation(Normalize(Vec3(0, -0.15f, 1)), kVec3Up));

  SceneObject& ball = Block("ReachTarget", nullptr, Vec3(0.08f), Vec3(0), {0.9f, 0.2f, 0.2f, 1});
  ball.transform.SetPosition(at + Vec3(0, 1.4f, 0.35f));
  ball.Add<Circling>();

  // The scene's solver: it bends the arm only when the ball or the elbow target moves.
  DemoArm left = MakeArm("SolvedArm", at + Vec3(-0.25f, 1.4f, 0), {0.2f, 0.5f, 0.9f, 1});
  SceneObject& elbow = SceneObject::Create("ElbowTarget");
  elbow.transform.SetPosition(at + Vec3(-0.6f, 1.0f, 0.3f));
  MyCustomIK::Limb limb;
  limb.LimbName = "Left";
  limb.upperArm = left.upper, limb.forearm = left.fore, limb.hand = left.hand, limb.target = &ball;
  limb.elbowTarget = &elbow;
  left.shoulder->Add<MyCustomIK>().Limbs.push_back(limb);

  // The blended joint: it points the arm from its pose at the ball, by `Transition` each frame.
  DemoArm right = MakeArm("JointArm", at + Vec3(0.25f, 1.4f, 0), {0.9f, 0.6f, 0.2f, 1});
  RealFixedJoint& joint = right.upper->Add<RealFixedJoint>();
  joint.Forearm = right.fore, joint.Hand = right.hand, joint.Target = &ball, joint.RooTransform = right.shoulder;
  joint.OfsetRotation = joint.ForearmOfsetRotation = joint.HandOfsetRotation = Vec3(0);  // the bones lie along +z
  joint.Transition = 1;

  // A crate pushed away from the world's origin; it starts at rest a little way out.
  SceneObject& crate = Block("MoonCrate", nullptr, Vec3(0.4f), Vec3(0), {0.6f, 0.45f, 0.25f, 1});
  crate.transform.SetPosition(at + Vec3(1.5f, 0.3f, 2));
  Rigidbody& crateBody = crate.Add<Rigidbody>(5.0f);
  crateBody.SetUseGravity(false);
  crate.Add<BoxCollider>(Vec3(0.4f), Vec3(0, 0, 0.2f));
  MoonGravity& moon = crate.Add<MoonGravity>();
  moon.rb = &crateBody;
  moon.ToggleMoonGravity();

  // A swinging body whose loose tag is kept within reach of it.
  SceneObject& swing = Block("SwingingBody", nullptr, Vec3(0.3f), Vec3(0), {0.3f, 0.7f, 0.3f, 1});
  swing.transform.SetPosition(at + Vec3(-1.5f, 1, 2));
  Rigidbody& swingBody = swing.Add<Rigidbody>(3.0f);
  swingBody.SetUseGravity(false);
  swingBody.SetVelocity(Vec3(0, 0, 1.5f));
  SceneObject& tag = Block("LooseTag", &swing, Vec3(0.1f), {0, -0.4f, 0}, {0.9f, 0.9f, 0.2f, 1});
  tag.Add<RigidBodySlowDown>();

  // Inside the nearest building: whoever walks in is put back out on open ground.
  SceneObject& volume = SceneObject::Create("InsideBuilding");
  volume.transform.SetPosition(at + Vec3(0, 2, 20));
  volume.Add<BoxCollider>(Vec3(4, 4, 4)).SetTrigger(true);
  volume.Add<DontGoTrowBuilding>();
}

void BuildClickToMoveDemoScene(Scene& scene) {
  GameplayWorld world = BuildGameplayWorld(scene);
  population::BakeRoadNavigation(SharedCityPlan());
  SceneObject& hero = *world.hero;
  // The driver steers the motor itself: the stick no longer does.
  if (Player* player = hero.Get<Player>()) player->SetEnabled(false);
  NavMeshAgent* existing = hero.Get<NavMeshAgent>();
  NavMeshAgent& agent = existing ? *existing : hero.Add<NavMeshAgent>();
  agent.updatePosition = false;
  agent.updateRotation = false;
  hero.Add<AIController>();

  SceneObject& marker = SceneObject::Create("DestinationMarker");
  marker.transform.SetRotation(LookRotation(kVec3Down, kVec3Forward));
  Projector& projector = marker.Add<Projector>();
  projector.orthographic = false;
  projector.farClip = 5;
  projector.SetEnabled(false);
  marker.Add<RTSProjector>();

  SceneObject::Create("ClickWaypoints").Add<ClickWaypoints>();
}

}  // namespace bay
