#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"
#include "population/roads/road_point.h"
#include "population/traffic/prefab_distribution.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class SceneObject;
class Transform;
class BaseNPC;
class DrivableVehicle;
class Random;
class TrafficDriver;
class VehicleDriversWeight;
struct Node;
struct Racer;

/// The city's traffic: owns both road maps (vehicle lanes and sidewalks), files their points by streaming sector,
/// answers the lane geometry of travellers and gives each sidewalk sector its pedestrian mix. Once a second it
/// spawns at most one car and one pedestrian out of the camera's near area while the live counts are under their
/// caps; police cars come out of the same spawn as the wanted level rises, and robot cars in their time window.
class TrafficManager : public Component {
 public:
  static constexpr float NodesMaxDistance = 50;    ///< Longest road-map edge left unsplit by the baker (units).
  static constexpr float LinePointUpShift = 0.5f;  ///< Vehicle lanes float this far above their points (units).
  static constexpr float kAwakeDeferredDelay = 2;  ///< s after waking before the maps load.
  static constexpr int kWeightedPedestrianPoolCount = 2;
  static constexpr const char* kAwakeDeferredName = "AwakeDeferred";

  float RoadLineSize = 3;         ///< Width of a vehicle lane (units).
  float SideWalkLineSize = 0.3f;  ///< Spacing of the walking lines (units).
  bool DebugShowLines = false;    ///< Logs each sector's pedestrian mix as it is built.

  bool useRoadPointsList = false;  ///< Takes the vehicle map from `roadPointsList` instead of the text.
  RoadMap roadPointsList;          ///< Inline vehicle map.
  std::optional<std::string> SerializedMapForVehicle;     ///< Vehicle map text; none when unassigned.
  bool usePedestrainPointsList = false;                   ///< Takes the sidewalk map from `PedestrainPointsList`.
  RoadMap PedestrainPointsList;                           ///< Inline sidewalk map.
  std::optional<std::string> SerializedMapForPedestrian;  ///< Sidewalk map text; none when unassigned.
  Ref<SceneObject> CiviliansWeightPoints;                 ///< Parent of the pedestrian-mix markers.
  int MaxCountPedestrians = 3;                            ///< Cap on live spawned pedestrians.
  int MaxCountVehicles = 4;  ///< Cap on live spawned vehicles, police, robot and race cars included.
  int32_t CollisionDetectionLayes = -1;  ///< Layers that make a lane or sidewalk start count as occupied.
  Ref<SceneObject> TrafficDriverPrefab;  ///< The driver of civilian cars; carries a `TrafficDriver`.
  Ref<SceneObject> AutopilotPrefab;      ///< The chase autopilot of police cars.
  Ref<SceneObject> RacerAutopilotPrefab;
  Ref<SceneObject> TransformerAutopilotPrefab;
  std::vector<Ref<SceneObject>> VehiclesPrefab;             ///< Civilian vehicle templates.
  std::vector<Ref<SceneObject>> CopVehiclesPrefab;          ///< Police vehicle templates.
  std::vector<Ref<SceneObject>> TransformerVehiclesPrefab;  ///< Robot-car templates.
  std::vector<Ref<SceneObject>> OnlyPlayerVehicles;         ///< Pre-pooled only, never traffic.
  Ref<bay::VehicleDriversWeight> VehicleDriversWeight;

  // Police.
  static constexpr int kTopWantedStars = 5;
  static constexpr int kTopWantedVehicleCap = 6;  ///< Live vehicles, and pedestrians, at the top wanted level.
  float CopsSpawnCooldown = 1;  ///< s.
  int CopsPerStar = 1;
  int currStarsCount = 0;
  int maxCopsVehicle = 0;
  int currentCopsVehicleCount = 0;
  double lastCopsSpawnTime = 0;

  // Robot cars.
  float TransformerSpawnCooldown = 0;  ///< s; below 1 robot cars come only in a fast-spawn zone.
  int TransformersMaxCountOnHighLevel = 3;
  float deffTransformerSpawnTime = 0;
  double lastTransformerSpawnTime = 0;
  int currentTransformersCount = 0;

  static constexpr float kDriverLift = 0.5f;      ///< The driver sits this far above its seat point.
  static constexpr int kPrePoolCount = 5;
  static constexpr int kFastSpawnCooldown = 1;    ///< s between robot cars while the player is in a fast zone.
  static constexpr int kTransformerLevelLow = 9;  ///< Levels below this get a third of the robot cap.
  static constexpr int kTransformerLevelHigh = 16;

  static constexpr float kSlowUpdatePeriod = 1;               ///< s between spawn passes.
  static constexpr float kPedestrianSpawnCheckRadius = 0.5f;  ///< Free room a walking line start needs (units).

