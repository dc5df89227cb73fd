// The voices of the townsfolk: who cries out in which voice, and in how many takes.
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "content/population/city_population.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "population/smart/npc_senses.h"

namespace bay {
namespace {

using NpcVoices = RuntimeFixture;

// Every person has more than one take of each cry, so that the same shout does not ring out again and again; a
// woman cries out in a voice of her own, not in a man's.
TEST_F(NpcVoices, EachCryHasTakesAndAWomanCriesInHerOwnVoice) {
  const TalkingObject* man = population::BuildNpcTemplate("CivilianOffice").Get<TalkingObject>();
  const TalkingObject* woman = population::BuildNpcTemplate("CivilianWoman").Get<TalkingObject>();
  ASSERT_TRUE(man && woman);
  ASSERT_EQ(man->Phrases.size(), woman->Phrases.size());
  for (size_t i = 0; i < man->Phrases.size(); ++i) {
    const TalkingObject::Phrase &his = man->Phrases[i], &hers = woman->Phrases[i];
    SCOPED_TRACE(static_cast<int>(his.Type));
    ASSERT_EQ(his.Type, hers.Type);
    ASSERT_GE(his.Clips.size(), 2u);
    ASSERT_EQ(his.Clips.size(), hers.Clips.size());
    EXPECT_NE(his.Clips[0]->Length(), his.Clips[1]->Length()) << "the takes differ";
    for (size_t k = 0; k < his.Clips.size(); ++k) {
      EXPECT_EQ(hers.Clips[k]->Name(), his.Clips[k]->Name()) << "one kind of cry, one name";
      EXPECT_NE(hers.Clips[k]->Pcm(), his.Clips[k]->Pcm()) << "take " << k << " in her own voice";
    }
  }
}

// Each person cries out in the voice the figure shows: the officer with her ponytail is a woman, as are the jogger
// and the woman in teal; the officer in the vest, the gang and the townsmen are men.
TEST_F(NpcVoices, EachOutfitCriesInTheVoiceOfWhoWearsIt) {
  const TalkingObject* man = population::BuildNpcTemplate("CivilianOffice").Get<TalkingObject>();
  const TalkingObject* woman = population::BuildNpcTemplate("CivilianWoman").Get<TalkingObject>();
  ASSERT_TRUE(man && woman);
  const struct {
    const char* outfit;
    bool female;
  } cases[] = {{"PoliceOfficer", true}, {"CivilianJogger", true}, {"Police", false},
               {"GangRed", false},      {"CivilianElder", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outfit);
    const TalkingObject* voice = population::BuildNpcTemplate(c.outfit).Get<TalkingObject>();
    ASSERT_TRUE(voice);
    const TalkingObject& expected = c.female ? *woman : *man;
    ASSERT_EQ(voice->Phrases.size(), expected.Phrases.size());
    for (size_t i = 0; i < voice->Phrases.size(); ++i)
      EXPECT_TRUE(voice->Phrases[i].Clips[0]->Pcm() == expected.Phrases[i].Clips[0]->Pcm()) << "cry " << i;
  }
}

}  // namespace
}  // namespace bay
