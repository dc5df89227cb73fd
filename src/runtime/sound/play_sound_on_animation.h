#pragma once

#include <memory>

#include "platform/animation/state_behaviour.h"

namespace bay {

class AudioClip;

/// Plays a clip where the animated object stands each time its state is entered, as a point sound at the
/// point sounds' volume; without a point-sound manager it stays silent.
class PlaySoundOnAnimation : public StateBehaviour {
 public:
  explicit PlaySoundOnAnimation(std::shared_ptr<AudioClip> clip = {}) : sound(std::move(clip)) {}

  std::shared_ptr<AudioClip> sound;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace bay
