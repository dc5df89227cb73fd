// Officers after a wanted hero up on a house's roof, where no way leads.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <fmt/format.h>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "play/combat_fixture.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/traffic/traffic_manager.h"

namespace bay {
namespace {

/// A point on the roof of the house of 6.5 to 9 m nearest `from`, `down` metres from its ridge down the slope that
/// faces the nearer road: where the hero stands.
bool AHouseRoof(const Vec3& from, float down, Vec3* spot) {
  float best = 1e30f;
  const CityPlan& plan = SharedCityPlan();
  for (const Lot& lot : plan.lots) {
    if (lot.district != District::Houses || lot.height < 6.5f || lot.height > 9) continue;
    const Vec2 c = lot.Footprint().Center();
    const float d = glm::distance(c, Vec2(from.x, from.z));
    if (d >= best) continue;
    // The ridge runs east to west: the slopes face north and south.
    const float south = plan.BeyondTheRoads(c - Vec2(0, 12)) < plan.BeyondTheRoads(c + Vec2(0, 12)) ? -1.f : 1.f;
    RaycastHit top;
    if (!Physics::Raycast(Vec3(c.x, 40, c.y + south * down), kVec3Down, &top, 50,
                          static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore) ||
        top.point.y < 5)
      continue;
    best = d;
    *spot = top.point;
  }
  return best < 1e30f;
}

struct RoofCase {
  const char* name;
  float down;        ///< m from the ridge.
  bool shotAt;       ///< Some spot on the street has him in range and in sight.
};

class OfficersUnderARoof : public PlayCombat, public ::testing::WithParamInterface<RoofCase> {};

// Wanted at three stars, the hero stands on a house's roof, where no way leads up. The officers who come find
// where on the ground he is in their sight: from there, when he is in range, they shoot at him; when he is not,
// they stand and watch him. They stood at the foot of the wall, under the eaves that hid him, and ran on at it.
TEST_P(OfficersUnderARoof, FindWhereTheySeeHimAndShootWhenInRange) {
  const RoofCase c = GetParam();
  Boot();
  Vec3 roof(0);
  ASSERT_TRUE(AHouseRoof(Hero()->transform.Position(), c.down, &roof));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(roof + Vec3(0, 0.1f, 0), Hero()->transform.Rotation());
  HitEntity* self = Hero()->Get<HitEntity>();
  self->Immortal = true;  // the hits still register what they would have done
  self->LastDamage = 0;
  FactionsManager& factions = FactionsManager::Instance();
  struct Watch {
    Vec3 at{0};
    double stillSince = 0;
  };
  std::map<const void*, Watch> officers;
  std::string blind;  // officers that have stood still five seconds without sight of him
  int settled = 0;
  for (double until = Time::Now() + 60; Time::Now() < until;) {
    factions.ChangePlayerRelations(Faction::Police, -6.5f - factions.GetPlayerRelationsValue(Faction::Police));
    play::TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
    ASSERT_GT(Hero()->transform.Position().y, roof.y - 1.5f) << "he came off the roof";
    for (const auto& npc : TrafficManager::Instance().spawnedNpcs) {
      if (!npc || !npc->StatusNpc || npc->StatusNpc->faction != Faction::Police || !npc->Owner().ActiveInHierarchy())
        continue;
      auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
      if (!brain || brain->enemyTarget.Get() != self) continue;
      const Vec3 at = npc->Owner().transform.Position();
      auto [it, fresh] = officers.try_emplace(npc.Get(), Watch{at, Time::Now()});
      Watch& w = it->second;
      if (Distance(w.at, at) > 0.5f) w = {at, Time::Now()};
      if (Time::Now() - w.stillSince < 5) continue;
      ++settled;
      if (!brain->TargetInSightLine(*self))
        blind += fmt::format(" ({:.1f}, {:.1f}) {:.1f} m from him{}", at.x, at.z, Distance(at, roof),
                             brain->moveToDestination ? " on his way" : "");
      w.stillSince = Time::Now();  // looked at once each five seconds of standing
    }
  }
  EXPECT_GT(settled, 0) << "no officer came and stood";
  EXPECT_TRUE(blind.empty()) << "stood where the roof hid him:" << blind;
  if (c.shotAt) {
    EXPECT_GT(self->LastDamage, 0) << "they never shot at him";
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

INSTANTIATE_TEST_SUITE_P(Roofs, OfficersUnderARoof,
                         ::testing::Values(RoofCase{"OnTheRidge", 0, false}, RoofCase{"DownTheSlope", 3, true}),
                         [](const ::testing::TestParamInfo<RoofCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bay