  /// Spawns at one road point; answers whether something was spawned.
  using SpawnAtPoint = std::function<bool(RoadPoint&)>;
  int currentPedestrianCount = 0;
  std::vector<Ref<BaseNPC>> spawnedNpcs;  ///< Spawned or registered NPCs still out of their pools, in spawn order.

  std::vector<RoadPoint*> listRoadPoints;
  std::vector<RoadPoint*> listPointsSidewalk;
  std::map<int, std::vector<RoadPoint*>> sectorToRoadPoints;
  std::map<int, std::vector<RoadPoint*>> sectorToSidewalkPoints;
  std::vector<CivilianWeightObject*> civilianWeightObjects;
  /// A sector's mix is a marker's own record (shared, never changed) or a blend owned by `blendedDistributions`.
  std::map<int, const PrefabDistribution*> sectorToPedestrianDestribution;

  TrafficManager() = default;
  TrafficManager(const TrafficManager&) = delete;

  /// Throws "TrafficManager is not initialized" when none has registered.
  static TrafficManager& Instance();
  static TrafficManager* TryInstance();
  bool Awaked() const { return awaked; }

  void OnCreate();
  void OnDestroy();
  /// The deferred start-up: both maps, the markers and the pedestrian mix.
  void AwakeDeferred();

  /// Loads the vehicle map and then the sidewalk map from their inline lists or texts.
  void LoadRoadMaps();
  void AddPoints(const std::vector<RoadPoint*>& points, std::map<int, std::vector<RoadPoint*>>& sectorToPoint,
                 std::vector<RoadPoint*>& listPoints);
  /// The nearest sidewalk point of the position's own sector (3D distance; the first of equals), or nullptr.
  RoadPoint* FindClosestPedestrianPoint(const Vec3& pos) const;
  /// Gives every sidewalk sector its pedestrian mix from the markers.
  void InitDistribution();
  /// The sector's pedestrian mix, or nullptr.
  const PrefabDistribution* PedestrianDistribution(int sector) const;

