#pragma once
/// Stands the one who gives a run of missions by the start light of the first of them that may still be played, or
/// that has just started and whose opening lines are being spoken, so the voice of a job's lines has a body; once
/// none is left he is gone. He turns to face the hero.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace bay {

class GameEventManager;
class Qwest;

class QwestGiver : public Component {
 public:
  static constexpr float kCheckInterval = 1;  ///< s between looks at the missions.
  static constexpr float kTurnRate = 90;      ///< deg/s at which he turns towards the hero.
  static constexpr float kFaceRange = 25;     ///< He follows the hero with his eyes within this distance (m).

  /// Where he waits for one mission.
  struct Stand {
    std::string QwestName;
    Vec3 Position{0};
  };
  std::vector<Stand> Stands;  ///< In the order he gives them.
  Ref<SceneObject> Figure;    ///< His body: shown while a stand of his is in use.

  void OnStart();
  void OnFrame();

 private:
  void Place();
  void FaceTheHero();
  /// Whether he stands by the light of `qwest`.
  bool Waits(const Qwest& qwest, const GameEventManager& events, bool speaking);

  float wait = 0;
  const Qwest* steppedOffFrom = nullptr;  ///< The running job whose opening lines are over; he has left its light.
};

}  // namespace bay
