#include "combat/effects/hit_effects.h"
#include "combat_fixture.h"
#include "platform/render/particle_system.h"
#include "runtime/quality/quality_manager.h"

namespace bay {
namespace {

using HitEffectsTest = CombatFixture;

// Blood shows from the middle quality up; the lowest (and any level outside the named ones) spares it.
TEST_F(HitEffectsTest, BloodShowsAtTheHitPointOnlyAboveTheLowestQuality) {
  SceneObject& o = SceneObject::Create("BloodHitEffect");
  SceneObject& spurt = SceneObject::Create("Spurt", &o);
  auto& particles = spurt.Add<ParticleSystem>();
  auto& blood = o.Add<BloodHitEffect>();
  ASSERT_EQ(BloodHitEffect::Instance(), &blood);
  struct Case {
    int level;
    bool shows;
  };
  const int stored = QualityManager::QualityLevel();
  for (Case c : {Case{6, false}, Case{10, false}, Case{7, true}, Case{9, true}}) {
    particles.Stop(true);
    o.transform.SetPosition(kVec3Zero);
    QualityManager::SetQualityLevel(c.level);
    blood.Emit(Vec3(2, 1, 3));
    EXPECT_EQ(particles.IsPlaying(), c.shows) << "level " << c.level;
    EXPECT_EQ(Length(o.transform.Position() - Vec3(2, 1, 3)) < 1e-4f, c.shows) << "level " << c.level;
  }
  QualityManager::SetQualityLevel(stored);
}

}  // namespace
}  // namespace bay
