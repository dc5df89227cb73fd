#pragma once
/// The virtual input layer: named axes and buttons that on-screen widgets (and keys standing in for them) write
/// and gameplay reads by name. Names are matched exactly; an unknown axis reads 0, an unknown button not pressed.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bay {

class VirtualInput {
 public:
  /// Registers an axis; a name that exists keeps its first registration and the attempt is logged.
  static bool RegisterAxis(std::string_view name);
  static void UnregisterAxis(std::string_view name);
  static bool AxisExists(std::string_view name);
  static void SetAxis(std::string_view name, float value);
  static float GetAxis(std::string_view name);

  static bool ButtonExists(std::string_view name);
  /// Holds a button down on behalf of `holder` (any address that names one source: a widget, the mouse); it stays
  /// down until every holder has let go, so a key that also presses "Aim" does not end the mouse's aim on release.
  /// A holder pressing twice still holds it once.
  static void PressButton(std::string_view name, const void* holder = nullptr);
  static void ReleaseButton(std::string_view name, const void* holder = nullptr);
  /// Held now. Gameplay reads buttons in physics steps, and a frame may have none: a press released before any
  /// step ran stays held until one has, so a quick tap is never lost.
  static bool GetButton(std::string_view name);
  /// Went down, or up: read in a frame, in that frame; read in a physics step, since the previous step, so each
  /// press is seen by exactly one step even when the frame it came in runs none.
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  /// Forgets every axis and button (a new game scene, tests).
  static void Clear();

 private:
  struct Button {
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
    double pressStep = -1;             ///< The physics clock when it went down.
    double releaseStep = -1;           ///< The physics clock when it went up.
    bool releasePending = false;       ///< Let go before a step saw it.
    std::vector<const void*> holders;  ///< Who holds it down now.
  };
  static Button& FindOrAddButton(std::string_view name);
  /// Finishes a pending release once a physics step has run since the press.
  static Button& Settled(std::string_view name);
  static inline std::map<std::string, float, std::less<>> axes;
  static inline std::map<std::string, Button, std::less<>> buttons;
};

}  // namespace bay
