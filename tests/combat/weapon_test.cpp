#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/controller/weapon_manager.h"
#include "content/layers.h"
#include "platform/physics/layer_names.h"
#include "population/factions/factions_manager.h"
#include "combat/effects/laser_tracer.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "combat/projectiles/projectile.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "combat/weapons/weapon_controller.h"
#include "combat_fixture.h"
#include "../runtime/test_preferences.h"
#include "player/character/player.h"
#include "content/weapons/combat_effects.h"
#include "content/weapons/weapon_templates.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/audio/audio_source.h"
#include "runtime/sound/base_sound_controller.h"
#include "runtime/sound/sound_manager.h"
#include "population/npc/base_status_npc.h"
#include "combat/entities/entity_manager.h"

namespace bay {
namespace {

/// The hero with the fists in slot 0 and the content's pistol in slot 1, a camera behind him looking down +z.
class WeaponTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    fx = content::BuildCombatEffects();
    weapons = content::BuildWeaponTemplates(fx.explosion);
    SceneObject& cam = SceneObject::Create("Camera");
    cam.tag = "MainCamera";
    cam.transform.SetPosition({0, 1.5f, -2});
    cam.Add<Camera>();
    hero = &SceneObject::Create("Hero");
    hero->Add<CapsuleCollider>();
    heroEntity = &hero->Add<HitEntity>();
    heroEntity->Initialization(true);
    controller = &hero->Add<WeaponController>();
    for (WeaponSlotTypes t : {WeaponSlotTypes::None, WeaponSlotTypes::Additional}) {
      WeaponSlot slot;
      slot.WeaponSlotType = t;
      slot.Placeholder = &SceneObject::Create("Placeholder", hero);
      controller->WeaponSet.Slots.push_back(slot);
    }
    ASSERT_TRUE(controller->FillSlot(0, *weapons.fists, false));
    ASSERT_TRUE(controller->FillSlot(1, *weapons.pistol, false));
    static_cast<RangedWeapon*>(controller->WeaponSet.Slots[1].WeaponInstance.Get())->AmmoOutOfCartridgeCount = 36;
    controller->Initialization();
    Steps(1);
  }
  RangedWeapon& Pistol() { return *static_cast<RangedWeapon*>(controller->CurrentWeapon()); }
  /// A pooled bat in the hero's hands, at chest height half a metre ahead.
  MeleeWeapon& BatInHand() {
    SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.bat);
    copy->SetParent(hero, false);
    copy->transform.SetLocalPosition({0, 1, 0.5f});
    return *copy->Get<MeleeWeapon>();
  }
  /// A pooled launcher (the rocket launcher unless told) in the hero's hands at chest height, loaded with one round
  /// and ready to fire.
  RangedWeapon& LauncherInHand(SceneObject* kind = nullptr) {
    SceneObject* copy = PoolManager::Instance().GetFromPool(kind ? *kind : *weapons.launcher);
    copy->SetParent(hero, false);
    copy->transform.SetLocalPosition({0, 1.3f, 0});
    auto& launcher = *copy->Get<RangedWeapon>();
    launcher.AmmoOutOfCartridgeCount = 1;
    Steps(100);
    launcher.Init();
    return launcher;
  }
  /// Rounds out of their pool, in flight.
  static int Flying() {
    int n = 0;
    for (Projectile* p : SceneObject::FindAllOfType<Projectile>())
      if (PoolManager::Instance().IsInUse(p->Owner())) ++n;
    return n;
  }
  /// A man within the bat's reach.
  HitEntity& VictimInReach() {
    HitEntity& victim = Target("Victim", {0, 1.3f, 0.8f});
    victim.Owner().Add<Rigidbody>(70.0f).SetKinematic(true);  // people move as kinematic bodies
    return victim;
  }
  void Fire() {
    controller->Attack();
    controller->AttackWithWeapon();
    Steps(1);
  }

  /// A player of his own, whose one upgradable stat `stat` reads `value` at every level.
  static Player& PlayerWithStat(const char* name, const char* statName, StatsList stat, float value) {
    SceneObject& body = SceneObject::Create(name);
    body.Add<CapsuleCollider>();
    auto& player = body.Add<Player>();
    player.Initialization(true);
    player.stats.Bind(player, player.Stamina);
    StatsMas upgrade{.name = statName, .stat = stat};
    upgrade.values.fill(value);
    player.stats.upgradeValues = {upgrade};
    player.stats.Init();
    return player;
  }

  content::WeaponTemplates weapons;
  content::CombatEffects fx;
  SceneObject* hero = nullptr;
  HitEntity* heroEntity = nullptr;
  WeaponController* controller = nullptr;
};

