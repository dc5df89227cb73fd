#pragma once
/// A bounded character value (health, stamina...): kept between zero and a maximum, optionally regenerating each
/// physics step, optionally shown by a linked display.

#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "player/stats/character_stat_display.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class CharacterStat {
 public:
  static constexpr float SlowUpdatePeriod = 1;  ///< Display refresh period while regenerating (s).

  CharacterStat() = default;
  CharacterStat(std::string name, float max, float regenPerSecond) : Name(std::move(name)), Max(max) {
    SetRegenPerSecond(regenPerSecond);
  }
  CharacterStat(const CharacterStat& other);
  CharacterStat& operator=(const CharacterStat& other);

  std::string Name;
  float Max = 100;
  float Current = 0;
  Ref<CharacterStatDisplay> StatDisplay;

  float RegenPerSecond() const { return regenPerSecond; }
  /// Changing the rate also drops the cached per-step amount, so a bought upgrade takes effect at once.
  void SetRegenPerSecond(float perSecond);

  /// Adds `amount` within [0, Max], redraws and tells the display of the change.
  void Change(float amount);
  /// As Change, without telling the display (spending stamina, energy pick-ups).
  void SetAmount(float amount);
  /// Sets the value within [0, Max] and redraws.
  void Set(float value);
  /// Fills to the maximum.
  void Setup();
  /// A positive max replaces Max; current is taken as it is, unclamped.
  void Setup(float current, float max);
  /// One regeneration step; owners call it from their physics step.
  void DoFixedUpdate();
  float RegenModifier();
  void InitSlowUpdateProc();
  void SlowUpdate();

 private:
  void RefreshDisplay();

  float regenPerSecond = 0;
  float regenStore = 0;  ///< Cached regeneration per physics step.
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
};

}  // namespace bay
