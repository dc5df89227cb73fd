#pragma once
/// How a surface looks. Materials are shared: every renderer holding one sees its changes at once.

#include <map>
#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace bay {

enum class Shading {
  Lit,    ///< Sun, shadows, ambient, point lights and fog.
  Unlit,  ///< Colour and texture only, fogged.
  Water,  ///< Moving waves, sky reflection; transparent.
};

enum class BlendMode { Alpha, Additive };

struct Material {
  static std::shared_ptr<Material> Create(const Vec4& color = Vec4(1), std::string name = "");
  /// White, unlit, see-through, two-sided and casting no shadow: the surface of particles, lines, sprites and text
  /// in the world, coloured by their vertices.
  static std::shared_ptr<Material> CreateEffect(std::string name);

  std::string name;
  Shading shading = Shading::Lit;
  Vec4 color{1, 1, 1, 1};            ///< Display colour; an alpha below 1 blends even without `transparent`.
  std::shared_ptr<Texture> texture;  ///< None: plain colour.
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  Vec3 emission{0, 0, 0};    ///< Added light, display colour (0..1 and above).
  bool transparent = false;  ///< Drawn after opaque surfaces, back to front, without writing depth.
  BlendMode blend = BlendMode::Alpha;
  bool doubleSided = false;  ///< Both faces drawn and lit.
  bool vertexColors = true;  ///< Multiply by the mesh's vertex colours.
  bool castShadows = true;
  bool receiveShadows = true;
  int renderQueue = 0;  ///< Transparent surfaces of a higher queue draw later, over lower ones.
  // Water.
  float waveHeight = 0.15f;             ///< Crest above rest (m).
  float waveLength = 6.0f;              ///< Crest to crest (m).
  float waveSpeed = 1.2f;               ///< Travel (m/s).
  std::map<std::string, float> floats;  ///< Named values for special surfaces.

  /// Unique per material, copies included: orders draws and keys batches.
  uint32_t Id() const { return id.value; }

 private:
  struct UniqueId {
    static inline uint32_t next = 1;
    uint32_t value = next++;
    UniqueId() = default;
    UniqueId(const UniqueId&) {}
    UniqueId& operator=(const UniqueId&) { return *this; }
  };
  UniqueId id;
};

inline std::shared_ptr<Material> Material::Create(const Vec4& color, std::string name) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->name = std::move(name);
  return m;
}

inline std::shared_ptr<Material> Material::CreateEffect(std::string name) {
  auto m = Create(Vec4(1), std::move(name));
  m->shading = Shading::Unlit;
  m->transparent = true;
  m->doubleSided = true;
  m->castShadows = false;
  return m;
}

}  // namespace bay