TEST_F(WeaponTest, PistolShotDamagesTheBoxTargetThroughTheHoldersHitPath) {
  HitEntity& target = Target("Target", {0, 1.5f, 10});
  target.defence.SetValue(DamageType::Bullet, 0.5f);
  controller->ChooseSlot(1);
  Steps(1);
  RangedWeapon& pistol = Pistol();
  ASSERT_EQ(&pistol.Owner().transform.Parent()->Owner(), controller->WeaponSet.Slots[1].Placeholder.Get());
  pistol.DefenceIgnorence = 0.2f;
  EXPECT_EQ(pistol.AmmoInCartridgeCount(), 12);  // filled at once on first use
  // The first shot waits out the cooldown from time 0, as a weapon that never fired.
  Steps(static_cast<int>(pistol.AttackDelay / Time::FixedDelta()) + 1);

  Fire();
  const float perHit = pistol.Damage * (1 - (0.5f - 0.2f));
  EXPECT_NEAR(target.Health.Current, 100 - perHit, 1e-3f);
  EXPECT_EQ(target.LastHitOwner.Get(), heroEntity);
  EXPECT_EQ(target.LastDamageType, DamageType::Bullet);
  EXPECT_EQ(pistol.AmmoCountText(), "11 / 24");
  EXPECT_NEAR(pistol.LastHitPosition.z, 9.7f, 0.05f);
  EXPECT_TRUE(WeaponManager::Instance()->IsFlashing());

  Fire();  // inside the cooldown: nothing
  EXPECT_NEAR(target.Health.Current, 100 - perHit, 1e-3f);
  Steps(static_cast<int>(pistol.AttackDelay / Time::FixedDelta()) + 1);
  EXPECT_FALSE(WeaponManager::Instance()->IsFlashing());
  Fire();
  EXPECT_NEAR(target.Health.Current, 100 - 2 * perHit, 1e-3f);
}

TEST_F(WeaponTest, ShotsMissingEverythingEndAtTheRaysEndAndHurtNobody) {
  HitEntity& aside = Target("Aside", {5, 1.5f, 10});
  controller->ChooseSlot(1);
  Steps(30);
  Fire();
  EXPECT_EQ(aside.Health.Current, 100);
  EXPECT_NEAR(Length(Pistol().LastHitPosition - Pistol().Muzzle->transform.Position()), Pistol().AttackDistance, 0.5f);
}

TEST_F(WeaponTest, AShotIntoANearWallLeavesNoTraceStreakingOnBeyondIt) {
  HitEntity& wall = Target("Wall", {0, 1.5f, 3}, Vec3(4, 3, 0.2f));
  controller->ChooseSlot(1);
  Steps(30);
  const ParticleSystem& streak = *fx.trace->Get<ParticleSystem>();
  Fire();
  Steps(1);
  EXPECT_EQ(streak.ParticleCount(), 0) << "out before it could pass the wall";
  // Down an open street the same trace streaks on for its full life.
  wall.Owner().SetActive(false);
  Steps(static_cast<int>(Pistol().AttackDelay / Time::FixedDelta()) + 1);
  Fire();
  Steps(1);
  EXPECT_GT(streak.ParticleCount(), 0);
}

TEST_F(WeaponTest, ReloadMovesRoundsBetweenReserveAndCartridge) {
  struct Case {
    int capacity, cartridge, reserve;
    bool finite;
    int cartridgeAfter, reserveAfter;
  };
  const Case cases[] = {
      {30, 12, 10, true, 22, 0}, {30, 12, 100, true, 30, 82}, {30, 0, -5, true, 0, -5}, {30, 3, 7, false, 30, 7}};
  controller->ChooseSlot(1);
  RangedWeapon& gun = Pistol();
  for (const Case& c : cases) {
    gun.AmmoCartridgeCapacity = c.capacity;
    gun.SetAmmoInCartridgeCount(c.cartridge);
    gun.AmmoOutOfCartridgeCount = c.reserve;
    gun.IsFiniteAmmo = c.finite;
    gun.RechargeFinish();
    EXPECT_EQ(gun.AmmoInCartridgeCount(), c.cartridgeAfter) << c.cartridge << "+" << c.reserve;
    EXPECT_EQ(gun.AmmoOutOfCartridgeCount, c.reserveAfter) << c.cartridge << "+" << c.reserve;
  }
}

TEST_F(WeaponTest, EmptyGunReloadsAfterItsDelayAndSurvivesBeingPutAwayMidReload) {
  controller->ChooseSlot(1);
  RangedWeapon& gun = Pistol();
  gun.AmmoOutOfCartridgeCount = 5;
  gun.SetAmmoInCartridgeCount(0);
  Steps(30);
  EXPECT_EQ(gun.GetRangedAttackState(), RangedAttackState::Recharge);
  EXPECT_TRUE(gun.IsRecharging);
  // The phone hides the hand mid-reload: the routine dies with the deactivation.
  gun.Owner().SetActive(false);
  Steps(static_cast<int>(gun.RechargeDelay / Time::FixedDelta()) + 5);
  EXPECT_TRUE(gun.IsRecharging);
  gun.Owner().SetActive(true);
  EXPECT_FALSE(gun.IsRecharging);
  EXPECT_EQ(gun.AmmoInCartridgeCount(), 5);
  EXPECT_EQ(gun.GetRangedAttackState(), RangedAttackState::Shoot);
}

