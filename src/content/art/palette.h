#pragma once
/// The game's one palette: every colour a model, texture or screen uses is named here, so the whole city shares a
/// few harmonious hues (warm sunlit facades, teal sea, saturated paints, muted clothes). Values are sRGB bytes;
/// `Linear` converts them for vertex colours and lighting.

#include <cmath>
#include <cstdint>

#include "platform/math/math.h"

namespace bay::palette {

struct Srgb {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

constexpr Srgb Hex(uint32_t rgb, uint8_t alpha = 255) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), alpha};
}

/// sRGB byte to linear light.
inline float ToLinear(uint8_t c) {
  float v = c / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
inline Vec4 Linear(Srgb c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a / 255.0f}; }
/// The colour as it shows: what a material's colour is given in (the renderer turns it into light itself).
constexpr Vec4 Display(Srgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
/// Mixes in sRGB space, which is how the palette was chosen.
constexpr Srgb Mix(Srgb a, Srgb b, float t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}
constexpr Srgb Shade(Srgb c, float factor) {
  auto s = [factor](uint8_t x) {
    float v = x * factor;
    return static_cast<uint8_t>(v > 255.0f ? 255.0f : v + 0.5f);
  };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// Skin, from fair to deep.
inline constexpr Srgb kSkinFair = Hex(0xF2CDB0);
inline constexpr Srgb kSkinLight = Hex(0xE5B590);
inline constexpr Srgb kSkinTan = Hex(0xC98E66);
inline constexpr Srgb kSkinBrown = Hex(0x9C6644);
inline constexpr Srgb kSkinDeep = Hex(0x6B4330);
inline constexpr Srgb kLips = Hex(0xB0605A);
inline constexpr Srgb kEyeWhite = Hex(0xF4F1EA);
inline constexpr Srgb kEyeDark = Hex(0x2A2420);

// Hair.
inline constexpr Srgb kHairBlack = Hex(0x24201E);
inline constexpr Srgb kHairBrown = Hex(0x5A3A26);
inline constexpr Srgb kHairAuburn = Hex(0x8A4A2A);
inline constexpr Srgb kHairBlond = Hex(0xD8B470);
inline constexpr Srgb kHairGrey = Hex(0xA8A39C);

// Clothes: muted so that cars and signs stay the loud things in a street.
inline constexpr Srgb kDenim = Hex(0x3D5A80);
inline constexpr Srgb kDenimDark = Hex(0x283A55);
inline constexpr Srgb kKhaki = Hex(0xB8A57A);
inline constexpr Srgb kOlive = Hex(0x5E6B3A);
inline constexpr Srgb kOliveDark = Hex(0x434D2A);
inline constexpr Srgb kOliveLight = Hex(0x8E9C5C);
inline constexpr Srgb kCharcoal = Hex(0x3A3D42);
inline constexpr Srgb kWhiteCotton = Hex(0xEEEAE2);
inline constexpr Srgb kBrick = Hex(0xA8493A);
inline constexpr Srgb kMustard = Hex(0xD6A23A);
inline constexpr Srgb kTeal = Hex(0x2E8A87);
inline constexpr Srgb kPlum = Hex(0x6E3F6A);
inline constexpr Srgb kCoral = Hex(0xE8765C);
inline constexpr Srgb kSky = Hex(0x8FC1E3);
inline constexpr Srgb kLeather = Hex(0x5B3A29);
inline constexpr Srgb kLeatherBlack = Hex(0x1F1D1C);
inline constexpr Srgb kSneakerWhite = Hex(0xF0EEE8);
inline constexpr Srgb kHeroJacket = Hex(0x2F4858);  ///< The hero's deep teal jacket, his signature.
inline constexpr Srgb kHeroAccent = Hex(0xF26B38);  ///< The hero's orange trim, repeated in the UI accent.
inline constexpr Srgb kGangRed = Hex(0xB3262E);
inline constexpr Srgb kGangPurple = Hex(0x5B2A86);
inline constexpr Srgb kPoliceNavy = Hex(0x1E2F5C);
inline constexpr Srgb kPoliceShirt = Hex(0x5C7FB8);
inline constexpr Srgb kCamoGreen = Hex(0x59663F);
inline constexpr Srgb kCamoTan = Hex(0x9C8C62);
inline constexpr Srgb kGold = Hex(0xE0B43C);

// Vehicle paints.
inline constexpr Srgb kCabYellow = Hex(0xF4B81C);
inline constexpr Srgb kPoliceBlue = Hex(0x1F3F8A);
inline constexpr Srgb kPoliceWhite = Hex(0xF2F3F5);
inline constexpr Srgb kPaintRed = Hex(0xC8302C);
inline constexpr Srgb kPaintOrange = Hex(0xE8702A);
inline constexpr Srgb kPaintGreen = Hex(0x2F8A4E);
inline constexpr Srgb kPaintMint = Hex(0x8FD1B8);
inline constexpr Srgb kPaintSkyBlue = Hex(0x4A90C8);
inline constexpr Srgb kPaintNavy = Hex(0x22305A);
inline constexpr Srgb kPaintSilver = Hex(0xB9BEC4);
inline constexpr Srgb kPaintBlack = Hex(0x202226);
inline constexpr Srgb kPaintWhite = Hex(0xEDEDEA);
inline constexpr Srgb kPaintCream = Hex(0xEADCB8);
inline constexpr Srgb kPaintPurple = Hex(0x6A3C8E);
inline constexpr Srgb kArmyGreen = Hex(0x55603A);
inline constexpr Srgb kTyre = Hex(0x1B1B1D);
inline constexpr Srgb kRim = Hex(0xA7ADB4);
inline constexpr Srgb kChrome = Hex(0xD4D8DC);
inline constexpr Srgb kHeadlight = Hex(0xFFF4D6);
inline constexpr Srgb kTaillight = Hex(0xD0202A);
inline constexpr Srgb kIndicator = Hex(0xF59A23);
inline constexpr Srgb kSirenRed = Hex(0xE8242E);
inline constexpr Srgb kSirenBlue = Hex(0x2462E8);

// Buildings.
inline constexpr Srgb kFacadeSand = Hex(0xE3CFA4);
inline constexpr Srgb kFacadeCream = Hex(0xF0E4C8);
inline constexpr Srgb kFacadeTerracotta = Hex(0xC7745A);
inline constexpr Srgb kFacadeBrick = Hex(0x9E5240);
inline constexpr Srgb kFacadeSlate = Hex(0x6F7C88);
inline constexpr Srgb kFacadeConcrete = Hex(0xB4B1AA);
inline constexpr Srgb kFacadeMint = Hex(0xA9CFC0);
inline constexpr Srgb kFacadePastelBlue = Hex(0x9DB8D2);
inline constexpr Srgb kFacadePeach = Hex(0xF0B892);
inline constexpr Srgb kFacadeWhite = Hex(0xE9EDEF);  ///< The hospital's walls.
inline constexpr Srgb kCrossRed = Hex(0xD42A2F);     ///< The hospital's crosses.
inline constexpr Srgb kRoofTile = Hex(0xA8523E);
inline constexpr Srgb kRoofDark = Hex(0x4C4F55);
inline constexpr Srgb kTrim = Hex(0xF4F0E6);
inline constexpr Srgb kGlass = Hex(0x6FA3C0, 200);
inline constexpr Srgb kGlassDark = Hex(0x2E4B63, 220);
inline constexpr Srgb kWindowLit = Hex(0xFFE1A0);
inline constexpr Srgb kWindowFrame = Hex(0x3B4048);
inline constexpr Srgb kAwningRed = Hex(0xC9453A);
inline constexpr Srgb kAwningGreen = Hex(0x3F8F6A);
inline constexpr Srgb kMetalGrey = Hex(0x7C838B);
inline constexpr Srgb kRust = Hex(0x8E4E2E);

// Ground.
inline constexpr Srgb kAsphalt = Hex(0x4A4C50);
inline constexpr Srgb kAsphaltDark = Hex(0x3A3C40);
inline constexpr Srgb kRoadMarkWhite = Hex(0xF2F0EA);
inline constexpr Srgb kRoadMarkYellow = Hex(0xF0C43A);
inline constexpr Srgb kSidewalk = Hex(0xC4BFB4);
inline constexpr Srgb kSidewalkJoint = Hex(0xA29D93);
inline constexpr Srgb kKerb = Hex(0xD8D4CC);
inline constexpr Srgb kGrass = Hex(0x6DA447);
inline constexpr Srgb kGrassDark = Hex(0x4F8236);
inline constexpr Srgb kDirt = Hex(0x8E7152);
inline constexpr Srgb kSand = Hex(0xE8D3A0);
inline constexpr Srgb kSandWet = Hex(0xC9B27E);
inline constexpr Srgb kWaterShallow = Hex(0x45B5B0);
inline constexpr Srgb kWaterDeep = Hex(0x1D6A8A);
inline constexpr Srgb kFoam = Hex(0xE8F4F2);
inline constexpr Srgb kLeaf = Hex(0x4E9A3C);
inline constexpr Srgb kLeafLight = Hex(0x7DBE4E);
inline constexpr Srgb kBark = Hex(0x6A4A32);
inline constexpr Srgb kRock = Hex(0x8C8A84);

// Sky and light.
inline constexpr Srgb kSkyZenith = Hex(0x4F8FD0);
inline constexpr Srgb kSkyHorizon = Hex(0xC9E2F0);
inline constexpr Srgb kHaze = Hex(0xD6E4EC);
inline constexpr Srgb kCloud = Hex(0xFAFBFC);
inline constexpr Srgb kSun = Hex(0xFFF1D8);
inline constexpr Srgb kShadowTint = Hex(0x5A6A8A);

// Interface theme: dark slate panels, warm orange accent, readable off-white text.
inline constexpr Srgb kUiPanel = Hex(0x1E2630, 230);
inline constexpr Srgb kUiPanelLight = Hex(0x2C3846, 235);
inline constexpr Srgb kUiBorder = Hex(0x4A5A6C);
inline constexpr Srgb kUiAccent = Hex(0xF26B38);
inline constexpr Srgb kUiAccentPressed = Hex(0xC4512A);
inline constexpr Srgb kUiText = Hex(0xF4F1EA);
inline constexpr Srgb kUiTextMuted = Hex(0x9AA6B2);
inline constexpr Srgb kUiDisabled = Hex(0x5A626B);
inline constexpr Srgb kUiPositive = Hex(0x4CC27A);
inline constexpr Srgb kUiNegative = Hex(0xE5484D);
inline constexpr Srgb kUiMoney = Hex(0x7FD35A);
inline constexpr Srgb kUiGem = Hex(0x48C6F0);
inline constexpr Srgb kUiStar = Hex(0xFFC83D);
inline constexpr Srgb kUiHealth = Hex(0xE5484D);
inline constexpr Srgb kUiStamina = Hex(0x48A8F0);
/// The home garage's mark on the maps: apart from the jobs' orange, which the first tip names.
inline constexpr Srgb kUiGarage = Hex(0xB07CE8);
inline constexpr Srgb kUiHorse = Hex(0xC08A4E);  ///< The park's horse on the map: a bay coat.
inline constexpr Srgb kUiTrain = Hex(0x2FB5A3);  ///< The rail train on the map.
inline constexpr Srgb kUiShadow = Hex(0x000000, 110);

}  // namespace bay::palette
