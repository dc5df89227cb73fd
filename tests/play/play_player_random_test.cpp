// The hero under random input in the real city: a seeded hand presses the move keys in any order (walk, sprint,
// jump, crouch, rope, flight, kick, get in and out, punch, look about) with every power equipped. After every frame
// the hero must be seen (his model on foot, his ragdoll when knocked down), keep his capsule, and stand above the
// ground; when the hand lets go he must come back to his feet and walk.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "play/play_support.h"
#include "app/game_app.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using AnimState = AnimationController::AnimState;

class PlayPlayerRandom : public play::HeroInTheCity, public ::testing::WithParamInterface<uint64_t> {
 protected:
  static constexpr float kInvisibleLimit = 1.0f;  ///< s the hero may be unseen on foot (a blink between bodies).
  static constexpr float kNoColliderLimit = 2.0f;  ///< s his capsule may be off outside a vault.
  static constexpr float kUnderGroundLimit = 0.5f;

  void EquipEveryPower() {
    StuffManager* stuff = StuffManager::Instance();
    ASSERT_NE(stuff, nullptr);
    // Flight, the kick and the rope go into the three active slots; the climb and the rope in flight are passive.
    const std::pair<int, int> slots[] = {{content::item_ids::kFlight, 0},
                                         {content::item_ids::kSuperKick, 1},
                                         {content::item_ids::kRope, 2},
                                         {content::item_ids::kWallClimb, 0},
                                         {content::item_ids::kRopeInFlight, 1}};
    for (auto [id, slot] : slots) {
      auto* item = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id));
      ASSERT_NE(item, nullptr) << id;
      stuff->EquipAbility(item, slot);
      ASSERT_TRUE(PlayerAbilityManager::IsAbilityAdded(*item)) << id;
    }
  }

  Player* Hero() const {
    PlayerInteractionsManager* m = PlayerInteractionsManager::Instance();
    return m ? m->CurrentPlayer() : nullptr;
  }
  bool InVehicle() const {
    PlayerInteractionsManager* m = PlayerInteractionsManager::Instance();
    return m && m->inVehicle;
  }

  /// Whether the hero's body can be seen: his model with a drawn skin, or the ragdoll that lies for him.
  static bool Seen(Player& p) {
    SceneObject& o = p.Owner();
    if (!o.ActiveInHierarchy()) {
      SceneObject* ragdoll = p.CurrentRagdoll();
      return ragdoll && ragdoll->ActiveInHierarchy();
    }
    SceneObject* model = p.rootModel.Get();
    if (!model || !model->ActiveInHierarchy()) return false;
    std::vector<SkinnedMeshRenderer*> skins;
    model->GetAllInChildren(skins);
    for (SkinnedMeshRenderer* s : skins)
      if (s->Enabled()) return true;
    return false;
  }

  /// Where the body is: the hero, or the ragdoll's hips while he lies.
  static Vec3 BodyPosition(Player& p) {
    if (!p.Owner().ActiveInHierarchy())
      if (SceneObject* ragdoll = p.CurrentRagdoll())
        if (Rigidbody* b = ragdoll->GetInChildren<Rigidbody>()) return b->Owner().transform.Position();
    return p.GetTransform().Position();
  }

  /// Under the ground: below the sea floor, or nothing below him to stand on although he is not in the water.
  static bool UnderGround(Player& p, const Vec3& at) {
    if (at.y < CityPlan::kSeaLevel - 30) return true;
    if (p.IsSwiming || at.y < CityPlan::kSeaLevel + 0.5f) return false;
    return !Physics::Raycast(at + Vec3(0, 0.3f, 0), kVec3Down, nullptr, 300,
                             static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore);
  }

  /// One frame, then the checks; a fault is recorded with what was being done.
  void Frame() {
    driver.Step(1);
    play::TapAwayWhatHoldsTheGame(driver);
    // Whatever else stops the game is tapped away as a player would.
    for (const char* w : {"CloseDialog", "No"})
      if (Time::Scale() == 0 && play::Shows(w)) {
        driver.Tap(w);
        driver.Step(2);
      }
    if (play::Shows("NoReviveButton")) {
      ReleaseAll();
      driver.Tap(rng() % 2 ? "NoReviveButton" : "ReviveButton");
      driver.Step(2);
    }
    Player* p = Hero();
    if (!p) return Fail("no hero");
    seen[InVehicle() ? "in a vehicle" : !p->Owner().ActiveInHierarchy() ? "down" : StateName(p->animController->CurAnimState())]++;
    const float dt = Time::UnscaledDelta();
    const Vec3 at = BodyPosition(*p);
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return Fail("a position that is no number");
    const bool onFoot = !InVehicle() && !p->Dead;
    invisible = onFoot && !Seen(*p) ? invisible + dt : 0;
    if (invisible > kInvisibleLimit) return Fail("unseen on foot");
    CapsuleCollider* capsule = p->animController ? p->animController->Capsule() : nullptr;
    const bool needsCapsule = onFoot && p->Owner().ActiveInHierarchy() &&
                              p->animController->CurAnimState() != AnimState::Obstacle;
    noCollider = needsCapsule && !(capsule && capsule->IsActiveAndEnabled()) ? noCollider + dt : 0;
    if (noCollider > kNoColliderLimit) return Fail("on foot without his capsule");
    underGround = onFoot && UnderGround(*p, at) ? underGround + dt : 0;
    if (underGround > kUnderGroundLimit) return Fail(fmt::format("under the ground at {:.1f} {:.1f} {:.1f}", at.x, at.y, at.z));
  }
  void Frames(float seconds) {
    for (int n = static_cast<int>(seconds / GameApp::kVirtualStep); n > 0 && fault.empty(); --n) Frame();
  }
  std::string Where() {
    Player* p = Hero();
    if (!p) return "no hero";
    const Vec3 at = p->GetTransform().Position();
    std::string shown;
    for (const char* w : {"CloseDialog", "CloseShopButton", "CloseMapButton", "CloseWheel", "Cancel", "No", "OK",
                          "ContinueButton", "Close", "ResumeButton", "Back", "Later", "CloseButton"})
      if (play::Shows(w)) shown += std::string(" ") + w;
    return fmt::format("state {} on ground {} active {} in vehicle {} dead {} at {:.1f} {:.1f} {:.1f} time scale {}{}",
                       static_cast<int>(p->animController->CurAnimState()), p->animController->AnimOnGround,
                       p->Owner().ActiveInHierarchy(), InVehicle(), p->Dead, at.x, at.y, at.z, Time::Scale(), shown);
  }
  void Fail(const std::string& what) {
    if (fault.empty()) fault = fmt::format("{} while: {}", what, doing);
  }

  void Down(Key k) {
    driver.SetKey(k, true);
    held.push_back(k);
  }
  void ReleaseAll() {
    for (Key k : held) driver.SetKey(k, false);
    held.clear();
  }
  void Tap(Key k) {
    driver.SetKey(k, true);
    Frame();
    driver.SetKey(k, false);
    Frame();
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  /// One random thing a player does, a few tenths of a second to a couple of seconds long.
  void Act() {
    static constexpr Key kMoves[] = {Key::W, Key::A, Key::S, Key::D};
    const auto choice = static_cast<unsigned>(rng() % 11);
    switch (choice) {
      case 0:
      case 1:
        doing = "walking";
        Down(kMoves[rng() % 4]);
        if (rng() % 2) Down(kMoves[rng() % 4]);
        if (rng() % 2) Down(Key::LeftShift), doing = "sprinting";
        break;
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8: {
        // One key each: tapped, or held down until a later action lets go.
        struct Keyed {
          const char* doing;
          Key key;
          bool held;
        };
        static constexpr Keyed kKeyed[] = {{"jumping", Key::Space, false},       {"crouching", Key::C, true},
                                           {"shooting the rope", Key::Q, false}, {"toggling flight", Key::V, false},
                                           {"kicking", Key::E, false},           {"getting in or out", Key::F, false},
                                           {"punching", Key::X, true}};
        const Keyed& k = kKeyed[choice - 2];
        doing = k.doing;
        if (k.held) Down(k.key);
        else Tap(k.key);
        break;
      }
      case 9: {
        doing = "looking about";
        IVec2 screen = Camera::ScreenSize();
        play::DragOnTheLookPad(driver, Vec2(screen.x * 0.62f, screen.y * 0.55f),
                               Vec2(Uniform(-300, 300), Uniform(-120, 120)), 8);
        break;
      }
      default:
        doing = "letting go";
        ReleaseAll();
        break;
    }
    Frames(Uniform(0.2f, 1.5f));
    if (rng() % 3 == 0) ReleaseAll();
  }

  /// Lets go and brings the hero back to his feet the way a player would: out of a vehicle, out of flight, off a
  /// wall.
  bool BackOnHisFeet() {
    ReleaseAll();
    doing = "coming back to his feet";
    for (int tries = 0; tries < 8 && fault.empty(); ++tries) {
      Player* p = Hero();
      if (!p) return false;
      if (InVehicle()) Tap(Key::F);
      else if (p->animController->CurAnimState() == AnimState::Fly) Tap(Key::V);
      else if (p->animController->CurAnimState() == AnimState::WallClimb) Tap(Key::Space);  // jumps off the wall
      else if (p->Owner().ActiveInHierarchy() && p->animController->CurAnimState() == AnimState::Move &&
               p->animController->AnimOnGround)
        return true;
      Frames(1.5f);
    }
    return false;
  }

  static const char* StateName(AnimState s) {
    static constexpr const char* kNames[] = {"move", "aim", "crouch", "death", "vault", "jump", "climb", "vehicle door", "fly", "fly aim"};
    return kNames[static_cast<int>(s)];
  }
  std::map<std::string, int> seen;  ///< Frames spent in each state, for the log of the run.
  std::mt19937_64 rng{GetParam()};
  std::vector<Key> held;
  std::string doing = "starting";
  std::string fault;
  float invisible = 0, noCollider = 0, underGround = 0;
};

TEST_P(PlayPlayerRandom, NoOrderOfInputsLeavesTheHeroUnseenStuckWithoutAColliderOrUnderTheGround) {
  EquipEveryPower();
  driver.Wait(0.5f);
  for (int i = 0; i < 80 && fault.empty(); ++i) Act();
  ASSERT_EQ(fault, "");
  ASSERT_TRUE(BackOnHisFeet()) << (fault.empty() ? "never stood again: " + Where() : fault);
  // Walks off: in one of the four directions something gives way.
  float best = 0;
  for (Key k : {Key::W, Key::A, Key::S, Key::D}) {
    const Vec3 from = Hero()->GetTransform().Position();
    driver.SetKey(k, true);
    Frames(1.2f);
    driver.SetKey(k, false);
    Frames(0.3f);
    best = std::max(best, Distance(Hero()->GetTransform().Position(), from));
  }
  std::string summary;
  for (const auto& [state, frames] : seen) summary += fmt::format(" {} {}", state, frames);
  RecordProperty("states", summary);
  std::printf("frames by state:%s\n", summary.c_str());
  EXPECT_EQ(fault, "");
  EXPECT_GT(best, 1.0f) << "walks on; " << Where();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayPlayerRandom, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace bay
