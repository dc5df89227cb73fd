#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "camera_input/rig/view_lens.h"
#include "economy/booth/ammo_shop.h"
#include "economy/booth/weapon_booth.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "missions/authoring/qwest_maker.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/audio/audio_mixer.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/aiming/target_manager.h"
#include "platform/storage/preferences.h"
#include "play/economy_support.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "runtime/hub/game_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

using namespace content::item_ids;
using namespace play::economy;

class PlayEconomyStreet : public ::testing::Test {
 protected:
  void TearDown() override { AudioMixer::Main().Reset(); }
  GameDriver driver{play::At("Game", "")};
};

/// The nearest lying health pack of that size to a point, or none.
SceneObject* PackNear(const Vec3& at, float within) {
  std::vector<HealthPickup*> packs;
  for (SceneObject* root : SceneManager::Active()->Roots()) root->GetAllInChildren<HealthPickup>(packs);
  for (HealthPickup* p : packs)
    if (Length(p->Owner().transform.Position() - at) < within) return &p->Owner();
  return nullptr;
}

/// A drawn part of `body` (a mesh or a skin on show) that `lens` takes in, or "" for none.
std::string PartInView(SceneObject& body, const Camera& lens) {
  std::vector<MeshRenderer*> meshes;
  body.GetAllInChildren<MeshRenderer>(meshes);
  for (const MeshRenderer* r : meshes)
    if (r->Enabled() && r->drawnInViews && lens.IsVisible(r->WorldBounds())) return r->Owner().Name();
  std::vector<SkinnedMeshRenderer*> skins;
  body.GetAllInChildren<SkinnedMeshRenderer>(skins);
  for (const SkinnedMeshRenderer* r : skins)
    if (r->Enabled() && r->drawnInViews && lens.IsVisible(r->WorldBounds())) return r->Owner().Name();
  return "";
}

/// A part of `body` that the views leave out, or "" when they draw all of it.
std::string UndrawnPart(SceneObject& body) {
  std::vector<MeshRenderer*> meshes;
  body.GetAllInChildren<MeshRenderer>(meshes, true);
  for (const MeshRenderer* r : meshes)
    if (!r->drawnInViews) return r->Owner().Name();
  std::vector<SkinnedMeshRenderer*> skins;
  body.GetAllInChildren<SkinnedMeshRenderer>(skins, true);
  for (const SkinnedMeshRenderer* r : skins)
    if (!r->drawnInViews) return r->Owner().Name();
  return "";
}

TEST_F(PlayEconomyStreet, AHealthPackWaitsWhileTheHeroIsWellAndHealsAFifthOnceHurtAndAFallenGunmansRoundsAreTaken) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  Player* hero = PlayerManager::Instance()->GetPlayer();
  SceneObject& body = hero->Owner();
  const Vec3 start = body.transform.Position();
  SceneObject* pack = PackNear(start, 10);
  ASSERT_TRUE(pack) << "a small pack lies a few steps along the street";
  const Vec3 packAt = pack->transform.Position();
  auto onIt = [&] {
    return Length(Vec3(body.transform.Position().x - packAt.x, 0, body.transform.Position().z - packAt.z)) < 0.3f;
  };
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return packAt; }, onIt, 15));
  driver.Step(5);
  EXPECT_TRUE(pack->ActiveInHierarchy()) << "at full health the pack stays where it lies";
  EXPECT_EQ(hero->Health.Current, hero->Health.Max);

  // Hurt, he walks off and back onto it.
  hero->Health.Current = 500;
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return start; }, [&] { return Length(body.transform.Position() - start) < 1.5f; }, 15));
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return packAt; }, [&] { return !pack->ActiveInHierarchy(); }, 15));
  EXPECT_NEAR(hero->Health.Current, 500 + 0.2f * hero->Health.Max, 1) << "a small pack heals a fifth";

  // A gunman fell here: his rounds lie on the pavement and walking over them fills the reserve.
  Vec3 drop = body.transform.Position() + body.transform.Forward() * 3.0f;
  PickUpManager::Instance().GenerateBulletsOnPoint(drop, AmmoTypes::mm9);
  int before = AmmoManager::Instance()->Reserve(AmmoTypes::mm9);
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return drop; }, [&] { return AmmoManager::Instance()->Reserve(AmmoTypes::mm9) > before; },
      15));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Hurt while he stands on a pack he could not take at full health, the hero takes it where he stands.