// The HUD's count reads "Reloading" from the last round on, through the cooldown before the reload starts; a gun
// with nothing left to load shows its empty count instead.
TEST_F(WeaponTest, TheHerosDryGunReloadsAfterTheCooldownWithoutAnotherPullWhenRoundsAreLeft) {
  TestPreferences prefs;
  struct Case {
    int reserve;
    bool finite, reloads;
    int cartridgeAfter;
    const char* shownWhenDry;
  };
  const Case cases[] = {{5, true, true, 5, WeaponController::ReloadingText},
                        {0, true, false, 0, "0 / 0"},
                        {0, false, true, 12, WeaponController::ReloadingText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reserve);
    Player& player = PlayerWithStat("Gunman", "Aim spread", StatsList::ScatterBullets, 1);
    auto& holder = player.Owner().Add<WeaponController>();
    holder.Owner = &player;
    auto& count = SceneObject::Create("AmmoText").Add<Text>();
    holder.AmmoText = &count;
    SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.pistol);
    copy->SetParent(&player.Owner(), false);
    auto& gun = *copy->Get<RangedWeapon>();
    gun.Init();
    gun.AmmoChangedEvent.Add(&holder, &WeaponController::AmmoChanged);
    gun.RechargeStartedEvent.Add(&holder, &WeaponController::RechargeStarted);
    gun.IsFiniteAmmo = c.finite;
    gun.AmmoOutOfCartridgeCount = c.reserve;
    gun.SetAmmoInCartridgeCount(1);
    Steps(static_cast<int>(gun.AttackDelay / Time::FixedDelta()) + 1);
    gun.Attack(&player, Vec3(0, 0, 1));
    EXPECT_EQ(gun.AmmoInCartridgeCount(), 0);
    EXPECT_EQ(count.text, c.shownWhenDry) << "at the last round";
    // No state query follows: the hero has let go of the trigger. As with it held, the reload waits out the cooldown.
    Steps(1);
    EXPECT_FALSE(gun.IsRecharging);
    EXPECT_EQ(count.text, c.shownWhenDry) << "during the cooldown";
    Steps(static_cast<int>(gun.AttackDelay / Time::FixedDelta()) + 1);
    EXPECT_EQ(gun.IsRecharging, c.reloads);
    EXPECT_EQ(count.text, c.shownWhenDry) << "once the cooldown is over";
    Steps(static_cast<int>(gun.RechargeDelay / Time::FixedDelta()) + 2);
    EXPECT_FALSE(gun.IsRecharging);
    EXPECT_EQ(gun.AmmoInCartridgeCount(), c.cartridgeAfter);
    EXPECT_EQ(count.text, gun.AmmoCountText()) << "once loaded";
    if (gun.AmmoInCartridgeCount() == 0) {
      // Rounds picked up for the dry gun in his hand load the same way.
      gun.ChangeAmmo(3);
      EXPECT_EQ(count.text, WeaponController::ReloadingText) << "once rounds come";
      Steps(static_cast<int>(gun.RechargeDelay / Time::FixedDelta()) + 3);
      EXPECT_EQ(gun.AmmoInCartridgeCount(), 3);
    }
    SceneObject::Destroy(player.Owner());
    Steps(1);
  }
}

TEST_F(WeaponTest, PuttingAGunAwayReturnsTheCartridgeToTheReserve) {
  controller->ChooseSlot(1);
  RangedWeapon& gun = Pistol();
  gun.AmmoOutOfCartridgeCount = 3;
  controller->ActivateFists();
  EXPECT_EQ(gun.AmmoOutOfCartridgeCount, 15);
  EXPECT_EQ(gun.AmmoInCartridgeCount(), 0);
  EXPECT_FALSE(gun.Owner().ActiveSelf());
  EXPECT_EQ(controller->CurrentWeapon()->WeaponNameInList, WeaponNameList::Fists);
}

TEST_F(WeaponTest, ChoosingAnEmptiedSlotKeepsTheCurrentWeapon) {
  controller->ChooseSlot(1);
  Weapon* pistol = controller->CurrentWeapon();
  controller->UnEquipWeapon(1);
  Weapon* fists = controller->CurrentWeapon();
  EXPECT_NE(fists, pistol);
  controller->ChooseSlot(1);
  EXPECT_EQ(controller->CurrentWeapon(), fists);
  EXPECT_TRUE(controller->WeaponSlotIsEmpty(1));
}

