#pragma once
/// The HUD's level badge: the level, the experience bar towards the next level and the unspent upgrade points.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Image;
class SceneObject;
class Text;

class LevelDisplay : public Component {
 public:
  Ref<Text> LevelText;
  Ref<Image> ExperienceFill;
  Ref<Text> ExperienceText;    ///< "200 / 1210"; may be absent.
  Ref<SceneObject> PointsBadge;  ///< Shown while points wait to be spent.
  Ref<Text> PointsText;

  /// Redraws only when a value changed.
  void OnFrame();

 private:
  int shownLevel = -1, shownExperience = -1, shownThreshold = -1, shownPoints = -1;
};

}  // namespace bay
