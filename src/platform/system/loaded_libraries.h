#pragma once
/// Keeps the shared libraries that one piece of set-up loads in memory until the process exits. Opening a GL
/// context loads the driver behind it; closing the video system would unload it again, and what the driver
/// allocated once and still points to from its own globals would then read as lost to a leak check. Kept, the
/// driver's memory stays reachable, and the next window finds the driver ready.

#include <string>
#include <vector>

namespace bay {

class LoadedLibraries {
 public:
  /// Notes the libraries loaded now.
  LoadedLibraries() : before(Names()) {}

  /// Paths of the shared libraries mapped into the process now, in load order.
  static std::vector<std::string> Names();
  /// Marks every library loaded since the snapshot as never to be unloaded; gives how many were marked.
  int KeepNewOnesUntilExit() const;

 private:
  std::vector<std::string> before;
};

}  // namespace bay
