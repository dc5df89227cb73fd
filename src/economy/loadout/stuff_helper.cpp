/*
 * Decides what a character model shows on its body parts and where accessories hang on it. Changes
 * to a part meet in Show(), which combines the worn piece with the number of pieces covering it.
 * While a part is disabled, such changes are only recorded, and OnEnable() draws the result. The
 * slot lookups return null for a slot of the other kind, so callers have to test the result.
 */
#include "economy/loadout/stuff_helper.h"

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"

#include <map>

namespace bay {

std::shared_ptr<Mesh> BodyPartSkin::MeshOf(const std::shared_ptr<const MeshData>& piece) {
  if (!piece) return nullptr;
  // Keyed by the piece itself, which the cache keeps alive, so an address is never reused for another piece.
  static std::map<const MeshData*, std::pair<std::shared_ptr<const MeshData>, std::shared_ptr<Mesh>>> made;
  auto it = made.find(piece.get());
  // Entries are never removed, so each distinct piece is converted once and stays in memory
  // together with its mesh.
  if (it == made.end()) it = made.emplace(piece.get(), std::make_pair(piece, Mesh::Create(*piece))).first;
  return it->second.second;
}

void BodyPartSkin::Wear(std::shared_ptr<const MeshData> piece, std::vector<std::string> pieceMaterials) {
  mesh = std::move(piece);
  materials = std::move(pieceMaterials);
  if (Enabled()) Show();
}

void BodyPartSkin::Show() {
  SkinnedMeshRenderer* renderer = Owner().Get<SkinnedMeshRenderer>();
  if (!renderer) return;
  // With no piece set, the renderer keeps the mesh it already has. A piece without indices has
  // nothing to draw and switches the renderer off.
  if (mesh) renderer->mesh = MeshOf(mesh);
  renderer->SetEnabled(covers == 0 && (!mesh || !mesh->indices.empty()));
}

void BodyPartSkin::OnEnable() { Show(); }

void BodyPartSkin::Cover() {
  // A count, not a flag: with two covering pieces on it stands at 2, and taking one off leaves 1,
  // so the part stays hidden until the second goes too.
  ++covers;
  if (Enabled()) Show();
}

void BodyPartSkin::Uncover() {
  // Never drops below zero, because Show() tests for exactly 0 and a negative count would keep the
  // part hidden.
  if (covers > 0) --covers;
  if (Enabled()) Show();
}

void BodyPartSkin::OnDisable() {
  // Only the drawing stops; the worn piece and the cover count stay for the next OnEnable().
  if (SkinnedMeshRenderer* renderer = Owner().Get<SkinnedMeshRenderer>()) renderer->SetEnabled(false);
}

void CoversBodyPart::OnEnable() {
  // `held` keeps a repeated enable from counting twice, and lets OnDisable() uncover the part that
  // was really covered even if `part` has changed since.
  if (BodyPartSkin* p = part.Get(); p && !held.Get()) {
    p->Cover();
    held = part;
  }
}

void CoversBodyPart::OnDisable() {
  if (BodyPartSkin* p = held.Get()) p->Uncover();
  held = Ref<BodyPartSkin>();
}

BodyPartSkin* SlotRenderer::GetRenderer(SkinSlot slot) const {
  switch (slot) {
    case SkinSlot::Head:
      return HeadRenderer.Get();
    case SkinSlot::Face:
      return FaceRenderer.Get();
    case SkinSlot::Body:
      return BodyRenderer.Get();
    case SkinSlot::Arms:
      return ArmsRenderer.Get();
    case SkinSlot::Forearms:
      return ForearmsRenderer.Get();
    case SkinSlot::Hands:
      return HandsRenderer.Get();
    case SkinSlot::Thighs:
      return ThighsRenderer.Get();
    case SkinSlot::Shins:
      return ShinsRenderer.Get();
    case SkinSlot::Foots:
      return FootsRenderer.Get();
    case SkinSlot::ExternalBody:
      return ExternalBodyRenderer.Get();
    case SkinSlot::ExternalFoots:
      return ExternalFootsRenderer.Get();
    default:
      return nullptr;
  }
}

SceneObject* StuffHelper::GetPlaceholder(SkinSlot slot) const {
  switch (slot) {
    case SkinSlot::Hat:
      return HatPlaceholder.Get();
    case SkinSlot::Glass:
      return GlassPlaceholder.Get();
    case SkinSlot::Mask:
      return MaskPlaceholder.Get();
    case SkinSlot::LeftBracelet:
      return LeftBraceletPlaceholder.Get();
    case SkinSlot::RightBracelet:
      return RightBraceletPlaceholder.Get();
    case SkinSlot::LeftHuckle:
      return LeftHucklePlaceholder.Get();
    case SkinSlot::RightHuckle:
      return RightHucklePlaceholder.Get();
    case SkinSlot::LeftPalm:
      return LeftPalmPlaceholder.Get();
    case SkinSlot::RightPalm:
      return RightPalmPlaceholder.Get();
    case SkinSlot::LeftToe:
      return LeftToePlaceholder.Get();
    case SkinSlot::RightToe:
      return RightToePlaceholder.Get();
    default:
      return nullptr;
  }
}

void StuffHelper::OnCreate() {
  Animator* animator = Owner().Get<Animator>();
  if (!animator) {
    Log::Error("Bones Missing For moto specific: {0}", Owner().Name());
    return;
  }
  auto bone = [animator](HumanBone b) -> SceneObject* {
    Transform* t = animator->GetBoneTransform(b);
    // A bone the rig lacks leaves its reference empty.
    return t ? &t->Owner() : nullptr;
  };
  LeftUpperArm = bone(HumanBone::LeftUpperArm);
  LeftForeArm = bone(HumanBone::LeftLowerArm);
  LeftHand = bone(HumanBone::LeftHand);
  RightUpperArm = bone(HumanBone::RightUpperArm);
  RightForeArm = bone(HumanBone::RightLowerArm);
  RightHand = bone(HumanBone::RightHand);
}

}  // namespace bay
