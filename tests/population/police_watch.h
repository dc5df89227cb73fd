#pragma once
/// Watches the police around a wanted hero frame by frame, as a player would judge them: how many cars and
/// officers came, which cars stood still away from him as if stalled, and which went back to their pools in plain
/// sight and near, where the streets' own coming and going never sends anyone home.

#include <map>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace bay {

/// Whether the player sees a body standing at `at`, judged apart from the game's own test: 1 m over it lies in the
/// main camera's view, and no building or ground stands on the line from the eye to that point.
bool PlayerSees(const Vec3& at);

class PoliceWatch {
 public:
  static constexpr float kStallSpeed = 0.5f;      ///< m/s under which a car counts as standing.
  static constexpr float kStallSeconds = 10;      ///< s of standing that make a stall.
  static constexpr float kAtTheHero = 22;         ///< m from the hero within which a car may stand to drop its crew.
  static constexpr float kNearInView = 64;        ///< m from the camera: nearer than the streets' sector size.

  struct Counts {
    int cars = 0;             ///< Police cars that came out.
    int officers = 0;         ///< Officers on foot that appeared.
    int stalls = 0;           ///< Cars that stood over `kStallSeconds` away from the hero with the crew inside.
    int inViewDespawns = 0;   ///< Cars or living officers gone back to their pools in view and near.
  };

  /// `atTheHero`: metres from the hero within which a standing car is taken to be dropping its crew.
  explicit PoliceWatch(float atTheHero = kAtTheHero) : atTheHero(atTheHero) {}

  /// Looks once; called after every frame.
  void Look();
  const Counts& Seen() const { return counts; }
  /// One line for each stall and each in-view despawn, for the failure message.
  std::string Story() const;

 private:
  struct Car {
    Vec3 at{0};
    double standingSince = -1;
    bool stallCounted = false;
    bool inView = false;
    float fromCamera = 0;
  };
  struct Officer {
    Vec3 at{0};
    bool dead = false;
    bool inView = false;
    float fromCamera = 0;
  };
  float atTheHero;
  std::map<const void*, Car> cars;
  std::map<const void*, Officer> officers;
  Counts counts;
  std::vector<std::string> story;
};

}  // namespace bay
