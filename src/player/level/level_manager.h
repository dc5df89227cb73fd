#pragma once
/// Experience and levels: experience fills towards a threshold that grows by a share per level; each level-up gives
/// an upgrade point and announces the level reached. Kills by the player and mission rewards credit experience.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class HitEntity;

class LevelManager : public Component {
 public:
  int ExpForFirstLevel = 1000;
  float PercenOfExpForNextLevel = 0.1f;
  int ExpForNextLevel = 0;  ///< Experience needed to leave the current level.
  std::function<void()> OnLevelUpAction;
  bool KillsGiveExperience = true;  ///< A kill by the player credits the victim's `ExperienceForAKill`.

  /// The registered manager, else the first one found; nullptr when the scene has none.
  static LevelManager* Instance();

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnDestroy();

  /// Adds experience (with the VIP bonus when asked) and levels up as often as the total reaches the threshold;
  /// the carry over a threshold counts towards the next one, without a second bonus.
  void AddExperience(int exp, bool useVIPmult);
  void LevelUp();
  /// `exp` grown `lvl` times by the per-level share, truncated at each step, in single precision.
  int CalculateExpForLvl(int lvl, int exp) const;
  /// The threshold of the current level.
  int ThresholdOfLevel(int level) const { return CalculateExpForLvl(level, ExpForFirstLevel); }

 private:
  void OnPlayerKill(HitEntity* victim);

  static inline Ref<LevelManager> instance;
};

}  // namespace bay
