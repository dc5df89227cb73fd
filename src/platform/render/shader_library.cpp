/*
 * Builds the GL programs that draw surfaces, sky, decals and the screen filter, and keeps their
 * handles with their uniform locations. `Prepare` has to run first in a context: it builds the
 * three fixed programs and drops whatever an earlier context left. `Surface` then builds variants
 * of one shared vertex and fragment source on first request, switching parts on with `#define`
 * lines, and caches each in the slot its flags select. Both go through `Link` and `Compile`, which
 * report failure as a zero handle plus a message in `error`. Handles hold for one context
 * generation, which `Release` checks before deleting anything.
 */
#include "platform/render/shader_library.h"

#include <vector>

namespace bay {
namespace {

// Bone weights are used as given, so they must sum to 1, and with TWO_BONES the first two alone
// must. Indices are capped at 63, the last entry of `uBones`. For water, `uWave` is height,
// wavelength and speed: (0.2, 4, 1) gives k = 1.571 and a first wave 4 long, with a second one 4 /
// 1.7 = 2.35 long crossing it. Their shares, 0.65 and 0.35, keep the rise within 0.2. `slope` is
// the derivative of that height, so any change to the waves must be made in both; the resulting
// normal replaces the mesh's own.
const char* kSurfaceVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef SKINNED
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform mat4 uBones[64];
#endif
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvST;
// The depth pre-pass and the colour pass must land on the very same depths.
invariant gl_Position;
#ifdef WATER
uniform float uTime;
uniform vec3 uWave;
#endif
#ifdef SHADOW_FROM_VERTICES
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
#ifndef DEPTH
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#endif
void main() {
  vec4 local = vec4(aPosition, 1.0);
  vec3 n = aNormal;
#ifdef SKINNED
  mat4 skin = uBones[min(int(aBones.x), 63)] * aWeights.x + uBones[min(int(aBones.y), 63)] * aWeights.y;
#ifndef TWO_BONES
  skin += uBones[min(int(aBones.z), 63)] * aWeights.z;
  skin += uBones[min(int(aBones.w), 63)] * aWeights.w;
#endif
  local = skin * local;
  n = mat3(skin) * n;
#endif
  vec4 world = uModel * local;
  vec3 wn = uNormalMatrix * n;
#ifdef WATER
  float k = 6.2831853 / max(uWave.y, 0.01);
  float c = uTime * uWave.z * k;
  vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.5, 0.866);
  float p1 = k * dot(world.xz, d1) - c;
  float p2 = 1.7 * k * dot(world.xz, d2) - 1.3 * c;
  world.y += uWave.x * (0.65 * sin(p1) + 0.35 * sin(p2));
  vec2 slope = uWave.x * (0.65 * k * cos(p1) * d1 + 0.35 * 1.7 * k * cos(p2) * d2);
  wn = normalize(vec3(-slope.x, 1.0, -slope.y));
#endif
  gl_Position = uViewProj * world;
#ifdef SHADOW_FROM_VERTICES
  vShadow = (uShadowMatrix * world).xyz;
#endif
#ifndef DEPTH
  vWorld = world.xyz;
  vNormal = wn;
  vColor = aColor;
#ifdef TEXTURED
  vUv = aUv * uUvST.xy + uUvST.zw;
#endif
#endif
}
)";

// Light is summed in linear colour and the square root at the end encodes it for display.
// `uShadowParams` holds on/off in x, strength in y and reach in w; shadows fade over the last 15%
// of the reach. With reach 80 and strength 0.8, a fully shadowed point at 74 has fade (80 - 74) /
// 12 = 0.5 and keeps 1 - 0.8 * 0.5 = 0.6 of the sun. Points outside the map count as lit. A point
// light falls off with the square of the remaining range, so a quarter is left at half its radius.
// FLAT takes the normal from screen derivatives and turns it towards the camera.
const char* kSurfaceFragment = R"(
precision highp float;
precision highp sampler2DShadow;
#ifdef DEPTH
void main() {}
#else
// Work moves from vertices to fragments where it can: software drawing shades vertices on one thread and
// fragments on all of them.
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef SHADOW_FROM_VERTICES
in vec3 vShadow;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUseVertexColor;
uniform float uDoubleSided;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
#ifndef UNLIT
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec4 uShadowParams;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uPointCount;
#endif
#ifdef WATER
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
#endif
out vec4 oColor;

