#include "content/vehicles/vehicle_kit.h"

#include "content/layers.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_data.h"
#include "platform/render/particle_system.h"
#include "vehicles/controllers/vehicle_specific.h"

namespace bay::vehicle_kit {

namespace {
constexpr float kDoorOpenShare = 0.3f;   ///< Of a door's swing spent opening; as long again is spent shutting.
constexpr float kAltShade = 0.8f;  ///< The second start colour: the first a little darker, so a plume is not flat.
}  // namespace

SceneObject& Child(SceneObject& parent, const std::string& name, const Vec3& at) {
  SceneObject& o = SceneObject::CreateTemplate(name, &parent);
  o.layer = layers::kBigDynamic;
  o.transform.SetLocalPosition(at);
  return o;
}

ParticleSystem& AddPlume(SceneObject& o, const PlumeShape& p) {
  auto& ps = o.Add<ParticleSystem>();
  ps.loop = true;
  ps.playOnEnable = true;
  ps.rate = p.rate;
  ps.lifetimeMin = p.life * p.lifeShare;
  ps.lifetimeMax = p.life;
  ps.speedMin = p.speed * p.speedShare;
  ps.speedMax = p.speed;
  ps.sizeMin = p.size * p.sizeShare;
  ps.sizeMax = p.size;
  ps.sizeOverLifeEnd = p.growth;
  ps.startColor = p.colour;
  ps.startColorAlt = p.colour * Vec4(kAltShade, kAltShade, kAltShade, 1);
  ps.colorOverLifeEnd = Vec4(1, 1, 1, 0);
  ps.shape = EmitterShape::Cone;
  ps.coneAngle = p.coneAngle;
  ps.radius = p.radius;
  ps.gravity = p.gravity;
  ps.drag = p.drag;
  ps.maxParticles = p.maxParticles;
  return ps;
}

void AddDoorSwing(AnimatorLayer& layer, const std::string& trigger, const std::string& bone, const Vec3& hinge,
                  float yaw, float time) {
  auto clip = std::make_shared<ClipData>();
  clip->name = trigger;
  clip->length = time;
  BoneTrack track;
  track.bone = bone;
  const Quat open = QuatFromEuler(Vec3(0, yaw, 0));
  track.position = {{0, hinge}, {time, hinge}};
  track.rotation = {{0, kQuatIdentity},
                    {time * kDoorOpenShare, open},
                    {time * (1 - kDoorOpenShare), open},
                    {time, kQuatIdentity}};
  clip->bones.push_back(std::move(track));
  layer.State(clip->name, clip);
  layer.AnyTransition(clip->name).If(clip->name).FixedDuration(0);
  layer.Transition(clip->name, "Closed").ExitTime(1).FixedDuration(0);
}

void SetOutline(VehicleSpecific& specific, VehicleList model, const Vec3& size, float arrowClearance) {
  specific.Name = model;
  specific.MaxLength = size.z;
  specific.MaxWidth = size.x;
  specific.MaxHeight = size.y;
  specific.ArrowPosOffset = Vec3(0, specific.MaxHeight + arrowClearance, 0);
}

}  // namespace bay::vehicle_kit
