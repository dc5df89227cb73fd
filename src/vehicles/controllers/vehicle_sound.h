#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class AudioClip;

/// A vehicle model's sound set: one engine clip per gear and the gear-shift clip.
class VehicleSound : public Component {
 public:
  std::shared_ptr<AudioClip> GearShiftSound;
  std::vector<std::shared_ptr<AudioClip>> EngineSounds;
};

}  // namespace bay