TEST_F(WeaponTest, ChoosingASlotReportsTheWeaponTakenAndTheWheelClosed) {
  // Without an analytics service the events go to the log.
  std::vector<std::string> events;
  const int listener = Log::AddListener([&](LogLevel, std::string_view m) {
    if (m.starts_with("Quorv_")) events.emplace_back(m);
  });
  controller->ChooseSlot(1);
  controller->LockWeponSet();
  controller->ChooseSlot(0);  // a locked set chooses nothing
  Log::RemoveListener(listener);
  EXPECT_EQ(events, (std::vector<std::string>{"Quorv_Weapon_Selected_Glock", "Quorv_Choose_Weapon_Wheel_Close"}));
}

// A holder's sounds are sounds of play: set up, it puts the sound controller of its object on the game-sound
// channel, which falls silent while the hero lies dead.
TEST_F(WeaponTest, AHolderPutsItsSoundsOnTheGameSoundChannel) {
  SoundManager::Reset();
  SceneObject& body = SceneObject::Create("Holder");
  body.Add<CapsuleCollider>();
  body.Add<HitEntity>().Initialization(true);
  auto& source = body.Add<AudioSource>();
  body.Add<BaseSoundController>();
  body.Add<WeaponController>().Initialization();
  SoundManager& sound = SoundManager::Instance();
  sound.SetSoundValue(0.4f);
  EXPECT_FLOAT_EQ(source.volume, 0.4f);
  sound.SetGameSoundMute(true);
  EXPECT_EQ(source.volume, 0);
  sound.SetGameSoundMute(false);
  EXPECT_FLOAT_EQ(source.volume, 0.4f);
  SoundManager::Reset();
}

TEST_F(WeaponTest, FlashLightStaysOffWhenFlashingIsSwitchedOff) {
  WeaponManager& wm = *WeaponManager::Instance();
  wm.DoFlash = false;
  controller->ChooseSlot(1);
  Steps(30);
  Fire();
  EXPECT_EQ(wm.FlashLight->intensity, 0);
  EXPECT_FALSE(wm.IsFlashing());
}

TEST_F(WeaponTest, TemplatesCarryWhatTheHolderAndHudNeed) {
  EXPECT_EQ(WeaponController::GetTargetSlot(*weapons.pistol->Get<Weapon>()), WeaponSlotTypes::Additional);
  EXPECT_EQ(WeaponController::GetTargetSlot(*weapons.rifle->Get<Weapon>()), WeaponSlotTypes::Main);
  EXPECT_EQ(WeaponController::GetTargetSlot(*weapons.shotgun->Get<Weapon>()), WeaponSlotTypes::Main);
  EXPECT_EQ(WeaponController::GetTargetSlot(*weapons.launcher->Get<Weapon>()), WeaponSlotTypes::Heavy);
  EXPECT_EQ(WeaponController::GetTargetSlot(*weapons.bat->Get<Weapon>()), WeaponSlotTypes::Melee);
  for (SceneObject* t : weapons.All()) {
    const Weapon& w = *t->Get<Weapon>();
    EXPECT_NE(w.WeaponNameInList, WeaponNameList::None) << t->name;
    EXPECT_GT(w.AttackDistance, 0) << t->name;
    EXPECT_TRUE(w.image && w.image->width > 0) << t->name;
    EXPECT_TRUE(w.SoundAttack) << t->name;
    if (auto* g = dynamic_cast<const RangedWeapon*>(&w)) {
      EXPECT_TRUE(t->transform.Find(RangedWeapon::MuzzleName)) << t->name;
      EXPECT_TRUE(g->Tracer || t->Get<LaserTracer>()) << t->name << ": a trace or a beam";
      // Every gun that reloads rounds is heard doing it: a silent reload reads as a gun that will not fire.
      if (g->EnergyCost == 0 && !dynamic_cast<const EnergyAmmoRangedWeapon*>(g)) {
        EXPECT_TRUE(g->RechargeSound) << t->name << ": a reload sound";
      }
      // A round striking someone is heard there. Launchers' blasts make their own noise; the shotgun's eight pellets
      // would stack eight thuds into one loud one.
      const bool oneRay =
          !dynamic_cast<const RangeWeaponProjectile*>(g) && g->RangedWeaponType != RangedWeaponType::Shotgun;
      if (oneRay) {
        EXPECT_TRUE(g->SoundHit) << t->name << ": a hit sound";
      }
    }
  }
}

