#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace bay {

/// The character motor's switches that super powers set. Only those flags exist so far.
class AnimationController : public Component {
 public:
  bool UseSuperFly = false;
  bool useRope = false;
  bool UseRopeWhileFlying = false;
  bool useSuperheroLandings = false;
  bool EnableClimbWalls = false;
  uint32_t ObstaclesLayerMask = ~0u;  ///< Layers counted as obstacles.
  bool explosionInvulInFly = false;
  bool collisionInvulInFly = false;

  void SetExplosionInvulStatus(bool on) { explosionInvulInFly = on; }
  void SetCollisionInvulStatus(bool on) { collisionInvulInFly = on; }
  void Reset() { resets++; }
  int Resets() const { return resets; }

 private:
  int resets = 0;
};

}  // namespace bay
