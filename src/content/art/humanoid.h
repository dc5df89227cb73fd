#pragma once
/// The humanoid rig shared by the hero, every NPC, ragdolls and seat skeletons, and the skinned body built on it
/// from an `Outfit`.
///
/// Bone names are lower case, one word per part joined by "_", with ".L"/".R" for the figure's own left and right
/// (left is -x, as the figure faces +z): hips, spine, chest, neck, head, shoulder.L, upper_arm.L, forearm.L, hand.L,
/// thigh.L, shin.L, foot.L, toe.L and their ".R" twins. The hips are the root, 0.95 m above the feet; the model's
/// pivot is at the feet. In the bind pose every bone's local rotation is identity, the arms hang straight down and
/// the figure stands 1.8 m tall, so a joint angle in a clip is simply the bone's rotation from that stance.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/palette.h"
#include "platform/animation/clip_data.h"
#include "platform/render/mesh_data.h"

namespace bay::humanoid {

enum Bone : int {
  kHips,
  kSpine,
  kChest,
  kNeck,
  kHead,
  kShoulderL,
  kUpperArmL,
  kForearmL,
  kHandL,
  kShoulderR,
  kUpperArmR,
  kForearmR,
  kHandR,
  kThighL,
  kShinL,
  kFootL,
  kToeL,
  kThighR,
  kShinR,
  kFootR,
  kToeR,
  kBoneCount
};

// Proportions (m).
inline constexpr float kHeight = 1.8f;
inline constexpr float kHipHeight = 0.95f;
inline constexpr float kHipJointHeight = 0.94f;
inline constexpr float kHipHalfWidth = 0.095f;  ///< Hip joints sit this far either side of the centre line.
inline constexpr float kThighLength = 0.45f;
inline constexpr float kShinLength = 0.42f;
inline constexpr float kAnkleHeight = 0.07f;
inline constexpr float kShoulderHalfWidth = 0.20f;
inline constexpr float kShoulderHeight = 1.41f;
inline constexpr float kUpperArmLength = 0.28f;
inline constexpr float kForearmLength = 0.25f;

/// The rig; built once.
const SkeletonDef& Skeleton();
/// `Skeleton()` shared without copying, as an animator's avatar.
std::shared_ptr<const SkeletonDef> SharedSkeleton();
/// Inverse of each bone's model-space matrix in the bind pose, in bone order: what a skinned renderer multiplies
/// the animated bone matrices by.
const std::vector<Mat4>& InverseBindMatrices();

/// A bone and the generic humanoid role that look-at, limb solving and retargeting know it by ("LeftUpperArm").
struct HumanRole {
  std::string_view role;
  int bone;
};
/// Every bone of the rig with its role.
std::span<const HumanRole> HumanRoles();
/// The ".L"/".R" twin of a bone (itself on the centre line).
int MirrorBone(int bone);

enum class HairStyle { Bald, Buzz, Short, Long, Ponytail };
enum class TopStyle { TShirt, LongSleeve, Jacket, Hoodie, Uniform };
enum class LegStyle { Trousers, Shorts };
enum class ShoeStyle { Sneakers, Shoes, Boots };
enum class HatStyle { None, Cap, PoliceCap, Helmet, Beanie, Bandana };
enum class OuterStyle { None, Vest, Tactical };

/// What a figure wears and looks like; each kind of person is one of these in the outfit table.
struct Outfit {
  std::string name;
  palette::Srgb skin = palette::kSkinLight;
  palette::Srgb hair = palette::kHairBrown;
  HairStyle hairStyle = HairStyle::Short;
  bool beard = false;
  TopStyle top = TopStyle::TShirt;
  palette::Srgb topColor = palette::kWhiteCotton;
  palette::Srgb shirtColor = palette::kWhiteCotton;  ///< Seen under a jacket, and as the uniform's collar.
  OuterStyle outer = OuterStyle::None;
  palette::Srgb outerColor = palette::kCharcoal;
  LegStyle legs = LegStyle::Trousers;
  palette::Srgb legColor = palette::kDenim;
  bool belt = false;
  palette::Srgb beltColor = palette::kLeather;
  ShoeStyle shoes = ShoeStyle::Sneakers;
  palette::Srgb shoeColor = palette::kSneakerWhite;
  HatStyle hat = HatStyle::None;
  palette::Srgb hatColor = palette::kCharcoal;
  bool gloves = false;
  palette::Srgb gloveColor = palette::kLeatherBlack;
  bool glasses = false;
  bool badge = false;
  palette::Srgb accent = palette::kGold;  ///< Badge, buckle, trim.
  float build = 1.0f;                     ///< Torso and limb girth (1 average, 1.1 heavy-set).
  float hips = 1.0f;                      ///< Pelvis width against the shoulders (1 average, 1.1 wider).
  float voice = 1.0f;                     ///< Pitch of the wearer's cries against a man's (a woman's is higher).
};

/// The eleven renderer slots of a figure; a garment goes into its own so the outfit screen can swap it.
enum class Slot { Body, Face, Hair, Hat, Glasses, Top, Outer, Gloves, Legs, Belt, Shoes, kCount };
inline constexpr int kSlotCount = static_cast<int>(Slot::kCount);
std::string_view SlotName(Slot slot);

/// One skinned mesh per slot, all on `Skeleton()`; a slot the outfit leaves empty has no triangles.
struct FigureMeshes {
  std::array<MeshData, kSlotCount> slots;
  const MeshData& operator[](Slot s) const { return slots[static_cast<size_t>(s)]; }
};
/// How finely a figure is made: `Far` has the same parts, colours and bones in little over half the triangles, for
/// figures seen from afar.
enum class FigureDetail { Full, Far };
FigureMeshes BuildFigureSlots(const Outfit& outfit, FigureDetail detail = FigureDetail::Full);
/// All slots merged into one skinned mesh, for figures that never change clothes.
MeshData BuildFigure(const Outfit& outfit, FigureDetail detail = FigureDetail::Full);

}  // namespace bay::humanoid