TEST_F(WeaponTest, AFriendInTheLineOfFireHoldsTheGunBack) {
  SceneObject::Create("Factions").Add<FactionsManager>();
  LayerNames::Set(layers::kCharacter, "Character");
  heroEntity->faction = Faction::Police;
  HitEntity& other = Target("Colleague", {0, 0, 6});
  other.Owner().layer = layers::kCharacter;
  // The plain gun and the energy gun, which answers the question on its own.
  for (SceneObject* gun : {weapons.pistol, weapons.laser}) {
    SCOPED_TRACE(gun->name);
    ASSERT_TRUE(controller->FillSlot(1, *gun, false));
    controller->ChooseSlot(1);
    Pistol().SetAmmoInCartridgeCount(1);
    Steps(60);  // past the first cooldown
    struct Case {
      Faction faction;
      RangedAttackState state;
    } cases[] = {{Faction::Police, RangedAttackState::ShootInFriendly}, {Faction::Gang, RangedAttackState::Shoot}};
    for (const Case& c : cases) {
      other.faction = c.faction;
      EXPECT_EQ(Pistol().GetRangedAttackState(), c.state) << EnumName(c.faction);
    }
    controller->ActivateFists();
  }
}

TEST_F(WeaponTest, ALockedSetKeepsItsWeaponAndOnlyRefreshesTheHud) {
  SceneObject& hud = SceneObject::Create("WeaponImage");
  auto& icon = hud.Add<Image>();
  controller->WeaponImage = &icon;
  controller->ChooseSlot(1);
  Weapon* gun = controller->CurrentWeapon();
  controller->LockWeponSet();
  icon.sprite = nullptr;  // something else wrote the HUD meanwhile
  controller->ActivateFists();
  EXPECT_EQ(controller->CurrentWeapon(), gun) << "the forced switch to the fists waits for the unlock";
  ASSERT_NE(icon.sprite, nullptr);
  EXPECT_EQ(icon.sprite->image.get(), gun->image.get());
  controller->UnlockWeponSet();
  controller->ActivateFists();
  EXPECT_NE(controller->CurrentWeapon(), gun);
}

TEST_F(WeaponTest, FirstActivationFillsUnsetValues) {
  SceneObject& o = SceneObject::Create("Stick");
  o.SetActive(false);
  auto& w = o.Add<MeleeWeapon>();
  o.SetActive(true);
  Steps(1);
  EXPECT_EQ(w.Archetype, WeaponArchetype::Melee);
  EXPECT_EQ(w.AttackDistance, 1);
  EXPECT_EQ(w.Damage, 1);
  EXPECT_EQ(w.AttackDelay, 1);
}

// A big gun's model shows only while the gun is in use: its copies from the pool hide their own model, not the
// template's, and bring it back at the next state query or reload.
TEST_F(WeaponTest, APooledBigGunHidesItsOwnModelWhenIdleAndShowsItInUse) {
  SceneObject& tmpl = SceneObject::CreateTemplate("Turret");
  auto& authored = tmpl.Add<RangedWeapon>();
  authored.BigGun = true;
  authored.AmmoOutOfCartridgeCount = 10;
  authored.AmmoCartridgeCapacity = 5;
  SceneObject& model = SceneObject::CreateTemplate("TurretModel", &tmpl);
  SceneObject::CreateTemplate(RangedWeapon::MuzzleName, &tmpl);
  authored.WeaponObjects = {&model};
  SceneObject* copy = PoolManager::Instance().GetFromPool(tmpl);
  copy->SetParent(hero, false);
  auto& gun = *copy->Get<RangedWeapon>();
  gun.Init();
  SceneObject& ownModel = copy->transform.Find("TurretModel")->Owner();
  Steps(static_cast<int>((RangedWeapon::TimeToDisableBigGunModel + 0.2f) / Time::FixedDelta()));
  ASSERT_EQ(gun.WeaponObjects.size(), 1u);
  EXPECT_EQ(gun.WeaponObjects[0].Get(), &ownModel);
  EXPECT_FALSE(ownModel.ActiveSelf()) << "idle for more than a second";
  EXPECT_TRUE(copy->ActiveSelf()) << "the gun itself stays, so it can be asked again";
  gun.GetRangedAttackState();
  Steps(1);
  EXPECT_TRUE(ownModel.ActiveSelf());
  EXPECT_TRUE(model.ActiveSelf()) << "the template is left alone";
}

TEST_F(WeaponTest, ShotgunPelletsEachRaiseAHit) {
  HitEntity& target = Target("Wall", {0, 1.5f, 4}, Vec3(6, 6, 0.5f));
  SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.shotgun);
  copy->SetParent(hero, false);
  auto& gun = *copy->Get<RangedWeapon>();
  int hits = 0;
  Steps(60);
  gun.AmmoOutOfCartridgeCount = 12;
  gun.Init();
  gun.InflictDamageEvent.Add(&gun, 0, [&](Weapon*, HitEntity*, HitEntity* v, Vec3, Vec3, float) {
    if (v == &target) ++hits;
  });
  gun.Attack(heroEntity);
  EXPECT_EQ(hits, gun.ShotgunBulletsCount);
  EXPECT_EQ(gun.AmmoInCartridgeCount(), gun.AmmoCartridgeCapacity - 1);
}

