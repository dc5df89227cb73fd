#pragma once
/// The wanted level on the HUD: a row of stars, as many lit as the police's anger, and the next one filling part-way
/// with the police value on the way to it, so that a first crime already shows. Hidden while the police are calm.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class Image;
class SceneObject;

class WantedStarsDisplay : public Component {
 public:
  std::vector<Ref<Image>> Stars;  ///< Left to right; star i is lit from i + 1 stars on.
  std::vector<Ref<Image>> Heat;   ///< Over each star, filled left to right by the police value short of it.
  Ref<SceneObject> Row;           ///< Hidden while nobody is after the player.
  Vec4 LitColor{1, 0.82f, 0.2f, 1};
  Vec4 DimColor{0.1f, 0.1f, 0.12f, 0.55f};
  /// The part-filled star's fill: paler than a lit star, so that three stars and most of a fourth never read as four.
  Vec4 HeatColor{1, 0.9f, 0.62f, 0.6f};

  void OnStart() { Refresh(true); }
  void OnFrame() { Refresh(false); }
  int Shown() const { return shown; }
  /// How far the star after the lit ones is filled, 0 to 1.
  float ShownHeat() const { return shownHeat; }

 private:
  void Refresh(bool force);
  int shown = -1;
  float shownHeat = -1;
};

}  // namespace bay
