/*
 * Checks the robot's smash, a melee blow that strikes as a blast around him. The fixture takes the
 * robot from the pool, puts a civilian in front of him and sets up a sound manager with a single
 * clip. The first test feeds a punch to the smart controller's animation part frame by frame until
 * the civilian is hurt, and the second calls the smash under the simple controller, where nothing
 * may happen.
 */
#include "../combat/combat_fixture.h"
#include "content/layers.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "runtime/sound/point_sound_manager.h"
#include "content/player/hero_template.h"
#include "content/vehicles/robot_templates.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"

namespace bay {
namespace {

/// The city's robot NPC, standing at the origin facing +z with a person-sized box a metre and a half ahead.
class RobotSmash : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    engine.AddModule(&animation);
    ApplyContentLayers();
    SceneObject::Create("Factions").Add<FactionsManager>();
    robot = PoolManager::Instance().GetFromPool(*BuildRobotTemplates().npcRobot, kVec3Zero, kQuatIdentity);
    ahead = &Target("Ahead", Vec3(0, 0.9f, 1.5f));
    // Layer and faction make the target a person who is not of the robot's kind, which is the
    // situation the first test needs.
    ahead->Owner().layer = layers::kCharacter;
    ahead->faction = Faction::Civilian;
    SceneObject& sound = SceneObject::CreateTemplate("PointSound");
    sound.Add<AudioSource>();
    sounds = &SceneObject::Create("Sounds").Add<PointSoundManager>();
    sounds->pointSound = &sound;
    sounds->Volume = 1;
    sounds->AudioClips = {{.name = "Stomp",
                           .clip = AudioClip::Create({"Stomp", 1000, 1, std::vector<float>(100, 0.1f)}),
                           .volume = 1,
                           .type = TypeOfSound::Mech}};
  }
  // Looked up at each call and not checked for null: the robot's template must carry a
  // `HumanoidNPC`.
  HumanoidNPC& Shell() { return *robot->Get<HumanoidNPC>(); }
  Animation animation;
  PointSoundManager* sounds = nullptr;
  SceneObject* robot = nullptr;
  HitEntity* ahead = nullptr;
};

TEST_F(RobotSmash, ARobotsBlowWithNobodyOfHisKindAheadIsASmashThatSparesHim) {
  // The robot comes out of the pool with the simple controller, so the smart one has to be
  // switched in first.
  auto* brain = dynamic_cast<SmartHumanoidController*>(Shell().ChangeController(NPCControllerType::Smart));
  ASSERT_TRUE(brain);
  // Hides the fixture's member of the same name within this test.
  SmartHumanoidAnimationController* animation = brain->AnimationController.Get();
  ASSERT_TRUE(animation);
  // The decision and steering layers stay out of it: the blow alone is under test.
  brain->SetEnabled(false);
  SmartHumanoidAnimationController::Input blow;
  // Straight ahead along +z, past the target at 1.5 m.
  blow.LookPos = Vec3(0, 0, 5);
  blow.AttackState.meleeAttackState = MeleeAttackState::PunchLeft1;
  HitEntity& self = *Shell().StatusNpc.Get();
  // Compared with the value before the blow, so the check does not depend on the robot starting at
  // full health.
  const float ownHealth = self.Health.Current;
  bool smashed = false;
  // Ends with the first damage, and after 100 frames at the latest, so a blow that never lands
  // fails the checks below and does not hang the test.
  for (int frame = 0; frame < 100 && ahead->Health.Current == ahead->Health.Max; ++frame) {
    animation->Move(blow);
    // Read between the input and the step, and kept once seen, since the flag may be down again by
    // the time the blow lands.
    smashed = smashed || Shell().NPCAnimator->GetBool("DoSmash");
    Steps(1);
  }
  EXPECT_TRUE(smashed);
  ASSERT_FALSE(sounds->PlayedSounds().empty()) << "his metal feet stamp as he winds up";
  EXPECT_EQ(sounds->PlayedSounds().front().clip, "Stomp");
  EXPECT_LT(ahead->Health.Current, ahead->Health.Max) << "the blast strikes whoever stands before him";
  EXPECT_EQ(ahead->LastHitOwner.Get(), &self) << "and is his";
  EXPECT_FLOAT_EQ(self.Health.Current, ownHealth) << "but spares his own body";
}

TEST_F(RobotSmash, OnlyACombatBrainSmashes) {
  // A precondition: under another controller the unharmed target would prove nothing about the
  // simple one.
  ASSERT_EQ(Shell().CurrentControllerType(), NPCControllerType::Simple);
  Shell().Smash();
  // A step gives a blast the chance to land before the health is read.
  Steps(1);
  EXPECT_FLOAT_EQ(ahead->Health.Current, ahead->Health.Max);
}

}  // namespace
}  // namespace bay
