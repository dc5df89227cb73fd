/*
 * Checks what equipping does to the three places that must agree: the saved loadout, the hero's
 * weapon set and the body part renderers. Items are created first, StartShop registers them, and
 * EquipItem, EquipWeapon or Give then makes the change. Skin reads the id recorded for a slot,
 * while Part reads what the model shows there, so a test can tell a wrong record from a wrong
 * picture. The body part tests also cover the renderer's own visibility rules, which dressing
 * relies on.
 */
#include "economy_fixture.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bay {
namespace {

class Equipment : public EconomyFixture {
 protected:
  // The material is named after the item, for example "Coat" gives "CoatMaterial", so a renderer's
  // materials tell which garment it wears. There is no mesh unless a test sets one.
  GameItemClothes& Clothes(const std::string& name, int id, std::vector<SkinSlot> slots) {
    GameItemClothes& c = Item<GameItemClothes>(name, id);
    c.OccupiedSlots = std::move(slots);
    c.SkinMaterials = {name + "Material"};
    return c;
  }
  // Returns the item id recorded for the slot, 0 when it is free. The result of Find is
  // dereferenced unchecked, so the key must be one the loadout holds.
  static int Skin(const char* key) { return *PlayerStoreProfile::CurrentLoadout().Skin.Find(key); }
  // Valid only for slots that the fixture's model has a renderer for: head, body, arms, thighs and
  // external body.
  BodyPartSkin& Part(SkinSlot slot) { return *helper->SlotRenderers.GetRenderer(slot); }
};

TEST_F(Equipment, PuttingOnClothesTakesOffEveryConflictingSkinWhole) {
  GameItemClothes& shirt = Clothes("Shirt", 1, {SkinSlot::Body});
  GameItemClothes& gloves = Clothes("Gloves", 2, {SkinSlot::Arms, SkinSlot::Thighs});
  GameItemAccessory& badge = Item<GameItemAccessory>("Badge", 3);
  badge.OccupiedSlots = {SkinSlot::Hat};
  gloves.RelatedAccesories = {&badge};
  // Overlaps the gloves on the arms only. The thighs and the badge on the hat slot are outside the
  // suit, yet they must be freed too, because a displaced item comes off whole.
  GameItemClothes& suit = Clothes("Suit", 4, {SkinSlot::Body, SkinSlot::Arms});
  StartShop();
  stuffManager->EquipItem(&shirt, false);
  stuffManager->EquipItem(&gloves, false);
  ASSERT_EQ(Skin("HatID"), 3);
  stuffManager->EquipItem(&suit, false);
  EXPECT_EQ(Skin("BodyID"), 4);
  EXPECT_EQ(Skin("ArmsID"), 4);
  EXPECT_EQ(Skin("UpperLegsID"), 0) << "every slot of the replaced gloves is freed";
  EXPECT_EQ(Skin("HatID"), 0) << "with their related accessory";
  stuffManager->EquipItem(&suit, false);
  EXPECT_EQ(Skin("BodyID"), 0) << "equipping again toggles it off";
  // Reloading replaces the record in memory with the stored one. Had the last toggle not been
  // written, ArmsID would come back as 4.
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(Skin("ArmsID"), 0) << "each change is saved";
}

TEST_F(Equipment, TheModelWearsWornClothesElseItsDefaults) {
  GameItemClothes& body = Clothes("DefaultBody", 10, {SkinSlot::Body});
  GameItemClothes& jacket = Clothes("DefaultJacket", 11, {SkinSlot::ExternalBody});
  jacket.HideByDefault = true;
  GameItemClothes& coat = Clothes("Coat", 12, {SkinSlot::Body, SkinSlot::ExternalBody});
  helper->DefaultClotheses = {&body, &jacket};
  StartShop();
  StuffManager::UpdateClothes();
  EXPECT_TRUE(Part(SkinSlot::Body).Enabled());
  EXPECT_EQ(Part(SkinSlot::Body).materials, std::vector<std::string>{"DefaultBodyMaterial"});
  EXPECT_FALSE(Part(SkinSlot::ExternalBody).Enabled()) << "a default hidden by default stays off";
  // The coat names two slots but has one material: the first slot shows it and the second is
  // switched off, even though a default jacket exists for that slot.
  stuffManager->EquipItem(&coat, true);
  EXPECT_EQ(Part(SkinSlot::Body).materials, std::vector<std::string>{"CoatMaterial"});
  EXPECT_FALSE(Part(SkinSlot::ExternalBody).Enabled()) << "the coat's second slot is switched off";
  // With false, equipping something already worn takes it off, and the default body returns.
  stuffManager->EquipItem(&coat, false);
  EXPECT_TRUE(Part(SkinSlot::Body).Enabled());
  EXPECT_EQ(Part(SkinSlot::Body).materials, std::vector<std::string>{"DefaultBodyMaterial"});
}

// Two conditions must both hold for the renderer to draw: the part is switched on and the piece
// has geometry. The steps below break one at a time.
TEST_F(Equipment, ABodyPartsRendererDrawsWhatItWearsOnlyWhileThePartIsOn) {
  SceneObject& o = SceneObject::Create("Top");
  auto& renderer = o.Add<SkinnedMeshRenderer>();
  auto& part = o.Add<BodyPartSkin>();
  auto piece = [](const char* name, bool empty) {
    MeshData d;
    d.name = name;
    if (!empty) {
      d.positions = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
      d.indices = {0, 1, 2};
    }
    return std::make_shared<const MeshData>(std::move(d));
  };
  auto shirt = piece("Shirt", false), coat = piece("Coat", false), nothing = piece("Nothing", true);
  part.Wear(shirt, {});
  ASSERT_TRUE(renderer.mesh);
  EXPECT_EQ(renderer.mesh->Name(), "Shirt");
  EXPECT_EQ(BodyPartSkin::MeshOf(shirt), renderer.mesh) << "one drawable mesh per piece, shared by every model";
  part.SetEnabled(false);
  EXPECT_FALSE(renderer.Enabled());
  // The mesh is swapped even while the part is off; only the drawing waits. That is why the coat,
  // not the shirt, appears when the part is switched on again.
  part.Wear(coat, {});
  EXPECT_FALSE(renderer.Enabled()) << "a piece put on a switched-off part stays unseen";
  part.SetEnabled(true);
  EXPECT_TRUE(renderer.Enabled());
  EXPECT_EQ(renderer.mesh->Name(), "Coat") << "and shows once the part is on";
  part.Wear(nothing, {});
  EXPECT_FALSE(renderer.Enabled()) << "an empty piece draws nothing";
}

// A tee picked in the wardrobe is worn in place of the top: the top's renderer stays hidden under it, however the
// shop re-dresses the part meanwhile, and shows again once the last piece over it goes.
TEST_F(Equipment, APieceWornInPlaceOfAPartHidesItUntilTheLastSuchPieceGoes) {
  GameItemClothes& hoodie = Clothes("Hoodie", 30, {SkinSlot::Body});
  // One triangle is enough, but it is needed: a piece without geometry would keep the renderer off
  // and the covering could not be observed.
  hoodie.SkinMesh = [] {
    MeshData d;
    d.positions = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    d.indices = {0, 1, 2};
    return std::make_shared<const MeshData>(std::move(d));
  }();
  StartShop();
  BodyPartSkin& top = Part(SkinSlot::Body);
  auto& renderer = top.Owner().Add<SkinnedMeshRenderer>();
  stuffManager->EquipItem(&hoodie, true);
  ASSERT_TRUE(renderer.Enabled());
  SceneObject& tee = SceneObject::Create("Tee");
  SceneObject& other = SceneObject::Create("OtherTee");
  for (SceneObject* piece : {&tee, &other}) {
    // Switched off before the covering component is added, so neither tee covers the top until the
    // test activates it.
    piece->SetActive(false);
    piece->Add<CoversBodyPart>().part = top;
  }
  tee.SetActive(true);
  EXPECT_FALSE(renderer.Enabled()) << "the tee hides the hoodie's sleeves with the rest of it";
  StuffManager::UpdateClothes();
  EXPECT_FALSE(renderer.Enabled()) << "re-dressing the part keeps it under the tee";
  // The second tee goes on before the first comes off, so the number of covering pieces runs 1, 2,
  // 1, 0 and the top may return only at the last step.
  other.SetActive(true);
  tee.SetActive(false);
  EXPECT_FALSE(renderer.Enabled()) << "one piece still covers it";
  other.SetActive(false);
  EXPECT_TRUE(renderer.Enabled());
}

TEST_F(Equipment, AnAccessoryIsDrawnOnceAtItsFirstSlot) {
  GameItemAccessory& hat = Item<GameItemAccessory>("Hat", 20);
  hat.OccupiedSlots = {SkinSlot::Hat, SkinSlot::Glass};
  hat.ModelPrefab = &SceneObject::CreateTemplate("HatModel");
  // Has no ModelPrefab, so putting it on logs the missing-model error counted below. It shares
  // only the glass slot with the hat, which is enough to free HatID as well.
  GameItemAccessory& noModel = Item<GameItemAccessory>("Glasses", 21);
  noModel.OccupiedSlots = {SkinSlot::Glass};
  StartShop();
  stuffManager->EquipItem(&hat, true);
  ASSERT_EQ(helper->HatPlaceholder->ChildCount(), 1);
  EXPECT_EQ(helper->HatPlaceholder->Child(0)->transform.LocalPosition(), kVec3Zero);
  EXPECT_EQ(helper->GlassPlaceholder->ChildCount(), 0);
  stuffManager->EquipItem(&noModel, true);
  EXPECT_EQ(Skin("HatID"), 0) << "the glasses displaced the hat from both its slots";
  EXPECT_EQ(CountLogged(LogLevel::Error, "Accesorry model doesn't exist."), 2) << "hero and stand-in ragdoll";
}

TEST_F(Equipment, SceneStartReequipsOnlyWeaponsAndSkinsOfTheRightKind) {
  GameItemWeapon& pistol = Item<GameItemWeapon>("Pistol", 1);
  pistol.Weapon = &WeaponTemplate(WeaponTypes::Pistol);
  GameItemClothes& shirt = Clothes("Shirt", 2, {SkinSlot::Body});
  // Written and saved before StartShop, because starting the shop is what re-equips from the
  // record. Id 1 is the pistol and id 2 the shirt, so WeaponSlot0 and HeadID each point at an item
  // of the wrong kind, while WeaponSlot1 and BodyID are right.
  Loadout& stored = PlayerStoreProfile::CurrentLoadout();
  stored.Weapons.Set("WeaponSlot0", 2);
  stored.Weapons.Set("WeaponSlot1", 1);
  stored.Weapons.Set("WeaponSlot2", 0);
  stored.Skin.Set("BodyID", 2);
  stored.Skin.Set("HeadID", 1);
  PlayerStoreProfile::SaveLoadout();
  StartShop();
  EXPECT_TRUE(weapons->WeaponSet.SlotIsEmpty(0)) << "a clothes id in a weapon slot is skipped";
  EXPECT_EQ(weapons->WeaponSet.Slots[1].WeaponPrefab.Get(), &pistol.Weapon->Owner());
  EXPECT_EQ(Part(SkinSlot::Body).materials, std::vector<std::string>{"ShirtMaterial"});
  EXPECT_EQ(Skin("HeadID"), 1) << "a weapon id in a skin slot is left alone";
  (void)shirt;
}

TEST_F(Equipment, WeaponsGoToAFreeSlotOfTheirTypeAndTheirOwnSlotTakesThemOff) {
  GameItemWeapon& rifle = Item<GameItemWeapon>("Rifle", 1);
  rifle.Weapon = &WeaponTemplate(WeaponTypes::Rifle);
  GameItemWeapon& heavy = Item<GameItemWeapon>("Heavy", 2);
  heavy.Weapon = &WeaponTemplate(WeaponTypes::Heavy);
  StartShop();
  // The hero has melee, additional and main slots, none of which takes a heavy weapon.
  EXPECT_FALSE(StuffManager::CanEquipInstantly(heavy, false)) << "no heavy slot";
  EXPECT_TRUE(StuffManager::CanEquipInstantly(heavy, true));
  shop->Give(&rifle, false);
  EXPECT_EQ(weapons->WeaponSet.Slots[2].WeaponPrefab.Get(), &rifle.Weapon->Owner());
  // Naming the slot the rifle already sits in empties it and writes 0 to the loadout, the value
  // for a free slot.
  stuffManager->EquipWeapon(&rifle, 2, false);
  EXPECT_TRUE(weapons->WeaponSet.SlotIsEmpty(2));
  EXPECT_EQ(*PlayerStoreProfile::CurrentLoadout().Weapons.Find("WeaponSlot2"), 0);
}

TEST_F(Equipment, KindsWithoutAnEquipEffectAreRefusedAndTheLoadoutIsSaved) {
  GameItem& money = Item<GameItem>("Cash", 1);
  money.Type = ItemsTypes::Money;
  GameItem& fake = Item<GameItem>("Fake", 2);
  // The type claims a weapon while the object is a plain GameItem, so the type passes and the
  // conversion to a weapon item fails, with a warning.
  fake.Type = ItemsTypes::Weapon;
  StartShop();
  // Removing the key first makes its return proof that EquipItem saved the loadout even though it
  // refused the item.
  Preferences::DeleteKey("Loadout");
  stuffManager->EquipItem(&money, true);
  EXPECT_EQ(CountLogged(LogLevel::Error, "Unknown item type"), 1);
  EXPECT_TRUE(Preferences::HasKey("Loadout"));
  stuffManager->EquipItem(&fake, true);
  EXPECT_EQ(CountLogged(LogLevel::Warning, "Trying to proceed unknown item as weapon."), 1);
}

TEST_F(Equipment, PacksAndBonusesPayOut) {
  GameItemBonus& cash = Item<GameItemBonus>("Cash", 1);
  cash.BonusValue = 500;
  cash.ShopVariables.MaxAmount = 0;
  GameItemBonus& vip = Item<GameItemBonus>("Vip", 2);
  vip.BonusType = BonusTypes::VIP;
  vip.BonusValue = 3;
  GameItemPack& pack = Item<GameItemPack>("Pack", 3);
  pack.ShopVariables.InstantEquip = true;
  pack.PackedItems = {&cash, &vip};
  cash.ShopVariables.InstantEquip = vip.ShopVariables.InstantEquip = true;
  StartShop();
  // Giving the pack passes on its contents: 500 money and VIP level 3. The VIP bonus then counts
  // as bought in its own right.
  shop->Give(&pack, false);
  EXPECT_EQ(PlayerInfoManager::Money(), 500);
  EXPECT_EQ(PlayerInfoManager::VipLevel(), 3);
  EXPECT_TRUE(ShopManager::BoughtAlredy(vip));
}

}  // namespace
}  // namespace bay
