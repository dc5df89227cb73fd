/*
 * Assembles the pieces that vehicle templates have in common from particle systems, animation
 * clips, meshes and sound sources. Child, SeatSkeleton and AddWreckFire hang new template objects
 * under a parent the caller supplies. AddWreckFire gets its smoke and flames from AddPlume, then
 * changes fields on the emitter it returns. AddDoorSwing builds a clip in code and wires it into a
 * layer, while Charred and SetOutline work on plain data. Nothing but constants is kept between
 * calls.
 */
#include "content/vehicles/vehicle_kit.h"

#include "content/layers.h"
#include "content/templates/humanoid_rig.h"
#include "content/sound/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_data.h"
#include "platform/render/particle_system.h"
#include "vehicles/controllers/vehicle_specific.h"

namespace bay::vehicle_kit {

namespace {
constexpr float kDoorOpenShare = 0.3f;   ///< Of a door's swing spent opening; as long again is spent shutting.
constexpr float kAltShade = 0.8f;  ///< The second start colour: the first a little darker, so a plume is not flat.
constexpr float kBangNear = 4;    ///< m within which a wreck's bang is at full loudness.
constexpr float kBangFar = 250;   ///< m out to which it carries.
}  // namespace

SceneObject& Child(SceneObject& parent, const std::string& name, const Vec3& at) {
  SceneObject& o = SceneObject::CreateTemplate(name, &parent);
  o.layer = layers::kBigDynamic;
  o.transform.SetLocalPosition(at);
  return o;
}

SceneObject& SeatSkeleton(SceneObject& parent, const Vec3& at, std::string_view clip) {
  SceneObject& seat = SceneObject::CreateTemplate("PlayerSkeleton", &parent);
  seat.transform.SetLocalPosition(at);
  // The bones are built under the seat first, since the pose is written onto the objects
  // BuildRigObjects returns.
  PoseRigAtClipStart(BuildRigObjects(seat), clip);
  return seat;
}

MeshData Charred(MeshData mesh) {
  for (Vec4& c : mesh.colors) {
    float grey = (c.x + c.y + c.z) / 3;
    // Squeezes brightness into a narrow dark band but keeps alpha: white gives 0.05 + 0.12 = 0.17
    // and black 0.05, so painted parts still differ faintly.
    c = Vec4(Vec3(0.05f + grey * 0.12f), c.w);
  }
  // A mesh without vertex colours passes the loop untouched, so it gets one even soot grey, a
  // colour for each position.
  if (mesh.colors.empty()) mesh.colors.assign(mesh.positions.size(), Vec4(0.07f, 0.07f, 0.07f, 1));
  return mesh;
}

void AddWreckFire(SceneObject& wreck, const Vec3& flashAt, const Vec3& burnAt, float fireRadius) {
  SceneObject& flash = SceneObject::CreateTemplate("Fireball", &wreck);
  flash.layer = layers::kEffects;
  flash.transform.SetLocalPosition(flashAt);
  flash.transform.SetLocalRotation(QuatFromEuler(Vec3(-90, 0, 0)));
  auto& ball = flash.Add<ParticleSystem>();
  ball.loop = false;
  ball.playOnEnable = true;
  ball.duration = 0.4f;
  // With no steady rate, the 60 particles at time 0 are the whole fireball, and without looping
  // they burst once per enable.
  ball.rate = 0;
  ball.bursts = {{0, 60}};
  ball.lifetimeMin = 0.5f;
  ball.lifetimeMax = 1.1f;
  ball.speedMin = 3;
  ball.speedMax = 9;
  ball.sizeMin = 1.2f;
  ball.sizeMax = 2.4f;
  ball.sizeOverLifeEnd = 2.2f;
  ball.shape = EmitterShape::Sphere;
  ball.radius = 1.0f;
  ball.drag = 2.5f;
  ball.startColor = Vec4(1, 0.62f, 0.18f, 1);
  ball.startColorAlt = Vec4(1, 0.9f, 0.45f, 1);
  ball.colorOverLifeEnd = Vec4(0.3f, 0.25f, 0.2f, 0);
  SceneObject& burning = SceneObject::CreateTemplate("Burning", &wreck);
  burning.layer = layers::kEffects;
  burning.transform.SetLocalPosition(burnAt);
  // Tips the emitter's z axis upward; Flames, a child of this object, is tipped with it and needs
  // no turn of its own.
  burning.transform.SetLocalRotation(QuatFromEuler(Vec3(-90, 0, 0)));
  // At most 20 × 3.2 = 64 puffs live at once, well under the default cap of 200.
  AddPlume(burning, {.colour = {0.1f, 0.09f, 0.09f, 0.8f}, .rate = 20, .size = 0.9f, .life = 3.2f, .speed = 2.4f});
  SceneObject& flames = SceneObject::CreateTemplate("Flames", &burning);
  flames.layer = layers::kEffects;
  auto& fire =
      AddPlume(flames, {.colour = {1, 0.5f, 0.1f, 0.95f}, .rate = 40, .size = 0.7f, .life = 0.6f, .speed = 1.8f});
  // These must follow AddPlume, which has already set a darker second colour and a growth of 2.6;
  // flames turn yellower and shrink to 0.3 instead.
  fire.startColorAlt = Vec4(1, 0.8f, 0.3f, 0.95f);
  fire.sizeOverLifeEnd = 0.3f;
  fire.radius = fireRadius;
  // The source sits on the wreck itself and plays on enable, so the bang starts together with the
  // fireball.
  auto& bang = wreck.Add<AudioSource>();
  bang.mixerGroup = kWorldSoundGroup;
  bang.clip = sounds::Clip("Explosion");
  bang.spatialBlend = 1;
  bang.minDistance = kBangNear;
  bang.maxDistance = kBangFar;
  bang.playOnEnable = true;
  FollowGameSounds(bang);
}

ParticleSystem& AddPlume(SceneObject& o, const PlumeShape& p) {
  auto& ps = o.Add<ParticleSystem>();
  ps.loop = true;
  ps.playOnEnable = true;
  ps.rate = p.rate;
  // The shares turn one maximum into a range: with the defaults, a life of 2 s gives 1.4 to 2 s.
  ps.lifetimeMin = p.life * p.lifeShare;
  ps.lifetimeMax = p.life;
  ps.speedMin = p.speed * p.speedShare;
  ps.speedMax = p.speed;
  ps.sizeMin = p.size * p.sizeShare;
  ps.sizeMax = p.size;
  ps.sizeOverLifeEnd = p.growth;
  ps.startColor = p.colour;
  ps.startColorAlt = p.colour * Vec4(kAltShade, kAltShade, kAltShade, 1);
  // Alpha ends at zero so that a puff has faded out by the time it dies, rather than vanishing at
  // full size.
  ps.colorOverLifeEnd = Vec4(1, 1, 1, 0);
  ps.shape = EmitterShape::Cone;
  ps.coneAngle = p.coneAngle;
  ps.radius = p.radius;
  ps.gravity = p.gravity;
  ps.drag = p.drag;
  ps.maxParticles = p.maxParticles;
  return ps;
}

// The trigger's text also names the clip and the state, so it must be unique within the layer,
// which needs a "Closed" state to return to.
void AddDoorSwing(AnimatorLayer& layer, const std::string& trigger, const std::string& bone, const Vec3& hinge,
                  float yaw, float time) {
  auto clip = std::make_shared<ClipData>();
  clip->name = trigger;
  clip->length = time;
  BoneTrack track;
  track.bone = bone;
  const Quat open = QuatFromEuler(Vec3(0, yaw, 0));
  // Both keys hold the hinge, so the bone turns in place.
  track.position = {{0, hinge}, {time, hinge}};
  // With a time of 1 s the door is open at 0.3 s, starts to shut at 0.7 s and is closed at 1 s.
  track.rotation = {{0, kQuatIdentity},
                    {time * kDoorOpenShare, open},
                    {time * (1 - kDoorOpenShare), open},
                    {time, kQuatIdentity}};
  clip->bones.push_back(std::move(track));
  layer.State(clip->name, clip);
  layer.AnyTransition(clip->name).If(clip->name).FixedDuration(0);
  // Leaves only when the clip has played out; the door is back at no rotation by then, so the
  // instant switch shows no jump.
  layer.Transition(clip->name, "Closed").ExitTime(1).FixedDuration(0);
}

void SetOutline(VehicleSpecific& specific, VehicleList model, const Vec3& size, float arrowClearance) {
  specific.Name = model;
  specific.MaxLength = size.z;
  specific.MaxWidth = size.x;
  specific.MaxHeight = size.y;
  // Reads MaxHeight, so it comes after the sizes: 1.5 m high with 0.7 m clearance puts the arrow
  // 2.2 m above the vehicle's origin.
  specific.ArrowPosOffset = Vec3(0, specific.MaxHeight + arrowClearance, 0);
}

}  // namespace bay::vehicle_kit
