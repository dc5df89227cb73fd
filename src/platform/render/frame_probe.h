#pragma once
/// Splits a drawn frame's time into its passes, to find where drawing time goes. While on, each mark books the time
/// since the previous mark under its name: the wall time, the calling thread's processor time and the other threads'
/// (the software rasteriser's). Waiting, each mark first lets the drawing issued so far finish, so the passes come
/// out one after another as if nothing overlapped; not waiting, the wall time shows where the calling thread stalls on
/// the drawing. Off (the default), a mark costs one test.

#include <string>
#include <string_view>
#include <vector>

namespace bay {

class FrameProbe {
 public:
  struct Pass {
    std::string name;
    double ms = 0;          ///< Wall time, summed over the frames since the probe was switched on.
    double cpuMs = 0;       ///< The marking thread's processor time, summed likewise.
    double otherCpuMs = 0;  ///< The other threads' processor time, summed likewise.
  };

  /// Switching on or off forgets the passes booked so far.
  static void SetEnabled(bool on, bool wait = true);
  static bool Enabled() { return enabled; }
  /// Starts the clocks for the next mark without booking anything (the start of a frame's drawing).
  static void Start() {
    if (enabled) Restart();
  }
  static void Mark(std::string_view pass) {
    if (enabled) Book(pass);
  }
  /// The passes in the order they were first marked.
  static const std::vector<Pass>& Passes();

 private:
  static void Restart();
  static void Book(std::string_view pass);
  static inline bool enabled = false;
};

}  // namespace bay
