/*
 * Empties every installed service slot by running the callbacks that Install registered.
 */
#include "platform/sdk/sdk_registry.h"

namespace bay {

std::vector<std::function<void()>>& SdkRegistry::Clearers() {
  static std::vector<std::function<void()>> list;
  return list;
}

void SdkRegistry::Clear() {
  for (auto& clear : Clearers()) clear();
}

}  // namespace bay
