#pragma once

#include "platform/math/math.h"

namespace bay {

/// The gameplay scene's hub. Its debug switch, the revive offer that ends the first stage of the player's death,
/// and the death sequence's screen effects exist so far; the HUD shows what these flags say.
class GameManager {
 public:
  static inline bool ShowDebugs = false;  ///< Lets managers log their debug reports.
  /// False exactly while the on-foot camera mode is the current one.
  static inline bool playerIsDriving = false;

  static inline Vec3 playerPos{0};                      ///< The player's position when the revive offer opened.
  static inline bool playerDeathRewardedPanel = false;  ///< The revive offer shows.
  static inline bool fadeinImg = false;                 ///< The death sequence's fade-in image shows.
  static inline bool watchVideoHealthBtn = true;        ///< The rewarded refill and police buttons show.
  static inline bool watchVideoStaminaBtn = true;
  static inline bool watchVideoPoliceBtn = true;

  /// Opens the revive offer while the game stands still.
  static void OpenReviveOffer(const Vec3& playerPosition, bool withMrec);
  /// The revive accepted (the reward of its ad): play resumes with the remote maximum health added.
  static void GiveRewardPlayerHealth();
  /// The revive declined: play resumes and the player's death runs to its end.
  static void ShowPlayerHealthInterstatialVideo();
  /// The grayscale filter of the view camera during the death sequence.
  static void SetGrayscale(bool on);
  /// Forgets the flags of a previous gameplay scene.
  static void ResetScene();
};

}  // namespace bay