TEST_F(PlayEconomyStreet, AHeroHurtWhileStandingOnAHealthPackTakesItWithoutSteppingOff) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  Player* hero = PlayerManager::Instance()->GetPlayer();
  SceneObject& body = hero->Owner();
  SceneObject* pack = PackNear(body.transform.Position(), 10);
  ASSERT_TRUE(pack);
  const Vec3 packAt = pack->transform.Position();
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return packAt; },
      [&] {
        return Length(Vec3(body.transform.Position().x - packAt.x, 0, body.transform.Position().z - packAt.z)) < 0.3f;
      },
      15));
  driver.Step(30);
  ASSERT_TRUE(pack->ActiveInHierarchy()) << "at full health the pack stays where it lies";
  hero->Health.Current = 500;
  EXPECT_TRUE(driver.WaitUntil([&] { return !pack->ActiveInHierarchy(); }, 1)) << "taken where he stands";
  EXPECT_GT(hero->Health.Current, 500);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyStreet, ABatLyingByTheHousesMetroIsTakenIntoAFreeSlotAndOwned) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  SceneObject& hero = PlayerManager::Instance()->GetPlayer()->Owner();
  SceneObject* spot = SceneObject::Find("BatSpot", true);
  ASSERT_NE(spot, nullptr) << "a bat lies in the city";
  ObjectRespawner* respawner = spot->Get<ObjectRespawner>();
  ASSERT_NE(respawner, nullptr);
  GameItem* bat = ItemsManager::GetItem(kBat);
  ASSERT_NE(bat, nullptr);
  ASSERT_FALSE(ShopManager::BoughtAlredy(*bat));
  ASSERT_FALSE(StuffManager::AlredyEquiped(*bat));
  const Vec3 at = spot->transform.Position();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(-4, 0, 0), kQuatIdentity);
  ASSERT_TRUE(driver.WaitUntil([respawner] { return respawner->ControlledObject() != nullptr; }, 6))
      << "the bat lies at its spot once the hero is near";
  play::ShotIfAsked(driver, "bat_pick_up");
  Ref<SceneObject> lying = respawner->ControlledObject();
  ASSERT_TRUE(WalkTo(driver, hero, [at] { return at; }, [&lying] { return !lying || !lying->ActiveInHierarchy(); }, 10));
  driver.Step(2);
  EXPECT_TRUE(ShopManager::BoughtAlredy(*bat)) << "it is his now, without paying";
  std::string key;
  EXPECT_TRUE(StuffManager::AlredyEquiped(*bat, key)) << "it went into a free slot";
  EXPECT_EQ(key.rfind("WeaponSlot", 0), 0u);
  EXPECT_TRUE(Shows("Baseball Bat")) << "the feed names what he found";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyStreet, ACarDrivenOverAFallenPassersByMoneyPaysItOnceThroughAllItsColliders) {
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = PlayerManager::Instance()->GetPlayer();
  // The front car of the row by the spawn has the open street before it.
  SceneObject* first = NearestCar(hero->Owner().transform.Position());
  ASSERT_TRUE(first);
  SceneObject* car = NearestCar(first->transform.Position() + first->transform.Forward() * 13.0f);
  if (!car || car == first) car = first;
  Transform& c = car->transform;
  hero->Owner().transform.SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "in the driver's seat";

  // A passer-by fell in the street ahead and dropped his money.
  Vec3 drop = c.Position() + c.Forward() * 9.0f;
  PickUpManager::Instance().GenerateMoneyOnPoint(drop);
  Ref<PickUp> note = PickUpManager::Instance().DroppedPickups().back();
  ASSERT_TRUE(note);
  const int before = PlayerInfoManager::Money();
  driver.SetKey(Key::W, true);
  bool over = driver.WaitUntil([&] { return Dot(c.Position() - drop, c.Forward()) > 4; }, 6);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(over) << "the car drove over the spot";
  driver.Wait(1);
  const int gained = PlayerInfoManager::Money() - before;
  EXPECT_GE(gained, PickUpManager::MinMoney);
  EXPECT_LE(gained, PickUpManager::MaxMoney) << "paid once, though the car touches it with several colliders";
  EXPECT_TRUE(!note || !note->Owner().ActiveInHierarchy()) << "the note is gone";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyStreet, ThePauseOutfitButtonsPutTheNextPieceOnTheHeroAndACapTakesTheHairsPlace) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerDressManager* dress = SceneObject::Find("Hero")->Get<PlayerDressManager>();
  ASSERT_TRUE(dress);
  auto tap = [&](std::string_view what) {
    play::TapOrFail(driver, what);
    driver.Step(2);
  };
  // The buttons show the world with no veil: the on-screen controls go while they are up, and come back after.
  auto controlsShow = [] {
    SceneObject* fire = SceneObject::Find("Fire");
    return fire && Ui::Current()->IsVisible(*fire);
  };
  ASSERT_TRUE(controlsShow());
  const Input& in = *Input::Current();
  ASSERT_TRUE(in.CursorCaptured()) << "in play the mouse looks round";
  tap("PauseButton");
  tap("PauseOutfitButton");
  EXPECT_FALSE(controlsShow());
  EXPECT_FALSE(in.CursorCaptured()) << "the mouse is free to press the buttons, Back among them";
  tap("NextHair");
  EXPECT_EQ(Shown(dress->hair), 1);
  tap("NextBag");
  tap("NextBag");
  EXPECT_EQ(Shown(dress->bags), 2);
  EXPECT_EQ(Preferences::GetInt("Bag"), 2) << "stored as pressed";
  // A tee is worn in place of the top, sleeves and all, and the bare arms show below its own.
  auto draws = [](const char* part) {
    SceneObject* o = SceneObject::Find("Hero")->FindDeep(part);
    SkinnedMeshRenderer* r = o ? o->Get<SkinnedMeshRenderer>() : nullptr;
    return r && r->Enabled();
  };
  ASSERT_TRUE(draws("Top"));
  tap("NextShirt");
  EXPECT_EQ(Shown(dress->shirts), 1);
  EXPECT_FALSE(draws("Top"));
  EXPECT_TRUE(draws("Skin"));
  for (size_t i = 1; i < dress->shirts.size(); ++i) tap("NextShirt");
  EXPECT_EQ(Shown(dress->shirts), 0);
  EXPECT_TRUE(draws("Top")) << "with no tee the top is back";
  tap("NextCap");
  EXPECT_EQ(Shown(dress->cap), 1);
  EXPECT_EQ(Shown(dress->hair), -1) << "a cap hides every hair piece";
  EXPECT_EQ(Preferences::GetInt("Hair"), 0);
  play::ShotIfAsked(driver, "outfit_buttons");
  tap("OutfitBack");
  EXPECT_TRUE(play::Shows("ResumeButton"));
  // The back key leaves the buttons for the pause card too, as it leaves every other screen.
  tap("PauseOutfitButton");
  Press(driver, Key::Escape);
  driver.Step(2);
  EXPECT_TRUE(play::Shows("ResumeButton")) << "Escape goes back to the pause card";
  tap("ResumeButton");
  EXPECT_TRUE(controlsShow());
  EXPECT_TRUE(in.CursorCaptured()) << "and back in play it looks round again";
  // Knocked over, he lies in the cap and bag he walked in.
  Player* hero = PlayerManager::Instance()->Player.Get();
  ASSERT_TRUE(hero);
  SceneObject* fallen = hero->ReplaceOnRagdoll(true, false);
  ASSERT_TRUE(fallen);
  driver.Step(2);
  PlayerDressManager* lying = fallen->Get<PlayerDressManager>();
  ASSERT_TRUE(lying) << "the ragdoll carries the wardrobe's pieces";
  EXPECT_EQ(Shown(lying->cap), 1);
  EXPECT_EQ(Shown(lying->bags), 2);
  EXPECT_LE(Shown(lying->hair), 0) << "the empty piece at most: the cap took the hair's place";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The phone's outfit app changes the same pieces in the street, without the pause; its highlights go when it closes.
