#pragma once
/// The player's garage and the points that bring special vehicles and guns back. `GarageManager` spawns the main
/// vehicle at start-up and after a resurrection, swaps the garage vehicle when the player equips another vehicle
/// item, and re-arms the luxury vehicles and gun pick-ups after a resurrection. `GarageSensor` is the garage's
/// volume: it places a new vehicle only once the garage can be cleared, trying again every second.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Collider;
class ControlableObjectRespawner;
class GameItemVehicle;
class SceneObject;
class SlowUpdateProc;
class VehicleSource;

class GarageSensor : public Component {
 public:
  static constexpr float kRetryPeriod = 1;  ///< s.

  Ref<ControlableObjectRespawner> GarageRespawner;
  std::vector<Ref<VehicleSource>> enteredVehicles;
  bool garageOccupied = false;  ///< Something that is not a vehicle stood in the garage during the last second.
  bool spawnRequest = false;    ///< A new vehicle waits for the garage to clear.
  Ref<SceneObject> newVehicle;

  /// The latest sensor created; may be none.
  static GarageSensor* Instance() { return instance.Get(); }

  void SpawnNewVehicle(SceneObject* newVehiclePrefab);
  bool CheckSpawnAvaible();

  GarageSensor();
  ~GarageSensor();
  void OnCreate();
  void OnEnable();
  void OnDisable() { spawnRequest = false; }
  void OnPhysicsStep();
  void OnTriggerEnter(Collider& other);
  void OnTriggerStay(Collider& other);
  void OnTriggerExit(Collider& other);

 private:
  void Tick();
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  static inline Ref<GarageSensor> instance;
};

class GarageManager : public Component {
 public:
  static constexpr const char* VehicleKey = "MainVehicle";
  static constexpr int kMainVehicleId = -65139884;

  Ref<ControlableObjectRespawner> MainRespawner;
  std::vector<Ref<ControlableObjectRespawner>> AllVehiclesRespawner;  ///< The luxury vehicles.
  std::vector<Ref<SceneObject>> guns;                                 ///< Gun pick-ups.
  Ref<bay::GarageSensor> GarageSensor;

  /// The registered manager, else the scene's one; may be none.
  static GarageManager* Instance();
  /// Puts the chosen car in the garage now (start-up and resurrection).
  void ResetVehicle();
  /// The vehicle item last chosen for the garage (kept under `VehicleKey`), else the main vehicle item; may be none.
  static GameItemVehicle* ChosenVehicle();
  /// Swaps the garage vehicle for the item's one, once the garage can be cleared.
  void SetVehicle(const GameItemVehicle& item);
  /// Every luxury vehicle back at its point and every gun pick-up active again.
  void ResetLuxuryVehicle();

  void OnCreate() { instance = this; }
  void OnStart();
  void OnDestroy();

 private:
  static inline Ref<GarageManager> instance;
};

}  // namespace bay
