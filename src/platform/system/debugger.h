#pragma once
/// The debugger, if one is attached: a debug build stops in it on request; a release build never does.

namespace bay {

class Debugger {
 public:
  /// Whether a debugger traces the process.
  static bool Attached();
  /// Stops in the attached debugger in a debug build; without one, or in a release build, nothing happens.
  static void Break();
};

}  // namespace bay
