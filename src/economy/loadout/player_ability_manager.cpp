/*
 * Moves super-power abilities between the stored loadout and two fixed slot arrays. The ability's
 * own IsActive picks the array, so a slot number means something only together with it. Loading
 * turns stored ids into item references and enables nothing, so EnableEbilities() has to follow
 * it. Adding and removing switch the ability on or off and then write both arrays back as ids.
 */
#include "economy/loadout/player_ability_manager.h"

#include <algorithm>
#include <span>

#include "economy/items/game_item_ability.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/player_store_profile.h"

namespace bay {
namespace {

std::span<Ref<GameItemAbility>> SlotsOf(bool active) {
  if (active) return PlayerAbilityManager::ActiveAbilities;
  return PlayerAbilityManager::PasiveAbilities;
}

template <size_t N>
void Load(const std::array<int, N>& ids, std::array<Ref<GameItemAbility>, N>& slots, bool active) {
  ItemsManager* registry = ItemsManager::Instance();
  for (size_t i = 0; i < N; ++i) {
    if (ids[i] == 0) continue;
    auto* ability = registry ? dynamic_cast<GameItemAbility*>(registry->GetItem(ids[i])) : nullptr;
    // A stored id of another kind, or of the other slot kind, must not turn up in a slot it cannot serve.
    slots[i] = ability && ability->IsActive == active ? ability : nullptr;
  }
}

}  // namespace

void PlayerAbilityManager::LoadAbilities() {
  const Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
  Load(loadout.ActiveSuperpowers, ActiveAbilities, true);
  Load(loadout.PasiveSuperpowers, PasiveAbilities, false);
}

void PlayerAbilityManager::EnableEbilities() {
  for (auto& slot : ActiveAbilities)
    if (GameItemAbility* a = slot.Get()) a->Enable();
  for (auto& slot : PasiveAbilities)
    if (GameItemAbility* a = slot.Get()) a->Enable();
}

void PlayerAbilityManager::AddAbility(GameItemAbility& ability, int slotNumber) {
  std::span<Ref<GameItemAbility>> slots = SlotsOf(ability.IsActive);
  if (slotNumber < 0 || slotNumber >= static_cast<int>(slots.size())) return;
  // The old occupant is disabled before the new one is enabled, so putting an ability back into
  // the slot it already holds still ends with it enabled.
  GameItemAbility* previous = slots[static_cast<size_t>(slotNumber)].Get();
  slots[static_cast<size_t>(slotNumber)] = &ability;
  if (previous) previous->Disable();
  ability.Enable();
  SaveAbilities();
}

void PlayerAbilityManager::RemoveAbility(GameItemAbility& ability) {
  std::span<Ref<GameItemAbility>> slots = SlotsOf(ability.IsActive);
  // Matches by ID, not by address, and stops at the first hit; an ability found in no slot is not
  // disabled.
  for (Ref<GameItemAbility>& slot : slots)
    if (slot && slot->ID == ability.ID) {
      slot = nullptr;
      ability.Disable();
      break;
    }
  SaveAbilities();
}

void PlayerAbilityManager::SaveAbilities() {
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
  // The array position is the loadout position. An empty slot is stored as 0, the id that Load()
  // skips.
  for (size_t i = 0; i < ActiveAbilities.size(); ++i)
    loadout.ActiveSuperpowers[i] = ActiveAbilities[i] ? ActiveAbilities[i]->ID : 0;
  for (size_t i = 0; i < PasiveAbilities.size(); ++i)
    loadout.PasiveSuperpowers[i] = PasiveAbilities[i] ? PasiveAbilities[i]->ID : 0;
  PlayerStoreProfile::SaveLoadout();
}

int PlayerAbilityManager::GetSlotIndex(const GameItemAbility& ability) {
  std::span<Ref<GameItemAbility>> slots = SlotsOf(ability.IsActive);
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] && slots[i]->ID == ability.ID) return static_cast<int>(i);
  return -1;
}

bool PlayerAbilityManager::SkinCanBeRemoved(const GameItemSkin& skin, const GameItemAbility& ability) {
  auto lists = [&](const Ref<GameItemAbility>& slot) {
    GameItemAbility* other = slot.Get();
    // The ability being asked about is left out, so the answer is the same before and after it
    // leaves its slot. If two slotted abilities list one skin, neither lets it go while the other
    // stays.
    if (!other || other == &ability) return false;
    return std::any_of(other->RelatedSkins.begin(), other->RelatedSkins.end(),
                       [&](const Ref<GameItemSkin>& s) { return s.Get() == &skin; });
  };
  return std::none_of(ActiveAbilities.begin(), ActiveAbilities.end(), lists) &&
         std::none_of(PasiveAbilities.begin(), PasiveAbilities.end(), lists);
}

}  // namespace bay
