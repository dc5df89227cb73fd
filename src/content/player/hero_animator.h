#pragma once
/// The hero's animator controller: locomotion by root motion (idle, walk, run, sprint, crouch, strafe, swim), jump,
/// fall, landing, glide, vaults with their clip events, death and the vehicle get-in and get-out.

#include <memory>

#include "platform/animation/animator_controller.h"

namespace bay {

/// "Forward" thresholds of the locomotion blend: a walk (half stick), a run (full stick without sprint gives 0.8)
/// and a sprint.
inline constexpr float kHeroWalkForward = 0.4f;
inline constexpr float kHeroRunForward = 0.8f;
inline constexpr float kHeroSprintForward = 1.0f;
/// Landing faster than this (m/s, as the "Jump" parameter's last value) plays the landing clip: a drop of about
/// four metres. A jump on the flat comes down about as fast as it went up (the hero's 7), and lands straight into
/// the walk or run.
inline constexpr float kHeroHardLandingSpeed = 9;
/// Share of the landing clip after which the stick may cut it short and walk on.
inline constexpr float kHeroLandingCutIn = 0.3f;

std::shared_ptr<AnimatorController> BuildHeroAnimator();

}  // namespace bay
