#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/loadout/loadout.h"
#include "platform/core/component.h"

namespace bay {

class GameItemClothes;
struct MeshData;
class Mesh;

/// What one body-part renderer draws now: clothes swap its mesh and materials at run time, and it is switched on
/// and off on its own (the component's enabled state), which switches the skinned renderer on its object with it.
class BodyPartSkin : public Component {
 public:
  std::shared_ptr<const MeshData> mesh;
  std::vector<std::string> materials;

  /// Puts the piece on: the renderer draws `piece` from now on.
  void Wear(std::shared_ptr<const MeshData> piece, std::vector<std::string> pieceMaterials);
  /// The drawable mesh of a piece, made once per piece and shared by every model that wears it.
  static std::shared_ptr<Mesh> MeshOf(const std::shared_ptr<const MeshData>& piece);

  void OnEnable();
  void OnDisable();
  /// A piece worn over the part in place of its garment hides the part while it is worn, whatever the part is
  /// dressed in meanwhile; several such pieces may hide it at once.
  void Cover();
  void Uncover();

 private:
  void Show();
  int covers = 0;  ///< Pieces worn in its place now.
};

/// On an outfit piece worn in place of what a body-part renderer draws (a tee chosen over a jacket would otherwise
/// show the jacket's sleeves below its own): while the piece is shown, the part is hidden.
class CoversBodyPart : public Component {
 public:
  Ref<BodyPartSkin> part;

  void OnEnable();
  void OnDisable();

 private:
  Ref<BodyPartSkin> held;  ///< The part this piece hides now, if any.
};

/// A character model's body-part renderers.
struct SlotRenderer {
  Ref<BodyPartSkin> HeadRenderer, FaceRenderer, BodyRenderer, ArmsRenderer, ForearmsRenderer, HandsRenderer,
      ThighsRenderer, ShinsRenderer, FootsRenderer, ExternalBodyRenderer, ExternalFootsRenderer;
  /// The renderer of body slots 0 to 10; none for ExternalForearms and the accessory slots.
  BodyPartSkin* GetRenderer(SkinSlot slot) const;
};

/// What a dressable character model (hero, ragdoll, shop dummy) offers to be dressed.
class StuffHelper : public Component {
 public:
  Ref<SceneObject> HatPlaceholder, GlassPlaceholder, MaskPlaceholder, LeftBraceletPlaceholder, RightBraceletPlaceholder,
      LeftHucklePlaceholder, RightHucklePlaceholder, LeftPalmPlaceholder, RightPalmPlaceholder, LeftToePlaceholder,
      RightToePlaceholder;
  SlotRenderer SlotRenderers;
  std::vector<Ref<GameItemClothes>> DefaultClotheses;  ///< Worn where no clothes are equipped.
  Ref<SceneObject> LeftUpperArm, LeftForeArm, RightUpperArm, RightForeArm, LeftHand, RightHand;

  /// The attachment point of an accessory slot (100 to 110); none for other slots.
  SceneObject* GetPlaceholder(SkinSlot slot) const;
  /// Finds the arm bones through the model's animator.
  void OnCreate();
};

}  // namespace bay
