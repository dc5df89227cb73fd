#include "combat/effects/hit_effects.h"

#include <functional>

#include "combat/controller/weapon_manager.h"
#include "combat/effects/gun_sfx.h"
#include "combat/explosions/explosion_sfx.h"
#include "combat_fixture.h"
#include "content/weapons/combat_effects.h"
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

// The scene has one emitter of each kind, moved from point to point: two hits, blasts or shots in one frame (the
// pellets of one shotgun blast, a crowd in one explosion, the hero and an officer firing at once) each leave their
// own burst.
TEST_F(HitEffectsTest, TwoInOneFrameEachLeaveTheirOwnBurst) {
  const int stored = QualityManager::QualityLevel();
  QualityManager::SetQualityLevel(8);
  content::CombatEffects fx = content::BuildCombatEffects();
  Steps(200);  // past whatever they show as they are made
  struct Case {
    const char* what;
    SceneObject* emitter;
    std::function<void(const Vec3&)> hit;
  } cases[] = {
      {"blood", fx.blood, [](const Vec3& at) { BloodHitEffect::Instance()->Emit(at); }},
      {"sparks", fx.sparks, [](const Vec3& at) { SparksHitEffect::Instance()->Emit(at); }},
      {"blast", fx.explosionSfx, [](const Vec3& at) { ExplosionSFX::Instance()->Emit(at, nullptr); }},
      {"muzzle flash", &WeaponManager::Instance()->GunShotSfx->Owner(),
       [](const Vec3& at) { WeaponManager::Instance()->GunShotSfx->Emit(at, kVec3Forward); }},
  };
  for (const Case& c : cases) {
    std::vector<ParticleSystem*> systems;
    c.emitter->GetAllInChildren(systems, true);
    int once = 0;
    for (ParticleSystem* p : systems)
      for (const ParticleSystem::Burst& b : p->bursts) once += b.count;
    ASSERT_GT(once, 0) << c.what;
    c.hit(Vec3(0, 1, 5));
    c.hit(Vec3(4, 1, 5));
    Steps(1);
    int live = 0;
    for (ParticleSystem* p : systems) live += p->ParticleCount();
    EXPECT_EQ(live, 2 * once) << c.what;
  }
  QualityManager::SetQualityLevel(stored);
}

}  // namespace
}  // namespace bay
