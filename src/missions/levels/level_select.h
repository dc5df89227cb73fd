#pragma once
/// The menu's level list: numbered buttons, each with its availability and stars kept in the profile store. Level 1
/// is always open. Pressing an open level remembers it as the current one, opens the loading panel and loads the
/// game scene half a second later.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "runtime/flow/constants.h"

namespace bay {

class Button;
class MenuPanelManager;
class Text;

struct LevelInfo {
  int _starsCount = 0;
  bool _isAvailable = false;
  int StarsCount() const { return _starsCount; }
  bool IsAvailable() const { return _isAvailable; }
};

struct LevelsProfile {
  static constexpr std::string_view LevelInfo_isAvaiable = "LevelInfo.isAvaiable";
  static constexpr std::string_view LevelInfo_StarsCount = "LevelInfo.StarsCount";
  static std::string GetLevelId(int level, std::string_view param);
  /// Missing keys are stored with their defaults.
  static LevelInfo GetLevelInfo(int level);
  static void SetLevelInfo(int level, const LevelInfo& info);

  static constexpr int kMaxStars = 3;
  /// A first completion of a mission while `level` is played: one more star for it (three at most), and the
  /// level after it opens. Levels below 1 (none chosen) count as level 1.
  static void AwardStar(int level);
};

class LevelButtonController : public Component {
 public:
  using LevelSelected = std::function<void(int)>;
  std::vector<Ref<SceneObject>> Stars;  ///< Inactive until shown.
  Ref<Text> LevelText;
  Ref<bay::Button> Button;

  void Init(LevelSelected levelSelected, LevelInfo levelInfo, int level);
  void SelectLevel();
  int Level() const { return _level; }

 private:
  LevelSelected _levelSelected;
  int _level = 0;
  LevelInfo _levelInfo;
};

class LevelSelectManager : public Component {
 public:
  static constexpr float kLoadDelay = 0.5f;  ///< s from the press to the load.

  Ref<bay::MenuPanelManager> MenuPanelManager;
  Ref<SceneObject> LoadingPanel;
  Ref<SceneObject> LevelButtonPrefab;  ///< Template carrying a `LevelButtonController`.
  int LevelsCount = 0;

  void OnCreate();
  void SelectLevel(int level);
  void LoadLevel();
};

/// A button that reloads the active scene: a press on the button of its object starts the reload.
class LevelReset : public Component {
 public:
  void OnCreate();
  void Reset();
};

}  // namespace bay
