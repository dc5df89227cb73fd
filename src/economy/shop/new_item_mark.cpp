/*
 * Checks each late frame whether the shop's current selection is this entry, records the first
 * such selection as a preference keyed by item id, and switches the mark and its shine to match.
 */
#include "economy/shop/new_item_mark.h"

#include <fmt/format.h>

#include "economy/items/game_item.h"
#include "economy/shop/shop_element.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"

namespace bay {

bool NewItemMark::Seen(const GameItem& item) { return Preferences::GetInt(fmt::format("{}{}", kSeenPrefix, item.ID), 0) != 0; }

void NewItemMark::MarkSeen(const GameItem& item) { Preferences::SetInt(fmt::format("{}{}", kSeenPrefix, item.ID), 1); }

void NewItemMark::OnLateFrame() {
  ShopItem* e = entry.Get();
  GameItem* item = e ? e->GameItem.Get() : nullptr;
  SceneObject* m = mark.Get();
  if (!item || !m) return;
  ShopManager* shop = ShopManager::Instance();
  // Written before fresh is worked out, so the mark goes out in the same frame; the Seen test
  // avoids storing the preference again every frame.
  if (shop && shop->currentItem.Get() == e && !Seen(*item)) MarkSeen(*item);
  bool fresh = !Seen(*item) && !ShopManager::BoughtAlredy(*item);
  if (m->ActiveSelf() != fresh) m->SetActive(fresh);
  if (Component* s = shine.Get(); s && s->Enabled() != fresh) s->SetEnabled(fresh);
}

}  // namespace bay
