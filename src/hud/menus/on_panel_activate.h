#pragma once
/// A notification panel that closes itself: showing it plays its opening sound and, 3.5 s of game time later, it
/// plays its closing sound and hides. The closing sound plays from an object of its own, so hiding the panel does
/// not cut it off.

#include <memory>

#include "platform/core/component.h"

namespace bay {

class AudioClip;

class OnPanelActivate : public Component {
 public:
  static constexpr float kShowSeconds = 3.5f;  ///< Game time before the panel closes.

  std::shared_ptr<AudioClip> OnPanelEnableClip;
  std::shared_ptr<AudioClip> OnPanelDisableClip;

  void OnEnable();
  void PanelDisable();
};

}  // namespace bay
