/*
 * Builds the level buttons from stored progress and turns a press into a load of the game scene.
 * LevelSelectManager makes sure level 1 is open, then creates the buttons and passes each its
 * stored record. A press comes back to the manager through the callback, which notes the level and
 * starts the delayed load.
 */
#include "missions/levels/level_select.h"

#include <algorithm>

#include <fmt/format.h>

#include "hud/menus/menu_panel_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "runtime/flow/m_application.h"
#include "runtime/hub/game_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {

// For level 3 and `LevelInfo_StarsCount` this gives "LevelInfo_3_LevelInfo.StarsCount". Stored
// progress is found by this text, so a changed format would no longer find it.
std::string LevelsProfile::GetLevelId(int level, std::string_view param) {
  return fmt::format("LevelInfo_{}_{}", level, param);
}

LevelInfo LevelsProfile::GetLevelInfo(int level) {
  LevelInfo info;
  info._isAvailable = BaseProfile::ResolveValue<bool>(GetLevelId(level, LevelInfo_isAvaiable), false);
  info._starsCount = BaseProfile::ResolveValue<int>(GetLevelId(level, LevelInfo_StarsCount), 0);
  return info;
}

void LevelsProfile::SetLevelInfo(int level, const LevelInfo& info) {
  BaseProfile::StoreValue(info._isAvailable, GetLevelId(level, LevelInfo_isAvaiable));
  BaseProfile::StoreValue(info._starsCount, GetLevelId(level, LevelInfo_StarsCount));
}

void LevelButtonController::Init(LevelSelected levelSelected, LevelInfo levelInfo, int level) {
  _levelSelected = std::move(levelSelected);
  _levelInfo = levelInfo;
  _level = level;
  if (levelInfo.IsAvailable()) {
    // Clamped to the star objects the button has: with three of them, a count of 5 shows three and
    // -1 shows none.
    int shown = std::min<int>(std::max(levelInfo.StarsCount(), 0), static_cast<int>(Stars.size()));
    for (int i = 0; i < shown; ++i)
      if (Stars[i]) Stars[i]->SetActive(true);
  } else if (bay::Button* b = Button.Get()) {
    b->interactable = false;
  }
  if (Text* t = LevelText.Get()) t->text = std::to_string(level);
  if (bay::Button* b = Button.Get())
    b->authoredClick.Add(this, 0, [this] { SelectLevel(); });
}

void LevelButtonController::SelectLevel() {
  if (_levelSelected) _levelSelected(_level);
}

void LevelSelectManager::OnCreate() {
  LevelInfo first = LevelsProfile::GetLevelInfo(1);
  // Done before the buttons read their records, so the first button is open on a first run too;
  // the star count just read is written back unchanged.
  if (!first.IsAvailable()) {
    first._isAvailable = true;
    LevelsProfile::SetLevelInfo(1, first);
  }
  SceneObject* prefab = LevelButtonPrefab.Get();
  if (!prefab) return;
  for (int n = 1; n <= LevelsCount; ++n) {
    SceneObject& button = Instantiate(*prefab, &Owner());
    button.transform.SetLocalScale(Vec3(1));
    if (auto* c = button.Get<LevelButtonController>())
      c->Init([this](int level) { SelectLevel(level); }, LevelsProfile::GetLevelInfo(n), n);
    button.SetActive(true);
  }
}

void LevelSelectManager::SelectLevel(int level) {
  if (GameManager::ShowDebugs) Log::Info("Selected level = {}", level);
  // The level and the run request are set before the delay begins, so both are in place when the
  // scene loads.
  MApplication::SetCurrentLevel(level);
  MApplication::RequestLevelRun(true);
  if (bay::MenuPanelManager* m = MenuPanelManager.Get()) m->OpenPanel(LoadingPanel.Get());
  Invoke("LoadLevel", kLoadDelay, [this] { LoadLevel(); });
}

void LevelSelectManager::LoadLevel() { SceneManager::LoadAsync(kGameScene); }

// Loads the active scene again by its name; with no active scene it does nothing.
void LevelReset::Reset() {
  if (Scene* s = SceneManager::Active()) SceneManager::LoadAsync(s->Name());
}

}  // namespace bay
