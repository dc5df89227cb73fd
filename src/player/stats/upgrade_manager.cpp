/*
 * Sells stat levels for upgrade points and shows what can be bought. A press goes from
 * UpgradeElement::Upgrade to the manager, which checks the points, the player's level and the
 * stat's cap, stores the spent point and the new level together, then moves the bar and calls the
 * player's UpdateStats; the element repaints its button last. Elements reach the manager through
 * one shared reference, filled by its OnCreate or by the first lookup.
 */
#include "player/stats/upgrade_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/stats/stats_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {

UpgradeManager* UpgradeManager::Instance() {
  // An element may ask before the manager's OnCreate has run, so the scene is searched while the
  // reference is empty. The answer can still be null, which the elements check for.
  if (!instance) instance = SceneObject::FindOfType<UpgradeManager>();
  return instance.Get();
}

void UpgradeManager::OnCreate() {
  if (!instance) instance = this;
}

void UpgradeManager::OnDestroy() {
  // A second manager being destroyed must not clear the reference to the registered one.
  if (instance.Get() == this) instance = nullptr;
}

void UpgradeManager::Upgrade(UpgradeElement& element) {
  if (PlayerInfoManager::UpgradePoints() > 0 && EnoughLevelForStatUping(element)) {
    int level = StatsManager::GetStat(element.stat);
    if (level < StatsManager::kMaxStatLevel) {
      {
        // The wallet stores a fall only at the next pause, while the level is stored at once: in one save, a game
        // killed after the upgrade keeps the point spent with the level it bought.
        BaseProfile::SaveTogether oneSave;
        PlayerInfoManager::SetUpgradePoints(PlayerInfoManager::UpgradePoints() - 1);
        StatsManager::SaveStat(element.stat, level + 1);
        if (PlayerInfoManager* values = PlayerInfoManager::Instance()) values->SaveAllInfoValues();
      }
      if (Slider* bar = element.progressBar.Get()) bar->SetValue(static_cast<float>(level + 1));
      if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
        if (Player* player = interactions->Player.Get()) player->UpdateStats();
    } else if (GameManager::ShowDebugs) {
      Log::Info("max lvl for this stat");
    }
  } else if (GameManager::ShowDebugs) {
    Log::Info("Not enught upgrade points or not Enough Level For Stat Uping");
  }
}

bool UpgradeManager::EnoughLevelForStatUping(const UpgradeElement& element) const {
  if (LevelPerStatLevel.empty()) return true;
  int playerLevel = PlayerInfoManager::Level();
  // This shortcut agrees with the lookup below only while the table rises: with {1, 3, 6}, a
  // player at level 6 passes for any stat.
  if (playerLevel >= LevelPerStatLevel.back()) return true;
  size_t level = static_cast<size_t>(StatsManager::GetStat(element.stat));
  // A table shorter than the six levels asks nothing past its end.
  if (level >= LevelPerStatLevel.size()) return true;
  // Indexed by the level already held: with {1, 3, 6}, a stat at level 1 needs player level 3 to
  // reach level 2.
  return playerLevel >= LevelPerStatLevel[level];
}

void UpgradeManager::SwitchBackground(PanelsList tab) {
  for (UpgradePanel& p : Panels) {
    // Both states of each panel are set on every call, so a tab that no panel carries leaves them
    // all unchosen.
    bool chosen = p.type == tab;
    if (SceneObject* on = p.OnState.Get()) on->SetActive(chosen);
    if (SceneObject* off = p.OffState.Get()) off->SetActive(!chosen);
  }
}

void UpgradeElement::OnStart() {
  // Filling the bar from the stored level is not a change of the stat, so the slider's listeners
  // are not told.
  if (Slider* bar = progressBar.Get()) bar->SetValueWithoutNotify(static_cast<float>(StatsManager::GetStat(stat)));
}

void UpgradeElement::Upgrade() {
  if (UpgradeManager* m = UpgradeManager::Instance()) m->Upgrade(*this);
  // Must follow the purchase: the stat's next level may ask for a higher player level, which fades
  // the button.
  UpdateButtonImage();
}

void UpgradeElement::UpdateButtonImage() {
  Image* image = ButtonImage.Get();
  UpgradeManager* m = UpgradeManager::Instance();
  // OnEnable may come before the player values exist; the image then keeps its colour until the
  // next update.
  if (!image || !m || !PlayerInfoManager::Instance()) return;
  image->color = {1, 1, 1, m->EnoughLevelForStatUping(*this) ? 1.0f : kLockedAlpha};
}

void UpgradeElement::SwitchButton() {
  if (UpgradeManager* m = UpgradeManager::Instance()) m->SwitchBackground(panel);
}

void OnLevelUpEffectEnabler::OnCreate() {
  if (SceneObject* e = Effect.Get()) e->SetActive(false);
}

void OnLevelUpEffectEnabler::Activate() {
  SceneObject* e = Effect.Get();
  if (!e) return;
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    if (interactions->sitInVehicle) return;
  // Switching off first gives the effect a fresh activation even if an earlier level-up left it
  // on.
  e->SetActive(false);
  e->SetActive(true);
}

}  // namespace bay
