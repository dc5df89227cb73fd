/*
 * Drives the player's standing with the factions: how it decides friend or foe, how crimes turn
 * into police hostility and wanted stars, and how it is kept in the profile. The police value is
 * the shared thread: crimes push it below zero, quiet time brings it back, and the sliders and the
 * HUD row are derived from it. The save test destroys each manager before starting the next, so
 * values can pass between them only through the profile.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "../runtime/runtime_fixture.h"
#include "../runtime/test_preferences.h"
#include "hud/values/wanted_stars_display.h"
#include "platform/ui/image.h"
#include "player/damage/hit_entity.h"
#include "population/factions/factions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

class Factions : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    prefs = std::make_unique<TestPreferences>();
  }
  // The scene goes first and the preferences last, so whatever the base teardown destroys can
  // still reach them.
  void TearDown() override {
    RuntimeFixture::TearDown();
    prefs.reset();
  }
  /// A manager with the police friendly to civilians and to themselves, and a hostile gang default.
  FactionsManager& Start() {
    SceneObject& o = SceneObject::Create("Factions");
    // The object stays inactive while both lists are filled, so the manager finds them in place
    // when it is activated; on an active object it could start up without its defaults.
    o.SetActive(false);
    FactionsManager& m = o.Add<FactionsManager>();
    m.NpcRelationsList = {{Faction::Civilian, Faction::Police, Relations::Friendly},
                          {Faction::Police, Faction::Police, Relations::Friendly},
                          {Faction::Gang, Faction::Police, Relations::Hostile}};
    m.PlayerDefaultRelations = {std::make_shared<PlayerRelations>(PlayerRelations{Faction::Gang, -10}),
                                std::make_shared<PlayerRelations>(PlayerRelations{Faction::Police, 0})};
    o.SetActive(true);
    return m;
  }
  float Police(FactionsManager& m) { return m.GetPlayerRelationsValue(Faction::Police); }
  // Adding 0.5 before the cast rounds to the nearest whole step. With a 0.02 s step, 19.9 s gives
  // 995 steps even if the division lands just under that, where truncation would run 994.
  void RunSeconds(float s) { Steps(static_cast<int>(s / Time::FixedDelta() + 0.5f)); }
  std::unique_ptr<TestPreferences> prefs;
};

TEST_F(Factions, RelationsFollowTheRulesInOrder) {
  EXPECT_THROW(FactionsManager::Instance(), std::runtime_error);
  FactionsManager& m = Start();
  EXPECT_EQ(&FactionsManager::Instance(), &m);
  // A missing faction is Neutral, and a faction is Friendly to itself without a table entry. The
  // player's pairs come from the player's own values, so the gang at -10 is Hostile. The pair
  // table serves the rest in either order: Police, Civilian matches the entry written Civilian,
  // Police.
  const struct {
    Faction a, b;
    Relations expected;
  } cases[] = {
      {Faction::NoneFaction, Faction::Police, Relations::Neutral},
      {Faction::Gang, Faction::NoneFaction, Relations::Neutral},
      {Faction::Gang, Faction::Gang, Relations::Friendly},
      {Faction::Player, Faction::Player, Relations::Friendly},
      {Faction::Player, Faction::Gang, Relations::Hostile},
      {Faction::Gang, Faction::Player, Relations::Hostile},
      {Faction::Police, Faction::Civilian, Relations::Friendly},
      {Faction::Mafia, Faction::Yakuza, Relations::Neutral},
  };
  for (const auto& c : cases)
    EXPECT_EQ(m.GetRelations(c.a, c.b), c.expected) << static_cast<int>(c.a) << "," << static_cast<int>(c.b);
  EXPECT_EQ(m.NpcRelationsList.size(), 4u);  // the unknown pair was added, Neutral
  // The float overload adds to the value, the Relations overload replaces it: Mafia goes from 0 to
  // -5, half of the scale of 10, and then straight to 10.
  m.ChangePlayerRelations(Faction::Mafia, -5.0f);
  EXPECT_FLOAT_EQ(m.GetPlayerRelationNormalized(Faction::Mafia), -0.5f);
  m.ChangePlayerRelations(Faction::Mafia, Relations::Friendly);
  EXPECT_FLOAT_EQ(m.GetPlayerRelationsValue(Faction::Mafia), 10);
}

TEST_F(Factions, CrimesLowerThePoliceAndTheirFriendsUntilHostile) {
  FactionsManager& m = Start();
  SceneObject& o = SceneObject::Create("Walker");
  HitEntity& civilian = o.Add<HitEntity>();
  civilian.faction = Faction::Civilian;
  for (int i = 0; i < 3; ++i) m.PlayerAttackHuman(civilian);  // the same victim counts once
  EXPECT_FLOAT_EQ(Police(m), -1);
  EXPECT_FLOAT_EQ(m.GetPlayerRelationsValue(Faction::Civilian), -1);
  m.CommitedACrime();  // the kill
  EXPECT_FLOAT_EQ(Police(m), -2);
  EXPECT_FLOAT_EQ(m.CopRelationSlider.Value, 1);
  EXPECT_FLOAT_EQ(m.CopRelationSubSlider.Value, 2);

  SceneObject& g = SceneObject::Create("Gangster");
  HitEntity& gangster = g.Add<HitEntity>();
  gangster.faction = Faction::Rednecks;  // no pair with the police yet
  m.PlayerAttackHuman(gangster);
  EXPECT_FLOAT_EQ(Police(m), -2);

  m.ChangePlayerRelations(Faction::Police, -7.5f);  // -9.5: still Neutral
  EXPECT_EQ(m.GetPlayerRelations(Faction::Police), Relations::Neutral);
  m.CommitedACrime();
  EXPECT_FLOAT_EQ(Police(m), -10.5f);
  EXPECT_EQ(m.CopRelationSlider.Value, 5);
  // Crimes stop counting once the police are Hostile, so the value stays at -10.5. The limit
  // belongs to crimes: a direct change can go lower, as the star cases do with -12.
  m.CommitedACrime();
  EXPECT_FLOAT_EQ(Police(m), -10.5f);
}

TEST_F(Factions, AQuietSpellLetsThePoliceValueRecoverToZero) {
  FactionsManager& m = Start();
  RunSeconds(3);
  m.CommitedACrime();
  m.CommitedACrime();
  double crimeAt = m.LastCrimeTime();
  RunSeconds(19.9f);
  EXPECT_FLOAT_EQ(Police(m), -2);
  RunSeconds(2.2f);  // past 20 s the one-second ticks add 0.5 each
  EXPECT_GE(Police(m), -1.5f);
  // Climbing from -2 takes four ticks of 0.5, and these seconds offer more. The exact 0 shows that
  // recovery stops there instead of running on into friendly values.
  RunSeconds(10);
  EXPECT_FLOAT_EQ(Police(m), 0);
  EXPECT_FLOAT_EQ(m.GetPlayerRelationsValue(Faction::Civilian), 0);
  EXPECT_GT(Time::Now(), crimeAt + 20);
}

TEST_F(Factions, StarsShowOnlyForANegativeValue) {
  FactionsManager& m = Start();
  // Stars are half the distance below zero, rounded down: -3 gives 1 and -1.5 gives 0. The sliders
  // stop at 5 and 10, so -12 shows 5 stars though WantedStars returns 6. -1e30 does not fit an int
  // and has to saturate at the maximum.
  const struct {
    float police;
    float stars, sub;
    int wanted;  ///< Unclamped, as police spawning reads it.
  } cases[] = {{-3, 1, 3, 1}, {-1.5f, 0, 1.5f, 0}, {-12, 5, 10, 6}, {2, 0, 0, 0}, {0, 0, 0, 0},
               {-1e30f, 5, 10, std::numeric_limits<int>::max()}};
  for (const auto& c : cases) {
    m.ChangePlayerRelations(Faction::Police, Relations::Neutral);
    m.ChangePlayerRelations(Faction::Police, c.police);
    EXPECT_FLOAT_EQ(m.CopRelationSlider.Value, c.stars) << c.police;
    EXPECT_FLOAT_EQ(m.CopRelationSubSlider.Value, c.sub) << c.police;
    EXPECT_EQ(FactionsManager::WantedStars(c.police), c.wanted);
  }
}

// The HUD's row: whole stars lit, and the next one filled by the police value on the way to it, so that a first
// crime, still short of a star, already shows.
TEST_F(Factions, TheStarRowFillsTheNextStarOnTheWayToIt) {
  FactionsManager& m = Start();
  SceneObject& holder = SceneObject::Create("WantedStars");
  // The display sits on the holder, not on the row, so it keeps updating after the row has been
  // switched off.
  SceneObject& row = SceneObject::Create("Row", &holder);
  auto& display = holder.Add<WantedStarsDisplay>();
  display.Row = Ref<SceneObject>(&row);
  for (int i = 0; i < 5; ++i) {
    SceneObject& star = SceneObject::Create("Star", &row);
    display.Stars.emplace_back(&star.Add<Image>());
    display.Heat.emplace_back(&SceneObject::Create("Heat", &star).Add<Image>());
  }
  // Heat is what is left over at two points per star: -3 lights one star and leaves 1 of 2, hence
  // 0.5, while -4 leaves nothing. At -10.5 all five are lit and no sixth star exists to fill.
  const struct {
    float police;
    int lit;
    float heat;  ///< Fill of the star after the lit ones.
    bool shown;
  } cases[] = {{-1, 0, 0.5f, true}, {-3, 1, 0.5f, true}, {-4, 2, 0, true}, {-10.5f, 5, 0, true}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    m.ChangePlayerRelations(Faction::Police, Relations::Neutral);
    m.ChangePlayerRelations(Faction::Police, c.police);
    Steps(1);
    EXPECT_EQ(display.Shown(), c.lit) << c.police;
    EXPECT_FLOAT_EQ(display.ShownHeat(), c.heat) << c.police;
    EXPECT_EQ(row.ActiveSelf(), c.shown) << c.police;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(display.Stars[i]->color, i < c.lit ? display.LitColor : display.DimColor) << c.police << " star " << i;
      EXPECT_FLOAT_EQ(display.Heat[i]->FillAmount(), i == c.lit ? c.heat : 0) << c.police << " star " << i;
      // Filled part-way in the lit colour, three stars and most of a fourth read as four.
      EXPECT_NE(display.Heat[i]->color, display.LitColor) << c.police << " star " << i;
    }
  }
}

TEST_F(Factions, SavedStandingsWinOverDefaultsExceptPoliceAndCivilians) {
  {
    FactionsManager& m = Start();
    // Gang ends at -10 + 4 = -6 and Mafia at 2. The police change is there to be lost: only the
    // other two factions reach the saved array.
    m.ChangePlayerRelations(Faction::Gang, 4.0f);
    m.ChangePlayerRelations(Faction::Police, -4.0f);
    m.ChangePlayerRelations(Faction::Mafia, 2.0f);
    m.SavePlayerRelations();
    SceneObject::DestroyImmediate(m.Owner());
  }
  EXPECT_EQ(*BaseProfile::ResolveArray<int32_t>(FactionsManager::kPlayerRelationsFactionsKey),
            (std::vector<int32_t>{3, 7}));
  FactionsManager& again = Start();
  EXPECT_FLOAT_EQ(again.GetPlayerRelationsValue(Faction::Gang), -6);
  EXPECT_FLOAT_EQ(again.GetPlayerRelationsValue(Faction::Mafia), 2);
  EXPECT_FLOAT_EQ(Police(again), 0);
  SceneObject::DestroyImmediate(again.Owner());

  // A values array shorter than the factions: only complete pairs load.
  BaseProfile::StoreArray(std::vector<int32_t>{3, 7, 8}, FactionsManager::kPlayerRelationsFactionsKey);
  // One value for three factions: Gang takes the 1 in place of its default, while Mafia finds no
  // value and stays at 0.
  BaseProfile::StoreArray(std::vector<float>{1}, FactionsManager::kPlayerRelationsValuesKey);
  FactionsManager& shortened = Start();
  EXPECT_FLOAT_EQ(shortened.GetPlayerRelationsValue(Faction::Gang), 1);
  EXPECT_FLOAT_EQ(shortened.GetPlayerRelationsValue(Faction::Mafia), 0);
  SceneObject::DestroyImmediate(shortened.Owner());

  FactionsManager::ClearPlayerRelations();
  EXPECT_FLOAT_EQ(Start().GetPlayerRelationsValue(Faction::Gang), -10);
}

}  // namespace
}  // namespace bay
