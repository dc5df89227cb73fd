// Draws content to PNG files without the renderer: a small depth-buffered rasteriser for looking at models,
// skinned poses and generated pictures while the real renderer is elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/outfits.h"
#include "content/art/pose.h"
#include "content/art/textures.h"
#include "content/sound/sound_library.h"

namespace bay {
void RoadMapPictures(const std::string& dir);
namespace {

struct Canvas {
  int w, h;
  std::vector<Vec3> color;
  std::vector<float> depth;
  Canvas(int width, int height, Vec3 background)
      : w(width), h(height), color(size_t(w * h), background), depth(size_t(w * h), 1e30f) {}
  void Save(const std::string& path) const {
    std::vector<uint8_t> px(size_t(w * h * 3));
    for (size_t i = 0; i < color.size(); ++i)
      for (int k = 0; k < 3; ++k) {
        float v = Clamp01(color[i][k]);
        v = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
        px[i * 3 + size_t(k)] = static_cast<uint8_t>(v * 255 + 0.5f);
      }
    stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3);
  }
};

/// A camera looking along `forward` from `eye`, with a vertical field of view in degrees.
struct View {
  Vec3 eye, forward;
  float fov = 30;
};

void Draw(Canvas& c, const View& view, const std::vector<Vec3>& pos, const MeshData& m) {
  Vec3 f = Normalize(view.forward), r = Normalize(Cross(kVec3Up, f)), u = Cross(f, r);
  float focal = 0.5f * c.h / std::tan(0.5f * view.fov * kDeg2Rad);
  const Vec3 sun = Normalize(Vec3(-0.4f, 0.8f, -0.45f));
  auto project = [&](const Vec3& p) {
    Vec3 d = p - view.eye;
    float z = Dot(d, f);
    return Vec3(c.w * 0.5f + Dot(d, r) * focal / z, c.h * 0.5f - Dot(d, u) * focal / z, z);
  };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
    Vec3 n = Normalize(Cross(pos[ib] - pos[ia], pos[ic] - pos[ia]));
    if (Dot(n, pos[ia] - view.eye) >= 0) continue;  // Back face: the winding test.
    Vec3 a = project(pos[ia]), b = project(pos[ib]), cc = project(pos[ic]);
    if (a.z <= 0.05f || b.z <= 0.05f || cc.z <= 0.05f) continue;
    Vec4 col = m.colors.empty() ? Vec4(1) : m.colors[ia];
    float light = 0.42f + 0.75f * std::max(0.0f, Dot(n, sun)) + 0.12f * std::max(0.0f, n.y);
    Vec3 shade = Vec3(col) * light;
    int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, cc.x})))),
        x1 = std::min(c.w - 1, int(std::ceil(std::max({a.x, b.x, cc.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, cc.y})))),
        y1 = std::min(c.h - 1, int(std::ceil(std::max({a.y, b.y, cc.y}))));
    float area = (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x);
    if (std::fabs(area) < 1e-9f) continue;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        float w0 = ((b.x - px) * (cc.y - py) - (b.y - py) * (cc.x - px)) / area;
        float w1 = ((cc.x - px) * (a.y - py) - (cc.y - py) * (a.x - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * a.z + w1 * b.z + w2 * cc.z;
        size_t k = size_t(y * c.w + x);
        if (z >= c.depth[k]) continue;
        c.depth[k] = z;
        c.color[k] = shade;
      }
  }
}

/// Linear blend skinning from the bind pose to `pose`, then an offset and a yaw.
std::vector<Vec3> Skin(const MeshData& m, const LocalPose& pose, const Vec3& offset, float yaw) {
  const SkeletonDef& sk = humanoid::Skeleton();
  auto bind = WorldPose(sk, BindPose(sk));
  auto now = WorldPose(sk, pose);
  std::vector<Mat4> mats(sk.bones.size());
  for (size_t i = 0; i < mats.size(); ++i)
    mats[i] = Compose(now[i].position, now[i].rotation, Vec3(1)) *
              glm::inverse(Compose(bind[i].position, bind[i].rotation, Vec3(1)));
  Quat q = AngleAxis(yaw, kVec3Up);
  std::vector<Vec3> out(m.positions.size());
  for (size_t v = 0; v < out.size(); ++v) {
    Vec4 p(0);
    if (m.IsSkinned()) {
      for (int k = 0; k < 4; ++k)
        p += mats[m.boneIndices[v][size_t(k)]] * Vec4(m.positions[v], 1) * m.boneWeights[v][k];
    } else {
      p = Vec4(m.positions[v], 1);
    }
    out[v] = q * Vec3(p) + offset;
  }
  return out;
}

