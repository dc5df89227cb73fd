#pragma once
/// The cloud messaging service the game calls: the device's messaging token and incoming messages.

#include <map>
#include <string>

#include "platform/core/event.h"

namespace bay {

struct CloudMessage {
  std::string title;
  std::string body;
  std::map<std::string, std::string> data;
};

class CloudMessaging {
 public:
  virtual ~CloudMessaging() = default;
  virtual Event<const std::string&>& TokenReceived() = 0;
  virtual Event<const CloudMessage&>& MessageReceived() = 0;
  virtual void Subscribe(const std::string& topic) = 0;
};

}  // namespace bay
