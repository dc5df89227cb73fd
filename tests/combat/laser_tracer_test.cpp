// The laser beam's point layout, its reuse across shots and its fading after the last one.

#include "combat/effects/laser_tracer.h"

#include "combat/weapons/ranged_weapon.h"
#include "platform/render/line_renderer.h"
#include "combat/combat_fixture.h"

namespace bay {
namespace {

// The muzzle sits 0.5 m in front of the gun's origin, which is why 0.5 is added to every expected
// z.
class LaserTracerTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    SceneObject& line = SceneObject::CreateTemplate("Beam");
    line.Add<LineRenderer>();
    SceneObject& gun = SceneObject::Create("Laser");
    SceneObject::Create(RangedWeapon::MuzzleName, &gun).transform.SetLocalPosition({0, 0, 0.5f});
    weapon = &gun.Add<RangedWeapon>();
    tracer = &gun.Add<LaserTracer>();
    tracer->LaserPrefab = &line;
    Steps(1);
  }
  /// A shot along +z that ended at `length` metres from the muzzle (0: no end point stored).
  void Shot(float length) {
    // Deliberately not of unit length. The beam without an end point must still be kNoHitLength
    // long, not twice that.
    weapon->LastHitDirectionVector = {0, 0, 2};
    // A zero position stands for a shot that stored no end point.
    weapon->LastHitPosition = length > 0 ? Vec3(0, 0, 0.5f + length) : Vec3(0);
    weapon->AfterAttackEvent.Raise(weapon);
  }
  RangedWeapon* weapon = nullptr;
  LaserTracer* tracer = nullptr;
};

// The counts fit segments of 5 m: a 12 m beam has points at 0, 5, 10 and 12. At exactly 10 m the
// last segment point and the end fall together and are stored once, giving 3. A 4 m beam is
// shorter than one segment and keeps only its two ends.
TEST_F(LaserTracerTest, PointsEverySegmentJitteredAndTheEndOnTheShot) {
  struct Case {
    float length;
    size_t points;
    float end;
  } cases[] = {{12, 4, 12}, {10, 3, 10}, {4, 2, 4}, {0, 21, LaserTracer::kNoHitLength}};
  for (const Case& c : cases) {
    Shot(c.length);
    LineRenderer* line = tracer->CurrentLaser();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->positions.size(), c.points) << "length " << c.length;
    EXPECT_NEAR(line->positions.front().z, 0.5f, 1e-4f);
    EXPECT_NEAR(line->positions.back().z, 0.5f + c.end, 1e-3f);
    EXPECT_NEAR(line->positions.back().x, 0, 1e-4f) << "the end is not jittered";
    // Runs over the inner points only, as the first and last are not jittered. A beam of two
    // points skips the loop.
    for (size_t k = 1; k + 1 < line->positions.size(); ++k) {
      const Vec3& p = line->positions[k];
      EXPECT_NEAR(p.z, 0.5f + tracer->SegmentLength * static_cast<float>(k), 1e-4f);
      EXPECT_LE(std::fabs(p.x), tracer->LaserScatter + 1e-5f);
      EXPECT_LE(std::fabs(p.y), tracer->LaserScatter + 1e-5f);
    }
  }
}

TEST_F(LaserTracerTest, ShotsReuseOneLineThatHidesAfterTheLastAndGoesBackWhenDisabled) {
  Shot(12);
  LineRenderer* first = tracer->CurrentLaser();
  Steps(10);
  Shot(8);
  EXPECT_EQ(tracer->CurrentLaser(), first) << "one pooled copy serves every shot";
  // Counted from the second shot, this stops two steps short of the life time. Counted from the
  // first it is already eight steps over, so the line is still there only if the second shot
  // renewed it.
  Steps(static_cast<int>(tracer->LifeTime / Time::FixedDelta()) - 2);
  EXPECT_FALSE(first->positions.empty()) << "still within the life time of the last shot";
  Steps(4);
  EXPECT_TRUE(first->positions.empty());
  tracer->SetEnabled(false);
  EXPECT_EQ(tracer->CurrentLaser(), nullptr);
  // The pointer can still be read because the pool switches the line off instead of destroying it.
  EXPECT_FALSE(first->Owner().ActiveInHierarchy()) << "back in its pool";
}

}  // namespace
}  // namespace bay
