#pragma once

namespace bay {

/// Whether a character or vehicle is inside water, above water or above ground.
struct SurfaceStatePack {
  bool AboveGround = false;
  bool AboveWater = false;
  bool InWater = false;

  SurfaceStatePack() = default;
  SurfaceStatePack(bool aboveGround, bool aboveWater, bool inWater)
      : AboveGround(aboveGround), AboveWater(aboveWater), InWater(inWater) {}
  void SetTypePack(bool aboveGround, bool aboveWater, bool inWater) {
    AboveGround = aboveGround;
    AboveWater = aboveWater;
    InWater = inWater;
  }
};

}  // namespace bay
