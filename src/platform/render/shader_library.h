#pragma once
// Platform-private: the drawing programs, compiled once per context, and their uniform locations.

#include <array>
#include <string>

#include "platform/render/detail/gl.h"

namespace bay {

enum ShaderVariant : unsigned {
  kVariantSkinned = 1u << 0,
  kVariantDepth = 1u << 1,  ///< Shadow-map pass: depth only.
  kVariantUnlit = 1u << 2,
  kVariantWater = 1u << 3,
  kVariantTextured = 1u << 4,
  kVariantPointLights = 1u << 5,
  kVariantFlat = 1u << 6,  ///< Normals from the surface's slope per pixel (faceted static batches).
  /// Lit without reading the shadow map, for draws that take no shadow: in software a branch around the read
  /// still pays for it, so the read must be left out of the program.
  kVariantUnshadowed = 1u << 7,
  /// Skinning blends the first two bones of each vertex: the others weigh nothing in the mesh drawn, and in software
  /// each bone read costs a gather per matrix entry.
  kVariantTwoBones = 1u << 8,
  kVariantCount = 1u << 9,
};

struct SurfaceProgram {
  GLuint program = 0;
  GLint model = -1, normalMatrix = -1, viewProj = -1, color = -1, emission = -1, uvST = -1, useVertexColor = -1;
  GLint texture = -1, shadowMap = -1, shadowMatrix = -1, shadowParams = -1, sunDir = -1, sunColor = -1;
  GLint ambientSky = -1, ambientGround = -1, pointPos = -1, pointColor = -1, pointCount = -1, cameraPos = -1;
  GLint fog = -1, fogColor = -1, time = -1, wave = -1, skyTop = -1, skyHorizon = -1, bones = -1, doubleSided = -1;
  uint64_t frameStamp = 0;  ///< Which view last set the per-view uniforms.
};

struct SkyProgram {
  GLuint program = 0;
  GLint inverseViewProj = -1, top = -1, horizon = -1, bottom = -1, cloudColor = -1, cloud = -1, sunDir = -1,
        sunColor = -1, cameraPos = -1;
};

struct FilterProgram {
  GLuint program = 0;
  GLint source = -1, grayscale = -1, tint = -1, fade = -1, hatchWidth = -1, hatchTime = -1, resolution = -1;
};

struct DecalProgram {
  GLuint program = 0;
  GLint model = -1, viewProj = -1, projector = -1, color = -1, texture = -1;
};

class ShaderLibrary {
 public:
  ~ShaderLibrary();
  /// Compiles the fixed programs for the current context; false (with `error`) when one does not build.
  bool Prepare(std::string& error);
  /// The surface program of a variant, compiled on first use; nullptr (with `error`) when it does not build.
  SurfaceProgram* Surface(unsigned variant, std::string& error);
  SkyProgram& Sky() { return sky; }
  FilterProgram& Filter() { return filter; }
  DecalProgram& Decal() { return decal; }

 private:
  void Release();
  std::array<SurfaceProgram, kVariantCount> surfaces{};
  SkyProgram sky;
  FilterProgram filter;
  DecalProgram decal;
  uint32_t generation = 0;
};

}  // namespace bay
