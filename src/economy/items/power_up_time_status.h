#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/items/items_types.h"
#include "platform/core/component.h"
#include "runtime/pools/i_pooled_parts.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class GameItemPowerUp;
class AspectRatioFitter;
class Image;
class Text;

/// One HUD status item of an active power-up: its icon, the time left and a gauge of the time used.
class PowerUpTimeStatusItem : public Component {
 public:
  static constexpr int MaxTimeDiff = 4;            ///< Seconds the shown time may drift before it resynchronises.
  static constexpr int DescriptionShowedTime = 3;  ///< Seconds the tooltip stays.

  IconName ShowedImage;
  float FillAmount = 0;  ///< The gauge; none drawn when `HasFiller` is off.
  bool HasFiller = true;
  std::string TimerText;  ///< The timer label; none written when `HasTimerText` is off.
  bool HasTimerText = true;
  bool ShowDescriptionOnClick = false;
  float remainingTime = 0;  ///< Seconds shown.
  int lastRemMin = -1, lastRemSec = -1;
  Ref<GameItemPowerUp> CurrentPowerUp;

  void Init(GameItemPowerUp& displayedPowerUp);
  /// A click on the item: shows its description and time left beside it in the HUD's tooltip for
  /// `DescriptionShowedTime` s, and answers that text; empty, and nothing shown, when clicks show none.
  std::string ShowDescription();
  int GetRemainingMinutes() const;
  int GetRemainingSeconds() const;
  void Tick(float deltaTime);
  void OnFrame();
};

/// The HUD panel with one status item per active power-up, refreshed every 2 s.
class PowerUpTimeStatusPanel : public Component, public IPooledParts {
 public:
  static constexpr int CheckActualPowerUpPeriod = 2;  ///< Seconds.

  Ref<SceneObject> ContentContainer;
  Ref<PowerUpTimeStatusItem> StatusItemPrefab;
  void ListPooledParts(std::vector<PooledPart>& parts) const override {
    if (StatusItemPrefab) parts.push_back({&StatusItemPrefab->Owner()});
  }
  float AdditionalAspectRatio = 0.5f;
  int MaxShowedItemsCount = 0;         ///< 0 or less: no limit.
  int MinRemainingDurationToShow = 0;  ///< Above 0: only power-ups with at most this many seconds left.
  bool Shown = false;                  ///< Image, grid and fitter are on.
  float AspectRatio = 0;               ///< The fitter's ratio.

  const std::vector<Ref<GameItemPowerUp>>& Tracked() const { return trackedPowerUps; }
  void Check();

  void OnCreate();
  void OnEnable() { Check(); }
  void OnPhysicsStep();

 private:
  void Fill();
  std::vector<Ref<GameItemPowerUp>> trackedPowerUps;
  std::map<ObjectId, Ref<PowerUpTimeStatusItem>> powerUpToStatus;
  std::optional<SlowUpdateProc> slowUpdateProc;
};

/// Draws a status item into its widgets each frame: the power-up's icon, the timer text and the gauge.
class PowerUpTimeStatusView : public Component {
 public:
  Ref<Image> Icon, Filler;
  Ref<bay::Text> Timer;
  void OnLateFrame();

 private:
  IconName shownIcon;
};

/// Shows the panel's background exactly while the panel shows items, and sizes it to them through its fitter.
class PowerUpTimeStatusPanelView : public Component {
 public:
  Ref<Image> Background;
  Ref<AspectRatioFitter> Fitter;
  void OnLateFrame();
};

}  // namespace bay
