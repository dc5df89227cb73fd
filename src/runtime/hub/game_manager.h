#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace bay {

class CameraManager;
class SplineFollower;
class TrainSpecific;
class Slider;
class Image;
class Text;
class DrivableAnimal;

/// The gameplay scene's hub: the HUD's ad-backed offers (revive, health and stamina refills, the police offer,
/// rewarded vehicles), the pause and settings buttons with their events and MREC ads, capped kill counters, and
/// the references other areas reach the player, his camera rig and the police templates by.
///
/// The offer states that the player's own code sets (the revive panel, the refill buttons) are scene-wide flags;
/// the hub shows its panels and buttons as they say.
class GameManager : public Component {
 public:
  static constexpr int kKillCounterLimit = 30;
  static constexpr float kPoliceCalmRadius = 160000;
  static constexpr float kFadeInCoverRise = 0.5f;  ///< The death's cover turns black in this long (s).
  static constexpr float kFadeInCoverHold = 0.25f;  ///< It stays black this long after the respawn (s).
  static constexpr float kFadeInCoverFall = 1.5f;  ///< Then it clears in this long (s).

  static inline bool ShowDebugs = false;  ///< Lets managers log their debug reports.
  /// False exactly while the on-foot camera mode is the current one.
  static inline bool playerIsDriving = false;
  /// A boat the player rides is afloat; set by the boat's water sensor.
  static inline bool playerIsDrivingBoat = false;

  static inline Vec3 playerPos{0};                      ///< The player's position when the revive offer opened.
  static inline bool playerDeathRewardedPanel = false;  ///< The revive offer shows.
  static inline bool fadeinImg = false;                 ///< The death sequence's fade-in image shows.
  static inline bool watchVideoHealthBtn = true;        ///< The rewarded refill and police buttons show.
  static inline bool watchVideoStaminaBtn = true;
  static inline bool watchVideoPoliceBtn = true;

  /// The scene's hub; none once its scene has ended.
  static GameManager* Instance() { return instance.Get(); }

  // References authored in the scene.
  Ref<SceneObject> Characters;  ///< The player's root.
  /// The player's surface sensor object: it rides in a vehicle too, for the drowning check, but not in a boat.
  Ref<SceneObject> surfaceSensor;
  Ref<CameraManager> CM;        ///< Follows `Characters` from creation on.
  std::vector<Ref<SceneObject>> policeVehicles;
  Ref<SceneObject> revivePanel;  ///< The object shown for `playerDeathRewardedPanel`.
  /// The fade-in image of `fadeinImg`: a full-screen cover that turns black while the hero is still dead, hiding the
  /// move to the respawn point, and clears over the first moments back.
  Ref<Image> fadeInImage;
  Ref<SceneObject> healthButton, staminaButton, policeButton;
  Ref<SceneObject> healthVideoPopup;
  Ref<SceneObject> settingAdText, GunpickupnoAdText, HomeAdText;
  Ref<SceneObject> getInBtnAdText;
  /// The hero's outfit pieces by kind; the in-game outfit buttons show one of each.
  std::vector<Ref<SceneObject>> shirts, cap, shorts, glasses, mask, hair, bags;
  bool IsRobotGame = false;
  int currentWeapon = 0;
  // The gun stand's offer: the stand the player stands in, the weapon slot it offers, and the panel.
  int lastPickUpGun = 0;
  Ref<SceneObject> activeWeaponPicker;
  Ref<SceneObject> pickupGunPanel;
  bool gunPickUpBool = false;  ///< A stand's gun was taken.

  /// One row of the phone's code table: dialling `vehicleCode` delivers the vehicle of `vehicleItemObject`'s item.
  struct CheatsManager {
    std::string vehicleName;
    std::string firebaseEvent;
    std::string vehicleCode;  ///< Empty: the row cannot be dialled.
    Ref<SceneObject> vehicleItemObject;
  };
  // The phone.
  std::vector<CheatsManager> cheatManager;
  Ref<SceneObject> phoneCallPanel, phoneCallButtonOpen;
  Ref<SceneObject> CheatActivatedScreen;  ///< The banner of an accepted code.
  Ref<SceneObject> wrongCodepanel, cheatPanel;
  /// The code list of the cheat panel: child i shows row i of `cheatManager` in its first two texts.
  Ref<SceneObject> cheatCodes;
  Ref<Text> adtext;             ///< The "ad" mark of the cheat panel's button, gone once its video is watched.
  bool isShownCheatAd = false;  ///< The cheat panel's rewarded video was watched in this scene.
  bool phoneCallState = false;  ///< The phone is out.
  std::vector<Ref<SceneObject>> HeadHelmetCheatManager, braceletLeftCheatManager, braceletRightCheatManager;
  float adTime = 300;

  int npDeath = 0, carExplosed = 0, dinoKilled = 0, sharkKilled = 0;