void Ground(Canvas& c, const View& v, float halfWidth) {
  MeshData g;
  g.positions = {{-halfWidth, 0, -3}, {-halfWidth, 0, 3}, {halfWidth, 0, 3}, {halfWidth, 0, -3}};
  g.colors.assign(4, palette::Linear(palette::kSidewalk));
  g.indices = {0, 1, 2, 0, 2, 3};
  Draw(c, v, g.positions, g);
}

void LineUp(const std::string& path, float yaw) {
  auto all = outfits::All();
  float spacing = 0.75f;
  float half = spacing * (all.size() - 1) * 0.5f;
  Canvas c(1800, 700, palette::Linear(palette::kSkyHorizon));
  View v{{0, 1.3f, -14}, {0, -0.035f, 1}, 17};
  Ground(c, v, 20);
  const auto& clips = HumanoidClips();
  const ClipData* idle = nullptr;
  for (const auto& cl : clips)
    if (cl.name == "Idle") idle = &cl;
  for (size_t i = 0; i < all.size(); ++i) {
    MeshData m = humanoid::BuildFigure(all[i]);
    LocalPose pose = idle ? SampleClip(humanoid::Skeleton(), *idle, 0.3f * i) : BindPose(humanoid::Skeleton());
    if (idle) pose.positions[humanoid::kHips].z = humanoid::Skeleton().bones[0].localPosition.z;
    Draw(c, v, Skin(m, pose, Vec3(-half + spacing * i, 0, 0), yaw), m);
  }
  c.Save(path);
}

void Portrait(const std::string& name, const std::string& path) {
  const humanoid::Outfit* o = outfits::Find(name);
  if (!o) return;
  MeshData m = humanoid::BuildFigure(*o);
  Canvas c(1000, 700, palette::Linear(palette::kSkyHorizon));
  const float yaws[] = {180, 215, 270, 0};
  for (int k = 0; k < 4; ++k) {
    View v{{0, 1.62f, -1.1f}, {0, -0.05f, 1}, 26};
    Canvas part(250, 350, palette::Linear(palette::kSkyHorizon));
    Draw(part, v, Skin(m, BindPose(humanoid::Skeleton()), Vec3(0), yaws[k]), m);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 250; ++x) c.color[size_t(y * 1000 + x + k * 250)] = part.color[size_t(y * 250 + x)];
    View full{{0, 0.95f, -5.2f}, {0, 0, 1}, 24};
    Canvas body(250, 350, palette::Linear(palette::kSkyHorizon));
    Draw(body, full, Skin(m, BindPose(humanoid::Skeleton()), Vec3(0), yaws[k]), m);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 250; ++x) c.color[size_t((y + 350) * 1000 + x + k * 250)] = body.color[size_t(y * 250 + x)];
  }
  c.Save(path);
}

