/*
 * Builds the bone objects under a template figure and compares each with the bind pose worked out
 * straight from the skeleton, so that the object tree and the pose maths must agree on every
 * bone's path, pointer and place.
 */
#include <gtest/gtest.h>

#include "content/art/pose.h"
#include "content/templates/humanoid_rig.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace bay {
namespace {

using namespace humanoid;

class HumanoidRig : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneManager::Register("RigTest", [](Scene&) {});
    engine.LoadSceneNow("RigTest", false);
  }
  void TearDown() override { engine.Shutdown(); }
  Engine engine;
};

TEST_F(HumanoidRig, BonesSitAtTheirBindPoseUnderMetarig) {
  SceneObject& figure = SceneObject::CreateTemplate("Figure");
  figure.transform.SetLocalPosition({10, 0, 5});
  RigObjects rig = BuildRigObjects(figure);
  auto world = WorldPose(Skeleton(), BindPose(Skeleton()));
  for (int b = 0; b < kBoneCount; ++b) {
    SceneObject* found = figure.FindChild(BonePath(b));
    ASSERT_NE(found, nullptr) << BonePath(b);
    EXPECT_EQ(found, rig.bones[size_t(b)]);
    EXPECT_TRUE(found->IsTemplate());
    // WorldPose knows nothing of the figure, so its offset is added by hand. A plain sum is enough
    // because the test only moves the figure; had it been turned or scaled, the expected place
    // would need the full transform.
    Vec3 expected = world[size_t(b)].position + Vec3(10, 0, 5);
    EXPECT_LT(Distance(found->transform.Position(), expected), 1e-4f) << BonePath(b);
  }
  EXPECT_EQ(BonePath(kHips), "metarig/hips");
  EXPECT_EQ(BonePath(kHandR), "metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R");
  // The bones the damage rules look up by name all exist.
  for (const char* name : {"hips", "head", "chest", "upper_arm.L", "upper_arm.R", "shin.L", "shin.R"})
    EXPECT_NE(figure.FindDeep(name), nullptr) << name;
}

}  // namespace
}  // namespace bay
