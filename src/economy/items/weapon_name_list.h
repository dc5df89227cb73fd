#pragma once
/// The names of weapons and super abilities. Member names are shown as weapon names, used as stored keys and
/// appear in analytics event names, so they must not change.

#include <array>
#include <optional>
#include <string_view>

namespace bay {

enum class WeaponNameList : int {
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

struct WeaponNameEntry {
  WeaponNameList value;
  std::string_view name;
};

/// Every member in declaration order.
inline constexpr std::array<WeaponNameEntry, 30> kWeaponNames{{
    {WeaponNameList::SuperKick, "SuperKick"}, {WeaponNameList::Ability, "Ability"},
    {WeaponNameList::Any, "Any"},             {WeaponNameList::None, "None"},
    {WeaponNameList::Fists, "Fists"},         {WeaponNameList::Baton, "Baton"},
    {WeaponNameList::Bat, "Bat"},             {WeaponNameList::SmallKnife, "SmallKnife"},
    {WeaponNameList::Crowbar, "Crowbar"},     {WeaponNameList::GolfClub, "GolfClub"},
    {WeaponNameList::Knife, "Knife"},         {WeaponNameList::Axe, "Axe"},
    {WeaponNameList::Glock, "Glock"},         {WeaponNameList::Magnum, "Magnum"},
    {WeaponNameList::DesertEagle, "DesertEagle"}, {WeaponNameList::Ak74, "Ak74"},
    {WeaponNameList::M4A1, "M4A1"},           {WeaponNameList::PKM, "PKM"},
    {WeaponNameList::Shotgun, "Shotgun"},     {WeaponNameList::ShortShotgun, "ShortShotgun"},
    {WeaponNameList::SPAS, "SPAS"},           {WeaponNameList::Uzi, "Uzi"},
    {WeaponNameList::Launcher, "Launcher"},   {WeaponNameList::Blaster, "Blaster"},
    {WeaponNameList::Lasergun, "Lasergun"},   {WeaponNameList::Railgun, "Railgun"},
    {WeaponNameList::FLASH, "FLASH"},         {WeaponNameList::RPG, "RPG"},
    {WeaponNameList::Minigun, "Minigun"},     {WeaponNameList::PlasmaBlades, "PlasmaBlades"},
}};

/// The member name; an undeclared value reads as its number, as enumerations print.
std::string EnumName(WeaponNameList value);
std::optional<WeaponNameList> ParseWeaponName(std::string_view name);

}  // namespace bay
