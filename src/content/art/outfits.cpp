/*
 * Holds a fixed table of character looks and gives read access to it, whole or by name. The table
 * is built once, on the first call to All, and stays unchanged in memory until the program shuts
 * down. Find goes through All, so either function may be called first and both hand out views of
 * the same entries. Callers therefore receive spans and pointers that they do not own and need not
 * free. Colours come from the shared palette, so a change to a palette constant reaches each
 * outfit that uses it.
 */
#include "content/art/outfits.h"

#include <vector>

namespace bay::outfits {
namespace {

using namespace palette;
using humanoid::HairStyle;
using humanoid::HatStyle;
using humanoid::LegStyle;
using humanoid::OuterStyle;
using humanoid::Outfit;
using humanoid::ShoeStyle;
using humanoid::TopStyle;

// Designated initialisers must follow the order in which Outfit declares its fields, so a new
// value has to go in at its proper place or the table will not compile. A field left out takes the
// default from Outfit: the jogger names no belt, for instance, and the hero no hat. Keep the hero
// in first place, as the header promises, and give each new entry a name of its own, since the
// name is the key for lookup.
std::vector<Outfit> MakeTable() {
  return {
      {.name = "Hero", .skin = kSkinTan, .hair = kHairBlack, .hairStyle = HairStyle::Short, .top = TopStyle::Jacket,
       .topColor = kHeroJacket, .shirtColor = kHeroAccent, .legColor = kDenimDark, .belt = true,
       .beltColor = kLeatherBlack, .shoes = ShoeStyle::Sneakers, .shoeColor = kHeroAccent, .accent = kChrome,
       .build = 1.05f},
      {.name = "CivilianOffice", .skin = kSkinFair, .hair = kHairBlond, .hairStyle = HairStyle::Short,
       .top = TopStyle::LongSleeve, .topColor = kSky, .legColor = kCharcoal, .belt = true, .shoes = ShoeStyle::Shoes,
       .shoeColor = kLeather, .glasses = true},
      {.name = "CivilianJogger", .skin = kSkinBrown, .hair = kHairBlack, .hairStyle = HairStyle::Ponytail,
       .top = TopStyle::TShirt, .topColor = kCoral, .legs = LegStyle::Shorts, .legColor = kCharcoal,
       .shoes = ShoeStyle::Sneakers, .shoeColor = kSneakerWhite, .build = 0.92f, .hips = 1.08f},
      {.name = "CivilianTourist", .skin = kSkinLight, .hair = kHairAuburn, .hairStyle = HairStyle::Short,
       .beard = true, .top = TopStyle::TShirt, .topColor = kMustard, .legs = LegStyle::Shorts, .legColor = kKhaki,
       .shoes = ShoeStyle::Sneakers, .shoeColor = kTeal, .hat = HatStyle::Cap, .hatColor = kTeal, .build = 1.1f},
      {.name = "CivilianStudent", .skin = kSkinDeep, .hair = kHairBlack, .hairStyle = HairStyle::Buzz,
       .top = TopStyle::Hoodie, .topColor = kPlum, .legColor = kDenim, .shoes = ShoeStyle::Sneakers,
       .shoeColor = kSneakerWhite},
      {.name = "CivilianElder", .skin = kSkinFair, .hair = kHairGrey, .hairStyle = HairStyle::Short, .beard = true,
       .top = TopStyle::Jacket, .topColor = kOlive, .shirtColor = kWhiteCotton, .legColor = kKhaki, .belt = true,
       .shoes = ShoeStyle::Shoes, .shoeColor = kLeather, .hat = HatStyle::Beanie, .hatColor = kBrick,
       .glasses = true},
      {.name = "CivilianWoman", .skin = kSkinLight, .hair = kHairBrown, .hairStyle = HairStyle::Long,
       .top = TopStyle::LongSleeve, .topColor = kTeal, .legColor = kDenimDark, .shoes = ShoeStyle::Shoes,
       .shoeColor = kBrick, .build = 0.9f, .hips = 1.1f},
      {.name = "Police", .skin = kSkinBrown, .hair = kHairBlack, .hairStyle = HairStyle::Buzz,
       .top = TopStyle::Uniform, .topColor = kPoliceShirt, .outer = OuterStyle::Vest, .outerColor = kPoliceNavy,
       .legColor = kPoliceNavy, .belt = true, .beltColor = kLeatherBlack, .shoes = ShoeStyle::Boots,
       .shoeColor = kLeatherBlack, .hat = HatStyle::PoliceCap, .hatColor = kPoliceNavy, .badge = true,
       .accent = kGold, .build = 1.05f},
      {.name = "PoliceOfficer", .skin = kSkinFair, .hair = kHairAuburn, .hairStyle = HairStyle::Ponytail,
       .top = TopStyle::Uniform, .topColor = kPoliceShirt, .legColor = kPoliceNavy, .belt = true,
       .beltColor = kLeatherBlack, .shoes = ShoeStyle::Shoes, .shoeColor = kLeatherBlack,
       .hat = HatStyle::PoliceCap, .hatColor = kPoliceNavy, .badge = true, .accent = kGold, .build = 0.95f},
      {.name = "GangRed", .skin = kSkinTan, .hair = kHairBlack, .hairStyle = HairStyle::Buzz, .beard = true,
       .top = TopStyle::TShirt, .topColor = kCharcoal, .outer = OuterStyle::Vest, .outerColor = kGangRed,
       .legColor = kDenimDark, .shoes = ShoeStyle::Boots, .shoeColor = kLeatherBlack, .hat = HatStyle::Bandana,
       .hatColor = kGangRed, .gloves = true, .build = 1.12f},
      {.name = "GangPurple", .skin = kSkinDeep, .hair = kHairBlack, .hairStyle = HairStyle::Short,
       .top = TopStyle::Hoodie, .topColor = kGangPurple, .legColor = kCharcoal, .shoes = ShoeStyle::Sneakers,
       .shoeColor = kGold, .hat = HatStyle::Cap, .hatColor = kLeatherBlack, .glasses = true},
      {.name = "Soldier", .skin = kSkinLight, .hair = kHairBrown, .hairStyle = HairStyle::Buzz,
       .top = TopStyle::LongSleeve, .topColor = kCamoGreen, .outer = OuterStyle::Tactical, .outerColor = kOliveDark,
       .legColor = kCamoTan, .belt = true, .beltColor = kOliveDark, .shoes = ShoeStyle::Boots,
       .shoeColor = kLeather, .hat = HatStyle::Helmet, .hatColor = kArmyGreen, .gloves = true,
       .gloveColor = kOliveDark, .accent = kMetalGrey, .build = 1.1f},
  };
}

}  // namespace

// The local static is initialised on the first call, and the language makes that step happen once
// even when threads arrive together. The span points into the vector, which is const and so never
// reallocates under a caller.
std::span<const humanoid::Outfit> All() {
  static const std::vector<humanoid::Outfit> table = MakeTable();
  return table;
}

// Compares whole names in table order, case included: "Police" finds that entry and not
// "PoliceOfficer", while "police" finds nothing and returns null, which callers must check for.
// The loop variable has to remain a reference, because the address returned must be that of the
// table entry and not of a local copy.
const humanoid::Outfit* Find(std::string_view name) {
  for (const auto& o : All())
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace bay::outfits
