#pragma once
/// Looks ahead along a following view's probe line as it sweeps (the look-at point moving, the view turning): a
/// wall corner that the line will reach within a moment draws the eye in beforehand, at an even pace, so that it
/// stands short of the corner when the line gets there instead of leaping in at the frame the corner crosses.

#include <array>

#include "platform/math/math.h"

namespace bay {

class CameraCollision;

class LineLookAhead {
 public:
  /// Seconds ahead that the line is carried on.
  static constexpr float kAhead = 0.5f;
  static constexpr int kSamples = 10;  ///< Lines tried over that time.
  /// Share of the time until the line meets a wall by which the eye is to stand short of it: a sweep that gathers
  /// pace (the view turning after him as he breaks into a sidestep) meets it sooner than its present pace says.
  static constexpr float kArrival = 0.7f;
  /// Physics steps over which the probe's start is taken to move steadily.
  static constexpr int kSweepSteps = 2;
  /// Share of the newest frame's turn in the view's measured turn rate.
  static constexpr float kTurnRateShare = 0.5f;
  /// Metres the probe's start may move in one physics step and still count as sweeping; a larger move is a cut.
  static constexpr float kSweepMost = 2;

  /// Forgets the sweep and the turn: the next line starts afresh (a switch to the view, a cut).
  void Reset();
  /// Forgets the sweep only: the line was put elsewhere.
  void Cut() { steps = 0; }
  /// Notes the forward the view was given this frame, from which its turn rate is measured.
  void NoteForward(const Vec3& forward, float dt);
  /// The most the camera distance may be after this physics step (m) for the eye to come in on time, at an even pace
  /// from `before`, short of each wall that the probe's line from `start` back along `forward` for `length`, carried
  /// on as it moves and turns, will meet within `kAhead`; infinity when it meets none.
  float MostDistance(CameraCollision* collision, float before, const Vec3& start, const Vec3& forward, float length,
                     float dt);

 private:
  /// The probe's start at the last steps, the latest at `at`; `steps` of them belong to the present sweep.
  std::array<Vec3, kSweepSteps + 1> starts{};
  int at = 0, steps = 0;
  Vec3 turnRate{0};  ///< How fast the view's forward turns (per second), measured over the frames.
  Vec3 lastForward{0};
  bool noted = false;  ///< `lastForward` holds a forward noted since the last reset.
};

}  // namespace bay
