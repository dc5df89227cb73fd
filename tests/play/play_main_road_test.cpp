// The main road through the game, from a first launch, played by input only: the start-up, walking about the
// city, a street fight for money, the shop, the first mission by car, and what a restart keeps; and a new player's
// first minutes, timed by what they pay.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "camera_input/rig/view_lens.h"
#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/layers.h"
#include "content/missions/island_missions.h"
#include "content/scenes/flow_scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/values/wanted_stars_display.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "play/drive_support.h"
#include "play/economy_support.h"
#include "play/play_support.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {
namespace {

using namespace play;
using economy::PistolSlot;
using content::item_ids::kPistol;
using content::item_ids::kRounds9mm;

constexpr int kDiedListener = 1;  ///< Tag of the test's listener to a passer-by's death.

class PlayMainRoad : public ::testing::Test {
 protected:
  /// What stops a pistol round short of a passer-by: the ground, walls, vehicles, street furniture and people.
  static constexpr int32_t kBlocksAShot = (1 << layers::kTerrain) | (1 << layers::kSimpleStaticObject) |
                                          (1 << layers::kBigDynamic) | (1 << layers::kSmallDynamic) |
                                          (1 << layers::kCharacter);
  /// Whether a round fired from the view at `aim` would meet something before `target`: a wall, a car, the street's
  /// furniture, or someone standing in the way, such as a job's giver, whom rounds do not hurt.
  static bool ShotBlocked(const HumanoidStatusNPC& target, const Vec3& aim) {
    auto part = [](const RaycastHit& hit, const SceneObject* whole) {
      return hit.object && whole && (hit.object == whole || hit.object->transform.IsChildOf(whole->transform));
    };
    const Vec3 from = ViewPoint();
    const RaycastHit* nearest = nullptr;
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(from, aim - from, Distance(from, aim), kBlocksAShot);
    // His own body, which the view looks past, is no obstacle.
    for (const RaycastHit& hit : hits)
      if (!part(hit, Hero()) && (!nearest || hit.distance < nearest->distance)) nearest = &hit;
    return nearest && !part(*nearest, &target.Owner());
  }
  void SetUp() override { std::filesystem::remove_all(profile); }
  void TearDown() override { std::filesystem::remove_all(profile); }

