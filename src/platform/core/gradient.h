#pragma once
/// A color that varies over [0, 1]: color keys and alpha keys, each blended between neighbours or held.

#include <vector>

#include "platform/math/math.h"

namespace bay {

struct ColorKey {
  Vec3 color{1};   ///< Linear RGB.
  float time = 0;  ///< 0..1.
};

struct AlphaKey {
  float alpha = 1;
  float time = 0;  ///< 0..1.
};

class Gradient {
 public:
  enum class Mode {
    Blend,  ///< Linear between keys.
    Fixed,  ///< Each key's value holds from the previous key up to its own time.
  };

  /// Opaque white throughout.
  Gradient() = default;
  Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, Mode mode = Mode::Blend);
  /// Keys are sorted by time; an empty list means white, or opaque.
  void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  const std::vector<ColorKey>& ColorKeys() const { return colors; }
  const std::vector<AlphaKey>& AlphaKeys() const { return alphas; }

  /// Linear RGBA at `time`, clamped to [0, 1].
  Vec4 Evaluate(float time) const;

  Mode mode = Mode::Blend;

 private:
  std::vector<ColorKey> colors;
  std::vector<AlphaKey> alphas;
};

}  // namespace bay
