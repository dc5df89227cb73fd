/*
 * Runs the gameplay HUD: it pauses and resumes the game, leaves for the menu, fills the bars and
 * texts, and settles the level's result. The completed flag is static: the first call of Complete
 * sets it and OnCreate clears it, so one HUD accepts one result. ExitInMenu either loads the menu
 * at once or hands the load to ShowFakeLoading, which runs it when its bar is full.
 */
#include "hud/game/ui_game.h"

#include <fmt/format.h>
#include <cmath>

#include "hud/game/winner_stars_controller.h"
#include "hud/menus/menu_panel_manager.h"
#include "missions/levels/level_select.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/system/debugger.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "runtime/flow/constants.h"
#include "runtime/flow/m_application.h"
#include "runtime/session/gameplay_utils.h"
#include "services/ads/ads_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

void UIGame::OnCreate() {
  GameplayUtils::ResumeGame();
  _isCompleted = false;
  instance = this;
}

void UIGame::OnDestroy() {
  // Cleared only by its current holder, so a HUD destroyed late does not wipe out the one that
  // replaced it.
  if (instance.Get() == this) instance = nullptr;
}

void UIGame::OnFrame() {
  Input* input = Input::Current();
  if (input && input->GetKeyDown(ScreenshotKey)) GameplayUtils::PerformScreenshot(HDScreenshots ? 2 : 1);
  if (input && input->GetKeyDown(PauseKey)) Debugger::Break();
}

void UIGame::Pause() {
  OnPausePanelOpen.Raise();
  GameplayUtils::PauseGame();
}

void UIGame::Resume() { GameplayUtils::ResumeGame(); }

void UIGame::ExitInMenu() {
  OnExitInMenu.Raise();
  std::string menu = Constants::SceneName(Constants::Scenes::Menu);
  // With its ad switched on, the way home shows its interstitial behind the loading cover.
  if (QuorvRemoteConfig::Inter_gamply_home) {
    if (SceneObject* cover = blackscrene.Get()) cover->SetActive(true);
    // The menu loads from this callback, five real seconds later. The name is captured by value
    // because ExitInMenu has returned by then.
    ShowFakeLoading(
        [this, menu] {
          if (SceneObject* p = pause.Get()) p->SetActive(false);
          if (SceneObject* cover = blackscrene.Get()) cover->SetActive(false);
          SceneManager::LoadAsync(menu);
        },
        kExitLoadingSeconds);
    AdsManager::ShowInterstitilAd(kHomeInterstitial, true);
    return;
  }
  // The fake loading hides this ad when it ends; the direct way out has to do it here.
  AdsManager::HideMrec();
  SceneManager::LoadAsync(menu);
}

void UIGame::ShowFakeLoading(std::function<void()> onComplete, float time) {
  AdsManager::ShowMrec("Mrec");
  if (SceneObject* screen = loadingScreen.Get()) screen->SetActive(true);
  // The bar moves on real time, since the game is usually paused behind it.
  Ref<Slider> slider = loadingSlider;
  // Set back to empty, as the bar may still be full from an earlier loading.
  if (Slider* s = slider.Get()) s->SetValue(0);
  Tween::Float(0, 1, time,
               [slider](float v) {
                 if (Slider* s = slider.Get()) s->SetValue(v);
               })
      .SetEase(Ease::Linear)
      .SetRealTime(true)
      .SetOwner(*this)
      .OnComplete([this, onComplete = std::move(onComplete)] {
        // The loading screen and its ad go first, since the callback may start leaving the scene.
        if (SceneObject* screen = loadingScreen.Get()) screen->SetActive(false);
        AdsManager::HideMrec();
        if (onComplete) onComplete();
      });
}

void UIGame::UpdateSlider() {
  Slider* s = loadingSlider.Get();
  Text* t = loadingText.Get();
  // A slider at 0.426 reads "43%".
  if (s && t) t->text = fmt::format("{:.0f}%", s->Value() * 100);
}

void UIGame::Complete(bool won, int starsCount) {
  // The first result stands: a loss reported after a win changes neither the panel nor the saved
  // stars.
  if (_isCompleted) return;
  _isCompleted = true;
  GameplayUtils::PauseGame();
  SceneObject* panel = won ? WinPanel.Get() : LoosePanel.Get();
  // Without a manager the panel is not opened here, but its sound, its stars and the saved record
  // are still handled.
  if (MenuPanelManager* manager = PanelManager.Get(); manager && panel) manager->OpenPanel(panel);
  if (panel) {
    if (AudioSource* source = panel->Get<AudioSource>()) source->Play();
    if (won)
      if (auto* stars = panel->Get<WinnerStarsController>()) stars->SetStarts(starsCount);
  }
  if (!won) return;
  // The level's best is kept, and winning opens the next one.
  int level = MApplication::CurrentLevel();
  // The record is changed as a whole, so its other fields survive the new star count. A weaker
  // replay writes nothing: two stars leave a stored three alone.
  LevelInfo record = LevelsProfile::GetLevelInfo(level);
  if (record.StarsCount() < starsCount) {
    record._starsCount = starsCount;
    LevelsProfile::SetLevelInfo(level, record);
  }
  // Written only while the next level is still locked; doing it on every win would reset the stars
  // already earned there to zero.
  if (!LevelsProfile::GetLevelInfo(level + 1).IsAvailable()) LevelsProfile::SetLevelInfo(level + 1, {0, true});
}

void UIGame::SetProgress(float value) {
  if (Slider* s = ProgeressBar.Get()) s->SetValue(value);
}

void UIGame::SetHP(float value) {
  if (Slider* s = HpBar.Get()) s->SetValue(value);
}

std::string UIGame::FormatTime(double seconds) {
  // A negative or unreadable time shows as nothing gone by.
  if (!(seconds > 0)) seconds = 0;
  // The small addition lifts a product that falls a hair short of a whole tenth. For example,
  // 83.45 s gives 834 tenths: 1 minute, 23 seconds and 4 tenths, shown as "01:23.4".
  int tenths = FloorToInt(static_cast<float>(seconds * 10 + 1e-6));
  // Whole hours are dropped: 3725 s reads "02:05.0".
  int minutes = (tenths / 600) % 60;
  int secs = (tenths / 10) % 60;
  return fmt::format("{:02}:{:02}.{}", minutes, secs, tenths % 10);
}

void UIGame::SetTime(double seconds) {
  if (Text* t = Timer.Get()) t->text = FormatTime(seconds);
}

void UIGame::SetScore(int score) {
  if (Text* t = Score.Get()) t->text = std::to_string(score);
}

}  // namespace bay
