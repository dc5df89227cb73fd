/*
 * Pairs each weapon name value with its text and finds the text by value. The enum and the table
 * are kept in step by hand, so a member added to the enum needs an entry in the table as well. The
 * weapon wheel uses the lookup to label its request for a rewarded video.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace bay {

/// Weapon names; member names are shown to the player, used in analytics and, in an older scheme, stored keys.
enum class WeaponNameList {
  SuperKick = -11,
  Ability = -10,
  Any = -2,
  None = -1,
  Fists = 0,
  Baton = 1,
  Bat = 2,
  SmallKnife = 3,
  Crowbar = 4,
  GolfClub = 5,
  Knife = 6,
  Axe = 7,
  Glock = 8,
  Magnum = 9,
  DesertEagle = 10,
  Ak74 = 11,
  M4A1 = 12,
  PKM = 13,
  Shotgun = 14,
  ShortShotgun = 15,
  SPAS = 16,
  Uzi = 17,
  Launcher = 18,
  Blaster = 19,
  Lasergun = 20,
  Railgun = 21,
  FLASH = 22,
  RPG = 23,
  Minigun = 24,
  PlasmaBlades = 25,
};

// The 30 entries are the 4 negative values plus Fists to PlasmaBlades, 0 to 25. The size is
// written out, so a new entry must raise it too, or the initializer no longer fits.
inline constexpr std::array<std::pair<WeaponNameList, std::string_view>, 30> kWeaponNameListNames{{
    {WeaponNameList::SuperKick, "SuperKick"},
    {WeaponNameList::Ability, "Ability"},
    {WeaponNameList::Any, "Any"},
    {WeaponNameList::None, "None"},
    {WeaponNameList::Fists, "Fists"},
    {WeaponNameList::Baton, "Baton"},
    {WeaponNameList::Bat, "Bat"},
    {WeaponNameList::SmallKnife, "SmallKnife"},
    {WeaponNameList::Crowbar, "Crowbar"},
    {WeaponNameList::GolfClub, "GolfClub"},
    {WeaponNameList::Knife, "Knife"},
    {WeaponNameList::Axe, "Axe"},
    {WeaponNameList::Glock, "Glock"},
    {WeaponNameList::Magnum, "Magnum"},
    {WeaponNameList::DesertEagle, "DesertEagle"},
    {WeaponNameList::Ak74, "Ak74"},
    {WeaponNameList::M4A1, "M4A1"},
    {WeaponNameList::PKM, "PKM"},
    {WeaponNameList::Shotgun, "Shotgun"},
    {WeaponNameList::ShortShotgun, "ShortShotgun"},
    {WeaponNameList::SPAS, "SPAS"},
    {WeaponNameList::Uzi, "Uzi"},
    {WeaponNameList::Launcher, "Launcher"},
    {WeaponNameList::Blaster, "Blaster"},
    {WeaponNameList::Lasergun, "Lasergun"},
    {WeaponNameList::Railgun, "Railgun"},
    {WeaponNameList::FLASH, "FLASH"},
    {WeaponNameList::RPG, "RPG"},
    {WeaponNameList::Minigun, "Minigun"},
    {WeaponNameList::PlasmaBlades, "PlasmaBlades"},
}};

/// The member name of a weapon name, "None" for a value not listed.
inline std::string_view EnumName(WeaponNameList value) {
  // The scan compares values, so the order of the table does not matter and the negative members
  // need no offset.
  for (const auto& [v, name] : kWeaponNameListNames)
    if (v == value) return name;
  return "None";
}

}  // namespace bay