  void Tap(GameDriver& driver, std::string_view what) {
    std::string why;
    bool ok = driver.Tap(what, &why);
    if (!ok) driver.Shot(play::ShotPath("main_road_fail"));
    ASSERT_TRUE(ok) << what << ": " << why;
    driver.Step(2);
  }
  /// A first launch played up to the city: the splash, the first-run benchmark, consent, the profile, the menu's
  /// Play, and the game scene with its hero and camera.
  void FromAFirstLaunchIntoTheCity(GameDriver& driver) {
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == PerformanceDetecting::kSceneName; }, 6))
        << "a first launch measures the device";
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == kMenuScene; }, 30));
    driver.Step(2);
    Tap(driver, "I agree");
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("ConfirmAvatarButton"); }, 12));
    Tap(driver, "ConfirmAvatarButton");
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 12));
    Tap(driver, "SaveProfileButton");
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("Play"); }, 12)) << "the menu, after the profile's ad";
    Tap(driver, "Play");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == kGameScene && Hero() && Camera(); }, 10));
  }

  /// The first job from its giver's lines on, by the keys: in at the marked pickup's door, round two corners to the
  /// hospital, out in its light, the giver's thanks and the pay on top of `beforeJob`.
  void DriveThePickupToTheHospital(GameDriver& driver, SceneObject& hero, int beforeJob) {
    TapAwayWhatHoldsTheGame(driver);
    ASSERT_FALSE(DialogManager::Instance().Playing()) << "the giver's lines are tapped through";
    SceneObject* pickup = nullptr;
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
    ASSERT_TRUE(pickup) << "the job's pickup waits at the kerb";
    auto* interactions = PlayerInteractionsManager::Instance();
    // Round its tail to the driver's door, on the road side, wherever he comes from.
    Transform& bed = pickup->transform;
    auto flat = [&](const Vec3& p) { return Distance(hero.transform.Position() * Vec3(1, 0, 1), p * Vec3(1, 0, 1)); };
    // Brushed on the way round, the parked pickup may roll a little: he follows its door and waits for it to stand.
    auto tail = [&] { return bed.Position() - bed.Forward() * 5.0f - bed.Right() * 2.2f; };
    auto door = [&] { return bed.Position() - bed.Right() * 2.2f; };
    // Where Marco's lines end, across the road from it, he goes round its tail to its door; where it already stands
    // beside him, the get-in button offers it at once.
    auto offered = [&] { return BodySpeed(*pickup) < 0.3f && Shows("GetInVehicle") && OfferedVehicle() == pickup; };
    if (!driver.WaitUntil(offered, 1)) {
      WalkTo(driver, hero, tail, [&] { return flat(tail()) < 1.5f; }, 15);
      ASSERT_TRUE(WalkTo(driver, hero, door, [&] { return flat(door()) < 1.2f && offered(); }, 25))
          << "at the pickup's door the get-in button offers it";
    }
    Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "he gets in";
    driver.Step(2);
    // The job's arrow floats over the roof, where the view behind the car sees it, not inside the cab.
    SceneObject* arrow = SceneObject::Find("DirectionArrow");
    ASSERT_TRUE(arrow && arrow->ActiveInHierarchy()) << "the arrow shows the way from the car";
    EXPECT_GT(arrow->transform.Position().y, pickup->transform.Position().y + 2.0f) << "above the roof";
    driver.Wait(1);
    driver.Shot(play::ShotPath("main_road_in_the_pickup"));
    // Knocked while it stood at the kerb, the pickup may have rolled on past the corner he turns at: he backs it up
    // to there first, then brakes to a stand.
    const std::vector<Vec3> way = FirstWheelsRoute();
    auto pastTheCorner = [&] {
      Vec3 to = way.front() - bed.Position();
      to.y = 0;
      return Length(to) > 7 && Dot(Normalize(to), bed.Forward()) < -0.5f;
    };
    for (int frame = 0; frame < 60 * 25 && pastTheCorner(); ++frame) {
      driver.SetKey(Key::S, BodySpeed(*pickup) < 4);
      driver.Step();
    }
    driver.SetKey(Key::S, false);
    driver.SetKey(Key::W, true);
    driver.WaitUntil([&] { return BodySpeed(*pickup) < 0.5f; }, 3);
    driver.SetKey(Key::W, false);
    const bool reached = DriveAlong(driver, *pickup, way, 60);
    driver.Shot(play::ShotPath("main_road_at_the_hospital"));
    ASSERT_TRUE(reached) << "stopped at " << pickup->transform.Position().x << ", " << pickup->transform.Position().z;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
    Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 5));
    ASSERT_TRUE(driver.WaitUntil([] { return DialogManager::Instance().Playing(); }, 3)) << "the giver thanks him";
    TapAwayWhatHoldsTheGame(driver);
    EXPECT_GE(PlayerInfoManager::Money(), beforeJob + 500) << "the job pays";
    EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kFirstWheels)));
    EXPECT_EQ(Time::Scale(), 1);
  }

  static SceneObject* Hero() { return SceneObject::Find("Hero"); }
  static SceneObject* Camera() { return SceneObject::FindWithTag("MainCamera"); }
  /// Where the view is drawn from.
  static Vec3 ViewPoint() { return Camera()->transform.Position() + ViewLens::Of(*Camera()).drawOffset; }

  /// The nearest living passer-by; `inSight`, only one he can see within 60 m, since running after one round the
  /// corner of a block would lead him into its wall. One he ran after in vain is left alone while he stays where he
  /// was, as a player turns to another rather than run at the same obstacle again.
  HumanoidStatusNPC* NearestPasserBy(Vec3 from, bool inSight = false, bool calm = false) const {
    HumanoidStatusNPC* best = nullptr;
    float bestDistance = 1e9f;
    const Vec3 chest(0, 1.3f, 0);
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      // A passer-by: not a keeper behind his counter nor a guard at the gangs' yard.
      if (!npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Civilian) continue;
      if (LeftAlone(*npc)) continue;
      // Calm: still on his walk, not running from a fight he saw.
      if (calm && (!npc->Shell.Get() || npc->Shell.Get()->CurrentControllerType() == NPCControllerType::Smart))
        continue;
      if (inSight && Physics::Linecast(from + chest, npc->GetTransform().Position() + chest, nullptr,
                                       1 << layers::kSimpleStaticObject))
        continue;
      float d = Distance(npc->GetTransform().Position(), from);
      if (inSight && d > 60) continue;
      if (d < bestDistance) bestDistance = d, best = npc;
    }
    return best;
  }

  /// Answers what stops the game on his way as a player would: a race start he runs across asks whether to race
  /// (not now), a gun stand he runs into offers its gun (he leaves it), the timed break waits for Continue. Left
  /// unanswered, any of them holds the game while he walks on in vain. Always true, so it can run after every frame
  /// of a walk.
  static bool KeepPlaying(GameDriver& driver) {
    TapAwayWhatHoldsTheGame(driver);
    for (const char* no : {"NoButton", "LeaveGunButton"})
      if (Shows(no)) {
        driver.Tap(no);
        driver.Step(2);
      }
    return AnswerTheBreak(driver);
  }
  static bool AnswerTheBreak(GameDriver& driver) {
    if (Shows("ContinueButton")) {
      driver.Tap("ContinueButton");
      driver.Step(2);
    }
    return true;
  }

  /// The hero once he is on his feet: knocked down or shot dead (the police answer a star with their guns), his body
  /// lies as a ragdoll until he gets up or comes back at the hospital, and a player waits for that.
  static SceneObject* HeroOnHisFeet(GameDriver& driver) {
    driver.WaitUntil(
        [&] {
          KeepPlaying(driver);
          // Shot dead: he turns down the revive video and comes back at the hospital.
          if (Shows("NoReviveButton")) driver.Tap("NoReviveButton");
          return Hero() != nullptr;
        },
        60);
    return Hero();
  }

  /// Goes after the nearest passer-by, sprinting while he is far, and punches him down with the fire button.
  /// False if he got away or was taken back into the crowd first.
  /// A passer-by in sight (`calm`: one still on his walk). Nobody about, he walks off towards the nearest passer-by
  /// until one comes in sight, as a player goes looking; nullptr if none does.
  HumanoidStatusNPC* LookForAPasserBy(GameDriver& driver, bool calm = false) const {
    SceneObject* up = HeroOnHisFeet(driver);
    if (!up) return nullptr;
    SceneObject& hero = *up;
    HumanoidStatusNPC* found = nullptr;
    auto inSight = [&] { return (found = NearestPasserBy(hero.transform.Position(), true, calm)) != nullptr; };
    if (driver.WaitUntil(inSight, 10)) return found;
    Ref<HumanoidStatusNPC> far(NearestPasserBy(hero.transform.Position(), false, calm));
    if (!far) return nullptr;
    // By the streets, not straight at him into the blocks between: the way is looked up again now and then, as both
    // of them move.
    Vec3 corner = hero.transform.Position();
    int frame = 0;
    auto there = [&] {
      const Vec3 him = far ? far->GetTransform().Position() : hero.transform.Position();
      if (frame++ % kReplanFrames == 0) corner = ByTheStreets(hero.transform.Position(), him);
      return corner;
    };
    // A street the police have cleared with their shots leaves the nearest passer-by a block or two off: he runs.
    driver.SetKey(Key::LeftShift, true);
    const bool met = WalkTo(driver, hero, there, inSight, 20, 0.15f, [&] { return KeepPlaying(driver); });
    driver.SetKey(Key::LeftShift, false);
    if (met || driver.WaitUntil(inSight, 5)) return found;
    return nullptr;
  }

  bool PunchDownAPasserBy(GameDriver& driver) {
    KeepPlaying(driver);
    SceneObject* up = HeroOnHisFeet(driver);
    if (!up) return false;
    SceneObject& hero = *up;
    HumanoidStatusNPC* victim = LookForAPasserBy(driver);
    if (!victim) return false;
    Ref<HumanoidStatusNPC> ref(victim);
    // He runs after him along the way he takes, swinging whenever he is within reach: a passer-by who has seen a
    // fight runs faster than a walk.
    ++caughtUp;
    play::StrikeDown(driver, hero, ref.Get(), 30, 1.1f, [&] { KeepPlaying(driver); });
    driver.Step(2);
    if (ref && !ref->Dead && ref->Owner().ActiveInHierarchy())
      leftAlone.push_back({ref, ref->GetTransform().Position()});
    return ref && ref->Dead;
  }

  /// Whether he gave up on this passer-by and the passer-by still stands where he was then. A body back from its
  /// pool as another walker elsewhere is fair game again.
  bool LeftAlone(const HumanoidStatusNPC& npc) const {
    for (const auto& [who, where] : leftAlone)
      if (who.Get() == &npc && Distance(npc.GetTransform().Position(), where) < kStillThere) return true;
    return false;
  }

  /// Walks over the note nearest him, the one by the body at his feet (the police's victims drop notes too, and the
  /// newest may lie a block away); true once the wallet grew.
  bool PickUpTheMoney(GameDriver& driver, std::string& why) {
    if (!Hero()) {
      why = "he is down";
      return false;
    }
    MoneyPickup* note = nullptr;
    float nearest = 1e9f;
    const Vec3 from = Hero()->transform.Position();
    for (const Ref<PickUp>& p : PickUpManager::Instance().DroppedPickups())
      if (auto* money = dynamic_cast<MoneyPickup*>(p.Get()); money && money->Owner().ActiveInHierarchy())
        if (float d = Distance(money->Owner().transform.Position(), from); d < nearest) nearest = d, note = money;
    if (!note) {
      why = "no note lies about";
      return false;
    }
    Vec3 at = note->Owner().transform.Position();
    const int before = PlayerInfoManager::Money();
    // The rate card comes up about a minute into play and holds the keys: he answers it and walks on.
    if (WalkTo(
            driver, *Hero(), [&] { return at; }, [&] { return PlayerInfoManager::Money() > before; }, 10, 0.15f,
            [&] { return KeepPlaying(driver); }))
      return true;
    Vec3 hero = Hero()->transform.Position();
    why = fmt::format("the note at ({:.1f} {:.1f} {:.1f}), he at ({:.1f} {:.1f} {:.1f})", at.x, at.y, at.z, hero.x,
                      hero.y, hero.z);
    return false;
  }

  /// The next corner of the way by the streets from `from` to `to`; `to` itself where no way is found.
  static Vec3 ByTheStreets(const Vec3& from, const Vec3& to) {
    Navigation* navigation = Navigation::Current();
    if (!navigation) return to;
    const NavMesh& streets = navigation->Mesh();
    const NavHit start = streets.SamplePosition(from, kOnTheStreets), end = streets.SamplePosition(to, kOnTheStreets);
    if (!start.hit || !end.hit) return to;
    for (const Vec3& corner : streets.CalculatePath(start.position, end.position).corners)
      if (Distance(corner * Vec3(1, 0, 1), from * Vec3(1, 0, 1)) > kCornerReached) return corner;
    return to;
  }

  static constexpr float kStillThere = 3;        ///< m from where he was given up on.
  static constexpr float kOnTheStreets = 30;     ///< How far off the walkable streets a point is looked up (m).
  static constexpr float kCornerReached = 1.5f;  ///< A corner this near him is passed (m).
  static constexpr int kReplanFrames = 30;       ///< Frames between looks at the way.
  int caughtUp = 0;  ///< Passers-by he came up with, whether he then punched them down or not.
  std::vector<std::pair<Ref<HumanoidStatusNPC>, Vec3>> leftAlone;  ///< Passers-by he could not get to, and where.
  const std::string profile =
      (std::filesystem::temp_directory_path() / fmt::format("bayline-main-road-{}", ::getpid())).string();
};

