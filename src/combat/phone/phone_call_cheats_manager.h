#pragma once
/// The hero's phone: a home screen of apps and a keypad. A number dialled from the keypad is looked up in the
/// hub's code table; a listed code delivers its vehicle in front of the hero after a short call, any other number
/// plays a failed call and then shows the list of codes. The outfit app cycles helmets and bracelets.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/phone/delivery_spot.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class AudioClip;
class SceneObject;
class AudioSource;
class InputField;
class Text;

class PhoneCallCheatsManager : public Component {
 public:
  /// The rows of the code table, in its order; there is no row 26.
  enum class SpawnVehicleType : int {
    Ambulance = 0, Cervo = 1, Hummer = 2, Jeep = 3, Limusine = 4, PoliceCar = 5, PoliceJeep = 6, Pregunta = 7,
    SkyRay = 8, SteelSnake = 9, Taxi = 10, Universal = 11, ZBird = 12, SimpleCar = 13, Ferrari = 14, Skull = 15,
    Steam = 16, Motocrosser = 17, RateSpace = 18, ShadowFighter = 19, Monster = 20, MisterSmall = 21, Tesla = 22,
    NimbusOver9K = 23, Tank = 24, Helicopter = 25, Bus = 27, Jetski = 28, Boat = 29, Dog = 30, Horse = 31,
    Velociraptor = 32, TRex = 33, Spinosaurus = 34, Brachiosaurus = 35, Shark = 36, none = 37
  };
  static constexpr int kRowCount = 37;
  static constexpr float kCallSeconds = 3;        ///< From dialling to the outcome.
  static constexpr float kWrongPanelSeconds = 1.5f;
  static constexpr float kSpawnDistance = 5;      ///< (m) ahead of the hero.
  static constexpr float kTankDistance = 15, kTankRise = 3, kSharkDistance = 35;

  Ref<SceneObject> ContactsScreen, EmailScreen, GalleryScreen, outfitScreen, trainScreen, MainScreen, ButtonsScreen;
  Ref<InputField> ButtonInputField;
  Ref<SceneObject> CallingScreen;
  Ref<Text> callingText;
  std::shared_ptr<AudioClip> callDialSound, btnClickSound, callEndSound;
  std::vector<Ref<SceneObject>> objsToOff;  ///< HUD pieces hidden while the phone is out.
  SpawnVehicleType vehicleType = SpawnVehicleType::none;
  int adId = 0;  ///< Codes accepted so far.
  Ref<Text> adText;
  int currentIndex = 0;  ///< Position in the accessory cycle, shared by every kind.
  /// Puts a car or motorbike down in a lane by the kerb near the point ahead, clear of props, rather than on the
  /// pavement or in a lamp post; other kinds, and places with no road near, keep the point ahead.
  DeliverySpot Delivery;

  void OnStart();
  void OnEnable();
  void OnDisable();

  void PressDigitButton(const std::string& ss);
  void RemoveDigitButtonField();
  void CallButtonPerson();
  void OpenMainPanel() { Open(MainScreen); }
  void OpenButtonsPanel() { Open(ButtonsScreen); }
  void OpenContactsPanel() { Open(ContactsScreen); }
  void OpenCallingPanel() { Open(CallingScreen); }
  void OpenEmailPanel() { Open(EmailScreen); }
  void OpenGalleryPanel() { Open(GalleryScreen); }
  void OpenOutfitPanel() { Open(outfitScreen); }
  void OpenTrainPanel() { Open(trainScreen); }
  void ImplementBodyPart(std::string_view name);
  void ClosePhonePanel();
  bool DoesVehicleCodeExist(const std::string& textToCheck);

  // Outcomes of a call, scheduled by name.
  void PerformCorrectTask();
  void PerformWrongTask();
  void CheatActivatedPanel();
  void opencheatpanelafterwrongcode();

  /// Where the row's vehicle is delivered, relative to a hero at `position` facing `forward`.
  static Vec3 SpawnPoint(int row, const Vec3& position, const Vec3& forward);
  /// The pose a vehicle of this template is put down in, for the point `ahead` of the hero.
  Pose DeliveryPose(const SceneObject& vehicleTemplate, const Vec3& ahead) const;

 private:
  void Open(const Ref<SceneObject>& screen);
  void Click();
  void Play(const std::shared_ptr<AudioClip>& clip);
  void SetPhoneState(int state);
  std::vector<Ref<SceneObject>*> Screens();
  Ref<AudioSource> audioSource;
  /// The rows of the calls whose outcome is pending, oldest first: each outcome takes its own call's row.
  std::deque<int> pendingRows;
  int shownRow = -1;  ///< The accepted row the banner names.
};

std::string_view EnumName(PhoneCallCheatsManager::SpawnVehicleType value);

}  // namespace bay
