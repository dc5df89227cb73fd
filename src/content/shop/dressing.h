#pragma once
/// Dressable figures: the hero, his ragdoll and the shop's dummy draw each garment with a body-part renderer of
/// its own on one skeleton, so the shop can swap a jacket or shoes on its own; hats and glasses sit on the head.

#include <array>
#include <memory>

#include "content/art/humanoid.h"
#include "economy/loadout/loadout.h"
#include "platform/render/mesh_data.h"

namespace bay {

class Material;
class SceneObject;
class StuffHelper;
struct RigObjects;

namespace content::dressing {

/// The body-part renderer that draws a figure slot.
struct RendererSlot {
  humanoid::Slot figure;
  SkinSlot skin;
};
/// Hat and glasses are not here: they are models on the head's placeholders.
inline constexpr std::array<RendererSlot, 9> kRendererSlots{{
    {humanoid::Slot::Hair, SkinSlot::Head},
    {humanoid::Slot::Face, SkinSlot::Face},
    {humanoid::Slot::Top, SkinSlot::Body},
    {humanoid::Slot::Body, SkinSlot::Arms},  ///< The bare figure under the clothes.
    {humanoid::Slot::Gloves, SkinSlot::Hands},
    {humanoid::Slot::Legs, SkinSlot::Thighs},
    {humanoid::Slot::Belt, SkinSlot::Shins},
    {humanoid::Slot::Shoes, SkinSlot::Foots},
    {humanoid::Slot::Outer, SkinSlot::ExternalBody},
}};

using Piece = std::shared_ptr<const MeshData>;

/// One figure slot of an outfit as a skinned piece, made once per outfit name and slot. The bare figure (the
/// `Body` slot) is always the one with every limb bare, so any garment may cover it or leave it showing.
Piece PieceOf(const humanoid::Outfit& outfit, humanoid::Slot slot);
/// A piece as an unskinned model in the head bone's space, for a placeholder on the head (hats, glasses).
Piece HeadPieceOf(const humanoid::Outfit& outfit, humanoid::Slot slot);
/// The empty piece, for renderers that nothing fills by default.
Piece NoPiece();

/// Adds the eleven body-part renderers (each a skinned renderer with a `BodyPartSkin`) and the eleven accessory
/// placeholders to a figure's root, dressed as the hero (or in `look`), and points `helper` at them.
void MakeDressable(SceneObject& root, const RigObjects& rig, std::shared_ptr<Material> material, StuffHelper& helper,
                   const humanoid::Outfit* look = nullptr);

/// A front view of a piece on a transparent square, for the shop's cards.
ImageData PictureOf(const MeshData& piece, int size = 160);
/// A part's placement in its model's space, from the local placements alone: asking a template for world placements
/// would leave them cached in every copy.
Mat4 PlacementIn(const SceneObject& part, const SceneObject& model);
/// A view of every mesh under a model (a vehicle) from its front left, on a transparent square.
ImageData PictureOfModel(const SceneObject& model, int size = 200);

}  // namespace content::dressing
}  // namespace bay