/// Frames of a clip side by side, seen from the figure's right, the root motion kept so travel shows.
void Strip(const std::string& clipName, const std::string& path, int frames) {
  const ClipData* clip = nullptr;
  for (const auto& cl : HumanoidClips())
    if (cl.name == clipName) clip = &cl;
  if (!clip) {
    std::fprintf(stderr, "no clip %s\n", clipName.c_str());
    return;
  }
  MeshData m = humanoid::BuildFigure(*outfits::Find("Hero"));
  int cell = 300;
  Canvas c(cell * frames, 380, palette::Linear(palette::kSkyHorizon));
  for (int i = 0; i < frames; ++i) {
    float t = clip->length * i / (clip->loop ? frames : std::max(frames - 1, 1));
    LocalPose pose = SampleClip(humanoid::Skeleton(), *clip, t);
    auto skinned = Skin(m, pose, Vec3(0), 0);
    Vec3 centre(0);
    for (const Vec3& p : skinned) centre += p / float(skinned.size());
    Canvas part(cell, 380, palette::Linear(palette::kSkyHorizon));
    View v{{5.6f, 1.0f, centre.z}, {-1, -0.02f, 0}, 30};
    Ground(part, View{v.eye - Vec3(0, 0, centre.z), v.forward, v.fov}, 3);
    Draw(part, v, skinned, m);
    for (int y = 0; y < 380; ++y)
      for (int x = 0; x < cell; ++x) c.color[size_t(y * c.w + x + i * cell)] = part.color[size_t(y * cell + x)];
  }
  c.Save(path);
}

void Image(const ImageData& img, const std::string& path) {
  stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4);
}

/// Every generated picture on one sheet over a checkerboard, so transparency shows.
void Sheet(const std::string& path) {
  auto all = textures::Gallery();
  const int cell = 160, cols = 7;
  int rows = static_cast<int>((all.size() + cols - 1) / cols);
  Canvas c(cell * cols, cell * rows, Vec3(0.2f));
  for (size_t i = 0; i < all.size(); ++i) {
    const ImageData& img = all[i].image;
    int ox = static_cast<int>(i % cols) * cell, oy = static_cast<int>(i / cols) * cell;
    for (int y = 0; y < cell - 8; ++y)
      for (int x = 0; x < cell - 8; ++x) {
        int sx = x * img.width / (cell - 8), sy = y * img.height / (cell - 8);
        const uint8_t* p = &img.pixels[size_t((sy * img.width + sx) * 4)];
        float bg = ((x / 12 + y / 12) % 2) ? 0.35f : 0.55f;
        float a = p[3] / 255.0f;
        Vec3 col;
        for (int k = 0; k < 3; ++k) col[k] = palette::ToLinear(p[k]) * a + bg * (1 - a);
        c.color[size_t((oy + y + 4) * c.w + ox + x + 4)] = col;
      }
  }
  c.Save(path);
}

/// A 16-bit mono WAV file, for listening to a synthesised clip.
void Wav(const AudioClipData& clip, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(clip.channels));
  u32(static_cast<uint32_t>(clip.sampleRate));
  u32(static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
  u16(static_cast<uint16_t>(clip.channels * 2));
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float v : clip.samples) {
    int16_t s = static_cast<int16_t>(std::lround(Clamp(v, -1.0f, 1.0f) * 32767.0f));
    std::fwrite(&s, 2, 1, f);
  }
  std::fclose(f);
}

}  // namespace
}  // namespace bay

int main(int argc, char** argv) {
  using namespace bay;
  std::string what = argc > 1 ? argv[1] : "";
  std::string dir = argc > 2 ? argv[2] : ".";
  if (what == "lineup") {
    LineUp(dir + "/lineup.png", 180);
    LineUp(dir + "/lineup_back.png", 0);
    LineUp(dir + "/lineup_three_quarter.png", 205);
  } else if (what == "portrait") {
    Portrait(argc > 3 ? argv[3] : "Hero", dir + "/portrait.png");
  } else if (what == "clips") {
    for (const auto& cl : HumanoidClips()) Strip(cl.name, dir + "/clip_" + cl.name + ".png", 8);
  } else if (what == "sounds") {
    for (const auto& e : sounds::All()) Wav(e.clip, dir + "/" + e.clip.name + ".wav");
  } else if (what == "textures") {
    for (const auto& t : textures::Gallery()) Image(t.image, dir + "/tex_" + t.name + ".png");
    Sheet(dir + "/textures.png");
  } else if (what == "roadmaps") {
    RoadMapPictures(dir);
  } else {
    std::fprintf(stderr, "usage: preview lineup|portrait|clips|textures|sounds|roadmaps DIR [NAME]\n");
    return 1;
  }
  return 0;
}