#if !defined(UNLIT) && !defined(UNSHADOWED)
// Beyond the shadow's reach the map is not read at all: far pixels are many and sampling is dear.
float SunVisibility(float distance) {
  if (uShadowParams.x < 0.5 || distance >= uShadowParams.w) return 1.0;
#ifdef SHADOW_FROM_VERTICES
  vec3 p = vShadow;
#else
  vec3 p = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;
#endif
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float s = texture(uShadowMap, p);
  float fade = clamp((uShadowParams.w - distance) / (0.15 * uShadowParams.w), 0.0, 1.0);
  return 1.0 - uShadowParams.y * (1.0 - s) * fade;
}
#endif

void main() {
#ifdef TEXTURED
  vec4 albedo = uColor * texture(uTexture, vUv);
#else
  vec4 albedo = uColor;
#endif
  if (uUseVertexColor > 0.5) albedo *= vColor;
  vec3 toCamera = uCameraPos - vWorld;
  float distance = length(toCamera);
#ifdef UNLIT
  vec3 color = albedo.rgb + uEmission;
  float alpha = albedo.a;
#else
#ifdef FLAT
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, toCamera) < 0.0) n = -n;
#else
  vec3 n = normalize(vNormal);
  if (uDoubleSided > 0.5 && !gl_FrontFacing) n = -n;
#endif
  float sun = max(dot(n, uSunDir), 0.0);
#ifndef UNSHADOWED
  if (sun > 0.0) sun *= SunVisibility(distance);
#endif
  vec3 light = mix(uAmbientGround, uAmbientSky, 0.5 + 0.5 * n.y) + uSunColor * sun;
#ifdef POINT_LIGHTS
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i].xyz - vWorld;
    float r = uPointPos[i].w;
    float len = length(d);
    float fall = clamp(1.0 - len / r, 0.0, 1.0);
    light += uPointColor[i] * fall * fall * max(dot(n, d / max(len, 0.001)), 0.0);
  }
#endif
  vec3 color = albedo.rgb * light + uEmission;
  float alpha = albedo.a;
#ifdef WATER
  vec3 v = toCamera / max(distance, 0.001);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 4.0);
  vec3 r = reflect(-v, n);
  vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0));
  float glint = pow(max(dot(r, uSunDir), 0.0), 120.0);
  color = mix(color, sky, fresnel) + uSunColor * glint * 2.0;
  alpha = mix(alpha, 1.0, fresnel);
#endif
#endif
  float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  color = mix(color, uFogColor, fog);
  oColor = vec4(sqrt(max(color, vec3(0.0))), alpha);
}
#endif
)";

// The three vertex numbers give (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
// screen without a vertex buffer. Depth comes out as 1, the far plane, so if depth testing is on,
// it must accept equal depths to draw over a cleared buffer.
const char* kFullScreenVertex = R"(
precision highp float;
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A view ray runs from the near plane to the far plane; both points, and so their difference, move linearly across
// the screen, so the ray is found at the three corners and interpolated rather than unprojected at every pixel.
const char* kSkyVertex = R"(
precision highp float;
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Below the horizon the colour reaches `uBottom` at y = -0.25. `uCloud` holds cover, size and
// rotation angle; the size must not be zero. The noise weights sum to 1, so cover 0.5 starts
// clouds at noise 0.5 and completes them at 0.75, while cover 0 gives none. Adding 0.12 to y keeps
// the cloud plane finite at the horizon, where the clouds also fade out. `uSunDir.w` is the cosine
// of the sun disc's angular radius, and 1 or more draws no sun. Colours must not be negative,
// since the square root is taken unclamped.
const char* kSkyFragment = R"(
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uCloudColor;
uniform vec4 uCloud;
uniform vec4 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
             u.y);
}

