#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/items/game_item.h"
#include "economy/loadout/loadout.h"

namespace bay {

class GameItemAbility;
class GameItemAccessory;
struct MeshData;

/// Something worn in one or more skin slots; the first occupied slot is its main slot.
class GameItemSkin : public GameItem {
 public:
  std::vector<SkinSlot> OccupiedSlots;
  std::vector<Ref<GameItemAbility>> RelatedAbilitys;  ///< Taken off with the skin.
};

/// Clothes drawn by a body-part renderer with their own mesh and materials.
class GameItemClothes : public GameItemSkin {
 public:
  std::vector<std::string> SkinMaterials;  ///< Material names of the content's material set.
  std::shared_ptr<const MeshData> SkinMesh;
  std::vector<Ref<GameItemAccessory>> RelatedAccesories;  ///< Put on and taken off with the clothes.
  bool HideByDefault = false;                             ///< As a default garment, its renderer stays off.

  GameItemClothes() { Type = ItemsTypes::Clothes; }
};

/// A model attached to an accessory slot's placeholder.
class GameItemAccessory : public GameItemSkin {
 public:
  Ref<SceneObject> ModelPrefab;

  GameItemAccessory() { Type = ItemsTypes::Accessory; }
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

}  // namespace bay
