// The people who stand by the benches: there when the game starts, on the pavement beside the seat and facing the
// street, and one killed stays gone until his sector is entered again a minute later.

#include <gtest/gtest.h>

#include <vector>

#include "app/game_driver.h"
#include "content/city/city_plan.h"
#include "content/city/city_respawners.h"
#include "content/layers.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "play/play_support.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/respawn/object_respawner.h"

namespace bay {
namespace {

constexpr float kNearTheHero = 80;  ///< The downtown benches about the start, all on sidewalks (m).
constexpr float kBodyRadius = 0.3f;

/// The bench posts whose person stands in the city now, within `range` of `from`.
std::vector<ObjectRespawner*> PostsWithTheirPerson(const Vec3& from, float range) {
  std::vector<ObjectRespawner*> found;
  SceneObject* holder = SceneObject::Find(std::string(kStreetPeopleHolder));
  if (!holder) return found;
  for (Transform* child : holder->transform.Children()) {
    SceneObject* post = &child->Owner();
    auto* respawner = post->Get<ObjectRespawner>();
    if (!respawner || !post->ActiveSelf() || Distance(post->transform.Position(), from) > range) continue;
    if (SceneObject* person = respawner->ControlledObject(); person && person->ActiveInHierarchy())
      found.push_back(respawner);
  }
  return found;
}

/// The height of the street itself there: a car parked on it is no pavement.
float GroundHeightUnder(const Vec3& at) {
  RaycastHit ground;
  constexpr unsigned kStreet = layers::kGroundMask & ~layers::Mask({layers::kBigDynamic});
  if (!Physics::Raycast(at + Vec3(0, 2, 0), kVec3Down, &ground, 4, static_cast<int32_t>(kStreet)))
    return -1e9f;
  return ground.point.y;
}

/// At his post, standing on the pavement (or the park's lawn, as high) and inside nothing.
void ExpectStandsClearAtHisPost(ObjectRespawner& post) {
  const Vec3 feet = post.ControlledObject()->transform.Position();
  SCOPED_TRACE(post.Owner().name);
  EXPECT_LT(Distance(feet, post.GetTransform().Position()), 0.3f) << "he stands at his post";
  EXPECT_GE(GroundHeightUnder(feet), CityPlan::kKerbHeight - 0.02f) << "on the pavement, not the road";
  EXPECT_TRUE(Physics::OverlapCapsule(feet + Vec3(0, 0.4f, 0), feet + Vec3(0, 1.6f, 0), kBodyRadius,
                                      static_cast<int32_t>(layers::kObstacleMask))
                  .empty())
      << "inside nothing: no lamp, bench or car";
}

TEST(PlayStreetPeople, ThePeopleByTheBenchesStandOnThePavementAndOneKilledIsBackAMinuteLaterOnReturn) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(2);
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  const Vec3 start = hero->GetTransform().Position();

  std::vector<ObjectRespawner*> posts = PostsWithTheirPerson(start, kNearTheHero);
  ASSERT_GE(posts.size(), 2u) << "people stand by the benches about the start";
  driver.Shot(play::ShotPath("street_people"));
  for (ObjectRespawner* post : posts) {
    ExpectStandsClearAtHisPost(*post);
    SceneObject& person = *post->ControlledObject();
    const Vec3 feet = person.transform.Position();
    const Vec3 facing = person.transform.Forward();
    SCOPED_TRACE(post->Owner().name);
    EXPECT_LT(GroundHeightUnder(feet + facing * 2.0f), CityPlan::kKerbHeight - 0.02f)
        << "he faces the street, a couple of steps from the road";
    EXPECT_GE(GroundHeightUnder(feet + facing * 0.6f), CityPlan::kKerbHeight - 0.02f)
        << "with room before him on the pavement";
  }

