#pragma once
/// What the economy playthroughs share: what counts as shown, the slot a bought weapon went into, the words on a
/// label and the outfit piece the hero shows.

#include <string>

#include "content/shop/shop_catalogue.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/outfits/outfits.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "play/play_support.h"

namespace bay::play::economy {

// Here a text counts as shown once it is laid out, whether or not it takes a finger.
inline constexpr auto& Shows = OnScreen;

/// The hero's weapon slot that holds the item, or -1.
inline int SlotOf(int item) {
  for (const auto& [key, id] : PlayerStoreProfile::CurrentLoadout().Weapons)
    if (id == item) return Loadout::WeaponSlotFromKey(key);
  return -1;
}

inline int PistolSlot() { return SlotOf(content::item_ids::kPistol); }

/// The words of the named object's text, or of its "Label" child's; "<none>" when there is neither.
inline std::string TextIn(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  Text* t = o ? o->Get<Text>() : nullptr;
  if (!t && o)
    if (SceneObject* label = o->FindDeep("Label")) t = label->Get<Text>();
  return t ? t->text : "<none>";
}

/// The piece of a kind the hero shows, by the index in its row; -1 when none.
inline int Shown(const OutfitPieces& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i] && pieces[i]->ActiveSelf()) return static_cast<int>(i);
  return -1;
}

}  // namespace bay::play::economy
