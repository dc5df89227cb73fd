/*
 * Applies three small corrections to scene bodies: a loose part is held to its parent, a body is
 * pushed outwards, and a player is moved out of a trigger. The first two act on every frame or
 * physics step, while the last acts only on entry. OnStart has to run before OnFrame, since it
 * records the rest distance that the frame check compares against.
 */
#include "player/props/small_physics.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bay {

void RigidBodySlowDown::OnStart() {
  rigidbody = Get<Rigidbody>();
  parrantTransform = GetTransform().Parent();
  if (parrantTransform) StartDistanceToParant = Distance(GetTransform().Position(), parrantTransform->Position());
}

void RigidBodySlowDown::OnFrame() {
  Rigidbody* own = rigidbody.Get();
  if (own)
    if (Rigidbody* main = MainRigidbody.Get(); main && Length(main->Velocity() - own->Velocity()) > MaxSpeed)
      own->SetVelocity(main->Velocity());
  if (!parrantTransform) return;
  Transform& t = GetTransform();
  distanceToParrant = Distance(t.Position(), parrantTransform->Position());
  // The part may stretch to one and a half times its rest distance: one that started 2 m away is
  // pulled back to 2 m only once it is past 3 m.
  if (distanceToParrant <= 1.5f * StartDistanceToParant) return;
  if (own) own->Sleep();
  Vec3 away = t.Position() - parrantTransform->Position();
  // Almost on top of the parent there is no direction to normalize, so a zero vector stands in.
  Vec3 direction = Length(away) > 1e-5f ? Normalize(away) : Vec3(0);
  t.SetPosition(parrantTransform->Position() + direction * StartDistanceToParant);
  if (own) own->WakeUp();
}

void MoonGravity::OnPhysicsStep() {
  Rigidbody* body = rb.Get();
  if (!isMoonGravityEnabled || !body) return;
  // The force grows in step with the distance from the origin: 100 m out it is 162.
  body->AddForce((GetTransform().Position() - Vec3(0)) * kFactor, ForceMode::Force);
}

bool DontGoTrowBuilding::FindSpot(const Vec3& from, Vec3* spot) const {
  Vec3 p = from;
  bool any = false;
  for (int i = 0; i < kTries; ++i) {
    float step = static_cast<float>(Random::Shared().Range(kShortestStep, kLongestStep + 1));
    float angle = Random::Shared().Range(0.0f, 2 * kPi);
    // Steps add up, so the tries form a random walk that can drift away from the start.
    p += Vec3(std::cos(angle), 0, std::sin(angle)) * step;
    RaycastHit hit;
    bool hitSomething = Physics::Raycast(p + kVec3Up * kRayRise, kVec3Down, &hit, Physics::kInfinity, LayerMask::kAll);
    any = hitSomething;
    if (!hitSomething) continue;
    *spot = hit.point + kVec3Up;
    if (hit.collider && hit.collider->Owner().layer == kOpenGroundLayer) return true;
  }
  return any;
}

void DontGoTrowBuilding::OnTriggerEnter(Collider& other) {
  Transform* root = &other.Owner().transform;
  if (other.Owner().tag != "Player") return;
  Vec3 spot;
  // When the last try found nothing the player stays where he is.
  if (FindSpot(root->Position(), &spot)) root->SetPosition(spot);
}

}  // namespace bay
