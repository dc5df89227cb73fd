#pragma once
/// A material a UI graphic can take in place of the default one: a named effect shader of the UI pass, with named
/// floats, keywords, a colour and texture placements. Without one a graphic draws with "UI/Default".

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/math/math.h"

namespace bay {

/// An effect shader of the UI pass.
struct UiShader {
  std::string name;
  bool supported = true;  ///< Whether this machine runs it.
};

/// The UI pass's effect shaders by name: "UI/Default" and "UI/Shine" (a band of added light across the graphic,
/// at "_ShineLocation" 0..1 along its diagonal, "_ShineWidth" wide, with "_EmissionGain").
class UiShaders {
 public:
  static std::shared_ptr<const UiShader> Find(std::string_view name);
};

class UiMaterial {
 public:
  static constexpr const char* kDefaultName = "UI/Default";

  explicit UiMaterial(std::shared_ptr<const UiShader> s) : shader(std::move(s)) {}
  std::string name;
  std::shared_ptr<const UiShader> shader;
  Vec4 color{1, 1, 1, 1};

  void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
  float GetFloat(std::string_view property, float fallback = 0) const;
  void EnableKeyword(std::string_view k) { keywords.insert(std::string(k)); }
  bool IsKeywordEnabled(std::string_view k) const { return keywords.count(std::string(k)) > 0; }
  void SetTextureOffset(std::string_view texture, Vec2 offset) { offsets[std::string(texture)] = offset; }
  void SetTextureScale(std::string_view texture, Vec2 scale) { scales[std::string(texture)] = scale; }
  Vec2 GetTextureOffset(std::string_view texture) const;
  Vec2 GetTextureScale(std::string_view texture) const;

 private:
  std::map<std::string, float> floats;
  std::set<std::string> keywords;
  std::map<std::string, Vec2> offsets, scales;
};

}  // namespace bay
