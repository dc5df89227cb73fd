// The city's beach by input only: the hero walks down the sand into the sea, swims, and wades back out.

#include <gtest/gtest.h>

#include "camera_input/rig/camera_manager.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "play/play_support.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

class PlayPlayerShore : public play::HeroInTheCity {
 protected:
  /// Puts him at `at` looking out to sea, with nothing on screen holding the game.
  void SetDownFacingSouth(const Vec3& at) {
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at, LookRotation(Vec3(0, 0, -1)));
    driver.Wait(1);
    play::TapAwayWhatHoldsTheGame(driver);
  }
  /// Turns the view onto `target` by the look pad, settling over three tries as a thumb does.
  void Face(const Vec3& target) {
    for (int settle = 0; settle < 3; ++settle) {
      play::AimAt(driver, target);
      driver.Wait(0.3f);
    }
  }
};

TEST_F(PlayPlayerShore, FromTheBeachHeSwimsOutAndWadesBackOntoTheSand) {
  const Landmark* beach = SharedCityPlan().FindLandmark("Beach");
  ASSERT_NE(beach, nullptr);
  // The beach faces south; its landmark stands on the sand a few steps from the water.
  const Vec3 sand(beach->position.x, CityPlan::kGroundHeight, beach->position.y);
  const float edge = -SharedCityPlan().islandHalfSize.y;
  auto pos = [&] { return hero->GetTransform().Position(); };
  SetDownFacingSouth(sand);

  Face(sand + Vec3(0, 1.5f, -40));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 20)) << "he walks into the sea until he swims";
  EXPECT_LT(pos().z, edge) << "out past the beach's edge";
  driver.Wait(2);
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(hero->IsSwiming);

  // Round in two quarter turns: a drag for a half turn in one go can run off the edge of the look pad.
  Face(pos() + Vec3(20, 1.5f, 0));
  Face(sand + Vec3(0, 1.5f, 0));
  // He swims in with the view kept on the sand, as a player does: left alone a second, the view swings round behind
  // him while he is still turning about, and he heads off along the shore.
  auto out = [&] {
    return !hero->IsSwiming && hero->animController->AnimOnGround && pos().y > CityPlan::kGroundHeight - 0.1f;
  };
  driver.SetKey(Key::W, true);
  bool waded = false;
  for (const double start = Time::Now(); !waded && Time::Now() - start < 25;) {
    play::AimAt(driver, sand + Vec3(0, 1.5f, 0));
    waded = driver.WaitUntil(out, 0.5f);
  }
  ASSERT_TRUE(waded) << "wades back out onto the sand; at " << pos().x << " " << pos().y << " " << pos().z
                     << ", swimming " << hero->IsSwiming;
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(pos().z, edge + 1) << "and walks on up the beach";
  EXPECT_NEAR(pos().y, CityPlan::kGroundHeight, 0.1f);
  EXPECT_FALSE(hero->IsSwiming);
}

// Off a height over the sea he glides down under the fly view; the water ends the fall, and with it the glide: he
// swims upright under the on-foot view, which stays above the surface, rather than on in the glide's pose with the
// fly camera sunk below him.
TEST_F(PlayPlayerShore, AGlideIntoTheSeaEndsInTheWaterAndHeSwimsUnderTheOnFootView) {
  const Landmark* beach = SharedCityPlan().FindLandmark("Beach");
  ASSERT_NE(beach, nullptr);
  const Vec3 overTheSea(beach->position.x, 12, beach->position.y - 37);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(overTheSea, LookRotation(Vec3(0, 0, 1)));
  AnimationController& motor = *hero->animController;
  CameraManager* rig = CameraManager::Instance();
  ASSERT_NE(rig, nullptr);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.IsGliding(); }, 3)) << "the fall turns into a glide";
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4)) << "and ends in the sea";
  driver.Wait(1.5f);
  EXPECT_FALSE(motor.IsGliding()) << "the water ended the glide";
  EXPECT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::ThirdPerson) << "the on-foot view is back";
  EXPECT_GT(Camera::Main()->Owner().transform.Position().y, CityPlan::kSeaLevel) << "the view is above the water";
  EXPECT_TRUE(hero->IsSwiming);
}