TEST_F(WeaponTest, EachShotgunPelletDrawsATraceOfItsOwn) {
  SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.shotgun);
  copy->SetParent(hero, false);
  auto& gun = *copy->Get<RangedWeapon>();
  Steps(60);
  gun.AmmoOutOfCartridgeCount = 12;
  gun.Init();
  const ParticleSystem& streak = *fx.trace->Get<ParticleSystem>();
  int perShot = 0;
  for (const ParticleSystem::Burst& b : streak.bursts) perShot += b.count;
  gun.Attack(heroEntity);  // down an open street
  Steps(1);
  EXPECT_EQ(streak.ParticleCount(), gun.ShotgunBulletsCount * perShot);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(WeaponTest, LauncherRocketHitsTheTargetDirectlyAndItsBlastFinishesIt) {
  HitEntity& target = Target("Target", {0, 1.3f, 12}, Vec3(2, 2.6f, 1));
  HitEntity& bystander = Target("Bystander", {3, 1.3f, 12}, Vec3(0.6f, 1.8f, 0.6f));
  target.Health.Setup(1000, 1000);
  bystander.Health.Setup(1000, 1000);
  RangedWeapon& launcher = LauncherInHand();
  launcher.Attack(heroEntity, Vec3(0, 0, 1));
  EXPECT_EQ(launcher.AmmoCount(), 0);  // its one round is in flight
  Steps(30);                           // 11 m at 50 m/s
  auto* rocket = weapons.rocket->Get<BallisticProjectile>();
  // Direct hit of the launcher's damage, then a blast of the rocket's own values at the touching face.
  EXPECT_NEAR(target.Health.Current, 1000 - launcher.Damage - rocket->ExplosionDamage, 3);
  EXPECT_LT(bystander.Health.Current, 1000);
  EXPECT_GT(bystander.Health.Current, 1000 - rocket->ExplosionDamage);

  // Its smoke stays behind where it flew, no longer puffing, and is gone after its time.
  ASSERT_TRUE(rocket->DetachedTrail);
  const std::string smokePool = rocket->DetachedTrail->name;
  SceneObject* smoke = nullptr;
  for (ParticleSystem* ps : SceneObject::FindAllOfType<ParticleSystem>())
    if (ps->Owner().ActiveInHierarchy() && PoolManager::Instance().IsInUse(ps->Owner()) &&
        ps->Owner().name.find(smokePool) != std::string::npos)
      smoke = &ps->Owner();
  ASSERT_TRUE(smoke) << "the smoke lingers";
  EXPECT_EQ(smoke->Parent(), nullptr) << "left in the world";
  EXPECT_FALSE(smoke->Get<ParticleSystem>()->emitting);
  Steps(static_cast<int>(rocket->DetachedTrailLifeTime / Time::FixedDelta()) + 5);
  EXPECT_FALSE(PoolManager::Instance().IsInUse(*smoke)) << "and goes back to its pool";
  EXPECT_EQ(smoke->Get<ParticleSystem>()->ParticleCount(), 0);
}

/// An officer who only counts the alarms he hears.
struct AlarmedOfficer : BaseStatusNPC {
  int alarms = 0;
  void OnStatusAlarm(HitEntity*) override { ++alarms; }
};

// Aimed at a wall less than a metre from the hold point, a launcher sends nothing flying: the rocket's own blast goes
// off at the wall at once, what stands there takes the rocket's direct hit, and the people around hear the shot.
TEST_F(WeaponTest, ALauncherAimedAtAWallWithinAMetreBurstsThereAtOnceAndIsHeard) {
  Player& shooter = PlayerWithStat("Shooter", "ExplosionDamage", StatsList::ExplosionDamageMult, 1);
  HitEntity& wall = Target("Wall", {0, 1.5f, 0.7f}, Vec3(4, 3, 0.2f));
  wall.Health.Setup(1000, 1000);
  SceneObject& officerBody = SceneObject::Create("Officer");
  officerBody.transform.SetPosition({0, 0, -8});  // within earshot, out of the blast
  auto& officer = officerBody.Add<AlarmedOfficer>();
  officer.Initialization(true);
  officer.faction = Faction::Police;
  EntityManager::Instance().Register(&officer);
  SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.launcher);
  copy->SetParent(&shooter.Owner(), false);
  copy->transform.SetLocalPosition({0.3f, 1.3f, 0.2f});
  auto& launcher = *copy->Get<RangedWeapon>();
  launcher.AmmoOutOfCartridgeCount = 1;
  Steps(100);
  launcher.Init();
  launcher.Attack(&shooter);
  EXPECT_EQ(launcher.AmmoCount(), 0) << "the round is spent";
  EXPECT_EQ(Flying(), 0) << "no rocket flies";
  const auto* rocket = weapons.rocket->Get<BallisticProjectile>();
  Steps(2);
  EXPECT_LE(wall.Health.Current, 1000 - rocket->ProjectileDamage - rocket->ExplosionDamage / 2) << "hit and blasted";
  EXPECT_EQ(officer.alarms, 1);
}