TEST_F(PlayMainRoad, FromAFirstLaunchThroughTheCityTheShopAndAJobByCarToWhatARestartKeeps) {
  int money = 0;
  {
    GameDriver driver(At("Splash", profile));
    ASSERT_TRUE(driver.Boot());

    // 1. Splash, the first-run benchmark, consent, the menu and play.
    FromAFirstLaunchIntoTheCity(driver);
    if (HasFatalFailure()) return;
    driver.Wait(1.5f);
    SceneObject& hero = *Hero();
    EXPECT_TRUE(Shows("PauseButton")) << "the HUD is up";
    Vec3 back = hero.transform.Position() - Camera()->transform.Position();
    EXPECT_GT(back.y, -3.0f);
    EXPECT_LT(back.y, -0.5f) << "the view looks down on him from above";
    back.y = 0;
    EXPECT_GT(Dot(Normalize(back), Normalize(hero.transform.Forward() * Vec3(1, 0, 1))), 0.8f) << "from behind";

    // 2. He walks, sprints and jumps; the view follows smoothly.
    Vec3 start = hero.transform.Position();
    float worstJerk = 0, previousGap = -1, previousStep = -1;
    Vec3 lastCam = ViewPoint();
    driver.SetKey(Key::W, true);
    for (int i = 0; i < 90; ++i) {
      driver.Step();
      Vec3 cam = ViewPoint();
      float step = Distance(cam, lastCam);
      if (i > 30 && previousStep >= 0) worstJerk = std::max(worstJerk, std::abs(step - previousStep));
      previousStep = step;
      lastCam = cam;
      previousGap = Distance(cam, hero.transform.Position());
    }
    float walked = Distance(hero.transform.Position(), start);
    EXPECT_GT(walked, 2.0f) << "W walks him";
    EXPECT_LT(worstJerk, 0.03f) << "the view glides after him without judder";
    EXPECT_GT(previousGap, 2.0f) << "and stays behind him";

    Vec3 before = hero.transform.Position();
    driver.SetKey(Key::LeftShift, true);
    driver.Wait(1.5f);
    driver.SetKey(Key::LeftShift, false);
    EXPECT_GT(Distance(hero.transform.Position(), before), walked) << "Shift sprints";
    driver.SetKey(Key::W, false);
    driver.Wait(0.5f);

    const float ground = hero.transform.Position().y;
    float highest = ground;
    Press(driver, Key::Space);
    for (int i = 0; i < 60; ++i) {
      driver.Step();
      highest = std::max(highest, hero.transform.Position().y);
    }
    EXPECT_GT(highest, ground + 0.4f) << "Space jumps";
    driver.Wait(1);
    EXPECT_NEAR(hero.transform.Position().y, ground, 0.3f) << "and he lands";

    // The mouse turns the view; a finger on the stick walks him.
    Vec3 facing = ViewForward();
    for (int i = 0; i < 20; ++i) {
      InputEvent move;
      move.kind = InputEvent::Kind::MouseMove;
      move.delta = Vec2(12, 0);
      driver.App().GetInput()->Inject(move);
      driver.Step();
    }
    EXPECT_LT(Dot(facing, ViewForward()), 0.97f) << "the mouse looks round";
    auto stick = Ui::Current()->FindWidget("MoveStick");
    ASSERT_TRUE(stick && stick->reachable);
    before = hero.transform.Position();
    driver.Touch(1, InputEvent::Kind::FingerDown, stick->center);
    driver.Step();
    driver.Touch(1, InputEvent::Kind::FingerMove, stick->center + Vec2(0, 120));
    driver.Wait(1);
    driver.Touch(1, InputEvent::Kind::FingerUp, stick->center + Vec2(0, 120));
    EXPECT_GT(Distance(hero.transform.Position(), before), 1.0f) << "the touch stick walks him";

    // 3. He punches passers-by down and picks up the money they drop, until a pistol and rounds are in reach. Those
    // who saw a fight run off, and some get away.
    GameItem* pistol = ItemsManager::GetItem(kPistol);
    GameItem* rounds = ItemsManager::GetItem(kRounds9mm);
    ASSERT_TRUE(pistol && rounds);
    const int needed = ShopManager::ChargedPrice(*pistol) + ShopManager::ChargedPrice(*rounds);
    ASSERT_TRUE(GameEventManager::TryInstance());
    ASSERT_TRUE(GameEventManager::TryInstance()->ActiveQwests.empty()) << "a fresh profile has taken no job";
    int fights = 0, won = 0, mostStars = 0, notes = 0;
    std::string missed;
    while (PlayerInfoManager::Money() < needed && fights < 16) {
      ++fights;
      const int purse = PlayerInfoManager::Money();
      if (!PunchDownAPasserBy(driver)) continue;
      ++won;
      mostStars =
          std::max(mostStars,
                   FactionsManager::WantedStars(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police)));
      // Standing over the body he may have walked across the note already; a note under the body may stay.
      std::string why;
      if (PlayerInfoManager::Money() > purse || PickUpTheMoney(driver, why))
        ++notes;
      else
        missed = fmt::format("fight {}: {}", fights, why);
    }
    EXPECT_GE(notes * 2, won) << "most of the money they drop is taken; the last one missed: " << missed;
    ASSERT_GE(PlayerInfoManager::Money(), needed) << "money comes in a few fights; won " << won << " of " << fights;
    EXPECT_GE(won * 2, caughtUp) << "most passers-by he catches up with are punched down";
    EXPECT_GE(mostStars, 1) << "the police take note of a passer-by punched down";

    // 4. He buys a pistol and rounds in the shop, opened by its key, as the mouse is looking round. What came up
    // while he stood still (the rate card waits for that) holds the keys: he answers it first.
    TapAwayWhatHoldsTheGame(driver);
    Press(driver, Key::B);
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("CloseShopButton"); }, 3));
    Tap(driver, "Weapons");
    Tap(driver, "Pistol");
    Tap(driver, "BuyButton");
    Tap(driver, "Slot2");
    EXPECT_EQ(PistolSlot(), 2);
    Tap(driver, "Ammo");
    Tap(driver, "9mm Rounds");
    Tap(driver, "BuyButton");
    Tap(driver, "CloseShopButton");
    EXPECT_TRUE(ShopManager::BoughtAlredy(kPistol));
    money = PlayerInfoManager::Money();

    // He takes the pistol from the wheel, aims at a passer-by and fires until he falls.
    WeaponController& weapons = *hero.Get<WeaponController>();
    Weapon* gun = weapons.WeaponSet.Slots[2].WeaponInstance.Get();
    ASSERT_TRUE(gun) << "the bought pistol is in slot 2";
    {
      Press(driver, Key::Tab);
      driver.Step(2);
      EXPECT_FALSE(Input::Current()->CursorCaptured()) << "the open wheel frees the mouse for its slots";
      std::string why;
      ASSERT_TRUE(driver.Tap("WeaponSlot2", &why)) << why;
    }
    ASSERT_TRUE(driver.WaitUntil([&] { return weapons.CurrentWeapon() == gun; }, 1));
    driver.Step(10);
    bool shotDown = false;
    // One crime alone may stay under the first star (and an earlier fight's may have cooled off): he shoots passers-by
    // down until the star comes.
    auto starred = [] {
      auto* stars = SceneObject::FindOfType<WantedStarsDisplay>();
      return stars && stars->Shown() >= 1;
    };
    for (int tries = 0; tries < 6 && !(shotDown && starred()); ++tries) {
      // A calm one in sight: those who saw the fights or heard a shot run off faster than he can close in.
      HumanoidStatusNPC* found = LookForAPasserBy(driver, true);
      // With nobody calm left about after the shots, whoever comes in sight, running or not.
      if (!found) found = LookForAPasserBy(driver);
      if (!found) break;
      Ref<HumanoidStatusNPC> target(found);
      // His death is heard as it comes: his body goes back to its pool at once, and may be out on the streets again
      // as another walker, alive, before the next look at him (the view takes many frames to come round).
      bool died = false;
      target->DiedEvent.Add(&hero, kDiedListener, [&died] { died = true; });
      // One who walked out of the crowd's range while he was far behind is taken back into it, alive: he is gone
      // from the streets (his body waits at the pool's origin), and rounds spent at where he now stands are wasted.
      // Only a body that neither walks nor lies as a ragdoll is gone so.
      auto alive = [&] {
        return target && !died && (target->Owner().ActiveInHierarchy() || target->GetRagdollHips() != nullptr);
      };
      // Where he stood while alive, read whenever he is looked for.
      Vec3 lastSeen = target->GetTransform().Position();
      auto at = [&] {
        if (alive()) lastSeen = target->GetTransform().Position();
        return target || died ? lastSeen : hero.transform.Position();
      };
      auto gap = [&] { return alive() ? at() - hero.transform.Position() : Vec3(0); };
      // He walks to within a dozen metres of him, as a player with a pistol does, then aims at his chest in short
      // bursts, as a player fires at a runner up to 20 m off; farther off, a sprint after him.
      WalkTo(
          driver, hero, at, [&] { return !alive() || Length(gap()) < 12; }, 20, 0.15f,
          [&] { return KeepPlaying(driver); });
      at();
      const float street = hero.transform.Position().y;
      for (int burst = 0; burst < 75 && alive(); ++burst) {
        KeepPlaying(driver);
        if (Length(gap()) > 20) {
          driver.SetKey(Key::LeftShift, true);
          WalkTo(
              driver, hero, at, [&] { return !alive() || Length(gap()) < 10; }, 3, 0.15f,
              [&] { return KeepPlaying(driver); });
          driver.SetKey(Key::LeftShift, false);
          continue;
        }
        // Behind a parked car, a lamp, the kerb's edge or someone standing in the way from where the view stands,
        // rounds spent on him only hit those: a player steps on after him until he is clear to see, and keeps his
        // rounds.
        auto hidden = [&] { return target && ShotBlocked(*target, at() + Vec3(0, 1.3f, 0)); };
        if (hidden()) {
          WalkTo(
              driver, hero, at, [&] { return !alive() || !hidden(); }, 1, 0.15f, [&] { return KeepPlaying(driver); });
          continue;
        }
        // The trigger held while the view comes onto him: a runner does not wait for a careful aim.
        driver.SetKey(Key::X, true);
        AimAt(driver, [&] { return at() + Vec3(0, 1.3f, 0); });
        for (int frame = 0; frame < 6 && alive(); ++frame) {
          at();
          driver.Step(1);
        }
        driver.SetKey(Key::X, false);
      }
      driver.SetKey(Key::X, false);
      // The listener goes with this try: the body may die later, as this walker or as another.
      if (target) target->DiedEvent.Remove(&hero, kDiedListener);
      // One who ran off the quay drowned; the shots did not bring him down.
      const bool drowned = lastSeen.y < street - 1.5f;
      const bool downed = died && !drowned;
      shotDown = shotDown || downed;
      if (downed) {
        bool ragdoll = false;
        // A ragdoll's limbs are where he fell (a runner's carry on a few metres); its root stays where the pool left
        // it.
        for (RagdollStatus* body : SceneObject::FindAllOfType<RagdollStatus>()) {
          if (!body->Owner().ActiveInHierarchy()) continue;
          std::vector<Rigidbody*> limbs;
          body->Owner().GetAllInChildren<Rigidbody>(limbs);
          for (Rigidbody* limb : limbs) ragdoll = ragdoll || Distance(limb->Position(), lastSeen) < 8;
        }
        EXPECT_TRUE(ragdoll) << "he falls as a ragdoll";
      }
    }
    ASSERT_TRUE(shotDown) << "pistol shots bring a passer-by down";
    driver.Step(10);
    auto* stars = SceneObject::FindOfType<WantedStarsDisplay>();
    ASSERT_TRUE(stars);
    EXPECT_GE(stars->Shown(), 1) << "a wanted star shows";
    EXPECT_TRUE(stars->Row->ActiveInHierarchy());
    driver.Shot(play::ShotPath("main_road_shot_down"));

    // 5. He walks into the first mission's light, takes the marked pickup, drives it round two corners to the
    // hospital by the keys and is paid.
    GameEventManager* events = GameEventManager::TryInstance();
    ASSERT_TRUE(events);
    Qwest* job = events->FindQwest(missions::kFirstWheels);
    ASSERT_TRUE(job);
    TapAwayWhatHoldsTheGame(driver);
    const int beforeJob = PlayerInfoManager::Money();
    // Wherever the fights took him, he runs back by the streets to the light, as the map shows the way.
    const Vec3 light = missions::FirstWheelsStart();
    Navigation* navigation = Navigation::Current();
    ASSERT_TRUE(navigation);
    const NavMesh& streets = navigation->Mesh();
    // The police of his stars may shoot him down on the way: he turns the revive down and runs on from where he
    // wakes.
    auto upAgain = [&] {
      if (!Shows("NoReviveButton")) return false;
      driver.SetKey(Key::LeftShift, false);
      driver.Tap("NoReviveButton");
      driver.WaitUntil([&] { return !Shows("ReviveCard") && hero.ActiveInHierarchy(); }, 15);
      driver.Wait(1);
      TapAwayWhatHoldsTheGame(driver);
      return true;
    };
    // A chase after a passer-by who ran up the street may have taken him across the light already: the giver's
    // lines came up then and were tapped through, and the job is his.
    const bool takenOnTheWay = std::ranges::find(events->ActiveQwests, job) != events->ActiveQwests.end();
    bool met = false;
    for (int life = 0; life < 3 && !met; ++life) {
      upAgain();
      driver.SetKey(Key::LeftShift, true);
      // He looks again every few seconds, so a car or a crowd that pushes him off the way does not lose him.
      const Vec3 there = streets.SamplePosition(light, 30).position;
      for (int look = 0; look < 40 && Distance(hero.transform.Position() * Vec3(1, 0, 1), there * Vec3(1, 0, 1)) > 3;
           ++look) {
        if (Shows("NoReviveButton")) break;
        // A race start on the way asks whether to race: not now. The timed break is answered.
        if (Shows("NoButton")) driver.Tap("NoButton");
        AnswerTheBreak(driver);
        const NavPath way =
            streets.CalculatePath(streets.SamplePosition(hero.transform.Position(), 30).position, there);
        auto flat = [&](const Vec3& p) {
          return Distance(hero.transform.Position() * Vec3(1, 0, 1), p * Vec3(1, 0, 1));
        };
        auto next = std::find_if(way.corners.begin(), way.corners.end(), [&](const Vec3& c) { return flat(c) > 2.5f; });
        if (next == way.corners.end()) break;
        const Vec3 to = *next;
        WalkTo(
            driver, hero, [&] { return to; },
            [&] { return flat(to) < 2 || Shows("NoReviveButton") || Shows("NoButton"); }, 4, 0.15f,
            [&] { return AnswerTheBreak(driver); });
      }
      met = WalkTo(
                driver, hero, [&] { return light; },
                [&] {
                  const float off = Distance(hero.transform.Position() * Vec3(1, 0, 1), light * Vec3(1, 0, 1));
                  if (takenOnTheWay && off < 1.5f) return true;
                  return DialogManager::Instance().Playing() || Shows("NoReviveButton");
                },
                20, 0.15f, [&] { return AnswerTheBreak(driver); }) &&
            (DialogManager::Instance().Playing() || takenOnTheWay);
      driver.SetKey(Key::LeftShift, false);
    }
    ASSERT_TRUE(met) << "walking into the light starts the mission; he stopped at " << hero.transform.Position().x
                     << ", " << hero.transform.Position().z;
    DriveThePickupToTheHospital(driver, hero, beforeJob);
    if (HasFatalFailure()) return;
    money = PlayerInfoManager::Money();

    // Home by the pause panel, as a session ends.
    Tap(driver, "PauseButton");
    Tap(driver, "HomeButton");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == kMenuScene; }, 8));
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }

  // 6. Started again: no benchmark, no consent, and the money, the pistol and the finished job are still his.
  {
    GameDriver driver(At("Splash", profile));
    ASSERT_TRUE(driver.Boot());
    bool measured = false;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
          measured |= ActiveScene() == PerformanceDetecting::kSceneName;
          return ActiveScene() == kMenuScene;
        },
        10));
    EXPECT_FALSE(measured);
    driver.Step(2);
    EXPECT_FALSE(Shows("I agree"));
    // A second start opens with an ad, which he closes.
    driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3);
    TapAwayWhatHoldsTheGame(driver);
    Tap(driver, "Play");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == kGameScene && Hero(); }, 10));
    driver.Step(3);
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    EXPECT_EQ(PistolSlot(), 2);
    EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kFirstWheels))) << "the job stays done";
    WeaponController* weapons = Hero()->Get<WeaponController>();
    ASSERT_TRUE(weapons);
    EXPECT_TRUE(weapons->WeaponSet.Slots[2].WeaponInstance) << "the pistol is in his hands' reach";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

