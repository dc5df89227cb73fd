#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/outfits.h"
#include "content/shop/dressing.h"

namespace bay {
namespace {

using humanoid::Slot;

std::vector<Vec3> FaceCentres(const MeshData& mesh) {
  std::vector<Vec3> centres;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    centres.push_back((mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                       mesh.positions[mesh.indices[i + 2]]) /
                      3.0f);
  return centres;
}

/// How many of the skin's faces lie on a face of the garment: where the two share a surface the depth test ties,
/// and the bare skin shows through in patches. Seams, where a limb passes from skin to cloth, share only edges.
int SharedFaces(const MeshData& skin, const MeshData& garment) {
  const std::vector<Vec3> cloth = FaceCentres(garment);
  int shared = 0;
  for (const Vec3& p : FaceCentres(skin))
    for (const Vec3& q : cloth)
      if (Length(p - q) < 0.001f) {
        ++shared;
        break;
      }
  return shared;
}

TEST(Dressing, TheBareFigureStaysInsideTheTrousersSleevesAndGlovesWornOverIt) {
  for (const humanoid::Outfit& outfit : outfits::All()) {
    const MeshData& skin = *content::dressing::PieceOf(outfit, Slot::Body);
    ASSERT_FALSE(skin.positions.empty()) << outfit.name;
    for (Slot over : {Slot::Legs, Slot::Top, Slot::Gloves}) {
      const MeshData& garment = *content::dressing::PieceOf(outfit, over);
      EXPECT_EQ(SharedFaces(skin, garment), 0)
          << outfit.name << " under " << humanoid::SlotName(over);
    }
  }
}

}  // namespace
}  // namespace bay
