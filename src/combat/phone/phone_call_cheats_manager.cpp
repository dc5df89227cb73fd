/*
 * Runs the hero's phone: its screens, the dial pad, and calls that deliver a vehicle.
 * CallButtonPerson looks the dialled number up in the hub's cheat table, queues the resulting row
 * in pendingRows and schedules PerformCorrectTask or PerformWrongTask, which takes the row out
 * again. A correct call picks a point ahead of the hero, lets DeliveryPose move wheeled vehicles
 * onto a road, and draws the vehicle from the pool. The enum value, the table index and the index
 * into kRowNames are one and the same number, so all three must keep the same order.
 */
#include "combat/phone/phone_call_cheats_manager.h"

#include <fmt/format.h>

#include "economy/items/game_item_vehicle.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "services/ads/ads_manager.h"
#include "services/remote/quorv_remote_config.h"
#include "vehicles/boat/boat.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {

namespace {

using Row = PhoneCallCheatsManager::SpawnVehicleType;

// Indexed by the enum value and bounded by kRowCount in EnumName, so a row added to the enum needs
// its name at the same place here.
constexpr std::string_view kRowNames[] = {
    "Ambulance", "Cervo",         "Hummer",      "Jeep",      "Limusine",    "PoliceCar",    "PoliceJeep",
    "Pregunta",  "SkyRay",        "SteelSnake",  "Taxi",      "Universal",   "ZBird",        "SimpleCar",
    "Ferrari",   "Skull",         "Steam",       "Motocrosser", "RateSpace", "ShadowFighter", "Monster",
    "MisterSmall", "Tesla",       "NimbusOver9K", "Tank",     "Helicopter",  "",             "Bus",
    "Jetski",    "Boat",          "Dog",         "Horse",     "Velociraptor", "TRex",        "Spinosaurus",
    "Brachiosaurus", "Shark"};

void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* x = o.Get()) x->SetActive(on);
}

// The pointer leads into the hub's own table, so use it at once rather than keep it across a
// change to that table.
const GameManager::CheatsManager* TableRow(int row) {
  GameManager* hub = GameManager::Instance();
  if (!hub || row < 0 || row >= static_cast<int>(hub->cheatManager.size())) return nullptr;
  return &hub->cheatManager[static_cast<size_t>(row)];
}

}  // namespace

std::string_view EnumName(PhoneCallCheatsManager::SpawnVehicleType value) {
  int i = static_cast<int>(value);
  return i >= 0 && i < PhoneCallCheatsManager::kRowCount ? kRowNames[i] : std::string_view("none");
}

void PhoneCallCheatsManager::OnStart() {
  audioSource = Get<AudioSource>();
  if (!audioSource) audioSource = &Owner().Add<AudioSource>();
}

// Open and OnEnable hide just what is listed here, so a new screen must be added or it stays up
// beside the others.
std::vector<Ref<SceneObject>*> PhoneCallCheatsManager::Screens() {
  return {&ContactsScreen, &EmailScreen, &GalleryScreen, &outfitScreen,
          &trainScreen,    &MainScreen,  &ButtonsScreen, &CallingScreen};
}

void PhoneCallCheatsManager::OnEnable() {
  for (Ref<SceneObject>* s : Screens()) Show(*s, s == &MainScreen);
  SetPhoneState(1);
  for (auto& o : objsToOff) Show(o, false);
}

void PhoneCallCheatsManager::OnDisable() {
  SetPhoneState(0);
  // Shows all of them, including an object that was already off before the phone came out.
  for (auto& o : objsToOff) Show(o, true);
}

// The states passed in this class are 0 when the phone is put away, 1 when taken out, 2 while
// calling, 3 after a wrong number and 4 after a right one.
void PhoneCallCheatsManager::SetPhoneState(int state) {
  GameManager* hub = GameManager::Instance();
  SceneObject* hero = hub ? hub->Characters.Get() : nullptr;
  if (Animator* a = hero ? hero->Get<Animator>() : nullptr; a && a->HasParameter("PhoneState"))
    a->SetInt("PhoneState", state);
}

void PhoneCallCheatsManager::Play(const std::shared_ptr<AudioClip>& clip) {
  if (AudioSource* s = audioSource.Get(); s && clip) s->PlayOneShot(clip);
}

void PhoneCallCheatsManager::Click() { Play(btnClickSound); }

// Compares the objects themselves, so an unset or unlisted screen leaves all of them hidden.
void PhoneCallCheatsManager::Open(const Ref<SceneObject>& screen) {
  Click();
  for (Ref<SceneObject>* s : Screens()) Show(*s, s->Get() == screen.Get());
}

