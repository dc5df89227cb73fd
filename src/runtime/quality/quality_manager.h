#pragma once

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class Slider;

enum class QualityLvls : int { Low = 0, Mid = 1, High = 2, Ultra = 3 };
std::string_view EnumName(QualityLvls value);

/// Keeps the player's graphics settings in the profile store and applies them: the engine quality level (6..9),
/// the fog that follows the far clip, the camera's far clip and the traffic caps that go with the level.
class QualityManager : public Component {
 public:
  static constexpr int LowQualityLevelIndex = 6, MidQualityLevelIndex = 7, HighQualityLevelIndex = 8,
                       UltraQualityLevelIndex = 9;
  static constexpr int LowQualityClipPlane = 15000, MidQualityClipPlane = 15000, HighQualityClipPlane = 15000,
                       UltraQualityClipPlane = 15000;
  static constexpr int MinFarClipPlane = 15000, MaxFarClipPlane = 15000;
  static constexpr int MinCountVehicles = 3, MaxCountVehicles = 4;
  static constexpr int MinCountPedestrians = 2, MaxCountPedestrians = 3;
  static constexpr int kDefaultQualityLevel = 7;
  static constexpr int kDefaultFarClipPlane = 50;  ///< m.
  static constexpr const char* kCamFarKey = "CamFar";

  /// Raised after every level change.
  static inline Event<> updateQuality;

  /// Throws "QualityManager is not initialized" without a manager.
  static QualityManager& Instance();

  void OnCreate();
  void OnDestroy();
  void OnStart();

  static void ChangeQuality(QualityLvls lvl, bool setNow);
  /// Levels outside 7..9 become 6.
  static void ChangeQuality(int level, bool setNow);
  static void SetQuality(int level, int farClip, bool change);
  /// Fog off at level 9; otherwise the fog's distances follow the far clip chosen on the slider (fog left as it is).
  /// A stored far clip below the slider's range leaves the scene's own distances.
  static void ChangeFog(bool disable = false);
  static void SetCountPedestrians(int value);
  static void SetCountVehicles(int value);
  static void ChangeTrafficDensity(int qualityLevel);
  void ChangeCameraCliping(float farClip);

  static int QualityLevel();  ///< Stored, default 7.
  static void SetQualityLevel(int level);
  static int FarClipPlane();  ///< Stored, default 50 (m).
  static void SetFarClipPlane(int farClip);
  static int CountVehicles();  ///< Stored, default 4; stores 3 below 4, else 4.
  static void SetCountVehiclesValue(int count);
  static int CountPedestrians();  ///< Stored, default 3; stores 3 above 2, else 2.
  static void SetCountPedestriansValue(int count);
  static QualityLvls QualityLvl();

  /// The engine level applied last (the renderer's, when one runs).
  static int EngineQualityLevel();
  static void ApplyEngineQualityLevel(int level);

 private:
  static void ApplyLevel(int level);
  static inline Ref<QualityManager> instance;
  static inline int engineLevel = 8;
};

/// A settings button of one level: shows its on or off look and applies its level when clicked.
class QualityButton : public Component {
 public:
  bool ApplyNow = false;
  QualityLvls QualityLvl = QualityLvls::Low;
  Ref<SceneObject> OnStateObject, OffStateObject;

  void OnCreate();
  void OnEnable();
  void OnDestroy();
  void SetQualityLvl();
  void UpdateButtonState();
};

/// The far-clip slider (100..600 m).
class QualitySlider : public Component {
 public:
  static constexpr float kMinValue = 100, kMaxValue = 600;
  bool ApplyNow = false;
  Ref<Slider> slider;

  void OnCreate();
  void OnEnable();
  void OnDestroy();
  void ChangeValue(float value);
  void UpdateSlider();
};

/// Covers the hitch of a level switch: shows a panel, runs the switch two frame ends later and hides the panel ten
/// frames after the request.
class WaitingPanelController : public Component {
 public:
  static constexpr int kShowFrames = 10;
  Ref<SceneObject> PanelWaiting;

  /// The registered controller, else the first in the scene; may be nullptr.
  static WaitingPanelController* Instance();
  void OnCreate();
  void OnDestroy();
  void OnLateFrame();
  void StartWaiting(std::function<void()> callback);

 private:
  Routine Wait(std::function<void()> callback);
  int64_t timer = 0;
  static inline Ref<WaitingPanelController> instance;
};

}  // namespace bay
