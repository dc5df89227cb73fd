#pragma once
/// The project's physics and render layers, their collision matrix and the object tags: one table that scenes,
/// templates and the physics set-up all read, so a layer's number and name cannot disagree between them.
///
/// Numbers the rules look up or hard-code: 4 "Water", 8 open ground, 12 "SmallDynamic" (props and ragdoll parts),
/// 13 vehicles (a player's ragdoll is never hurt by it), 21 "MiniMap" (touches nothing), 30 far skyline.
/// Camera culling distances belong to layers 8, 12, 14, 27 and 30, so those carry the matching kinds of geometry.

#include <functional>
#include <span>
#include <string_view>

#include "platform/core/layer_count.h"

namespace bay::layers {

inline constexpr int kDefault = 0;
inline constexpr int kEffects = 1;      ///< Particles and decals: drawn, never cast against.
/// Left out of every query that passes no mask and touches nothing: only the camera's probes ask for it, so a shape
/// here (a tree's crown) keeps the view out of it while people, cars and shots pass through.
inline constexpr int kCameraOnly = 2;
/// Awnings over the pavement: they hold people up and stop them, while vehicles and anything loose pass, so nothing
/// thrown, fallen or driven catches on one; the camera sees them as solid.
inline constexpr int kOverhead = 3;
inline constexpr int kWater = 4;        ///< Water volumes; the object's height is the surface.
inline constexpr int kUi = 5;
inline constexpr int kTerrain = 8;                  ///< Open ground, roads, sidewalks, quays.
inline constexpr int kCharacter = 9;                ///< Living people: the hero and NPC root colliders.
inline constexpr int kCollisionSensor = 10;         ///< Vehicle sensors: they see only bodies and people.
inline constexpr int kSightTrigger = 11;            ///< NPC sight and aim-assist triggers.
inline constexpr int kSmallDynamic = 12;            ///< Props that can be knocked over, ragdoll parts, pick-ups.
inline constexpr int kBigDynamic = 13;              ///< Vehicles, mechs, the robot.
inline constexpr int kSimpleStaticObject = 14;      ///< Buildings and walls: the second static layer beside ground.
/// A walker's forward box: people and vehicles, and the street furniture it goes round (lamps, signs, benches).
inline constexpr int kWalkerSensor = 15;
inline constexpr int kAmbientSound = 16;            ///< Ambient zones; touches only the hero's sensor layer.
inline constexpr int kTrafficPseudoObstacles = 17;  ///< Stop boxes at red lights: triggers for traffic boxes only.
inline constexpr int kTrigger = 18;                 ///< Mission, pick-up, metro and camera-event volumes.
inline constexpr int kBoatSurface = 19;             ///< The solid sheet at water level that only boats drive on.
inline constexpr int kPlayerSensor = 20;            ///< The hero's own trigger children (surface, climbing, reach).
inline constexpr int kMiniMap = 21;                 ///< Map icons and the map plane; collides with nothing.
inline constexpr int kHitProxy = 22;
inline constexpr int kBoatWheel = 24;             ///< A boat's wheels: they run on the boat sheet and the ground.
inline constexpr int kTrafficSensor = 23;  ///< A traffic car's box ahead: people, vehicles and red-light boxes. ///<
                                           ///< Per-bone damage colliders of living NPCs, found by shots only.
inline constexpr int kGunStand = 26;       ///< Gun stands' volumes; they touch only the hero's pick-up sensor.
inline constexpr int kGunPickUpSensor = 28;  ///< The hero's sensor that stands answer to; touches only stands.
inline constexpr int kCameraOverlay = 25;  ///< Drawn only by the fixed overlay camera (the speed lines).
inline constexpr int kWaterProbe = 29;     ///< One-shot probes that ask whether a spot is ground or water.
inline constexpr int kDetail = 27;   ///< Small static dressing, culled early.
inline constexpr int kSkyline = 30;  ///< Distant silhouettes, never culled.
/// The hero's kick reach: it meets the people, loose things and vehicles a kick can strike, and nothing else.
inline constexpr int kKickSensor = 31;

struct LayerInfo {
  int number;
  std::string_view name;
};

/// Every named layer, in number order. Names are the ones the rules look up with `NameToLayer`.
std::span<const LayerInfo> AllLayers();
/// The layer's name, or "" for an unnamed number.
std::string_view LayerName(int number);
/// The layer's number, or -1 when no layer has that name.
int LayerNumber(std::string_view name);
/// A mask with the bits of the given layers.
constexpr unsigned Mask(std::initializer_list<int> numbers) {
  unsigned mask = 0;
  for (int n : numbers) mask |= 1u << n;
  return mask;
}

/// Whether bodies on the two layers collide (the matrix is symmetric).
bool Collides(int a, int b);
/// Feeds every pair a <= b of the 32 layers to the physics set-up, so the matrix holds no matter whose API applies it.
void ApplyCollisionMatrix(const std::function<void(int a, int b, bool collide)>& setPair);

/// Masks that templates give to casts, built from the same table.
inline constexpr unsigned kGroundMask = Mask({kDefault, kTerrain, kSimpleStaticObject, kBigDynamic});
inline constexpr unsigned kObstacleMask = Mask({kDefault, kTerrain, kSimpleStaticObject, kBigDynamic, kSmallDynamic});
inline constexpr unsigned kShotMask =
    Mask({kDefault, kTerrain, kSimpleStaticObject, kBigDynamic, kSmallDynamic, kCharacter, kHitProxy});
inline constexpr unsigned kSightBlockMask = Mask({kDefault, kTerrain, kSimpleStaticObject});
inline constexpr unsigned kSurfaceMask = Mask({kDefault, kTerrain, kSimpleStaticObject, kBigDynamic, kWater});

}  // namespace bay::layers

/// Object tags the rules compare against.
namespace bay::tags {
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kRobot = "Robot";
inline constexpr std::string_view kGunPickUp = "GunPickUp";
inline constexpr std::string_view kRacer = "Racer";
inline constexpr std::string_view kPlayerRacer = "PlayerRacer";
inline constexpr std::string_view kCameraTransparent = "CameraTransparent";
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kRespawn = "Respawn";
inline constexpr std::string_view kFinish = "Finish";

/// Every tag, so a scene check can reject a misspelt one.
std::span<const std::string_view> AllTags();
}  // namespace bay::tags
