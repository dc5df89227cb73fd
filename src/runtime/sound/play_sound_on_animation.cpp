/*
 * Hands the state's clip to PointSoundManager with factor 1, so the manager's current volume alone
 * sets its loudness, at the owner's position on entry.
 */
#include "runtime/sound/play_sound_on_animation.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {

void PlaySoundOnAnimation::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  PointSoundManager* sounds = PointSoundManager::Instance();
  if (!sounds || !sound) return;
  sounds->PlaySoundAtPoint(animator.Owner().transform.Position(), sound, 1.0f);
}

}  // namespace bay
