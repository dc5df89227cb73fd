#include "content/layers.h"

#include <array>

namespace bay::layers {
namespace {

constexpr std::array kLayers{
    LayerInfo{kDefault, "Default"},
    LayerInfo{kEffects, "Effects"},
    LayerInfo{kCameraOnly, "CameraOnly"},
    LayerInfo{kOverhead, "Overhead"},
    LayerInfo{kWater, "Water"},
    LayerInfo{kUi, "UI"},
    LayerInfo{kTerrain, "Terrain"},
    LayerInfo{kCharacter, "Character"},
    LayerInfo{kCollisionSensor, "CollisionSensor"},
    LayerInfo{kSightTrigger, "SightTrigger"},
    LayerInfo{kSmallDynamic, "SmallDynamic"},
    LayerInfo{kBigDynamic, "BigDynamic"},
    LayerInfo{kSimpleStaticObject, "SimpleStaticObject"},
    LayerInfo{kWalkerSensor, "WalkerSensor"},
    LayerInfo{kAmbientSound, "AmbiantSound"},
    LayerInfo{kTrafficPseudoObstacles, "TrafficPseudoObstacles"},
    LayerInfo{kTrigger, "Trigger"},
    LayerInfo{kBoatSurface, "BoatSurface"},
    LayerInfo{kPlayerSensor, "PlayerSensor"},
    LayerInfo{kMiniMap, "MiniMap"},
    LayerInfo{kHitProxy, "HitProxy"},
    LayerInfo{kTrafficSensor, "TrafficSensor"},
    LayerInfo{kBoatWheel, "BoatWheel"},
    LayerInfo{kGunStand, "GunStand"},
    LayerInfo{kGunPickUpSensor, "GunPickUpSensor"},
    LayerInfo{kCameraOverlay, "CameraOverlay"},
    LayerInfo{kWaterProbe, "WaterProbe"},
    LayerInfo{kDetail, "Detail"},
    LayerInfo{kSkyline, "Skyline"},
    LayerInfo{kKickSensor, "KickSensor"},
};

constexpr unsigned kStatic = Mask({kDefault, kTerrain, kSimpleStaticObject, kDetail});
constexpr unsigned kSolid = kStatic | Mask({kSmallDynamic, kBigDynamic, kCharacter});

/// Row per layer: what it collides with. A pair collides only when each of its two rows lists the other.
/// Layers missing from the table (and 21, 30, 1, 2, 5) collide with nothing.
struct Row {
  int layer;
  unsigned with;
};
constexpr std::array kRows{
    Row{kDefault, kSolid | Mask({kBoatWheel, kWaterProbe})},
    Row{kTerrain, kSolid | Mask({kBoatWheel, kWaterProbe})},
    Row{kSimpleStaticObject, kSolid | Mask({kBoatWheel, kWaterProbe})},
    Row{kDetail, kSolid | Mask({kBoatWheel, kWaterProbe})},
    // Characters stand on ground and bump props and vehicles; they enter water and every trigger kind.
    Row{kCharacter,
        kSolid | Mask({kWater, kTrigger, kSightTrigger, kCollisionSensor, kWalkerSensor, kTrafficSensor, kOverhead,
                       kKickSensor})},
    Row{kOverhead, Mask({kCharacter})},
    Row{kSmallDynamic, kSolid | Mask({kWater, kTrigger, kWalkerSensor, kKickSensor})},
    // Vehicles sink through the boat sheet; the hero's sensors find them to board.
    Row{kBigDynamic, kSolid | Mask({kWater, kTrigger, kCollisionSensor, kWalkerSensor, kTrafficSensor, kPlayerSensor,
                                    kKickSensor})},
    // Sensors must meet neither ground, water nor sight triggers.
    Row{kCollisionSensor, Mask({kCharacter, kBigDynamic})},
    // A walker goes round the street furniture standing on the pavement, which lies among the loose props.
    Row{kWalkerSensor, Mask({kCharacter, kBigDynamic, kSmallDynamic})},
    Row{kSightTrigger, Mask({kCharacter})},
    Row{kWater, Mask({kCharacter, kSmallDynamic, kBigDynamic, kPlayerSensor, kWaterProbe})},
    // A probe asks only "ground or water?", so it meets nothing else on its way down.
    Row{kWaterProbe, kStatic | Mask({kWater})},
    // Any entry starts a zone, so only the hero's own sensor may touch it, never an NPC.
    Row{kAmbientSound, Mask({kPlayerSensor})},
    // A stand offers its gun to the hero alone, through a sensor that feels nothing else.
    Row{kGunStand, Mask({kGunPickUpSensor})},
    Row{kGunPickUpSensor, Mask({kGunStand})},
    Row{kTrigger, Mask({kCharacter, kSmallDynamic, kBigDynamic})},
    // A red light stops traffic through the cars' own boxes, never by blocking a body.
    Row{kTrafficPseudoObstacles, Mask({kTrafficSensor})},
    Row{kTrafficSensor, Mask({kCharacter, kBigDynamic, kTrafficPseudoObstacles})},
    // Boats ride on their wheels, which alone touch the sheet at water level.
    Row{kBoatSurface, Mask({kBoatWheel})},
    Row{kBoatWheel, kStatic | Mask({kBoatSurface})},
    Row{kPlayerSensor, kSolid | Mask({kWater, kAmbientSound})},
    Row{kHitProxy, 0u},
    // The kick strikes people, ragdolls and loose props as well as vehicles; the hero's other sensors do not.
    Row{kKickSensor, Mask({kCharacter, kSmallDynamic, kBigDynamic})},
};

unsigned RowOf(int layer) {
  for (const Row& r : kRows)
    if (r.layer == layer) return r.with;
  return 0;
}

}  // namespace

std::span<const LayerInfo> AllLayers() { return kLayers; }

std::string_view LayerName(int number) {
  for (const LayerInfo& l : kLayers)
    if (l.number == number) return l.name;
  return {};
}

int LayerNumber(std::string_view name) {
  for (const LayerInfo& l : kLayers)
    if (l.name == name) return l.number;
  return -1;
}

bool Collides(int a, int b) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  // A pair collides only when both rows agree, so a layer listed as touching nothing cannot be overruled.
  return (RowOf(a) >> b & 1u) && (RowOf(b) >> a & 1u);
}

void ApplyCollisionMatrix(const std::function<void(int a, int b, bool collide)>& setPair) {
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b) setPair(a, b, Collides(a, b));
}

}  // namespace bay::layers

namespace bay::tags {
namespace {
constexpr std::array kTags{kUntagged,          kPlayer,     kRobot,   kGunPickUp, kRacer, kPlayerRacer,
                           kCameraTransparent, kMainCamera, kRespawn, kFinish};
}
std::span<const std::string_view> AllTags() { return kTags; }
}  // namespace bay::tags
