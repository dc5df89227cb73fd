/*
 * Polls the player's values each frame and rewrites the badge's texts, bar and points marker when
 * one of them differs from what was last drawn. The remembered values start at -1, and without a
 * level manager the threshold counts as 0.
 */
#include "hud/values/level_display.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/level/level_manager.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

void LevelDisplay::OnFrame() {
  if (!PlayerInfoManager::Instance()) return;
  int level = PlayerInfoManager::Level();
  int experience = PlayerInfoManager::Experience();
  int points = PlayerInfoManager::UpgradePoints();
  LevelManager* levels = LevelManager::Instance();
  int threshold = levels ? levels->ThresholdOfLevel(level) : 0;
  // The threshold is compared too, as it can change at the same level, for instance once a level
  // manager exists.
  if (level == shownLevel && experience == shownExperience && threshold == shownThreshold && points == shownPoints)
    return;
  shownLevel = level;
  shownExperience = experience;
  shownThreshold = threshold;
  shownPoints = points;
  if (Text* t = LevelText.Get()) t->text = std::to_string(level);
  // 200 of 1210 fills about 0.17 of the bar; a threshold of 0 leaves it empty instead of dividing
  // by zero.
  if (Image* fill = ExperienceFill.Get())
    fill->SetFillAmount(threshold > 0 ? std::clamp(static_cast<float>(experience) / threshold, 0.0f, 1.0f) : 0);
  if (Text* t = ExperienceText.Get()) t->text = fmt::format("{} / {} XP", experience, threshold);
  if (SceneObject* badge = PointsBadge.Get()) badge->SetActive(points > 0);
  if (Text* t = PointsText.Get()) t->text = std::to_string(points);
}

}  // namespace bay
