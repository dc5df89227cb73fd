/*
 * Searches outwards from the ragdoll's present place in rings of nine directions and takes the
 * first offset at which no limb overlaps static geometry. Offsets are tested as queries, so the
 * ragdoll itself moves once at most, after a clear place is found.
 */
#include "player/ragdoll/ragdoll_placement.h"

#include <array>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace bay {

namespace {
// A collider with no attached rigidbody counts as static; other bodies and triggers do not block a
// place.
bool SinksIntoStatics(const std::vector<Collider*>& limbs, const Vec3& offset) {
  for (const Collider* limb : limbs)
    for (const Collider* other : Physics::OverlapCollider(*limb, offset, RagdollPlacement::kTolerance,
                                                          Physics::CollisionMaskOf(limb->Owner().layer),
                                                          TriggerQuery::Ignore))
      if (!other->AttachedRigidbody()) return true;
  return false;
}
}  // namespace

void RagdollPlacement::MoveClearOfStatics(SceneObject& ragdoll, float reach) {
  std::vector<Collider*> limbs;
  ragdoll.GetAllInChildren<Collider>(limbs);
  std::erase_if(limbs, [](const Collider* c) { return c->IsTrigger(); });
  if (!SinksIntoStatics(limbs, kVec3Zero)) return;
  // Up first: out of a slab onto its top rather than under it, where the water or the street below may be.
  static const std::array<Vec3, 9> kWays = {
      kVec3Up,
      Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1),
      Normalize(Vec3(1, 1, 0)), Normalize(Vec3(-1, 1, 0)), Normalize(Vec3(0, 1, 1)), Normalize(Vec3(0, 1, -1))};
  // Steps are 0.25 m up to 3 m, then grow by a quarter: 3.75, 4.69, 5.86 and so on while within
  // reach.
  for (float distance = kStep; distance <= reach; distance += distance < kReach ? kStep : distance * kFarGrowth)
    for (const Vec3& way : kWays) {
      // The lift starts beyond 3 m, so the upward try at 3.75 m really rises 4.75 m.
      const Vec3 offset = way * distance + (distance > kReach ? Vec3(0, kFarLift, 0) : kVec3Zero);
      if (SinksIntoStatics(limbs, offset)) continue;
      ragdoll.transform.SetPosition(ragdoll.transform.Position() + offset);
      return;
    }
}

}  // namespace bay
