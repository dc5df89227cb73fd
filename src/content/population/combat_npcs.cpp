#include "content/population/combat_npcs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "combat/weapons/ranged_weapon.h"
#include "content/art/arms_layer.h"
#include "content/art/clips.h"
#include "content/layers.h"
#include "content/population/city_population.h"
#include "content/sound/synth.h"
#include "content/templates/shared_template.h"
#include "content/templates/humanoid_rig.h"
#include "content/weapons/weapon_templates.h"
#include "content/sound/sound_library.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_animation_controller.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"

namespace bay::population {

namespace {
constexpr Vec3 kSideSensorSize{0.4f, 1.0f, 0.5f};  ///< m.
constexpr float kSideSensorHeight = 0.9f;
constexpr float kFrontSensorAhead = 0.6f;
constexpr float kSideSensorOut = 0.5f;
constexpr float kRunForward = 1;    ///< "Forward" of a run: the brain's run speed.
constexpr float kSprintForward = 2.5f;
/// A fighter's shots sound from where he stands, at full loudness within this range (m)...
constexpr float kShotFullWithin = 5;
/// ...and carry down a few streets (m), so a fight far off is heard as far off.
constexpr float kShotHeardWithin = 200;
constexpr float kVowelShareOfPitch = 0.2f;  ///< How far a voice's vowels follow its pitch.
constexpr float kTakeLift = 0.08f;          ///< Pitch the second take of a cry starts above the first, and ends below.
constexpr float kTakeStretch = 0.2f;        ///< Length the second take runs over the first.

SceneObject& SideSensor(SceneObject& brain, SmartHumanoidController& controller, const char* name,
                        SmartHumanoidCollisionTrigger::HumanoidSensorType type, const Vec3& at) {
  SceneObject& o = SceneObject::CreateTemplate(name, &brain);
  o.layer = layers::kCollisionSensor;
  o.transform.SetLocalPosition(at);
  o.Add<BoxCollider>(kSideSensorSize).SetTrigger(true);
  auto& trigger = o.Add<SmartHumanoidCollisionTrigger>();
  trigger.SensorType = type;
  trigger.HumanoidController = &controller;
  return o;
}

/// A short voiced cry: a buzzing glottal tone through two vowel formants with a falling pitch.
std::shared_ptr<AudioClip> Cry(const char* name, float from, float to, float length, float formant1, float formant2) {
  using namespace synth;
  Oscillator glottis(Wave::Saw, 7);
  Resonant f1(formant1, 6), f2(formant2, 8);
  Adsr envelope{0.02f, 0.08f, 0.8f, 0.12f};
  const size_t n = Samples(envelope.Length(length));
  Buffer b(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float pitch = Sweep(from, to, length, std::min(t, length)) * (1 + 0.02f * FastSine(t * 5.5f));
    const float x = glottis.Next(pitch);
    f1.Step(x);
    f2.Step(x);
    b[i] = (f1.band + 0.6f * f2.band) * envelope.Gain(t, length);
  }
  FadeEdges(b, 0.005f, 0.02f);
  Normalise(b, 0.12f);
  return AudioClip::Create(ToClip(name, std::move(b)));
}
}  // namespace

namespace {
/// A robot winding up for a smash stamps its metal feet.
std::unique_ptr<StateBehaviour> SmashStomp() {
  auto stomp = std::make_unique<PlaySoundTypeOnAnimation>();
  stomp->soundType = TypeOfSound::Mech;
  return stomp;
}

std::shared_ptr<AnimatorController> FighterAnimator(const char* name, bool smash) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  c->Float("Forward").Float("Turn").Bool("OnGround", true).Bool("Strafe").Float("StrafeDir").Bool("IsMoving");
  c->Bool("DoMelee").Int("Melee", -2).Int("MeleeWeaponType").Bool("DoSmash").Int("RangedWeaponType", -1);
  c->Bool("RangedWeaponShoot").Bool("RangedWeaponRecharge").Bool("ForceGet").Trigger("StartInCar").Bool("DeadInCar");
  c->Int("VehicleType").Float("ShootSpeed", 1).Bool("Walk");
  AnimatorLayer& base = c->Layer("Base").IkPass();
  base.State("Grounded", BlendTree::Simple1D("Forward", {{SharedHumanoidClip("WalkBack"), -0.5f},
                                                         {SharedHumanoidClip("Idle"), 0},
                                                         {SharedHumanoidClip("Walk"), 0.5f},
                                                         {SharedHumanoidClip("Run"), kRunForward},
                                                         {SharedHumanoidClip("Sprint"), kSprintForward}}));
  base.State("Strafing", BlendTree::Freeform2D("StrafeDir", "Forward",
                                               {{SharedHumanoidClip("AimPistol"), {0, 0}},
                                                {SharedHumanoidClip("Walk"), {0, kRunForward}},
                                                {SharedHumanoidClip("WalkBack"), {0, -kRunForward}},
                                                {SharedHumanoidClip("StrafeRight"), {kRunForward, 0}},
                                                {SharedHumanoidClip("StrafeLeft"), {-kRunForward, 0}}}));
  base.State("Airborne", SharedHumanoidClip("Fall"));
  base.Default("Grounded");
  base.Transition("Grounded", "Strafing").If("Strafe").FixedDuration(0.2f);
  base.Transition("Strafing", "Grounded").IfNot("Strafe").FixedDuration(0.2f);
  for (const char* from : {"Grounded", "Strafing"})
    base.Transition(from, "Airborne").IfNot("OnGround").FixedDuration(0.15f);
  base.Transition("Airborne", "Grounded").If("OnGround").FixedDuration(0.1f);
  // A townsman's shooting loop runs on until he lowers his gun; he carries no heavy gun.
  BuildArmsLayer(*c, {.meleeAssistant = MakeBehaviour<NPCMeleeHitAssistant>(),
                      .shootingAssistant = MakeBehaviour<NPCShootingAssistant>(),
                      .shootingHeldBy = "Strafe",
                      .guns = PistolAndRifleGunPoses(),
                      .smash = smash,
                      .smashAssistant = smash ? StateBehaviourFactory(&SmashStomp) : StateBehaviourFactory()});
  return c;
}
}  // namespace

