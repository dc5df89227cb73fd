#pragma once
/// Where the app installs the implementations of the outside services; the game looks them up here and treats a
/// missing one as a service that is not there.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace bay {

class SdkRegistry {
 public:
  template <class T>
  static void Install(std::shared_ptr<T> implementation) {
    static_assert(std::is_abstract_v<T>, "install an implementation under its service interface");
    auto& slot = Slot<T>();
    if (!registered<T>) {
      registered<T> = true;
      Clearers().push_back([] { Slot<T>().reset(); });
    }
    slot = std::move(implementation);
  }
  /// The installed implementation, or null.
  template <class T>
  static T* Get() {
    return Slot<T>().get();
  }
  /// Removes every implementation (between tests, at shutdown).
  static void Clear();

 private:
  template <class T>
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> slot;
    return slot;
  }
  template <class T>
  static inline bool registered = false;
  static std::vector<std::function<void()>>& Clearers();
};

}  // namespace bay