TEST_F(PlayEconomyStreet, ThePhonesClothesButtonsPutTheNextPieceOnTheHeroWithoutAPause) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerDressManager* dress = SceneObject::Find("Hero")->Get<PlayerDressManager>();
  ASSERT_TRUE(dress);
  auto tap = [&](std::string_view what) {
    play::TapOrFail(driver, what);
    driver.Step(2);
  };
  tap("PhoneButton");
  tap("OutfitApp");
  tap("OutfitClothes");
  tap("PhoneNextHair");
  tap("PhoneNextShirt");
  EXPECT_EQ(Shown(dress->shirts), 1);
  EXPECT_EQ(Preferences::GetInt("Shirts"), 1) << "stored as pressed";
  tap("PhoneNextCap");
  EXPECT_EQ(Shown(dress->cap), 1);
  EXPECT_EQ(Shown(dress->hair), -1) << "a cap hides every hair piece";
  EXPECT_EQ(Preferences::GetInt("Hair"), 0);
  EXPECT_GT(Time::Scale(), 0) << "the street goes on";
  SceneObject* mark = SceneObject::Find("PhoneNextCap")->FindDeep("Highlight");
  ASSERT_TRUE(mark);
  EXPECT_TRUE(mark->ActiveSelf()) << "the kind last pressed is marked";
  tap("PhoneClothesBack");
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_TRUE(play::Shows("OutfitClothes")) << "back on the outfit app";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyStreet, AtTheWeaponBoothTheHeroLooksThroughTheGunsBuysThePistolAndWalksOn) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInfoManager::SetMoney(1000);
  SceneObject& body = PlayerManager::Instance()->GetPlayer()->Owner();
  SceneObject* front = SceneObject::Find("BoothFront");
  ASSERT_TRUE(front);
  const Vec3 spot = front->transform.Position();
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return spot; }, [] { return play::Shows("BoothBuy"); }, 20))
      << "stepping up to the counter across the street offers its guns";
  EXPECT_EQ(CameraManager::Instance()->GetCurrentCameraMode()->Type(), Modes::Type::Shop) << "the view looks at it";
  // Within a second the view stands at its viewpoint before the counter, no longer behind the hero's head.
  driver.Wait(1);
  SceneObject* viewpoint = SceneObject::Find("Position Finder", true);
  ASSERT_TRUE(viewpoint);
  EXPECT_LT(Distance(CameraManager::Instance()->Camera().transform.Position(), viewpoint->transform.Position()), 0.25f);
  EXPECT_EQ(TextIn("BoothItem"), "Pistol");
  GameItem* pistol = ItemsManager::GetItem(kPistol);
  EXPECT_EQ(TextIn("BoothPrice"), std::to_string(ShopManager::ShownPrice(*pistol)));
  std::string why;
  ASSERT_TRUE(driver.Tap("BoothNext", &why)) << why;
  driver.Step(2);
  EXPECT_EQ(TextIn("BoothItem"), "Shotgun");
  EXPECT_EQ(TextIn("BoothPrice"), "Reach level 2");
  driver.Wait(1);
  play::ShotIfAsked(driver, "weapon_booth");
  ASSERT_TRUE(driver.Tap("BoothPrevious", &why)) << why;
  driver.Step(2);
  ASSERT_TRUE(driver.Tap("BoothBuy", &why)) << why;
  driver.Step(2);
  EXPECT_TRUE(ShopManager::BoughtAlredy(kPistol));
  EXPECT_EQ(PlayerInfoManager::Money(), 1000 - ShopManager::ChargedPrice(*pistol));
  EXPECT_EQ(PistolSlot(), 2) << "in the first free sidearm slot";
  EXPECT_EQ(TextIn("BoothPrice"), "Owned");
  ASSERT_TRUE(driver.Tap("BoothLeave", &why)) << why;
  driver.Step(2);
  EXPECT_FALSE(play::Shows("BoothBuy"));
  EXPECT_NE(CameraManager::Instance()->GetCurrentCameraMode()->Type(), Modes::Type::Shop) << "the view comes back";
  EXPECT_EQ(UndrawnPart(body), "") << "and shows all of him again";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Short of money at the booth, the card says by how much, in the colour of what is out of reach, and Buy takes