std::shared_ptr<AnimatorController> SmartNpcAnimator() { return FighterAnimator("SmartNpc", false); }

std::shared_ptr<AnimatorController> RobotNpcAnimator() { return FighterAnimator("RobotNpc", true); }

BaseControllerNPC& AddSmartBrain(SceneObject& brain) {
  auto& smart = brain.Add<SmartHumanoidController>();
  auto& animation = brain.Add<SmartHumanoidAnimationController>();
  // People and loose props are no ground and block no sight.
  animation.GroundLayerMask = static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kTerrain,
                                                                 layers::kSimpleStaticObject, layers::kBigDynamic}));
  auto& weapons = brain.Add<SmartHumanoidWeaponController>();
  weapons.WeaponAudio = &brain.Add<AudioSource>();
  weapons.WeaponAudio->mixerGroup = kWorldSoundGroup;
  weapons.WeaponAudio->spatialBlend = 1;
  weapons.WeaponAudio->minDistance = kShotFullWithin;
  weapons.WeaponAudio->maxDistance = kShotHeardWithin;
  FollowGameSounds(*weapons.WeaponAudio);
  auto& agent = brain.Add<NavMeshAgent>();
  agent.updatePosition = false;
  agent.updateRotation = false;
  agent.radius = 0.4f;
  agent.SetEnabled(false);
  smart.AnimationController = &animation;
  smart.WeaponController = &weapons;
  smart.NavigationAgent = &agent;

  SceneObject& sight = SceneObject::CreateTemplate("Sight", &brain);
  sight.layer = layers::kSightTrigger;
  sight.Add<SphereCollider>(kSightRadius, Vec3(0, 1, 0)).SetTrigger(true);
  sight.Add<NPCSensor>().SmartNpcController = &smart;
  SceneObject& aim = SceneObject::CreateTemplate("AutoAim", &brain);
  aim.layer = layers::kSightTrigger;
  auto& aimTrigger = aim.Add<CapsuleCollider>(0.4f, 1.8f, Vec3(0, 0.9f, 0));
  aimTrigger.SetTrigger(true);
  aimTrigger.SetEnabled(false);
  smart.AutoAimTrigger = &aimTrigger;
  using T = SmartHumanoidCollisionTrigger::HumanoidSensorType;
  SideSensor(brain, smart, "FrontSensor", T::Front, Vec3(0, kSideSensorHeight, kFrontSensorAhead));
  SideSensor(brain, smart, "RightSensor", T::Right, Vec3(kSideSensorOut, kSideSensorHeight, 0.2f));
  SideSensor(brain, smart, "LeftSensor", T::Left, Vec3(-kSideSensorOut, kSideSensorHeight, 0.2f));
  return smart;
}