  // Riding the rail train.
  std::vector<Ref<SceneObject>> playerComponents;  ///< Active while walking.
  std::vector<Ref<SceneObject>> trainComponents;   ///< Active while riding the train (its panel).
  Ref<SceneObject> trainGetInBtn;                  ///< Shown near the train and while riding it.
  Ref<Text> trainGetInLabel;                       ///< The train button's face.
  std::string getInFace = "LEAVE";                 ///< Its face while riding: a tap leaves the train.
  std::string getOutFace = "TRAIN";                ///< Its face beside the train: a tap boards it.
  Ref<TrainSpecific> trainSpecific;
  Ref<SplineFollower> trainSpline;
  bool getInTrain = false;  ///< The player rides the train.

  /// The train button: boards the train, or leaves it.
  void GetInTrain();
  void HandleTrain(bool riding);
  /// Leaves the train without stopping it, as a death does: the hero is on foot again, the train runs on.
  void GetOutOnTrain();
  /// Seats the hero's skeleton fully in the train driver's pose.
  void SetPlayerRigOnTrain();

  // Riding an animal.
  std::vector<Ref<SceneObject>> animalComponents;  ///< Active while riding an animal (its panel).
  Ref<Image> animalRideBtn;                        ///< The dismount button, shown a while after mounting.

  /// The player has reached the animal and sits on it: the riding controls replace the on-foot ones.
  void GetOnAnimal();
  /// Off the animal again (the dismount button, or a death while riding).
  void GetOutOnAnimal();
  void HandleAnimal(bool riding);
  /// Calms the animal a second after the dismount: it stands where it was left.
  void DiableInput();

  void OnCreate();
  void OnDestroy();
  void OnStart();
  void OnLateFrame();

  /// Opens the revive offer while the game stands still.
  static void OpenReviveOffer(const Vec3& playerPosition, bool withMrec);
  /// The revive button: a rewarded ad whose reward is `GiveRewardPlayerHealth`.
  void ShowPlayerHealthRewardedVideo();
  /// The revive accepted (the reward of its ad): play resumes with the remote maximum health added.
  static void GiveRewardPlayerHealth();
  /// The revive declined: play resumes and the player's death runs to its end.
  static void ShowPlayerHealthInterstatialVideo();

  /// Bound to the bars' changes: below 0.2 the refill button shows, above 0.95 it hides.
  void ShowHealthBtnOnLowHealth(float value);
  void ShowStaminaBtnOnLowStamina(float value);
  void WatchVideoHealthPOpup();
  void WatchVideoHealthPOpupClose();
  void ShowRewardedHealth();
  void GiveRewardHealth();
  void ShowRewardedStamina();
  /// Bound to the wanted level: two stars or more offer the police ad; none runs the calming step.
  void ShowPoliceBtnOnTwoStars(float stars);
  void ShowRewardedPolice();
  void PoliceRewardedBtnWatched();
  /// A vehicle that asks for a rewarded ad first; without network it is entered at once.
  void GetInSpecialVehicle(std::function<void()> getIn);

  /// Takes the phone out, or puts it away; nothing while swimming.
  void PhoneCallToggle();
  /// Puts the phone away without the interstitial or the event, as diving in does.
  void OffMobileWhileSwimming();

  /// The stand's offer declined: the panel closes and play resumes.
  void GunPickUpNo();
  /// The stand's offer accepted: after the rewarded video the offered slot is chosen and unlocked for good, and the
  /// stand goes.
  void RewardedVideoGunPickUp();
  void GiveRewardGunPickUp();

  /// The cheat panel's button: the first opening in a scene asks for a rewarded video.
  void opencheatpanel();
  void CloaseCheatCodePanle();
  void OnCheatPanelOpened();
  void OnCheatPanelClosed();
  void OnPauseCheat();

  void OnPausePanelOpened();
  void OnPausePanelClosed();
  void OnSettingsPanelOpened();
  void OnSettingsPanelClosed();
  void OnPauseResume();
  void OnPauseSettings();
  void OnPauseSettingsBack();
  void OnPauseHome();
  void ShowMRec();
  void HideMRec();

  /// Kill counters: the first kill and every fifth up to 30 send an event; past 30 only "Limit exceeded" is logged.
  void NPCDeathByPlayer(std::string_view factionName);
  void CarExplosedByPlayer(std::string_view vehicleName);
  void DinoKilledByPlayer(std::string_view animalName);
  void SharkKilledByPlayer(std::string_view sharkName);

  /// The grayscale filter of the view camera during the death sequence.
  static void SetGrayscale(bool on);
  /// Forgets the flags of a previous gameplay scene.
  static void ResetScene();

 private:
  float shownHealth = -1, shownStamina = -1, shownStars = -1;
  /// Eases the fade-in cover towards black while it is asked for and the hero is dead, else towards clear.
  void UpdateFadeInCover();
  float fadeInCoverHold = 0;  ///< What is left of the black hold after the respawn (s).
  void DisableEnableTrainComponents(bool riding);
  void SetTrainButtonFace(const std::string& face);
  void ShowPhone(bool open);
  Routine DisableEnableAnimalComponents(bool riding, Ref<DrivableAnimal> animal);
  void SeatRider(DrivableAnimal& animal);
  /// The animal the current mount or dismount began with, so a car coming near meanwhile changes nothing.
  Ref<DrivableAnimal> riddenAnimal;
  static void CountKill(int& counter, std::string_view prefix, std::string_view detail);
  static inline Ref<GameManager> instance;
};

}  // namespace bay