// nothing.
TEST_F(PlayEconomyStreet, AtTheWeaponBoothAGunHeCannotPayForSaysHowMuchMoreIsNeededAndIsNotSold) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInfoManager::SetMoney(100);
  SceneObject& body = PlayerManager::Instance()->GetPlayer()->Owner();
  const Vec3 spot = SceneObject::Find("BoothFront")->transform.Position();
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return spot; }, [] { return play::Shows("BoothBuy"); }, 20));
  ASSERT_EQ(TextIn("BoothItem"), "Pistol");
  const int price = ShopManager::ShownPrice(*ItemsManager::GetItem(kPistol));
  EXPECT_EQ(TextIn("BoothPrice"), std::to_string(price) + ": " + std::to_string(price - 100) + " more needed");
  const WeaponBooth* booth = SceneObject::Find("BoothFront")->Get<WeaponBooth>();
  EXPECT_EQ(SceneObject::Find("BoothPrice")->Get<Text>()->color, booth->OutOfReachColor);
  play::ShotIfAsked(driver, "weapon_booth_short");
  ASSERT_TRUE(driver.Tap("BoothBuy"));
  driver.Step(2);
  EXPECT_FALSE(ShopManager::BoughtAlredy(kPistol));
  EXPECT_EQ(PlayerInfoManager::Money(), 100);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The gun on offer rises off the rack towards the customer, and the view looks down on it from a standing man's eye
