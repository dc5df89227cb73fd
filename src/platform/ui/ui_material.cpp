/*
 * Finds the UI's effect shaders by name in a fixed built-in list and reads a material's named
 * values, with a fallback for names that were never set.
 */
#include "platform/ui/ui_material.h"

#include <vector>

namespace bay {
namespace {

// Built on the first call and shared afterwards, so the same name always gives the same shader
// object.
std::vector<std::shared_ptr<UiShader>>& Library() {
  static std::vector<std::shared_ptr<UiShader>> shaders = {std::make_shared<UiShader>(UiShader{"UI/Default", true}),
                                                           std::make_shared<UiShader>(UiShader{"UI/Shine", true})};
  return shaders;
}

}  // namespace

std::shared_ptr<const UiShader> UiShaders::Find(std::string_view name) {
  for (const auto& s : Library())
    if (s->name == name) return s;
  return nullptr;
}

float UiMaterial::GetFloat(std::string_view property, float fallback) const {
  auto it = floats.find(std::string(property));
  return it == floats.end() ? fallback : it->second;
}

Vec2 UiMaterial::GetTextureOffset(std::string_view texture) const {
  auto it = offsets.find(std::string(texture));
  return it == offsets.end() ? Vec2{0, 0} : it->second;
}

// Unset scales are 1 and unset offsets 0, which leaves the texture's placement unchanged.
Vec2 UiMaterial::GetTextureScale(std::string_view texture) const {
  auto it = scales.find(std::string(texture));
  return it == scales.end() ? Vec2{1, 1} : it->second;
}

}  // namespace bay