/// Prints, as play passes each of the marked game minutes since he came into the city, the money he holds, his level
/// and experience, and what of a new player's first gear he owns.
TEST_F(PlayMainRoad, AtAKeyboardEnterClaimsTheDaysBonus) {
  DriverOptions options = At("Game", profile);
  options.dailyBonus = true;
  GameDriver driver(options);
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetBonusButton"); }, 5));
  const int before = PlayerInfoManager::Money();
  Press(driver, Key::Enter);
  EXPECT_GT(PlayerInfoManager::Money(), before) << "the bonus pays";
  EXPECT_FALSE(Shows("GetBonusButton"));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

class MoneyClock : public Component {
 public:
  static constexpr int kMinutes[] = {1, 2, 3, 5, 10, 15};
  double began = 0;
  size_t next = 0;
  void OnFrame() {
    for (; next < std::size(kMinutes) && Time::Now() - began >= kMinutes[next] * 60.0; ++next)
      std::printf("minute %d: money %d, level %d (%d xp), owns %s\n", kMinutes[next], PlayerInfoManager::Money(),
                  PlayerInfoManager::Level(), PlayerInfoManager::Experience(), Owned().c_str());
  }
  static std::string Owned() {
    std::string list;
    for (auto [id, name] : {std::pair{kPistol, "pistol"}, std::pair{kRounds9mm, "9mm rounds"},
                            std::pair{content::item_ids::kWallClimb, "wall climb"}})
      if (ShopManager::BoughtAlredy(id)) list += list.empty() ? name : std::string(", ") + name;
    return list.empty() ? "nothing" : list;
  }
};

/// A new player's first minutes as he plays them from a fresh profile: the day's bonus claimed, the tips skipped,
/// up the sidewalk into the first job's light and the job done, a few passers-by punched down for their money, then
/// the shop for a pistol, its rounds and the first power. The wallet is printed at the marked minutes of play.
class PlayNewPlayer : public PlayMainRoad {
 protected:
  /// Game minutes since he came into the city.
  double Minutes() const { return (Time::Now() - clock->began) / 60; }
  /// Buys the named entry of a tab, as a player taps them; false when he cannot.
  bool Buy(GameDriver& driver, std::string_view tab, std::string_view entry, int id) {
    if (!driver.Tap(tab)) return false;
    driver.Step(2);
    if (ShopManager::SelectedShopItem() != ItemsManager::GetItem(id) && !driver.Tap(entry)) return false;
    driver.Step(2);
    if (!Shows("BuyButton") || !driver.Tap("BuyButton")) return false;
    driver.Step(2);
    return ShopManager::BoughtAlredy(id);
  }
  /// Game minutes of play before he stops: five, unless BAYLINE_NEW_PLAYER_MINUTES asks for another length (15
  /// prints every mark of the clock, in a few minutes more of run time).
  static double PlayOnMinutes() {
    const char* asked = std::getenv("BAYLINE_NEW_PLAYER_MINUTES");
    const double minutes = asked ? std::atof(asked) : 0;
    return minutes > 0 ? minutes : 5;
  }
  static constexpr int kMostFights = 200;      ///< A bound on the street play, should the clock stand.
  MoneyClock* clock = nullptr;
};

TEST_F(PlayNewPlayer, TheBonusTheFirstJobAndAFewFightsPayForAPistolItsRoundsAndAPowerWellWithinTenMinutes) {
  // As a player meets the game: with the day's bonus and the tips.
  DriverOptions options = At("Splash", profile);
  options.dailyBonus = options.trainings = true;
  GameDriver driver(options);
  ASSERT_TRUE(driver.Boot());
  FromAFirstLaunchIntoTheCity(driver);
  if (HasFatalFailure()) return;
  clock = &SceneObject::Create("MoneyClock").Add<MoneyClock>();
  clock->began = Time::Now();
  SceneObject& hero = *Hero();

  // The day's bonus comes up first; then the tips, which he skips.
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetBonusButton"); }, 5)) << "a first day's bonus is offered";
  Tap(driver, "GetBonusButton");
  const int bonus = PlayerInfoManager::Money();
  EXPECT_GT(bonus, 0) << "the bonus pays";
  if (driver.WaitUntil([] { return Shows("SkipTrainingButton"); }, 8)) Tap(driver, "SkipTrainingButton");
  TapAwayWhatHoldsTheGame(driver);

  // Straight up his sidewalk from where he came in, as the tip says: the first job's light is on his way.
  const float side = hero.transform.Position().z;
  ASSERT_TRUE(WalkIntoTheFirstJobsLight(driver, hero, 40)) << "he stopped at " << hero.transform.Position().x
                                                              << ", " << hero.transform.Position().z;
  EXPECT_NEAR(hero.transform.Position().z, side, CityPlan::kSidewalkWidth) << "without leaving his sidewalk";
  std::printf("the first job taken at minute %.1f\n", Minutes());
  DriveThePickupToTheHospital(driver, hero, PlayerInfoManager::Money());
  if (HasFatalFailure()) return;
  std::printf("the first job paid at minute %.1f: money %d\n", Minutes(), PlayerInfoManager::Money());
  EXPECT_EQ(PlayerInfoManager::Level(), 2) << "the first job done is the first level-up";
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1) << "with a point to spend";

  // A few fights in the street by the hospital, each for the note the fallen drops.
  constexpr int kFights = 3;
  int won = 0;
  for (int fight = 0; fight < kFights + 3 && won < kFights; ++fight) {
    const int purse = PlayerInfoManager::Money();
    if (!PunchDownAPasserBy(driver)) continue;
    ++won;
    std::string why;
    if (PlayerInfoManager::Money() == purse) PickUpTheMoney(driver, why);
    std::printf("fight %d won at minute %.1f: money %d %s\n", won, Minutes(), PlayerInfoManager::Money(),
                why.c_str());
  }
  EXPECT_EQ(won, kFights) << "passers-by are punched down";

  // The shop, by its key: the pistol into the wheel's second slot, a box of its rounds, and the power the shelf
  // opens on into a slot of its own.
  TapAwayWhatHoldsTheGame(driver);
  ASSERT_TRUE(HeroOnHisFeet(driver));
  Press(driver, Key::B);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("CloseShopButton"); }, 3));
  const int before = PlayerInfoManager::Money();
  EXPECT_TRUE(Buy(driver, "Weapons", "Pistol", kPistol)) << "with " << before;
  if (Shows("Slot2")) Tap(driver, "Slot2");
  EXPECT_TRUE(Buy(driver, "Ammo", "9mm Rounds", kRounds9mm)) << "with " << PlayerInfoManager::Money();
  EXPECT_TRUE(Buy(driver, "Powers", "Wall Climb", content::item_ids::kWallClimb)) << "with " << PlayerInfoManager::Money();
  if (Shows("EquipButton")) Tap(driver, "EquipButton");
  if (Shows("PassiveSlot1")) Tap(driver, "PassiveSlot1");
  EXPECT_TRUE(StuffManager::AlredyEquiped(*ItemsManager::GetItem(content::item_ids::kWallClimb)));
  Tap(driver, "CloseShopButton");
  std::printf("the shop left at minute %.1f: money %d, owns %s\n", Minutes(), PlayerInfoManager::Money(),
              MoneyClock::Owned().c_str());
  EXPECT_LT(Minutes(), 10) << "a pistol, its rounds and a first power within ten minutes of natural play";

  // He plays on in the street for a while, as he likes, and the clock notes what the fights go on paying: with the
  // pistol bought, the street still pays.
  const int leftTheShopWith = PlayerInfoManager::Money();
  const double playOn = PlayOnMinutes();
  for (int fight = 0; fight < kMostFights && Minutes() < playOn; ++fight) {
    const int purse = PlayerInfoManager::Money();
    std::string why;
    if (PunchDownAPasserBy(driver) && PlayerInfoManager::Money() == purse) PickUpTheMoney(driver, why);
  }
  EXPECT_GE(Minutes(), playOn) << "the clock ran on through the fights";
  EXPECT_GT(PlayerInfoManager::Money(), leftTheShopWith) << "fights after the shop go on paying";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
