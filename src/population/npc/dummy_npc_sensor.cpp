/*
 * Sorts each touch by its collider into one of two time stamps, which the two queries compare with
 * the current time.
 */
#include "population/npc/dummy_npc_sensor.h"

#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace bay {

bool DummyNPCSensor::CanMove() const { return Time::Now() - lastTouch >= kBlockMemory; }
bool DummyNPCSensor::FixedAhead() const { return Time::Now() - lastFixedTouch < kFixedMemory; }
void DummyNPCSensor::OnTriggerEnter(Collider& other) { Touch(other); }
void DummyNPCSensor::OnTriggerStay(Collider& other) { Touch(other); }
// A stamp this far back lets a re-enabled sensor start with no touch remembered.
void DummyNPCSensor::OnEnable() { lastTouch = lastFixedTouch = -1e9; }

void DummyNPCSensor::Touch(const Collider& other) {
  (other.IsTrigger() || other.AttachedRigidbody() ? lastTouch : lastFixedTouch) = Time::Now();
}

}  // namespace bay
