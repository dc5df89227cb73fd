/*
 * Rebuilds the upgrade screen's texts and button states from the player's points, the stat table
 * and the upgrade rules. Refresh runs on enable and every frame, so it picks up a purchase or a
 * level up without being told. Texts are compared before they are written, which leaves unchanged
 * ones alone.
 */
#include "hud/menus/upgrade_screen.h"

#include <fmt/format.h>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/stats/stats_manager.h"
#include "player/stats/upgrade_manager.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

namespace {

// The g format drops trailing zeros, so 0.25 reads "25%" as Percent, while Multiplier keeps two
// decimals and 1.5 reads "x1.50".
std::string Shown(float v, UpgradeScreen::ValueStyle style) {
  switch (style) {
    case UpgradeScreen::ValueStyle::PerSecond: return fmt::format("{:g}/s", v);
    case UpgradeScreen::ValueStyle::Percent: return fmt::format("{:g}%", v * 100);
    case UpgradeScreen::ValueStyle::Multiplier: return fmt::format("x{:.2f}", v);
    case UpgradeScreen::ValueStyle::Plain: break;
  }
  return fmt::format("{:g}", v);
}

void SetText(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

/// The stat's row of the registered set, or nullptr.
const StatsMas* Entry(StatsList stat) {
  StatsManager* set = StatsManager::Instance();
  if (!set) return nullptr;
  const StatsMas* found = nullptr;
  // The search runs to the end, so with duplicate rows for a stat the last one counts.
  for (const StatsMas& e : set->upgradeValues)
    if (e.stat == stat) found = &e;
  return found;
}

}  // namespace

void UpgradeScreen::Refresh() {
  if (!PlayerInfoManager::Instance()) return;
  int points = PlayerInfoManager::UpgradePoints();
  // With none, it says where points come from, so the greyed buttons do not puzzle a new player.
  SetText(PointsText.Get(), points == 0   ? std::string("Each level up brings a point")
                            : points == 1 ? std::string("1 point to spend")
                                          : fmt::format("{} points to spend", points));
  UpgradeManager* upgrades = UpgradeManager::Instance();
  for (Row& row : rows) {
    UpgradeElement* element = row.element.Get();
    if (!element) continue;
    int level = StatsManager::GetStat(element->stat);
    const StatsMas* entry = Entry(element->stat);
    bool maxed = level >= StatsManager::kMaxStatLevel;
    bool allowed = upgrades && upgrades->EnoughLevelForStatUping(*element);
    if (entry) {
      // values is indexed by stat level from 0, so it needs kMaxStatLevel + 1 entries; the next
      // value is read only below the maximum.
      std::string now = Shown(entry->values[static_cast<size_t>(level)], row.style);
      SetText(row.valueText.Get(),
              maxed ? now : fmt::format("{}  >  {}", now, Shown(entry->values[static_cast<size_t>(level + 1)], row.style)));
    }
    std::string state = maxed ? "MAX" : fmt::format("{} / {}", level, StatsManager::kMaxStatLevel);
    // LevelPerStatLevel is indexed by the level held now: at stat level 2 with an entry of 5
    // there, the text reads "Level 5".
    if (!maxed && !allowed && upgrades && static_cast<size_t>(level) < upgrades->LevelPerStatLevel.size())
      state = fmt::format("Level {}", upgrades->LevelPerStatLevel[static_cast<size_t>(level)]);
    SetText(row.stateText.Get(), state);
    if (Button* b = row.button.Get()) b->interactable = !maxed && allowed && points > 0;
  }
}

}  // namespace bay
