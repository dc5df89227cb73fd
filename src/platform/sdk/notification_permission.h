#pragma once
/// The device's permission to show notifications, as the game asks for it.

#include <functional>

namespace bay {

enum class PermissionStatus { NotAsked, Granted, Denied };

class NotificationPermission {
 public:
  virtual ~NotificationPermission() = default;
  virtual PermissionStatus Status() const = 0;
  /// Asks the player; `done(granted)` runs on the main thread. A device that needs no permission grants at once.
  virtual void Request(std::function<void(bool granted)> done) = 0;
};

}  // namespace bay