// over the counter: each gun, the pistol as the launcher, spans a fair share of the view's width, on a 4:3 screen as
// on a 16:9 one, whole and clear above the booth's card, and the counter top shows under it rather than its front
// face. No crosshair covers it, nor the customer himself, though he steps right up to the counter, under the long
// guns' viewpoints.
class PlayWeaponBoothView : public ::testing::TestWithParam<IVec2> {
 protected:
  void TearDown() override { AudioMixer::Main().Reset(); }
};

TEST_P(PlayWeaponBoothView, EachGunOnOfferFillsAFairShareOfTheViewSeenFromAbove) {
  DriverOptions options = play::At("Game", "");
  options.width = GetParam().x;
  options.height = GetParam().y;
  GameDriver driver(options);
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  // He comes with the pistol in hand, its crosshair on show.
  PlayerInfoManager::SetMoney(1000);
  ASSERT_TRUE(ShopManager::Buy(ItemsManager::GetItem(kPistol)));
  ASSERT_TRUE(play::PickOnTheWheel(driver, 2));
  const TargetManager* targets = TargetManager::Instance();
  ASSERT_TRUE(targets && targets->CrosshairImage);
  ASSERT_TRUE(driver.WaitUntil([&] { return targets->CrosshairImage->Enabled(); }, 2));
  SceneObject& body = PlayerManager::Instance()->GetPlayer()->Owner();
  SceneObject* front = SceneObject::Find("BoothFront");
  ASSERT_TRUE(front);
  const Vec3 spot = front->transform.Position();
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return spot; }, [] { return play::Shows("BoothBuy"); }, 20));
  // The booth's view looks over the counter: forward is up against it.
  Hold(driver, Key::W, 1.5f);
  ASSERT_TRUE(play::Shows("BoothBuy")) << "still at the booth, against its counter";
  const AmmoShop* rack = SceneObject::Find("WeaponBooth")->Get<AmmoShop>();
  ASSERT_TRUE(rack);
  const Rect card = SceneObject::Find("WeaponBoothPanel")->Get<RectTransform>()->ScreenRect();
  const Vec2 screen(Camera::ScreenSize());
  for (size_t i = 0; i < rack->Weapons.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(driver.Tap("BoothNext"));
    }
    driver.Wait(2.5f);
    const std::string name = TextIn("BoothItem");
    play::ShotIfAsked(driver, "weapon_booth_" + std::to_string(i));
    SceneObject& view = CameraManager::Instance()->Camera();
    Camera& lens = ViewLens::Of(view);
    Aabb gun;
    std::vector<MeshRenderer*> parts;
    rack->Weapons[i].WeaponObject->GetAllInChildren<MeshRenderer>(parts);
    for (MeshRenderer* r : parts) gun.Encapsulate(r->WorldBounds());
    ASSERT_FALSE(gun.IsEmpty()) << name;
    Vec2 low(1e9f), high(-1e9f);
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1) ? gun.max.x : gun.min.x, (c & 2) ? gun.max.y : gun.min.y,
                        (c & 4) ? gun.max.z : gun.min.z);
      const Vec3 at = lens.WorldToScreenPoint(corner);
      ASSERT_GT(at.z, 0) << name << " lies in front of the view";
      low = glm::min(low, Vec2(at));
      high = glm::max(high, Vec2(at));
    }
    const float share = (high.x - low.x) / screen.x;
    EXPECT_GE(share, 0.25f) << name << " spans a fair share of the width";
    EXPECT_LE(share, 0.65f) << name << " leaves room round it on a narrower screen too";
    EXPECT_TRUE(low.x >= 0 && high.x <= screen.x && high.y <= screen.y) << name << " is whole in the view";
    EXPECT_GT(low.y, card.Max().y) << name << " stands clear above the card";
    EXPECT_FALSE(targets->CrosshairImage->Enabled()) << name << ": no crosshair over the goods";
    EXPECT_EQ(PartInView(body, lens), "") << name << ": the customer shows in the view";
    const float down = glm::degrees(std::asin(-view.transform.Forward().y));
    EXPECT_TRUE(down > 15 && down < 45) << name << ": the view looks down on it at " << down << " degrees";
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayWeaponBoothView, ::testing::Values(IVec2{1280, 720}, IVec2{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// A car stands at the kerb with its driver's door at the counter. Getting in from the booth's view, the hero drives
// with the car's view; stepping out there brings the booth's view back, and getting in again the car's.
TEST_F(PlayEconomyStreet, GettingIntoACarStraightFromTheWeaponBoothDrivesWithTheCarsView) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  SceneObject& body = PlayerManager::Instance()->GetPlayer()->Owner();
  SceneObject* front = SceneObject::Find("BoothFront");
  ASSERT_TRUE(front);
  SceneObject* car = NearestCar(front->transform.Position());
  ASSERT_TRUE(car);
  DrivableVehicle* vehicle = car->Get<DrivableVehicle>();
  ASSERT_TRUE(vehicle && !vehicle->VehiclePoints.EnterFromPositions.empty());
  // Heading west, its left side faces the counter; moved so the driver's door opens into the booth's trigger.
  const Quat west = LookRotation(Vec3(-1, 0, 0));
  car->transform.SetPositionAndRotation(front->transform.Position() + Vec3(0, 0, 4), west);
  const Vec3 door = vehicle->VehiclePoints.EnterFromPositions[0]->transform.Position();
  Vec3 at = car->transform.Position() + (front->transform.Position() - door) * Vec3(1, 0, 1) + Vec3(0, 0, 0.3f);
  at.y = front->Parent()->transform.Position().y + 0.2f;
  car->transform.SetPositionAndRotation(at, west);
  if (Rigidbody* carBody = car->Get<Rigidbody>()) carBody->Teleport(at, west, true);
  driver.Wait(1);
  auto view = [] { return CameraManager::Instance()->GetCurrentCameraMode()->Type(); };
  auto getIn = [&] {
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 8)) << "the car is offered";
    Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "sat in the car";
    driver.Wait(0.5f);
    EXPECT_NE(view(), Modes::Type::Shop);
    EXPECT_NE(view(), Modes::Type::ThirdPerson) << "not the on-foot view";
    EXPECT_TRUE(GameManager::playerIsDriving);
    EXPECT_EQ(UndrawnPart(body), "") << "he shows at the wheel";
  };
  // He steps up to the counter from the west, clear of the car.
  interactions->TeleportPlayerToPosition(front->transform.Position() + Vec3(-5, -0.9f, 0), LookRotation(Vec3(1, 0, 0)));
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return front->transform.Position(); }, [] { return play::Shows("BoothBuy"); }, 10));
  ASSERT_EQ(view(), Modes::Type::Shop);
  getIn();
  play::ShotIfAsked(driver, "booth_car_view");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && body.transform.Parent() == nullptr; }, 6));
  EXPECT_TRUE(driver.WaitUntil([&] { return view() == Modes::Type::Shop; }, 3)) << "out into the booth's view";
  getIn();
  // Driven off down the street and out again, the booth's card is gone and the aim pad it put away is back.
  const Vec3 away = car->transform.Position() + Vec3(-30, 0, 0);
  car->transform.SetPositionAndRotation(away, west);
  if (Rigidbody* carBody = car->Get<Rigidbody>()) carBody->Teleport(away, west, true);
  driver.Wait(1);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && body.transform.Parent() == nullptr; }, 6));
  driver.Wait(1);
  EXPECT_FALSE(Shows("BoothBuy"));
  EXPECT_TRUE(Ui::Current()->IsVisible(*SceneObject::Find("AimPad", true)));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
