#pragma once
/// `PlayerInteractionsManager` is the scene's one way for the player to take over vehicles and leave them again:
/// it keeps the vehicles the player's sensor reports as near, offers the nearest enterable one on the get-in button
/// every 0.1 s, walks the player to the door, seats the body on the vehicle's seat skeleton and, on the way out,
/// restores camera, controls and buttons. It also answers where the player is and whether it drives, and teleports it.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "runtime/ticks/slow_update_proc.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

class Collider;
class Image;
class Player;
struct Sprite;
class SceneObject;
class Transform;
class DrivableVehicle;

/// The get-in button's picture for each kind of vehicle.
struct SpritesForGetInButton {
  std::shared_ptr<const Sprite> Car, Motorbike, Bicycle, Tank, Copter, Mech, Boat;
};

class PlayerInteractionsManager : public Component {
 public:
  static constexpr float DropFromSpeedCar = 15;      ///< A car left this fast is jumped out of (m/s).
  static constexpr float DropFromSpeedMoto = 7;      ///< (m/s).
  static constexpr float DropFromSpeedFastMoto = 20;  ///< (m/s).
  static constexpr float waitingTimeForVehicleButtons = 5;  ///< Delay of deferred button changes (s).
  static constexpr float kButtonWait = waitingTimeForVehicleButtons;
  static constexpr float distanceForDisableGetIn = 6;  ///< A near vehicle farther than this is dropped (m).
  static constexpr float JumpOutFromCarAnimationLenght = 1.05f;
  static constexpr float JumpOutFromMotoAnimationLenght = 0.2f;
  static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
  static constexpr int GetInMotorcycleAnimationLength = 2;
  static constexpr float kScanPeriod = 0.1f;      ///< (s).
  static constexpr float kSeatReachedSqr = 0.1f;  ///< The walk-in lerp ends this near the entry point (m²).
  static constexpr float kTeleportRetry = 0.25f;  ///< (s).
  static constexpr float kLyingBikeUpDot = 0.2f;  ///< A bike whose up · world up is at most this lies on its side.
  static constexpr float kLyingBikeLift = 1;      ///< A lying bike is lifted this much before it is righted (m).
  static constexpr float kRightingLookAhead = 2;  ///< A bike is righted by facing a point this far ahead (m).
  static constexpr float kCopterSeatBlendLength = 3;  ///< (s).
  /// Seconds a get-in pressed while the player is off the ground (stepping off a kerb, at the end of a jump) is
  /// kept for: it starts as soon as he lands within them, so a press on the button he sees is never lost.
  static constexpr float kGetInWaitsForGround = 1.5f;

  /// The cached manager, else the first one in the scene, cached; may be nullptr.
  static PlayerInteractionsManager* Instance();

  Ref<bay::Player> Player;  ///< The character in control when no player manager says otherwise.
  Ref<DrivableVehicle> LastDrivableVehicle;  ///< Offered on the get-in button, then entered or driven.
  float MovePlayerToVehicleSpeed = 10;
  float RotatePlayerToVehicleSpeed = 1;
  bool MovePlayerToVehicle = false;
  Ref<SceneObject> GetInButton;   ///< The HUD's get-in button.
  Ref<SceneObject> GetOutButton;  ///< The HUD's get-out button.
  Ref<Image> GetInButtonImage;    ///< The picture on the get-in button, which follows the offered vehicle.
  SpritesForGetInButton GetInSprites;
  Ref<SceneObject> skeletonOfCharacter;  ///< The player's own skeleton root ("metarig").
  Ref<SceneObject> characterHips;
  Ref<SceneObject> skeletonInVehicle;  ///< The seat skeleton's root.
  Ref<SceneObject> driverHips;
  float TweakingTic = 0.2f;
  float defoultTic = 0.2f;
  float tweakTimer = 0;
  /// Length of the seat blend. Starting at 1, not 0, so a kind that never sets it still finishes seated.
  float tweakTimeOut = 1;
  bool forceEnter = false;
  std::vector<Ref<DrivableVehicle>> vehiclesWithObstacles;
  std::vector<Ref<DrivableVehicle>> nearestVehicles;
  bool outFromCar = false;  ///< An exit is under way: the buttons change only after the wait.
  bool inVehicle = false;
  bool sitInVehicle = false;

  /// The character in control: the player manager's, else `Player`.
  bay::Player* CurrentPlayer() const;
  /// Where the player is: its vehicle while driving, its ragdoll's hips, else its own position.
  Vec3 GetPlayerPosition() const;
  bool InteractionsAllowed() const;
  bool IsAbleToInteractWithVehicle() const;
  bool IsPossibleGetOut() const;
  /// The last vehicle exists and has a controller attached.
  bool IsDrivingAVehicle() const;
  bool IsReplaceOnRagdollAfterAnimation() const;
  /// The player is on his way into a vehicle or out of one: walking to its door, sliding to the entry point, in the
  /// get-in or get-out clip, settling onto the seat, or jumping out and not yet on his feet.
  bool TakingOrLeavingVehicle() const;

  void NewNearestVehicle(DrivableVehicle& vehicle);
  void AddObstacle(DrivableVehicle& vehicle);
  void RemoveObstacles();
  void ClearNearestVehicle() { nearestVehicles.clear(); }
  /// A vehicle that leaves the world (back to its pool, or destroyed) is no longer near, and the get-in button no
  /// longer offers it, unless the player is already on his way into it or inside.
  void ForgetVehicle(DrivableVehicle& vehicle);
  /// The nearest-vehicle scan: offers the nearest enterable vehicle within 6 m.
  void ChooseNearestVehicle();

