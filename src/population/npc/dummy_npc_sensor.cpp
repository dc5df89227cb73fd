#include "population/npc/dummy_npc_sensor.h"

#include "platform/core/time.h"

namespace bay {

bool DummyNPCSensor::CanMove() const { return Time::Now() - lastTouch >= kBlockMemory; }
void DummyNPCSensor::OnTriggerEnter(Collider&) { lastTouch = Time::Now(); }
void DummyNPCSensor::OnTriggerStay(Collider&) { lastTouch = Time::Now(); }
void DummyNPCSensor::OnEnable() { lastTouch = -1e9; }

}  // namespace bay