void main() {
  vec3 dir = normalize(vRay);
  float y = dir.y;
  vec3 color = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uBottom, pow(min(-y * 4.0, 1.0), 0.7));
  if (y > 0.0) {
    vec2 p = dir.xz / (y + 0.12);
    float c = cos(uCloud.z), s = sin(uCloud.z);
    p = mat2(c, -s, s, c) * p * (1.2 / uCloud.y);
    float n = 0.55 * Noise(p) + 0.3 * Noise(p * 2.3 + 7.0) + 0.15 * Noise(p * 5.1 + 3.0);
    float cover = smoothstep(1.0 - uCloud.x, 1.0 - uCloud.x + 0.25, n) * smoothstep(0.0, 0.25, y);
    color = mix(color, uCloudColor, cover * 0.85);
  }
  float sun = dot(dir, uSunDir.xyz);
  if (uSunDir.w < 1.0) color += uSunColor * (smoothstep(uSunDir.w, uSunDir.w + 0.0003, sun) + 0.25 * pow(max(sun, 0.0), 64.0));
  oColor = vec4(sqrt(color), 1.0);
}
)";

// Darker pixels collect more stroke sets, up to four below brightness 0.15; at 0.5 two sets cross.
// A `_Distortion` of 2 puts strokes 8 pixels apart, each 1 pixel wide measured across the row, and
// shifts the picture sideways by up to 1.2 pixels. The fade is mixed in last, so at full alpha it
// covers strokes, grayscale and tint alike.
const char* kFilterFragment = R"(
precision highp float;
in vec2 vNdc;
uniform sampler2D uSource;
uniform float uGrayscale;
uniform vec4 uTint;
uniform vec4 uFade;
uniform float _Distortion;      // pen-stroke width (px); 0: no strokes
uniform float _TimeX;           // moves the strokes' wobble
uniform vec4 _ScreenResolution; // xy: image size (px)
out vec4 oColor;
float Stroke(vec2 p, float dir, float shift, float spacing, float width) {
  return step(mod(p.x + dir * p.y + shift, spacing), width);
}
void main() {
  vec2 uv = vNdc * 0.5 + 0.5;
  if (_Distortion > 0.0) {
    // Pen strokes wobble a little along their length, as drawn by hand.
    uv.x += sin(_TimeX * 2.0 + uv.y * 40.0) * _Distortion * 0.6 / max(_ScreenResolution.x, 1.0);
  }
  vec3 c = texture(uSource, uv).rgb;
  float g = dot(c, vec3(0.299, 0.587, 0.114));
  if (_Distortion > 0.0) {
    vec2 p = uv * _ScreenResolution.xy;
    float w = _Distortion;
    float spacing = w * 4.0;
    float ink = 0.0;
    if (g < 0.8) ink = max(ink, Stroke(p, 1.0, 0.0, spacing, w * 0.5));
    if (g < 0.6) ink = max(ink, Stroke(p, -1.0, 0.0, spacing, w * 0.5));
    if (g < 0.35) ink = max(ink, Stroke(p, 1.0, spacing * 0.5, spacing, w * 0.5));
    if (g < 0.15) ink = max(ink, Stroke(p, -1.0, spacing * 0.5, spacing, w * 0.5));
    c = mix(vec3(0.98, 0.96, 0.9), vec3(0.16, 0.14, 0.13), ink);
  }
  c = mix(c, vec3(g), clamp(uGrayscale, 0.0, 1.0)) * uTint.rgb;
  c = mix(c, uFade.rgb, clamp(uFade.a, 0.0, 1.0));
  oColor = vec4(c, 1.0);
}
)";

// The position is computed by the same expressions as a rigid surface's in `kSurfaceVertex`;
// together with `invariant` this puts the decal at the depths already drawn. Change both or
// neither. The projected position goes out undivided because the division by w is not linear
// across a triangle.
const char* kDecalVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uProjector;
invariant gl_Position;
out vec4 vProjected;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vProjected = uProjector * world;
  gl_Position = uViewProj * world;
}
)";