  /// The get-in button's action.
  void GetIntoVehicle();
  void GetInVehicleFun();
  /// The take-over once the player has reached the door (or at once when the door is blocked).
  void InteractionWithVehicle();
  /// The get-out button's action; `isRaggdol` when the body has already left the seat as a ragdoll (a two-wheeler
  /// threw its rider off, or he died seated).
  void GetOutFromVehicle(bool isRaggdol = false);
  /// Whether leaving `vehicle` puts the player into the water, swimming: deep in water, or off a boat afloat when
  /// `thrown` or moving at the motorbike's jump-off speed.
  bool LeavesIntoWater(DrivableVehicle& vehicle, bool thrown) const;
  /// The surface of the water that a boat afloat or a vehicle deep in water is in (m); DrivableVehicle::kNoWater
  /// on land.
  static float WaterSurfaceUnder(const DrivableVehicle& vehicle);
  /// A car; left at 15 m/s or more it is jumped out of. `thrown` when the body has already left the seat as a ragdoll.
  void GetInOutCar(bool isIn, bool thrown = false);
  /// A motorbike: righted before the walk to the nearer side; left fast it is jumped off (into ragdoll from 20 m/s).
  void GetInOutMoto(bool isIn, bool isRagdoll);
  /// A bicycle; `crash` when it threw its rider off.
  void GetInOutBike(bool isIn, bool crash = false);
  /// A copter: its seat blend lasts 3 s; left in the air, the player jumps out and falls.
  void GetInOutHelicopter(bool isIn);
  void GetInOutTank(bool isIn);
  void GetInOutMech(bool isIn);
  /// The final death while seated: the death flow runs with the vehicle flag set and the body leaves the vehicle.
  void DieInCar();
  void InstantEnterVehicle(DrivableVehicle& vehicle, bool isTransformer);
  void InstantExitVehicle();
  /// After the player's vehicle exploded.
  void ResetGetInOutButtons();
  /// Shows or hides the get-in and get-out buttons, at once or, with `wait` or during an exit, deferred: 5 s after
  /// getting in, and after getting out as soon as the player stands free on foot again.
  void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
  /// Puts the kind's picture on the get-in button: a boat's or a rideable animal's own, else the kind's.
  void SwitchSpriteOnGetInButton(VehicleType kind);
  /// The picture of `vehicle` as a `kind`: a boat's or a rideable animal's own, else the kind's; none when unset.
  std::shared_ptr<const Sprite> PictureOf(const DrivableVehicle* vehicle, VehicleType kind) const;

  // Seat posing.
  void MoveCharacterToSitPosition(Transform& character, Transform& sample, float tic);
  void TweakingSkeleton(Transform& character, Transform& sample, float tic);
  void TweakingSkeletonForAnimal(Transform& character, Transform& sample, float tic);
  /// The seat skeleton's hips of the vehicle; also keeps the seat skeleton's root.
  Transform* GetDriverHips(DrivableVehicle& vehicle);
  void ResetCharacterHipsParent();
  void StopTweakingSkeleton();
  /// Moves the player's skeleton into the bicycle's rider place (`on`) or back under the player's model; with
  /// `isAnimatorRebind` the animator that is to drive it is rebound (and, back home, the skeleton's pose reset).
  void SwitchSkeletons(bool on, bool isAnimatorRebind);

  /// False without a player; otherwise replaces a waiting teleport by one to the pose and answers true at once.
  bool TeleportPlayerToPosition(const Vec3& position, const Quat& rotation);
  bool TeleportPlayerToPosition(const Vec3& position) { return TeleportPlayerToPosition(position, kQuatIdentity); }

  void OnCreate();
  void OnStart();
  void OnDestroy();
  void OnPhysicsStep();
  void OnFrame();
  void OnLateFrame();

 private:
  Routine Teleport(Vec3 position, Quat rotation);
  /// The buttons' deferred change: the wait's length after getting in, and after getting out only until the player
  /// stands free on foot again (the wait's length at most).
  Routine DeferredButtons();
  /// An exit is under way and is over: he is off the vehicle, on foot and in control, out of the clip and the jump.
  bool StandsFreeAfterExit() const;
  void GetInVehicleEvent();
  void RestoreOnFootView(bool followPlayer);
  /// A driver or rider killed seated falls from his seat as a dead body, in the pose he sat in and at the vehicle's
  /// speed: off a two-wheeler's saddle, out of a car by its free door.
  void FallDeadFromTheSeat(bay::Player& player, DrivableVehicle& vehicle);
  /// Slides the player a share of the way to the entry point; `finish` puts him there.
  void WalkInLerp(bool finish = false);
  /// Sends the player walking to entry point `index` (0 when the vehicle lacks it), or takes over at once when the
  /// vehicle has no entry point; the seat blend will last `seatBlendLength` seconds.
  void WalkToEntryPoint(size_t index, float seatBlendLength);
  void SeatBlend();
  /// Starts the get-in held for his landing once he is down, or lets it go when the vehicle is no longer offered or
  /// he has not landed in time.
  void GetInOnLanding();
  void TweakRecursive(Transform& character, Transform& sample, float tic);
  bool currentStateForGetInButton = false;
  bool currentStateForGetOutButton = false;
  float getInWaitsForGround = 0;       ///< Seconds left of a get-in held until he lands; 0: none held.
  Ref<DrivableVehicle> getInOnLanding;  ///< The vehicle that get-in is for.
  RoutineHandle teleport;
  RoutineHandle deferredButtons;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  static inline Ref<PlayerInteractionsManager> instance;
};

}  // namespace bay
