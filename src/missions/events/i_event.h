#pragma once
/// What gameplay tells the missions and achievements: the eleven game events. Mission tasks and achievements
/// implement the handlers they need; the bus fans each raised event out to them.

#include <string>

#include "platform/math/math.h"
#include "player/damage/damage_types.h"

namespace bay {

class HitEntity;
class BaseTask;
class DrivableVehicle;

/// How the player died, for achievements.
enum class DethType : int { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };

enum class QwestPickupType : int {
  Phone = 0, Drug = 1, Alcohol = 2, Ball = 3, Book = 4, CameraItem = 5, Case = 6, Cigars = 7, CrossItem = 8,
  DocumentsFolder = 9, Dynamics = 10, FlashCard = 11, Hamster = 12, KeyCard = 13, Nipple = 14, Note_book = 15,
  Paper = 16,
};

class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual void PlayerDeadEvent(DethType /*type*/) {}
  virtual void NpcKilledEvent(const Vec3& /*position*/, Faction /*npcFaction*/, HitEntity* /*victim*/,
                              HitEntity* /*killer*/) {}
  virtual void PickedQwestItemEvent(const Vec3& /*position*/, QwestPickupType /*pickupType*/,
                                    BaseTask* /*relatedTask*/) {}
  virtual void PointReachedEvent(const Vec3& /*position*/, BaseTask* /*task*/) {}
  virtual void PointReachedByVehicleEvent(const Vec3& /*position*/, BaseTask* /*task*/,
                                          DrivableVehicle* /*vehicle*/) {}
  virtual void GetIntoVehicleEvent(DrivableVehicle* /*vehicle*/) {}
  virtual void GetOutVehicleEvent(DrivableVehicle* /*vehicle*/) {}
  virtual void PickUpCollectionEvent(const std::string& /*collectionName*/) {}
  virtual void GetLevelEvent(int /*level*/) {}
  virtual void GetShopEvent() {}
  virtual void VehicleDrawingEvent(DrivableVehicle* /*vehicle*/) {}
};

}  // namespace bay