// Keeps only what lies inside the projector's clip cube. The texture supplies just its alpha as a
// mask, with v flipped so that the top of the projection reads v = 0. Strength is full up to z =
// 0.5, half at 0.75 and zero at the far end, so the decal does not stop abruptly.
const char* kDecalFragment = R"(
precision highp float;
in vec4 vProjected;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 oColor;
void main() {
  vec3 p = vProjected.xyz / vProjected.w;
  if (any(greaterThan(abs(p), vec3(1.0)))) discard;
  float mask = texture(uTexture, vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5)).a;
  float fade = clamp((1.0 - p.z) * 2.0, 0.0, 1.0);
  oColor = vec4(uColor.rgb, uColor.a * mask * fade);
}
)";

// Returns 0 on failure, which GL never uses for a real shader. `error` is written only on failure,
// so an older message survives a success.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to fit, still zero-terminated.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const std::string& defines, const char* vertex, const char* fragment, std::string& error) {
  // The version line must come before everything else in the source, so the shader texts leave it
  // out and the defines follow it.
  std::string head = "#version 300 es\n" + defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked here and goes away with its program, so deleting the program
  // later is enough.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    error = std::string("shader does not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

ShaderLibrary::~ShaderLibrary() { Release(); }

void ShaderLibrary::Release() {
  // After a context change the old numbers may name objects of the new context, so they are
  // forgotten rather than deleted. Generation 0 means `Prepare` has built nothing.
  if (generation != 0 && generation == GlContextGeneration()) {
    for (auto& s : surfaces)
      if (s.program) glDeleteProgram(s.program);
    if (sky.program) glDeleteProgram(sky.program);
    if (filter.program) glDeleteProgram(filter.program);
    if (decal.program) glDeleteProgram(decal.program);
  }
  surfaces = {};
  sky = {};
  filter = {};
  decal = {};
  generation = 0;
}

// The result points into the cache and is good until `Release`. Only a fresh build leaves the
// program bound, so callers must bind it themselves. A failed build is not remembered: the next
// request compiles again.
SurfaceProgram* ShaderLibrary::Surface(unsigned v, std::string& error) {
  v &= kVariantCount - 1;
  // Depth passes ignore shading; water is always lit.
  if (v & kVariantDepth) v &= kVariantSkinned | kVariantDepth | kVariantTwoBones;
  // Flags that cannot change the shader are cleared from here on, so equivalent requests share one
  // slot and one compilation. Skinned, flat and two bones, for example, ends up as skinned and two
  // bones.
  if (!(v & kVariantSkinned)) v &= ~kVariantTwoBones;
  if (v & (kVariantUnlit | kVariantWater | kVariantSkinned)) v &= ~kVariantFlat;
  // Unlit wins when both are asked for.
  if ((v & kVariantUnlit) && (v & kVariantWater)) v &= ~kVariantWater;
  if (v & kVariantUnlit) v &= ~(kVariantPointLights | kVariantUnshadowed);
  SurfaceProgram& s = surfaces[v];
  if (s.program) return &s;
  std::string defines;
  if (v & kVariantSkinned) defines += "#define SKINNED\n";
  if (v & kVariantDepth) defines += "#define DEPTH\n";
  if (v & kVariantUnlit) defines += "#define UNLIT\n";
  if (v & kVariantWater) defines += "#define WATER\n";
  if (v & kVariantTextured) defines += "#define TEXTURED\n";
  if (v & kVariantPointLights) defines += "#define POINT_LIGHTS\n";
  if (v & kVariantFlat) defines += "#define FLAT\n";
  if (v & kVariantUnshadowed) defines += "#define UNSHADOWED\n";
  if (v & kVariantTwoBones) defines += "#define TWO_BONES\n";
  // The map's position is an affine function of the world position, so across a rigid surface it interpolates to
  // what each pixel would find, and each pixel is spared a matrix product. Skins keep it per pixel: over their bent,
  // curved faces the difference in rounding moves the shadows they cast on themselves.
  if (!(v & (kVariantSkinned | kVariantDepth | kVariantUnlit | kVariantUnshadowed)))
    defines += "#define SHADOW_FROM_VERTICES\n";
  s.program = Link(defines, kSurfaceVertex, kSurfaceFragment, error);
  if (!s.program) return nullptr;
  // A uniform the variant does not use gives -1, which GL ignores when set, so callers need not
  // know which variant they hold.
  auto at = [&](const char* name) { return glGetUniformLocation(s.program, name); };
  s.model = at("uModel");
  s.normalMatrix = at("uNormalMatrix");
  s.viewProj = at("uViewProj");
  s.color = at("uColor");
  s.emission = at("uEmission");
  s.uvST = at("uUvST");
  s.useVertexColor = at("uUseVertexColor");
  s.texture = at("uTexture");
  s.shadowMap = at("uShadowMap");
  s.shadowMatrix = at("uShadowMatrix");
  s.shadowParams = at("uShadowParams");
  s.sunDir = at("uSunDir");
  s.sunColor = at("uSunColor");
  s.ambientSky = at("uAmbientSky");
  s.ambientGround = at("uAmbientGround");
  s.pointPos = at("uPointPos");
  s.pointColor = at("uPointColor");
  s.pointCount = at("uPointCount");
  s.cameraPos = at("uCameraPos");
  s.fog = at("uFog");
  s.fogColor = at("uFogColor");
  s.time = at("uTime");
  s.wave = at("uWave");
  s.skyTop = at("uSkyTop");
  s.skyHorizon = at("uSkyHorizon");
  s.bones = at("uBones");
  s.doubleSided = at("uDoubleSided");
  glUseProgram(s.program);
  // Both samplers start at unit 0, and GL refuses to draw when samplers of different types share a
  // unit, so the shadow map gets its own.
  glUniform1i(s.texture, 0);
  glUniform1i(s.shadowMap, 1);
  return &s;
}

