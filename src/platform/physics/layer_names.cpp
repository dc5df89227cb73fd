/*
 * Keeps layer names in one function-local table; lookup runs upwards from layer 0, so the lowest
 * number wins a shared name.
 */
#include "platform/physics/layer_names.h"

#include <array>

#include "platform/physics/physics.h"

namespace bay {

namespace {
std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names;
  return names;
}
}  // namespace

void LayerNames::Set(int number, std::string_view name) {
  if (number < 0 || number >= kLayerCount) return;
  Names()[static_cast<size_t>(number)] = std::string(name);
}

int LayerNames::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would match one.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void LayerNames::Clear() {
  for (auto& n : Names()) n.clear();
}

}  // namespace bay
