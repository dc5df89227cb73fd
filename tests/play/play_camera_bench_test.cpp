// The view by a pavement bench, which stands low on the small-dynamic layer and gets knocked loose: backed into,
// knocked about and swung round, the view never stands inside it or looks at the hero through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "play/play_support.h"
#include "play/view_check.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/respawn/pseudo_dynamic_object.h"

namespace bay {
namespace {

class PlayCameraBench : public play::HeroInTheCity {
 protected:
  /// Plays `seconds`, keeping the first thing wrong with where the view stands.
  void Play(float seconds, const char* doing) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      driver.Step(1);
      if (!fault.empty()) continue;
      const std::string wrong = play::ViewFault();
      if (!wrong.empty()) fault = std::string(doing) + " at " + std::to_string(Time::Now()) + " s: " + wrong;
    }
  }
  std::string fault;
};

TEST_F(PlayCameraBench, BackedIntoKnockedLooseAndSwungRoundTheViewKeepsOutOfABench) {
  // The bench nearest the spawn, by its prop in the world.
  const Vec3 spawn = hero->GetTransform().Position();
  const Prop* bench = nullptr;
  for (const Prop& p : SharedCityPlan().props)
    if (p.kind == PropKind::Bench &&
        (!bench || glm::length(p.position - Vec2(spawn.x, spawn.z)) <
                       glm::length(bench->position - Vec2(spawn.x, spawn.z))))
      bench = &p;
  ASSERT_NE(bench, nullptr);
  const Vec3 at(bench->position.x, CityPlan::kKerbHeight + 0.2f, bench->position.y);
  PseudoDynamicObject* prop = nullptr;
  for (PseudoDynamicObject* p : SceneObject::FindAllOfType<PseudoDynamicObject>())
    if (glm::length(Vec2(p->GetTransform().Position().x - at.x, p->GetTransform().Position().z - at.z)) < 0.1f)
      prop = p;
  ASSERT_NE(prop, nullptr) << "the bench's prop";
  const IVec2 screen = Camera::ScreenSize();
  const float yaw = bench->yaw * kDeg2Rad;
  for (int side = 0; side < 4; ++side) {
    // Behind the seat, before it, and past either end, a metre and a little off it, facing away from it.
    const float a = yaw + static_cast<float>(side) * 90 * kDeg2Rad;
    const Vec3 out(std::sin(a), 0, std::cos(a));
    interactions->TeleportPlayerToPosition(prop->GetTransform().Position() * Vec3(1, 0, 1) + Vec3(0, at.y, 0) +
                                               out * 1.3f,
                                           LookRotation(out, kVec3Up));
    driver.Step(2);
    play::TurnViewTowards(driver, out);
    // Looking up, the view swings down behind him to the bench's height.
    play::DragOnTheLookPad(driver, Vec2(screen.x * 0.62f, screen.y * 0.55f), Vec2(0, screen.y * 0.3f), 10);
    Play(1, "standing");
    driver.SetKey(Key::S, true);
    Play(1, "backing into it");
    driver.SetKey(Key::S, false);
    // Knocked loose as a blast does, towards the view or away from it and tumbling, while the view swings round.
    const Vec3 push = side % 2 ? -out * 500.0f + Vec3(0, 300, 0) : out * 400.0f + Vec3(0, 200, 0);
    prop->ReplaceOnDynamic(push, Vec3(0, 80, 40));
    Play(0.8f, "knocked loose");
    for (int k = 0; k < 3; ++k) {
      play::DragOnTheLookPad(driver, Vec2(screen.x * 0.5f, screen.y * 0.55f), Vec2(screen.x * 0.25f, 0), 10);
      Play(0.3f, "swung round it");
    }
  }
  EXPECT_TRUE(prop->IsDynamic()) << "the bench was knocked loose";
  EXPECT_EQ(fault, "");
}

}  // namespace
}  // namespace bay