// Cheap to call repeatedly: it returns at once while the context is unchanged and the sky program
// exists.
bool ShaderLibrary::Prepare(std::string& error) {
  if (generation == GlContextGeneration() && sky.program) return true;
  // This must precede the new generation number, or the old context's handles would be deleted in
  // the new one. The number is then set before building, so a later `Release` also frees a partly
  // built set.
  Release();
  generation = GlContextGeneration();
  sky.program = Link("", kSkyVertex, kSkyFragment, error);
  if (!sky.program) return false;
  sky.inverseViewProj = glGetUniformLocation(sky.program, "uInverseViewProj");
  sky.cameraPos = glGetUniformLocation(sky.program, "uCameraPos");
  sky.top = glGetUniformLocation(sky.program, "uTop");
  sky.horizon = glGetUniformLocation(sky.program, "uHorizon");
  sky.bottom = glGetUniformLocation(sky.program, "uBottom");
  sky.cloudColor = glGetUniformLocation(sky.program, "uCloudColor");
  sky.cloud = glGetUniformLocation(sky.program, "uCloud");
  sky.sunDir = glGetUniformLocation(sky.program, "uSunDir");
  sky.sunColor = glGetUniformLocation(sky.program, "uSunColor");
  filter.program = Link("", kFullScreenVertex, kFilterFragment, error);
  if (!filter.program) return false;
  filter.source = glGetUniformLocation(filter.program, "uSource");
  decal.program = Link("", kDecalVertex, kDecalFragment, error);
  if (!decal.program) return false;
  decal.model = glGetUniformLocation(decal.program, "uModel");
  decal.viewProj = glGetUniformLocation(decal.program, "uViewProj");
  decal.projector = glGetUniformLocation(decal.program, "uProjector");
  decal.color = glGetUniformLocation(decal.program, "uColor");
  decal.texture = glGetUniformLocation(decal.program, "uTexture");
  filter.grayscale = glGetUniformLocation(filter.program, "uGrayscale");
  filter.tint = glGetUniformLocation(filter.program, "uTint");
  filter.fade = glGetUniformLocation(filter.program, "uFade");
  filter.hatchWidth = glGetUniformLocation(filter.program, "_Distortion");
  filter.hatchTime = glGetUniformLocation(filter.program, "_TimeX");
  filter.resolution = glGetUniformLocation(filter.program, "_ScreenResolution");
  return true;
}

}  // namespace bay
