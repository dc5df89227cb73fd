#pragma once
/// The achievements panel: one pooled row per achievement of the scene, with its name, description, picture,
/// progress and whether it is done; rows are taken when the panel opens and given back when it closes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class Achievement;
class Image;
class Slider;
class Text;
struct Sprite;

/// A row for something that is not an achievement component.
struct AchievmentInfo {
  std::string id = "NoNameAchievment";
  std::string description = "NoNameAchievment";
  std::shared_ptr<const Sprite> icon;
  bool isDone = false;
  int currentProgress = 0;
  int targetValue = 0;
  bool showFullInfo = false;
};

class AchievementPanelItem : public Component {
 public:
  /// Turns a picture name into the picture to show; none leaves the icon as it is.
  using PictureLookup = std::function<std::shared_ptr<const Sprite>(const std::string&)>;

  Ref<Text> AchievName;
  Ref<Text> AchievDescription;
  Ref<Image> AchievIcon;
  Ref<Slider> StatusSlider;
  Ref<Text> StatusText;
  Ref<SceneObject> DoneContrainer;
  Ref<SceneObject> NotDoneContainer;
  PictureLookup Pictures;

  void Init(const Achievement& achievement);
  void InitInfo(const AchievmentInfo& info);

 private:
  void ShowProgress(bool done, int counter, int target);
};

class AchievmentPanel : public Component {
 public:
  Ref<SceneObject> achievHolder;
  Ref<SceneObject> AchievPanelItem;  ///< Template of a row, with an `AchievementPanelItem`.
  std::vector<Ref<AchievementPanelItem>> achievItems;

  void OnEnable();
  void OnDisable();
};

}  // namespace bay
