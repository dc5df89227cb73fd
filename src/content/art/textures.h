#pragma once
/// Generated pictures: ground and facade textures, water normals, interface sprites and icons. All are made at
/// start-up from a seed, so the same seed always gives the same pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "content/art/palette.h"
#include "platform/render/mesh_data.h"

namespace bay::textures {

/// Smooth value noise in [0, 1]; with `period` > 0 it tiles every `period` units.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
/// Sum of `octaves` noise layers, each twice the frequency and half the weight of the last, in [0, 1].
float Fractal(float x, float y, uint32_t seed, int octaves, int period = 0);

ImageData Blank(int width, int height, palette::Srgb fill = palette::Hex(0, 0));

struct FacadeStyle {
  palette::Srgb wall = palette::kFacadeSand;
  palette::Srgb glass = palette::kGlassDark;
  palette::Srgb frame = palette::kTrim;
  int floors = 4;              ///< Window rows in one tile.
  int bays = 4;                ///< Window columns in one tile.
  float windowWidth = 0.55f;   ///< Share of a bay that is glass.
  float windowHeight = 0.55f;  ///< Share of a floor that is glass.
  float litShare = 0.15f;      ///< Share of windows with a warm light behind.
  bool bands = false;          ///< Horizontal stone bands between floors.
  uint32_t seed = 1;
};
/// One tile of facade (tiles in both directions): wall with grain, glass with sky reflection, frames, sills.
ImageData Facade(const FacadeStyle& style, int size = 256);

ImageData Asphalt(int size = 256, uint32_t seed = 11);
/// A road tile across its width: asphalt, white edge lines and a dashed centre line (tiles along v).
ImageData RoadMarkings(int size = 256, uint32_t seed = 12);
ImageData SidewalkTiles(int size = 256, uint32_t seed = 13);
ImageData Grass(int size = 256, uint32_t seed = 14);
ImageData Sand(int size = 256, uint32_t seed = 15);
/// A tiling normal map (RGB = normal * 0.5 + 0.5, z up out of the surface) for moving water.
ImageData WaterNormals(int size = 256, uint32_t seed = 16);

/// A white rounded rectangle with a border, for 9-slicing and tinting: corner radius and border in pixels.
ImageData RoundedPanel(int size, int radius, int border, palette::Srgb fill = palette::Hex(0xFFFFFF),
                       palette::Srgb edge = palette::Hex(0xFFFFFF));
/// A white disc whose alpha fades to zero at the rim, for particles.
ImageData SoftCircle(int size = 64);

enum class Icon {
  Star,
  Heart,
  Coin,
  Gem,
  Play,
  Pause,
  Close,
  Check,
  Plus,
  ArrowUp,
  Map,
  Phone,
  Car,
  Gun,
  Ammo,
  Cash,
  Crown,
  Lock,
  Cart,
  Motorbike,
  Bicycle,
  Helicopter,
  Tank,
  Mech,
  Boat,
  Climb,  ///< A brick wall with a hand hold and an arrow up it.
  Rope,   ///< A grappling hook on its line.
  Train,  ///< A locomotive from the side, on its rail.
  Horse,  ///< A horse's head and neck, as a chess knight's.
};
/// A white icon on transparency, anti-aliased, drawn inside a square of `size` pixels.
ImageData MakeIcon(Icon icon, int size = 96);

/// The island's moods for loading pictures: dusk over the bay, noon on the beach, the harbour by night.
enum class Postcard { Dusk, Beach, Night };
/// A wide picture of the city's skyline across the water under that sky (row 0 at the top).
ImageData MakePostcard(Postcard mood, int width = 640, int height = 360);

struct Named {
  std::string name;
  ImageData image;
};
/// One of each generated picture, for looking at them.
std::vector<Named> Gallery();

}  // namespace bay::textures
