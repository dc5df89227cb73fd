#pragma once
/// A panel that closes itself: enabling it plays its opening sound and, 3.5 s of game time later, it plays its
/// closing sound and switches its object off.

#include <memory>

#include "platform/core/component.h"

namespace bay {

class AudioClip;

class OnPanelActivate : public Component {
 public:
  static constexpr float kShowSeconds = 3.5f;  ///< Game time the panel stays up.

  std::shared_ptr<AudioClip> OnPanelEnableClip;
  std::shared_ptr<AudioClip> OnPanelDisableClip;

  void OnEnable();
  void PanelDisable();

 private:
  void Play(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace bay