  // One is killed where he stands.
  ObjectRespawner& post = *posts.front();
  SceneObject& postObject = post.Owner();
  Ref<HumanoidStatusNPC> victim(post.ControlledObject()->Get<HumanoidStatusNPC>());
  ASSERT_TRUE(victim);
  victim->OnHit(DamageType::Instant, nullptr, victim->Health.Current + 1, victim->GetTransform().Position() + Vec3(0, 1, 0),
                kVec3Forward, 0);
  ASSERT_TRUE(victim->Dead);

  // The park is out of his sectors; the hero is put there and back as the game's teleport does.
  const Landmark* park = SharedCityPlan().FindLandmark("Park");
  ASSERT_NE(park, nullptr);
  const Vec3 lawn(park->position.x + 3, CityPlan::kKerbHeight + 0.2f, park->position.y);
  ASSERT_GT(Distance(lawn, postObject.transform.Position()), 200.0f);
  auto away = [&] { PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(lawn, kQuatIdentity); };
  auto back = [&] { PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(start, kQuatIdentity); };
  auto waitUntilGameTime = [&](double t) {
    for (int i = 0; i < 400 && Time::Now() < t; ++i) {
      if (play::Shows("Continue")) driver.Tap("Continue");  // the timed break's notice
      play::TapAwayWhatHoldsTheGame(driver);
      driver.Wait(0.5f);
    }
    return Time::Now() >= t;
  };
  away();
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject.ActiveSelf() && post.ControlledObject() == nullptr; }, 20))
      << "his sector sleeps and the body goes back to its pool";
  const double killedAt = post.LostControlTime();

  ASSERT_TRUE(waitUntilGameTime(killedAt + 20));
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject.ActiveSelf(); }, 10));
  driver.Wait(2);
  EXPECT_EQ(post.ControlledObject(), nullptr) << "within the minute the bench stands alone";

  away();
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject.ActiveSelf(); }, 10));
  ASSERT_TRUE(waitUntilGameTime(killedAt + post.RespawnTime + 1));
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject.ActiveSelf() && post.ControlledObject(); }, 10))
      << "a minute on, somebody stands by the bench again";
  const SceneObject& again = *post.ControlledObject();
  EXPECT_FALSE(again.Get<HumanoidStatusNPC>()->Dead);
  EXPECT_LT(Distance(again.transform.Position(), postObject.transform.Position()), 0.3f);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The traffic keeps only a few walkers out, and brings them in beyond a sector's reach, so the people a new player
// meets where he starts, along a downtown street, in the park and at the docks are those who stand by the benches.
TEST(PlayStreetPeople, ANewPlayerFindsPeopleToMeetDowntownInTheParkAndAtTheDocks) {
  constexpr float kMeetingRange = 40;  ///< m: a short walk, and in sight.
  struct Place {
    const char* name;  ///< A landmark, or a viewpoint of the tour whose target is where he goes.
    size_t fewest;     ///< People standing within reach there.
  };
  const Place places[] = {{"PlayerSpawn", 4}, {"downtown_street", 3}, {"park", 3}, {"docks", 1}};
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(2);
  ASSERT_NE(PlayerInteractionsManager::Instance()->CurrentPlayer(), nullptr);
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    Vec3 at(0);
    if (const Landmark* landmark = SharedCityPlan().FindLandmark(place.name)) {
      at = Vec3(landmark->position.x, 0, landmark->position.y);
    } else {
      for (const Viewpoint& view : CityViewpoints())
        if (view.name == place.name) at = view.target;
    }
    ASSERT_NE(at, Vec3(0)) << "no such place";
    at.y = CityPlan::kKerbHeight + 0.2f;
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at, kQuatIdentity);
    // The sectors about him wake, and their posts bring their people out.
    driver.Wait(4);
    play::TapAwayWhatHoldsTheGame(driver);
    std::vector<ObjectRespawner*> near = PostsWithTheirPerson(at, kMeetingRange);
    EXPECT_GE(near.size(), place.fewest);
    for (ObjectRespawner* post : near) ExpectStandsClearAtHisPost(*post);
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