// A thin fence between the hand and the muzzle: the mouth is already past it, yet the round is spent on the fence,
// on the shooter's side, as at point-blank range, and the man beyond it is shielded.
TEST_F(WeaponTest, ARoundFiredWithTheMuzzlePastAThinFenceIsSpentOnTheFence) {
  SceneObject& fence = SceneObject::Create("Fence");
  fence.layer = layers::kSimpleStaticObject;
  fence.transform.SetPosition({0, 1.3f, 0.3f});
  fence.Add<BoxCollider>(Vec3(4, 2.6f, 0.1f));
  HitEntity& beyond = Target("Beyond", {0, 1.3f, 6});
  for (SceneObject* kind : {weapons.launcher, weapons.gasLauncher}) {
    beyond.Health.Setup(1000, 1000);
    RangedWeapon& launcher = LauncherInHand(kind);
    ASSERT_GT(launcher.MuzzleTransform()->Position().z, 0.35f) << kind->name << ": the muzzle pokes through";
    launcher.Attack(heroEntity, Vec3(0, 0, 1));
    EXPECT_EQ(Flying(), 0) << kind->name << ": nothing flies on";
    Steps(30);
    EXPECT_EQ(beyond.Health.Current, 1000) << kind->name;
    SceneObject::Destroy(launcher.Owner());
  }
}

TEST_F(WeaponTest, RocketsThatMissReturnToTheirPool) {
  SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.launcher);
  copy->SetParent(hero, false);
  auto& launcher = *copy->Get<RangedWeapon>();
  launcher.AmmoOutOfCartridgeCount = 1;
  Steps(100);
  launcher.Init();
  launcher.Attack(heroEntity, Vec3(0, -1, 0.2f));  // down through the empty world, nothing below
  const std::string pool = weapons.rocket->name;
  int vacant = PoolManager::Instance().VacantCount(pool);
  Steps(150);
  EXPECT_EQ(PoolManager::Instance().VacantCount(pool), vacant + 1);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(WeaponTest, BatSwingHitsOncePerWindowAndOnlyInsideIt) {
  MeleeWeapon& bat = BatInHand();
  HitEntity& victim = VictimInReach();
  int hits = 0;
  bat.Init();
  bat.InflictDamageEvent.Add(&bat, 0, [&](Weapon*, HitEntity* owner, HitEntity* v, Vec3, Vec3, float reduction) {
    EXPECT_EQ(owner, heroEntity);
    EXPECT_EQ(v, &victim);
    EXPECT_EQ(reduction, 0);
    ++hits;
  });
  Steps(60);
  const float length = bat.MeleeAnimations[0].AnimationLength;
  bat.MeleeAttack(bat.MeleeAnimations[0].AnimationState);
  Steps(static_cast<int>(length * MeleeWeapon::kWindowOpensAt / Time::FixedDelta()) - 2);
  EXPECT_EQ(hits, 0);  // the window is not open yet
  Steps(static_cast<int>(length / Time::FixedDelta()));
  EXPECT_EQ(hits, 1);  // touching all window long counts once
  EXPECT_FALSE(bat.MeleeAnimations[0].DamageTrigger->DamageTrigger->Enabled());
  Steps(60);
  bat.MeleeAttack(bat.MeleeAnimations[0].AnimationState);
  Steps(static_cast<int>(length / Time::FixedDelta()) + 2);
  EXPECT_EQ(hits, 2);
}

TEST_F(WeaponTest, ABatSwingDoesNotLandThroughAWallButDoesOnceTheWallIsGone) {
  MeleeWeapon& bat = BatInHand();
  VictimInReach();
  // A fence between the hero and the man beyond it, thinner than the bat's reach.
  SceneObject& wall = SceneObject::Create("Fence");
  wall.layer = layers::kSimpleStaticObject;
  wall.transform.SetPosition({0, 1, 0.25f});
  wall.Add<BoxCollider>(Vec3(2, 2, 0.1f));
  int hits = 0;
  bat.Init();
  bat.InflictDamageEvent.Add(&bat, 0, [&](Weapon*, HitEntity*, HitEntity*, Vec3, Vec3, float) { ++hits; });
  Steps(60);
  const int swing = static_cast<int>(bat.MeleeAnimations[0].AnimationLength / Time::FixedDelta()) + 2;
  bat.MeleeAttack(bat.MeleeAnimations[0].AnimationState);
  Steps(swing);
  EXPECT_EQ(hits, 0);
  wall.SetActive(false);
  Steps(60);
  bat.MeleeAttack(bat.MeleeAnimations[0].AnimationState);
  Steps(swing);
  EXPECT_EQ(hits, 1);
}