void PhoneCallCheatsManager::PressDigitButton(const std::string& ss) {
  if (InputField* field = ButtonInputField.Get()) field->SetText(field->GetText() + ss);
  Click();
}

void PhoneCallCheatsManager::RemoveDigitButtonField() {
  InputField* field = ButtonInputField.Get();
  // The empty check also protects pop_back, which is undefined on an empty string.
  if (!field || field->GetText().empty()) return;
  std::string t = field->GetText();
  t.pop_back();
  field->SetText(t);
}

// Besides answering, it leaves the matching row in vehicleType, which CallButtonPerson reads
// straight afterwards. Rows without a code are skipped, and of two rows with the same code the
// first wins.
bool PhoneCallCheatsManager::DoesVehicleCodeExist(const std::string& textToCheck) {
  vehicleType = Row::none;
  GameManager* hub = GameManager::Instance();
  if (!hub) return false;
  for (size_t i = 0; i < hub->cheatManager.size(); ++i)
    if (!hub->cheatManager[i].vehicleCode.empty() && hub->cheatManager[i].vehicleCode == textToCheck) {
      vehicleType = static_cast<Row>(i);
      return true;
    }
  return false;
}

void PhoneCallCheatsManager::CallButtonPerson() {
  InputField* field = ButtonInputField.Get();
  if (!field || field->GetText().empty()) return;
  // A copy, because the field is cleared before the number is looked up.
  const std::string number = field->GetText();
  if (Text* t = callingText.Get()) t->text = number;
  field->SetText("");
  Open(CallingScreen);
  SetPhoneState(2);
  if (DoesVehicleCodeExist(number)) {
    Log::Info("The text exists in either cheatManager.");
    if (QuorvRemoteConfig::Inter_mobile_spwn) AdsManager::ShowInterstitilAd("Inter_mobile_spwn", true);
    if (adId % 2 == 1)
      if (Text* t = adText.Get()) t->Owner().SetActive(true);
    ++adId;
    // Right and wrong calls both queue a row and wait kCallSeconds, so outcomes arrive in dialling
    // order and the front entry belongs to the call being answered. Dial a tank, then a wrong
    // number: the queue holds Tank and none, and the first outcome takes Tank. Different delays
    // would break this pairing.
    pendingRows.push_back(static_cast<int>(vehicleType));
    Invoke("PerformCorrectTask", kCallSeconds, [this] { PerformCorrectTask(); });
  } else {
    Log::Info("The text not exists in either cheatManager.");
    AdsManager::SendFirebaseEevents("Wrong_Cheat_Code_Phone_Feature");
    pendingRows.push_back(static_cast<int>(Row::none));
    Invoke("PerformWrongTask", kCallSeconds, [this] { PerformWrongTask(); });
  }
  Play(callDialSound);
}

// The distances hold for a forward vector of length 1. The tank alone is also raised.
Vec3 PhoneCallCheatsManager::SpawnPoint(int row, const Vec3& position, const Vec3& forward) {
  if (row == static_cast<int>(Row::Tank)) return position + forward * kTankDistance + Vec3(0, kTankRise, 0);
  if (row == static_cast<int>(Row::Shark)) return position + forward * kSharkDistance;
  return position + forward * kSpawnDistance;
}

void PhoneCallCheatsManager::PerformCorrectTask() {
  // Each outcome answers its own call, even when a wrong number was dialled meanwhile.
  int row = static_cast<int>(vehicleType);
  if (!pendingRows.empty()) {
    row = pendingRows.front();
    pendingRows.pop_front();
  }
  SetPhoneState(4);
  Play(callEndSound);
  Invoke("ClosePhonePanel", 0.5f, [this] { ClosePhonePanel(); });
  // The delayed banner callback takes no argument, so the row reaches it through this field. The
  // banner is due after 0.2 s, ahead of the panel closing at 0.5 s.
  shownRow = row;
  Invoke("CheatActivatedPanel", 0.2f, [this] { CheatActivatedPanel(); });
  const GameManager::CheatsManager* entry = TableRow(row);
  // The end of the call and the closing of the panel are already set up by now, so a missing row
  // or hero skips the delivery but still lets the phone finish.
  if (!entry) return;
  AdsManager::SendFirebaseEevents(entry->vehicleName + "_Generated");
  GameManager* hub = GameManager::Instance();
  SceneObject* hero = hub ? hub->Characters.Get() : nullptr;
  if (!hero) return;
  const Vec3 at = SpawnPoint(row, hero->transform.Position(), hero->transform.Forward());
  Log::Info("vehicleType{}", EnumName(static_cast<Row>(row)));
  SceneObject* itemObject = entry->vehicleItemObject.Get();
  GameItemVehicle* item = itemObject ? itemObject->Get<GameItemVehicle>() : nullptr;
  PoolManager* pool = PoolManager::TryInstance();
  Pose pose{at, kQuatIdentity};
  if (item && item->VehiclePrefab) pose = DeliveryPose(*item->VehiclePrefab, at);
  if (item && item->VehiclePrefab && pool)
    if (SceneObject* vehicle = pool->GetFromPool(*item->VehiclePrefab, pose.position, pose.rotation))
      if (Boat* boat = vehicle->Get<Boat>())
        if (BoatWaterSensor* sensor = boat->waterSensor.Get()) {
          // A boat drawn from the pool may carry these flags over from earlier use, so both are
          // reset before it is used again.
          sensor->temp = false;
          sensor->InWater = false;
        }
  Open(ButtonsScreen);
}