  // Lane geometry (traffic keeps right; lane 1 next to the centre line).
  void CalcTargetPoint(const RoadPoint& from, const RoadPoint& to, int line, Vec3& startLine, Vec3& endLine) const;
  void CalcTargetSidewalkPoint(const RoadPoint& from, const RoadPoint& to, int line, Vec3& startLine,
                               Vec3& endLine) const;
  /// Whether `spot` lies, on the ground plan, within `margin` of the walking lines of an edge of sidewalk point
  /// `point`: on the pavement those lines run along. The lines of a crossing lead over the road and count for none.
  bool NearSidewalkLines(const Vec3& spot, const RoadPoint& point, float margin) const;
  /// Whether the sidewalk edge between two points is a crossing: on the ground plan it crosses a lane of the
  /// vehicle map.
  bool CrossesRoad(const RoadPoint& from, const RoadPoint& to) const;
  /// How far a hub of more than four edges keeps lane ends from its centre; zero elsewhere.
  static Vec3 CrossRoadShift(const RoadPoint& atPoint, const Vec3& lineDirection, float shiftValue = 0);
  /// The outward lane direction at end `normalPoint` of its edge with `oppositePoint`, and the corner factor.
  static Vec3 LineNormal(const RoadPoint& normalPoint, const RoadPoint& oppositePoint, float& turnRadius);
  static float CalculateSpacerLineWidth(const RoadPoint& firsPoint, const RoadPoint& secondPoint);
  /// Moves a traveller that reached `to` onto its next edge and lane.
  void GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line) const;
  void GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line, Random& random) const;
  /// Converts the older link lists of authored nodes into baked links of spacer width 0; twice doubles them.
  static void ProblemFixer(const std::vector<Node*>& nodes);

  /// The target of a random edge; only for points with edges.
  static RoadPoint* BestDestinationPoint(const RoadPoint& point);
  static RoadPoint* BestDestinationPoint(const RoadPoint& point, Random& random);

  /// Puts the police back on their quiet controller and sends the autopilot-driven vehicles home; one in the
  /// camera's view is called off and goes once the view has left it.
  void CalmDownCops();
  /// Whether the next vehicle spawn is to be a police car; refreshes the star count and the caps.
  bool CheckCopsSpawn();
  /// Returns to its pool the first listed police car, out of the camera's view, whose crew got out and is dead or
  /// gone home; false when there is none.
  bool SendAnEmptyPoliceCarHome();
  void TakeCopVehicleSlot() { ++currentCopsVehicleCount; }
  void FreeCopVehicleSlot() { --currentCopsVehicleCount; }
  /// The living crew that got out of a police car holds its slot while on duty on foot.
  void HoldCopVehicleSlotBy(const SceneObject& crew);
  /// Gives back the slot that `crew` holds, once: when he goes home, or when he is called off and walks away.
  void FreeCopVehicleSlotOf(const SceneObject& crew);
  /// Sends a police officer on foot back to his quiet ways; the police car he came in is free for the next crime.
  void CallOffOfficer(BaseNPC& officer);

  /// The robot-car cap for the player's level.
  int TransformersMaxCount() const;
  void SetTransformersMaxCount(int value) { TransformersMaxCountOnHighLevel = value / 3 * 3; }
  void ResetTransformersSpawnTime();
  void UpdateTransformerSpawnRate();
  void TakeTransformerVehicleSlot() { ++currentTransformersCount; }
  void FreeTransformerVehicleSlot() { --currentTransformersCount; }
  /// Whether a robot car may come now (the fast zone, or the cooldown since the last one).
  bool TransformerWindowOpen() const;

  bool SpawnVehicleAtPoint(RoadPoint& point);
  /// Returns a traffic car to its pool; the driver argument is not used.
  void TrafficVehicleOutOfRange(DrivableVehicle& vehicle, TrafficDriver* trafficDriver);
  /// Sets both caps, truncated to whole numbers.
  void ChangeTrafficDensity(float value);
  int currentVehicleCount = 0;
  std::vector<Ref<DrivableVehicle>> spawnedVehicle;  ///< Spawned vehicles still out of their pools.

  // Races and hand-over.
  DrivableVehicle* SpawnConcreteVehicleForRace(const SceneObject& drivableVehiclePrefab, const Vec3& bestPoint,
                                               const std::string& tag, bool withDriver);
  void AddAutopilotForRacer(Racer& racer, const std::vector<Ref<SceneObject>>& wayPoints, int rounds);
  /// Hands a car whose autopilot is done to ordinary traffic, on the lane of its sector it is driving along (heading
  /// its way, beside it and short of its end); on a lane picked at random when it drives along none.
  void AddTrafficDriverForVehicle(DrivableVehicle& vehicle);
  /// The lane of `points` that a car placed so is driving along, as its two points; false when there is none.
  bool LaneAlong(const std::vector<RoadPoint*>& points, const Transform& car, RoadPoint*& from, RoadPoint*& to) const;

  /// Fills the pools of every template traffic can need, a little at a time.
  Routine SpawnEverthing();
  void PreInitPrefabs();

  /// Advances the 1 s spawn tick once the maps are loaded.
  void OnFrame();
  /// One spawn pass.
  void SlowUpdate();
  /// Visits the active sectors' points beyond the dynamic sector size from the camera; gives the number spawned.
  int SpawnTraffic(int countToSpawn, const std::map<int, std::vector<RoadPoint*>>& sectorToPoints,
                   const SpawnAtPoint& spawnAtPoint);
  bool SpawnPedestrtianAtPoint(RoadPoint& point);
  void AllowSpawnTraffic(bool value);
  bool SpawnAllowed() const { return isAllowedSpawnTraffic; }
  /// Sends every listed NPC home.
  void ClearTraffic();
  /// Lets an NPC that leaves its car on foot count as a pedestrian.
  void TakePedestrianSlot(BaseNPC* npc);
  void FreePedestrianSlot() { --currentPedestrianCount; }
  int Calmings() const { return calmings; }

 private:
  bool LoadMap(bool useList, RoadMap& list, const std::optional<std::string>& text, RoadMap& loaded,
               const char* missingMessage, std::vector<RoadPoint*>& listPoints,
               std::map<int, std::vector<RoadPoint*>>& sectorToPoints);
  void CalcLine(const RoadPoint& from, const RoadPoint& to, int line, float width, float lift, Vec3& startLine,
                Vec3& endLine) const;
  void CollectWeightObjects();
  void RemoveListed(const SceneObject& object);
  void RemoveListedVehicle(const SceneObject& object);
  /// Seats a pooled dummy driver chosen for the template; registers its pool callbacks on the vehicle.
  void SeatDummyDriver(DrivableVehicle& vehicle, const SceneObject& vehicleTemplate);
  /// Puts a pooled driver object under the vehicle at its traffic seat; none when the pool gives nothing.
  SceneObject* TakeDriverObject(const SceneObject& driverTemplate, DrivableVehicle& vehicle);
  void ReturnChildOnVehicleReturn(DrivableVehicle& vehicle, SceneObject& child, int tag);

  RoadMap vehicleMap;   ///< Owner of the points read from the vehicle text.
  RoadMap sidewalkMap;  ///< Owner of the points read from the sidewalk text.
  std::vector<std::unique_ptr<PrefabDistribution>> blendedDistributions;
  bool awaked = false;
  bool isAllowedSpawnTraffic = true;
  int calmings = 0;
  std::set<ObjectId> crewOnDuty;  ///< Officers out of a police car who still hold its slot.
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  std::vector<int> currentActiveSectors;

  static inline Ref<TrafficManager> instance;
};

}  // namespace bay
