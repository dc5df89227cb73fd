#include "vehicles/parts/car_parts.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void SpeedCalculator::OnPhysicsStep() {
  if (!rb) return;
  Speed = Length(rb->Velocity()) * kMilesPerHourPerMetrePerSecond;
  if (SpeedText) SpeedText->SetText(fmt::format("{}", std::lround(Speed)));
}

void TireDamageScript::OnTriggerEnter(Collider& other) {
  Speed = Player ? Player->Speed : 0;
  if (Speed <= TirePopSpeed) return;
  if (other.Owner().CompareTag("Player") || other.Owner().CompareTag("Trigger")) return;
  // Only something solid bursts a tyre: not a zone of the city nor the car's own sensors ahead and beside it.
  if (other.IsTrigger()) return;
  // Nor is a person run down: the front sensors reach past the nose, which meets a pedestrian as often as a wall.
  if (other.Owner().layer == LayerNames::NameToLayer("Character")) return;
  if (TireMesh) TireMesh->SetActive(false);
  // Lent by its pool and taken back a while later: a tyre left in the street for good would pile up over a game.
  PoolManager* pools = PoolManager::TryInstance();
  if (TireRigid && PopedTireSpawnPos && pools)
    if (SceneObject* loose = pools->GetFromPool(*TireRigid, PopedTireSpawnPos->transform.Position(),
                                                PopedTireSpawnPos->transform.Rotation())) {
      // It falls off at rest, not with the roll it had when it last went home.
      if (Rigidbody* body = loose->Get<Rigidbody>()) {
        body->SetVelocity(kVec3Zero);
        body->SetAngularVelocity(kVec3Zero);
      }
      pools->ReturnToPoolWithDelay(loose, kLooseTyreSeconds, kLooseTyreMostInSight);
    }
  if (TheWheelCollider) {
    wheelRadius = TheWheelCollider->radius;
    TheWheelCollider->radius = 0;
  }
  // The car is the nearest object up the tree that its pool lent out.
  if (pools)
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent())
      if (pools->IsInUse(*o)) {
        pools->AddBeforeReturnEvent(o, PoolEventProcessor::PoolEvent::Of(this, &TireDamageScript::RestoreTyre));
        break;
      }
  Owner().SetActive(false);
}

void TireDamageScript::RestoreTyre(SceneObject& /*car*/) {
  if (TireMesh) TireMesh->SetActive(true);
  if (TheWheelCollider) TheWheelCollider->radius = wheelRadius;
  Owner().SetActive(true);
}

void CarBodyParts::OnEnable() {
  if (registered) return;
  CarDamage* damage = Owner().GetInParent<CarDamage>();
  if (!damage) return;
  for (const Ref<MeshRenderer>& r : meshRenderers)
    if (r) damage->MeshList.push_back(r);
  registered = !meshRenderers.empty();
}

}  // namespace bay