// Cars, motorcycles and bikes with an outline are placed on a road; other vehicles, and wheeled
// ones for which no clear stretch is found, keep the point ahead with no rotation.
Pose PhoneCallCheatsManager::DeliveryPose(const SceneObject& vehicleTemplate, const Vec3& ahead) const {
  Pose pose{ahead, kQuatIdentity};
  const auto* vehicle = vehicleTemplate.Get<DrivableVehicle>();
  const bool onWheels = vehicleTemplate.Get<DrivableCar>() || vehicleTemplate.Get<DrivableMotorcycle>() ||
                        vehicleTemplate.Get<DrivableBike>();
  const VehicleSpecific* outline = vehicle ? vehicle->VehicleSpecificPrefab.Get() : nullptr;
  if (!onWheels || !outline) return pose;
  Pose onRoad;
  // The size goes in as width, height, length, since Find takes z as the extent along the lane. A
  // length of 4 m gives a half length of 2 + 0.3 + 1 = 3.3 m, so lanes shorter than 6.6 m are
  // passed over.
  if (Delivery.Find(ahead, Vec3(outline->MaxWidth, outline->MaxHeight, outline->MaxLength), &onRoad)) pose = onRoad;
  return pose;
}

void PhoneCallCheatsManager::CheatActivatedPanel() {
  GameManager* hub = GameManager::Instance();
  const GameManager::CheatsManager* entry = TableRow(shownRow);
  SceneObject* banner = hub ? hub->CheatActivatedScreen.Get() : nullptr;
  if (!banner || !entry) return;
  banner->SetActive(true);
  if (Text* t = banner->GetInChildren<Text>()) t->text = entry->vehicleName + " Generated";
}

void PhoneCallCheatsManager::PerformWrongTask() {
  // The entry's value is not needed, but leaving it in would hand it to the next call's outcome.
  if (!pendingRows.empty()) pendingRows.pop_front();
  SetPhoneState(3);
  Log::Info("WrongCode");
  if (GameManager* hub = GameManager::Instance()) Show(hub->wrongCodepanel, true);
  Invoke("opencheatpanelafterwrongcode", kWrongPanelSeconds, [this] { opencheatpanelafterwrongcode(); });
  Open(ButtonsScreen);
  Play(callEndSound);
}

void PhoneCallCheatsManager::opencheatpanelafterwrongcode() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  Show(hub->wrongCodepanel, false);
  Show(hub->cheatPanel, true);
  AdsManager::ShowMrec("mrec");
}

// Each call for a known part hides the whole list, then shows the next accessory. With three
// accessories the calls show the first, second, third, none, then the first again. currentIndex is
// shared by the lists, so changing to another part carries on from the same position.
void PhoneCallCheatsManager::ImplementBodyPart(std::string_view name) {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  // "Body", "Feet" and anything else have no accessories to cycle.
  std::vector<Ref<SceneObject>>* parts = name == "Head"        ? &hub->HeadHelmetCheatManager
                                         : name == "LBracelet" ? &hub->braceletLeftCheatManager
                                         : name == "RBracelet" ? &hub->braceletRightCheatManager
                                                               : nullptr;
  if (!parts) return;
  for (auto& p : *parts) Show(p, false);
  // The shared index may have run past a shorter list: that counts as the end of the cycle.
  if (currentIndex >= static_cast<int>(parts->size())) {
    currentIndex = 0;
    return;
  }
  Show((*parts)[static_cast<size_t>(currentIndex)], true);
  ++currentIndex;
}

void PhoneCallCheatsManager::ClosePhonePanel() {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  // Set first so that the toggle starts from the same state, whatever the flag held before.
  hub->phoneCallState = true;
  hub->PhoneCallToggle();
}

}  // namespace bay