// Off the banks round the north and west of the island, by input only: the hero swims straight for the shore, meets
// the sand shelving up out of the water and walks up it onto the island, wherever along the bank he comes in.
TEST_F(PlayPlayerShore, OffABankHeSwimsStraightInAndWalksUpOutOfTheSea) {
  constexpr float kOffshore = 22;  ///< Past the shelf's far end, in open water (m).
  constexpr float kSwimIn = 30;    ///< A player's patience (s).
  const CityPlan& plan = SharedCityPlan();
  ASSERT_FALSE(plan.banks.empty());
  const size_t perCorner = CityPlan::kCoastPiecesPerCorner;
  struct Case {
    const char* where;
    size_t piece;  ///< Which of the banks' pieces he comes in at.
    float along;   ///< And where along it.
  } cases[] = {
      {"the north side", perCorner, 0.3f},
      {"round the north-west corner", perCorner + 1 + 2, 0.5f},
      {"the west side", 2 * perCorner + 1, 0.7f},
      {"round the south-west corner", 2 * perCorner + 2 + 3, 0.2f},
  };
  auto pos = [&] { return hero->GetTransform().Position(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_LT(c.piece, plan.banks.size());
    const auto [a, b] = plan.banks[c.piece];
    const Vec2 along = Normalize(b - a), seaward(along.y, -along.x), shore = glm::mix(a, b, c.along);
    const Vec2 start = shore + seaward * kOffshore;
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
        Vec3(start.x, CityPlan::kSeaLevel - 1.6f, start.y), LookRotation(Vec3(-seaward.x, 0, -seaward.y)));
    driver.Wait(1);
    play::TapAwayWhatHoldsTheGame(driver);
    ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 5)) << "he is in the sea, swimming";
    const Vec2 inland = shore - seaward * 10.0f;
    for (int settle = 0; settle < 3; ++settle) {
      play::AimAt(driver, Vec3(inland.x, CityPlan::kGroundHeight + 1.5f, inland.y));
      driver.Wait(0.3f);
    }
    auto ashore = [&] {
      return !hero->IsSwiming && hero->animController->AnimOnGround && plan.OnIsland(Vec2(pos().x, pos().z), 1) &&
             std::fabs(pos().y - CityPlan::kGroundHeight) < 0.1f;
    };
    // Each second, as a player would: answer what came up (a card that comes lets the keys go), hold the stick on
    // and keep the view on the shore.
    bool out = false;
    for (float t = 0; t < kSwimIn && !out; t += 1) {
      play::TapAwayWhatHoldsTheGame(driver);
      driver.SetKey(Key::W, true);
      play::AimAt(driver, Vec3(inland.x, CityPlan::kGroundHeight + 1.5f, inland.y));
      out = driver.WaitUntil(ashore, 1);
    }
    driver.SetKey(Key::W, false);
    EXPECT_TRUE(out) << "up the bank onto the island; at " << pos().x << " " << pos().y << " " << pos().z
                     << ", swimming " << hero->IsSwiming;
    driver.Wait(0.5f);
  }
}


// Where a drowned hero comes back, on the quay at the head of the harbour slipway, by input only: he walks down the
// slope into the sea, turns round and swims straight back, and the slope takes him out of the water again rather
// than its foot standing in his way under the surface.
TEST_F(PlayPlayerShore, FromThePortHeWalksIntoTheSeaAndSwimsBackUpTheSlipway) {
  constexpr float kSwimIn = 25;  ///< A player's patience (s).
  SceneObject* point = SceneObject::Find("Port2RespawnPoint", true);
  ASSERT_NE(point, nullptr);
  const Vec3 quay = point->transform.Position();
  const CityPlan& plan = SharedCityPlan();
  auto pos = [&] { return hero->GetTransform().Position(); };
  SetDownFacingSouth(quay);
  Face(quay + Vec3(0, 1.5f, -40));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 20)) << "he walks down into the sea until he swims";
  driver.Wait(1.5f);
  driver.SetKey(Key::W, false);

  // Back at the head of the slope, the way he came down it.
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_NE(slip, nullptr);
  const Transform& s = slip->transform;
  const Vec3 head = s.Position() + s.Forward() * (slip->Get<BoxCollider>()->Size().z * 0.5f) + Vec3(0, 1.5f, 0);
  Face(pos() + Vec3(20, 1.5f, 0));
  Face(head);
  auto ashore = [&] {
    return !hero->IsSwiming && hero->animController->AnimOnGround && pos().y > CityPlan::kSeaLevel + 0.3f &&
           plan.OnIsland(Vec2(pos().x, pos().z), 1);
  };
  bool out = false;
  for (float t = 0; t < kSwimIn && !out; t += 1) {
    play::TapAwayWhatHoldsTheGame(driver);
    driver.SetKey(Key::W, true);
    play::AimAt(driver, head);
    out = driver.WaitUntil(ashore, 1);
  }
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(out) << "up the slipway out of the sea; at " << pos().x << " " << pos().y << " " << pos().z
                   << ", swimming " << hero->IsSwiming;
}

}  // namespace
}  // namespace bay
