/*
 * Stores the graphics choices in the profile and carries them to the renderer, the fog, the camera
 * and the traffic caps. A level change runs through SetQuality: caps and level are stored, the
 * engine level and fog follow when asked for, at once or behind the waiting panel, and
 * updateQuality tells the buttons and slider to redraw. Fog and widgets read the stored values
 * instead of being handed them, so storing must come before applying or notifying. A slider move
 * leaves the level alone and touches only the far clip and fog.
 */
#include "runtime/quality/quality_manager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "camera_input/rig/camera_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/ui/slider.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic/traffic_slider.h"
#include "runtime/profile/base_profile.h"
#include "services/ads/ads_manager.h"

namespace bay {

namespace {
constexpr std::string_view kQualityLevelKey = SystemSettingName(SystemSettingsList::QualityLevel);
constexpr std::string_view kFarClipPlaneKey = SystemSettingName(SystemSettingsList::FarClipPlane);
constexpr const char* kCountVehiclesKey = "MaxCountVehicles";
constexpr const char* kCountPedestriansKey = "MaxCountPedestrians";
}  // namespace

std::string_view EnumName(QualityLvls value) {
  switch (value) {
    case QualityLvls::Low:
      return "Low";
    case QualityLvls::Mid:
      return "Mid";
    case QualityLvls::High:
      return "High";
    case QualityLvls::Ultra:
      return "Ultra";
  }
  return "";
}

QualityManager& QualityManager::Instance() {
  QualityManager* m = instance.Get();
  if (!m) throw std::runtime_error("QualityManager is not initialized");
  return *m;
}

void QualityManager::OnCreate() { instance = this; }

void QualityManager::OnDestroy() {
  // Only the registered manager clears the entry, so an old one destroyed after a new one was
  // created leaves the new registration alone.
  if (instance.Get() == this) instance = nullptr;
}

void QualityManager::OnStart() { SetQuality(QualityLevel(), FarClipPlane(), true); }

int QualityManager::QualityLevel() {
  return BaseProfile::ResolveValue<int32_t>(kQualityLevelKey, kDefaultQualityLevel);
}
void QualityManager::SetQualityLevel(int level) { BaseProfile::StoreValue<int32_t>(level, kQualityLevelKey); }
int QualityManager::FarClipPlane() {
  return BaseProfile::ResolveValue<int32_t>(kFarClipPlaneKey, kDefaultFarClipPlane);
}
void QualityManager::SetFarClipPlane(int farClip) { BaseProfile::StoreValue<int32_t>(farClip, kFarClipPlaneKey); }
int QualityManager::CountVehicles() { return BaseProfile::ResolveValue<int32_t>(kCountVehiclesKey, MaxCountVehicles); }
void QualityManager::SetCountVehiclesValue(int count) {
  // Snaps to one of two caps: 3 or less stores 3, and 4 or more stores 4, so 10 becomes 4.
  BaseProfile::StoreValue<int32_t>(count < MaxCountVehicles ? MinCountVehicles : MaxCountVehicles, kCountVehiclesKey);
}
int QualityManager::CountPedestrians() {
  return BaseProfile::ResolveValue<int32_t>(kCountPedestriansKey, MaxCountPedestrians);
}
void QualityManager::SetCountPedestriansValue(int count) {
  BaseProfile::StoreValue<int32_t>(count > MinCountPedestrians ? MaxCountPedestrians : MinCountPedestrians,
                                   kCountPedestriansKey);
}

QualityLvls QualityManager::QualityLvl() {
  switch (QualityLevel()) {
    case 7:
      return QualityLvls::Mid;
    case 8:
      return QualityLvls::High;
    case 9:
      return QualityLvls::Ultra;
    default:
      return QualityLvls::Low;
  }
}

int QualityManager::EngineQualityLevel() {
  if (Renderer* r = Renderer::Current()) return r->QualityLevelIndex();
  return engineLevel;
}

void QualityManager::ApplyEngineQualityLevel(int level) {
  engineLevel = level;
  if (Renderer* r = Renderer::Current()) r->SetQualityLevel(level);
}

void QualityManager::ChangeQuality(QualityLvls lvl, bool setNow) {
  int v = static_cast<int>(lvl);
  // A value cast from outside the enum is dropped with nothing stored, whereas the integer
  // overload falls back to level 6. Valid ones shift by 6: High is 2, so level 8.
  if (v < 0 || v > 3) return;
  SetQuality(v + LowQualityLevelIndex, UltraQualityClipPlane, setNow);
}

void QualityManager::ChangeQuality(int level, bool setNow) {
  if (level < MidQualityLevelIndex || level > UltraQualityLevelIndex) level = LowQualityLevelIndex;
  SetQuality(level, UltraQualityClipPlane, setNow);
}

// ChangeFog looks at the stored level and not at this argument, so callers must have stored the
// level first.
void QualityManager::ApplyLevel(int level) {
  ApplyEngineQualityLevel(level);
  ChangeFog();
}

// With `change` false the level and caps are stored and the widgets told, but the engine level and
// fog stay as they are until a later call applies them.
void QualityManager::SetQuality(int level, int farClip, bool change) {
  // Stored before the switch runs, so the fog of the new level is the one applied.
  ChangeTrafficDensity(level);
  SetQualityLevel(level);
  Log::Info("quality_set");
  // This is a different entry from the one FarClipPlane reads, so picking a level leaves the view
  // distance chosen on the slider alone.
  Preferences::SetInt(kCamFarKey, farClip);
  if (change) {
    if (WaitingPanelController* waiting = WaitingPanelController::Instance()) {
      waiting->StartWaiting([level] {
        ApplyLevel(level);
        Log::Info("quality_changed");
      });
    } else {
      ApplyLevel(level);
    }
  }
  // With a waiting panel this fires before the engine has switched; the buttons still come out
  // right, as they read the stored level.
  updateQuality.Raise();
}

void QualityManager::ChangeFog(bool) {
  RenderSettings& settings = RenderSettings::Active();
  if (QualityLevel() == UltraQualityLevelIndex) {
    settings.fog = false;
    return;
  }
  int farClip = FarClipPlane();
  // A far clip below the slider's range (a fresh profile's 50 m) is no view distance the player chose: it would
  // pull the scene's own haze to a wall across the street, so the scene's distances stand until he moves the slider.
  if (farClip < QualitySlider::kMinValue) return;
  // The start is a quarter of the end in whole numbers: 150 gives fog from 37 to 150.
  settings.fogEnd = static_cast<float>(farClip);
  settings.fogStart = static_cast<float>(farClip / 4);
}

// Low asks for 3 pedestrians and 3 vehicles; the other levels pass the stored caps through again,
// which hands them to the traffic manager.
void QualityManager::ChangeTrafficDensity(int level) {
  if (level == LowQualityLevelIndex) {
    SetCountPedestrians(3);
    SetCountVehicles(3);
  } else {
    SetCountPedestrians(CountPedestrians());
    SetCountVehicles(CountVehicles());
  }
}

void QualityManager::SetCountPedestrians(int value) {
  SetCountPedestriansValue(value);
  TrafficSlider::UpdteValue();
  // Without a traffic system the cap is only stored; a failing traffic system leaves play going.
  try {
    // Read back from the store, so traffic gets the snapped cap and not the raw argument.
    if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->MaxCountPedestrians = CountPedestrians();
  } catch (const std::exception&) {
  }
}

void QualityManager::SetCountVehicles(int value) {
  SetCountVehiclesValue(value);
  TrafficSlider::UpdteValue();
  try {
    if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->MaxCountVehicles = CountVehicles();
  } catch (const std::exception&) {
  }
}

void QualityManager::ChangeCameraCliping(float farClip) {
  int clip = FloatToInt(farClip);
  Camera* camera = nullptr;
  if (CameraManager* rig = CameraManager::Instance())
    if (SceneObject* view = rig->ViewCamera.Get()) camera = view->Get<Camera>();
  // The main camera stands in when there is no rig, no view object or no Camera on it. With
  // neither camera the distance is still stored, and it must be stored before ChangeFog reads it.
  if (!camera) camera = Camera::Main();
  if (camera) camera->farClip = static_cast<float>(clip);
  SetFarClipPlane(clip);
  ChangeFog();
}

void QualityButton::OnCreate() { QualityManager::updateQuality.Add(this, &QualityButton::UpdateButtonState); }

void QualityButton::OnEnable() { UpdateButtonState(); }

void QualityButton::OnDestroy() { QualityManager::updateQuality.Remove(this, &QualityButton::UpdateButtonState); }

void QualityButton::UpdateButtonState() {
  bool on = QualityLvl == QualityManager::QualityLvl();
  if (SceneObject* o = OnStateObject.Get()) o->SetActive(on);
  if (SceneObject* o = OffStateObject.Get()) o->SetActive(!on);
}

void QualityButton::SetQualityLvl() {
  QualityManager::ChangeQuality(QualityLvl, ApplyNow);
  AdsManager::SendFirebaseEevents(fmt::format("Quality_Selected_{}", EnumName(QualityLvl)));
}

void QualitySlider::OnCreate() {
  slider = GetInChildren<Slider>(true);
  // Without notice: a settings card built hidden creates this only when first opened, with the slider listened to,
  // and the clamp into the range would store the range's end as the player's view distance.
  if (Slider* s = slider.Get()) s->SetRangeWithoutNotify(kMinValue, kMaxValue);
  QualityManager::updateQuality.Add(this, &QualitySlider::UpdateSlider);
}

void QualitySlider::OnEnable() { UpdateSlider(); }

void QualitySlider::OnDestroy() { QualityManager::updateQuality.Remove(this, &QualitySlider::UpdateSlider); }

// A fresh profile's 50 lies below the slider's range of 100 to 600, so the handle rests at the low
// end while 50 stays in the profile.
void QualitySlider::UpdateSlider() {
  // Shown without notice: a notice would store the slider's clamped value over the stored far clip.
  if (Slider* s = slider.Get()) s->SetValueWithoutNotify(static_cast<float>(QualityManager::FarClipPlane()));
}

// Without ApplyNow only the store changes, and the fog picks the distance up at the next
// ChangeFog. With it a manager must exist, since Instance throws otherwise.
void QualitySlider::ChangeValue(float value) {
  if (ApplyNow)
    QualityManager::Instance().ChangeCameraCliping(value);
  else
    QualityManager::SetFarClipPlane(FloatToInt(value));
}

WaitingPanelController* WaitingPanelController::Instance() {
  if (WaitingPanelController* w = instance.Get()) return w;
  return SceneObject::FindOfType<WaitingPanelController>();
}

void WaitingPanelController::OnCreate() { instance = this; }

void WaitingPanelController::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void WaitingPanelController::StartWaiting(std::function<void()> callback) {
  if (SceneObject* p = PanelWaiting.Get()) p->SetActive(true);
  // A request at frame 200 sets 210. A second one before then moves the deadline on, so the panel
  // covers both.
  timer = Time::FrameCount() + kShowFrames;
  StartRoutine(Wait(std::move(callback)));
}

Routine WaitingPanelController::Wait(std::function<void()> callback) {
  // The panel was switched on just before, so these waits let it be drawn ahead of the switch and
  // its hitch.
  co_await EndOfFrame();
  co_await EndOfFrame();
  callback();
}

void WaitingPanelController::OnLateFrame() {
  // Zero means no request is pending. Comparing with <= still hides the panel if the exact frame
  // was missed.
  if (timer != 0 && timer <= Time::FrameCount()) {
    if (SceneObject* p = PanelWaiting.Get()) p->SetActive(false);
    timer = 0;
  }
}

}  // namespace bay
