#include "../combat/combat_fixture.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "player/character/player.h"
#include "population/smart/npc_senses.h"

namespace bay {
namespace {

using Phrase = TalkingObject::PhraseType;

/// A person at z 10 with a voice of one two-second greeting, a sight trigger round him and a sensor of his way ahead
/// reaching back towards the origin.
class NpcVoice : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    ApplyContentLayers();
    SceneObject& person = SceneObject::Create("Person");
    person.layer = layers::kCharacter;
    person.transform.SetPosition({0, 0, 10});
    person.Add<Rigidbody>(70.0f).SetUseGravity(false);
    person.Add<CapsuleCollider>(0.3f, 1.8f, Vec3(0, 0.9f, 0));
    person.Add<AudioSource>();
    voice = &person.Add<TalkingObject>();
    voice->Phrases = {{Phrase::Greeting, {AudioClip::Create({"Hello", 1000, 1, std::vector<float>(2000, 0.1f)})}, 1}};
    SceneObject& sight = SceneObject::Create("Sight", &person);
    sight.layer = layers::kSightTrigger;
    sight.Add<SphereCollider>(6.0f).SetTrigger(true);
    sight.Add<NPCSensor>();
    SceneObject& ahead = SceneObject::Create("WayAhead", &person);
    ahead.layer = layers::kCollisionSensor;
    ahead.transform.SetLocalPosition({0, 0.9f, -0.75f});
    ahead.Add<BoxCollider>(Vec3(0.5f, 1, 0.6f)).SetTrigger(true);
  }
  void Wait(float seconds) { Steps(static_cast<int>(seconds / Time::FixedDelta() + 0.5f)); }
  TalkingObject* voice = nullptr;
};

// A phrase that was said silences the person for twice its length, one that was not for its length; a type he has no
// phrase for starts no pause at all.
TEST_F(NpcVoice, APhraseSaidSilencesForTwiceItsLengthAndOneMissedForItsLength) {
  voice->TalkPhraseOfType(Phrase::Attack);
  EXPECT_FALSE(voice->InPause()) << "no phrase of that type";
  const struct {
    float chance;
    float silentFor;
  } cases[] = {{1, 4}, {0, 2}};
  for (const auto& c : cases) {
    voice->Phrases[0].ChanceToProc = c.chance;
    voice->TalkPhraseOfType(Phrase::Greeting);
    Wait(c.silentFor - 0.1f);
    voice->TalkPhraseOfType(Phrase::Greeting);  // asked again in the pause: no new pause starts
    EXPECT_TRUE(voice->InPause()) << "chance " << c.chance;
    Wait(0.2f);
    EXPECT_FALSE(voice->InPause()) << "chance " << c.chance;
  }
}

// A person the hero steps up to greets him; coming into his wide sight does not make him speak.
TEST_F(NpcVoice, APersonTheHeroStepsUpToGreetsHim) {
  SceneObject& hero = SceneObject::Create("Hero");
  hero.layer = layers::kCharacter;
  hero.Add<Rigidbody>(1.0f).SetKinematic(true);
  hero.Add<CapsuleCollider>(0.3f, 1.8f, Vec3(0, 0.9f, 0));
  hero.Add<CharacterSensor>();
  const struct {
    float z;
    bool greeted;
  } cases[] = {{0, false}, {5, false}, {9, true}};
  for (const auto& c : cases) {
    hero.transform.SetPosition({0, 0, c.z});
    Steps(2);
    EXPECT_EQ(voice->InPause(), c.greeted) << "hero at z " << c.z;
  }
}

}  // namespace
}  // namespace bay