namespace {
/// A weapon set: its two hand holders, with the weapons the builders put in them. What is held sits in the right
/// hand's grip; the fists ride on the set itself, which follows the body, because their punches reach out from the
/// chest and not from wherever the hand swings.
/// Every NPC template of the scene that fights with the same weapons carries the same set.
SceneObject& WeaponSet(const char* name, void (*fill)(SceneObject& set, SceneObject& right)) {
  return SharedTemplate(name, [&]() -> SceneObject& {
    SceneObject& set = SceneObject::CreateTemplate(name);
    auto& weapons = set.Add<WeaponForSmartHumanoidNPC>();
    SceneObject& right = SceneObject::CreateTemplate("RightHand", &set);
    SceneObject& left = SceneObject::CreateTemplate("LeftHand", &set);
    weapons.RightHandWeaponPlaceholder = &right;
    weapons.LeftHandWeaponPlaceholder = &left;
    PlaceInGrip(right);
    fill(set, right);
    return set;
  });
}

void NpcPistol(SceneObject& hand, float fireDistance) {
  SceneObject& gun = content::BuildPistol(&hand, &content::BuildBulletTrace());
  auto* pistol = gun.Get<RangedWeapon>();
  pistol->RangedFireDistanceNPC = fireDistance;
  pistol->AmmoOutOfCartridgeCount = kPoliceReserveRounds;
  pistol->AttackDelay = 0.6f;  // aimed shots, slower than the hero's
  pistol->Damage = 8;
  pistol->ScatterAngle = 3;
}
}  // namespace

SceneObject& FistsSet() {
  return WeaponSet("FistsSet", [](SceneObject& set, SceneObject&) { content::BuildFists(&set); });
}

SceneObject& PoliceWeaponSet() {
  return WeaponSet("PoliceWeapons", [](SceneObject& set, SceneObject& right) {
    NpcPistol(right, kPoliceFireDistance);
    content::BuildFists(&set);
  });
}

SceneObject& GuardWeaponSet() {
  return WeaponSet("GuardWeapons", [](SceneObject& set, SceneObject& right) {
    NpcPistol(right, kGangFireDistance);
    content::BuildFists(&set);
  });
}

SceneObject& GangWeaponSet() {
  return WeaponSet("GangWeapons", [](SceneObject&, SceneObject& right) {
    NpcPistol(right, kGangFireDistance);
    content::BuildBat(&right);
  });
}

std::vector<TalkingObject::Phrase> NpcPhrases(float voice) {
  using P = TalkingObject::PhraseType;
  // Made once for each voice. The cries keep their kind's name in every voice and take, so that a street of people
  // crying out at once is heard as its few nearest.
  static std::map<float, std::vector<TalkingObject::Phrase>> made;
  if (auto it = made.find(voice); it != made.end()) return it->second;
  // The vowels of a higher voice sit a little higher too, far less than its pitch.
  const float vowels = 1 + (voice - 1) * kVowelShareOfPitch;
  struct Kind {
    P type;
    const char* name;
    float from, to, length, formant1, formant2, chance;
  };
  const Kind kinds[] = {{P::Alarm, "VoiceAlarm", 220, 180, 0.35f, 700, 1200, 0.5f},
                        {P::RunOut, "VoiceRunOut", 380, 520, 0.45f, 800, 1400, 0.6f},
                        {P::Attack, "VoiceAttack", 180, 140, 0.3f, 600, 1000, 0.3f},
                        {P::Greeting, "VoiceGreeting", 240, 260, 0.25f, 500, 1700, 0.5f}};
  std::vector<TalkingObject::Phrase> phrases;
  for (const Kind& k : kinds) {
    TalkingObject::Phrase phrase{k.type, {}, k.chance};
    // Two takes of each cry: the second starts a little higher, ends a little lower and is drawn out.
    for (const float take : {0.0f, 1.0f})
      phrase.Clips.push_back(Cry(k.name, k.from * voice * (1 + kTakeLift * take),
                                 k.to * voice * (1 - kTakeLift * take), k.length * (1 + kTakeStretch * take),
                                 k.formant1 * vowels, k.formant2 * vowels));
    phrases.push_back(std::move(phrase));
  }
  return made.emplace(voice, std::move(phrases)).first->second;
}

SceneObject& BuildPoliceOfficer() {
  SceneObject& officer = BuildNpcTemplate("PoliceOfficer");
  if (auto* status = officer.Get<HumanoidStatusNPC>()) {
    status->faction = Faction::Police;
    status->Health.Max = status->Health.Current = 150;
  }
  if (auto* links = officer.Get<SpecificNPCLinks>()) {
    links->SmartActionType = ActionType::Agressive;
    links->UsingWeapons = &PoliceWeaponSet();
  }
  return officer;
}

SceneObject& BuildGangMember() {
  SceneObject& member = BuildNpcTemplate("GangRed");
  // Pools go by template name: the yard's guards wear the same outfit, and a street member must never come out of
  // their pool (nor they out of his) with the other's health, weapons and character.
  member.name = "GangStreetMember";
  if (auto* status = member.Get<HumanoidStatusNPC>()) {
    status->faction = Faction::Gang;
    status->Health.Max = status->Health.Current = kGangHealth;
  }
  // A gang member out on the street fights back, but only while he is fit: badly hurt, he runs. The yard's guards
  // hold their ground to the end.
  if (auto* links = member.Get<SpecificNPCLinks>()) {
    links->SmartActionType = ActionType::Neutral;
    links->UsingWeapons = &GangWeaponSet();
  }
  return member;
}

}  // namespace bay::population