TEST_F(WeaponTest, MeleeWindowClosesWhenTheWeaponIsHiddenMidSwing) {
  controller->ChooseSlot(0);
  auto& fists = *static_cast<MeleeWeapon*>(controller->CurrentWeapon());
  Steps(60);
  fists.MeleeAttack(fists.MeleeAnimations[0].AnimationState);
  Steps(static_cast<int>(fists.MeleeAnimations[0].AnimationLength * 0.5f / Time::FixedDelta()));
  Collider& trigger = *fists.MeleeAnimations[0].DamageTrigger->DamageTrigger;
  EXPECT_TRUE(trigger.Enabled());
  controller->HideWeapon();
  controller->ShowWeapon();
  Steps(60);
  EXPECT_FALSE(trigger.Enabled());
}

TEST_F(WeaponTest, PooledMeleeWeaponCreditsItsNewHolder) {
  SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.bat);
  copy->SetParent(hero, false);
  auto& bat = *copy->Get<MeleeWeapon>();
  bat.Init();
  Steps(2);
  EXPECT_EQ(bat.MeleeAnimations[0].DamageTrigger->owner.Get(), heroEntity);
  SceneObject& other = SceneObject::Create("Other");
  auto& otherEntity = other.Add<HitEntity>();
  copy->SetParent(&other, false);
  bat.Init();
  EXPECT_EQ(bat.MeleeAnimations[0].DamageTrigger->owner.Get(), &otherEntity);
}

TEST_F(WeaponTest, APlayersMeleeWeaponsSwingAtHisAttackSpeedFromTheirFirstDraw) {
  TestPreferences prefs;
  SceneObject& brawler = PlayerWithStat("Brawler", "Melee speed", StatsList::MeleeWeaponAttackSpeed, 1.25f).Owner();
  auto& held = brawler.Add<WeaponController>();
  for (WeaponSlotTypes t : {WeaponSlotTypes::None, WeaponSlotTypes::Melee}) {
    WeaponSlot slot;
    slot.WeaponSlotType = t;
    slot.Placeholder = &SceneObject::Create("Placeholder", &brawler);
    held.WeaponSet.Slots.push_back(slot);
  }
  // Slot 0 is filled before the controller starts, the bat's slot only draws it later: both must follow the stat.
  ASSERT_TRUE(held.FillSlot(0, *weapons.fists, false));
  ASSERT_TRUE(held.FillSlot(1, *weapons.bat, false));
  held.Initialization();
  Steps(1);
  held.ChooseSlot(1);
  Steps(1);
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    auto& w = *static_cast<MeleeWeapon*>(held.WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get());
    const auto& authored = *(slot == 0 ? weapons.fists : weapons.bat)->Get<MeleeWeapon>();
    EXPECT_FLOAT_EQ(w.AttackDelay, authored.AttackDelay / 1.25f);
    EXPECT_FLOAT_EQ(w.MeleeAnimations[0].AnimationLength, authored.MeleeAnimations[0].AnimationLength / 1.25f);
    w.UpdateStats(1.1f);  // a lower value never slows the swings again
    EXPECT_FLOAT_EQ(w.AttackDelay, authored.AttackDelay / 1.25f);
    w.UpdateStats(1.5f);
    EXPECT_FLOAT_EQ(w.AttackDelay, authored.AttackDelay / 1.5f);
  }
}

TEST_F(WeaponTest, TheHerosAimSpreadUpgradeNarrowsHisGunsScatter) {
  TestPreferences prefs;
  Player& player = PlayerWithStat("Gunman", "Aim spread", StatsList::ScatterBullets, 0.5f);
  SceneObject& gunman = player.Owner();
  SceneObject* copy = PoolManager::Instance().GetFromPool(*weapons.pistol);
  copy->SetParent(&gunman, false);
  auto& gun = *copy->Get<RangedWeapon>();
  gun.ScatterAngle = 10;
  Steps(1);  // the first activation sizes the cone
  const float cone = std::tan(10 * kDeg2Rad);
  auto widest = [&](HitEntity* holder) {
    gun.SetWeaponOwner(holder);
    float most = 0;
    for (int i = 0; i < 400; ++i) most = std::max(most, Length(gun.GetScatterVector()));
    return most;
  };
  EXPECT_GT(widest(heroEntity), 0.7f * cone) << "anyone else's shots spread over the whole cone";
  const float upgraded = widest(&player);
  EXPECT_LE(upgraded, 0.5f * cone + 1e-5f) << "the hero's stat of 0.5 halves it";
  EXPECT_GT(upgraded, 0.35f * cone);
}

}  // namespace
}  // namespace bay
