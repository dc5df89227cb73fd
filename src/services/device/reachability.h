#pragma once
/// The network reachability the services see. It is a setting, never read from the machine, so an offline desktop
/// plays like a connected phone unless told otherwise.

namespace bay {

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class Reachability {
 public:
  static NetworkReachability Get() { return value; }
  static void Set(NetworkReachability r) { value = r; }
  /// Values outside 0..2 count as reachable over a local network.
  static void SetFromInt(int r) {
    value = r == 0   ? NetworkReachability::NotReachable
            : r == 1 ? NetworkReachability::ViaCarrierDataNetwork
                     : NetworkReachability::ViaLocalAreaNetwork;
  }
  static void Reset() { value = NetworkReachability::ViaLocalAreaNetwork; }

 private:
  static inline NetworkReachability value = NetworkReachability::ViaLocalAreaNetwork;  ///< Default: local network.
};

}  // namespace bay
