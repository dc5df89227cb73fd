// The shape primitives of MeshBuilder: each reduces to oriented faces, so winding is decided in one place.
#include <algorithm>
#include <cmath>

#include "content/art/mesh_builder.h"

namespace bay {
namespace {

// Sums the cross products of neighbouring points and halves the total: positive means
// counter-clockwise with y up. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives +1.
float SignedArea(std::span<const Vec2> poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2& p = poly[i];
    const Vec2& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when the three are in line.
float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a counter-clockwise triangle, since p must be left of each edge. The tests are strict, so
// a point on an edge or corner counts as outside.
bool InsideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  return Cross2(a, b, p) > 0 && Cross2(b, c, p) > 0 && Cross2(c, a, p) > 0;
}

// Counts only a true crossing, where each segment's ends lie strictly on opposite sides of the
// other. Touching ends give a zero and do not count, so a bridge may end on vertices of the edges
// it is tested against.
bool SegmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  float d1 = Cross2(c, d, a), d2 = Cross2(c, d, b), d3 = Cross2(a, b, c), d4 = Cross2(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

/// Joins each hole to the outline by a two-way bridge, giving one simple polygon (counter-clockwise).
std::vector<Vec2> BridgeHoles(std::vector<Vec2> outer, std::span<const std::vector<Vec2>> holes) {
  if (SignedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
  std::vector<std::vector<Vec2>> rest;
  for (const auto& h : holes) {
    if (h.size() < 3) continue;
    rest.push_back(h);
    // Holes run clockwise, against the outline, so the merged loop keeps the solid on its left all
    // the way round.
    if (SignedArea(rest.back()) > 0) std::reverse(rest.back().begin(), rest.back().end());
  }
  // Rightmost holes first, so later bridges can pass through earlier ones' space without crossing them.
  std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
    auto mx = [](const auto& v) {
      float m = -1e30f;
      for (const Vec2& p : v) m = std::max(m, p.x);
      return m;
    };
    return mx(a) > mx(b);
  });
  for (size_t hi = 0; hi < rest.size(); ++hi) {
    const auto& hole = rest[hi];
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i)
      if (hole[i].x > hole[m].x) m = i;
    const Vec2 hm = hole[m];
    size_t best = 0;
    float bestDist = 1e30f;
    for (size_t i = 0; i < outer.size(); ++i) {
      float d = glm::length(outer[i] - hm);
      if (d >= bestDist) continue;
      bool blocked = false;
      auto check = [&](const std::vector<Vec2>& poly) {
        for (size_t k = 0; k < poly.size() && !blocked; ++k)
          if (SegmentsCross(hm, outer[i], poly[k], poly[(k + 1) % poly.size()])) blocked = true;
      };
      check(outer);
      // Starts at hi: earlier holes are already part of outer, while this one and the later ones
      // still stand alone.
      for (size_t o = hi; o < rest.size(); ++o) check(rest[o]);
      if (!blocked) {
        best = i;
        bestDist = d;
      }
    }
    // The new loop goes to the chosen outline vertex, round the hole from m back to m, and returns
    // to the same vertex. Two points are thus repeated: an outline of 4 and a hole of 4 give 10
    // points.
    std::vector<Vec2> merged(outer.begin(), outer.begin() + best + 1);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
    merged.push_back(outer[best]);
    merged.insert(merged.end(), outer.begin() + best + 1, outer.end());
    outer = std::move(merged);
  }
  return outer;
}

/// Ear clipping of a counter-clockwise simple polygon; returns index triples.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<Vec2>& poly) {
  std::vector<std::array<size_t, 3>> out;
  std::vector<size_t> idx(poly.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  // Each pass cuts one ear or ends the loop, so n points yield n - 2 triangles when an ear is
  // found every time.
  while (idx.size() > 3 && guard++ < poly.size() * poly.size() + 8) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const Vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
      if (Cross2(a, b, c) <= 1e-9f) continue;
      bool ear = true;
      for (size_t j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        const Vec2& p = poly[j];
        if (p == a || p == b || p == c) continue;
        if (InsideTriangle(p, a, b, c)) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      out.push_back({ia, ib, ic});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // Degenerate input: stop rather than loop; what remains is dropped.
  }
  if (idx.size() == 3) out.push_back({idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace

void MeshBuilder::Face(std::vector<Vec3> loop, const Vec3& outward) {
  // Repeated neighbours go first, so a quad with a collapsed edge, such as one at the tip of a
  // cone, becomes a triangle. The comparison is exact, and fewer than three remaining points draw
  // nothing.
  loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
  while (loop.size() > 1 && loop.front() == loop.back()) loop.pop_back();
  if (loop.size() < 3) return;
  Vec3 n(0);
  // The summed cross products point along the loop's normal. Only the sign against outward is
  // used, so callers need not pass a unit vector.
  for (size_t i = 0; i < loop.size(); ++i) n += Cross(loop[i], loop[(i + 1) % loop.size()]);
  if (Dot(n, outward) < 0) std::reverse(loop.begin(), loop.end());
  Fan(loop);
}

// Each face is turned by the direction from the centre to the face's middle, so kFaces only has to
// list corners in order round the rim. This relies on the centre lying behind every face, as in a
// convex solid.
void MeshBuilder::Hexahedron(const Vec3 (&c)[8]) {
  // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
  static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {5, 7, 6, 4}, {4, 6, 2, 0},
                                       {1, 3, 7, 5}, {2, 6, 7, 3}, {0, 1, 5, 4}};
  Vec3 centre(0);
  for (const Vec3& p : c) centre += p * 0.125f;
  for (const auto& f : kFaces) {
    std::vector<Vec3> loop{c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    Vec3 mid = (loop[0] + loop[1] + loop[2] + loop[3]) * 0.25f;
    Face(loop, mid - centre);
  }
}

void MeshBuilder::Box(const Vec3& size) {
  Vec3 h = size * 0.5f;
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
  Hexahedron(c);
}

// Stands on y = 0, with the y of bottom, top and topOffset running along z. Bottom {2, 2}, top {1,
// 1} and offset {0.5, 0} put the base at x from -1 to 1 and the top at 0 to 1.
void MeshBuilder::TaperBox(const Vec2& bottom, const Vec2& top, float height, const Vec2& topOffset) {
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    bool up = i & 2;
    Vec2 s = (up ? top : bottom) * 0.5f;
    Vec2 o = up ? topOffset : Vec2(0);
    c[i] = {(i & 1 ? s.x : -s.x) + o.x, up ? height : 0.0f, (i & 4 ? s.y : -s.y) + o.y};
  }
  Hexahedron(c);
}

void MeshBuilder::BevelBox(const Vec3& size, float bevel) {
  Vec3 h = size * 0.5f;
  // Staying under half the shortest side keeps the flat faces wider than zero: size (1, 2, 4) with
  // bevel 0.8 is held to 0.49, leaving a half-width of 0.01 on x.
  float b = std::clamp(bevel, 0.0f, 0.49f * std::min({size.x, size.y, size.z}));
  if (b <= 0.0f) return Box(size);
  // The point of corner (sx, sy, sz) that lies on the face across `axis`.
  auto point = [&](int axis, const Vec3& s) {
    // Pulls the corner in by b on all axes, then pushes one back out to the full half size: size
    // (2, 2, 2), b 0.25, corner (1, 1, 1), axis 0 gives (1, 0.75, 0.75).
    Vec3 p = (h - Vec3(b)) * s;
    p[axis] = h[axis] * s[axis];
    return p;
  };
  for (int a = 0; a < 3; ++a) {
    int u = (a + 1) % 3, v = (a + 2) % 3;
    for (float sa : {-1.0f, 1.0f}) {
      std::vector<Vec3> loop;
      const float cyc[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      for (const auto& cv : cyc) {
        Vec3 s;
        s[a] = sa;
        s[u] = cv[0];
        s[v] = cv[1];
        loop.push_back(point(a, s));
      }
      Vec3 out(0);
      out[a] = sa;
      Face(loop, out);
      // The bevel strips along axis v between face a and face u.
      for (float su : {-1.0f, 1.0f}) {
        // Pairing each axis only with the next one makes each edge once: 3 axes times 2 signs
        // times 2 signs is 12 strips.
        Vec3 s0, s1;
        s0[a] = s1[a] = sa;
        s0[u] = s1[u] = su;
        s0[v] = -1;
        s1[v] = 1;
        std::vector<Vec3> strip{point(a, s0), point(a, s1), point(u, s1), point(u, s0)};
        Vec3 o(0);
        o[a] = sa;
        o[u] = su;
        Face(strip, o);
      }
    }
  }
  for (int i = 0; i < 8; ++i) {
    Vec3 s(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    Face({point(0, s), point(1, s), point(2, s)}, s);
  }
}

void MeshBuilder::Cylinder(float rb, float rt, float height, int sides, bool caps) {
  sides = std::max(sides, 3);
  auto ring = [&](float r, float y, int i) {
    float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return Vec3(r * std::cos(t), y, r * std::sin(t));
  };
  for (int i = 0; i < sides; ++i) {
    float mid = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    // At right angles to the slanted wall: rb 2, rt 1 and height 3 give 3 outwards and 1 up, while
    // the wall runs 1 inwards and 3 up.
    Vec3 out(std::cos(mid) * height, rb - rt, std::sin(mid) * height);
    Face({ring(rb, 0, i), ring(rt, height, i), ring(rt, height, i + 1), ring(rb, 0, i + 1)}, out);
  }
  if (!caps) return;
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    bottom.push_back(ring(rb, 0, i));
    top.push_back(ring(rt, height, i));
  }
  if (rb > 0) Face(bottom, kVec3Down);
  if (rt > 0) Face(top, kVec3Up);
}

void MeshBuilder::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto point = [&](int ring, int seg) {
    float phi = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    float theta = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
    return Vec3(radius * std::sin(phi) * std::cos(theta), -radius * std::cos(phi),
                radius * std::sin(phi) * std::sin(theta));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::vector<Vec3> loop{point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
      // The sphere is centred on the origin, so the sum of the corners points outwards.
      Face(loop, loop[0] + loop[1] + loop[2] + loop[3]);
    }
}

// Each profile point is a radius in x and a height in y, listed from bottom to top: (1, 0) to (1,
// 2) gives n2 = (2, 0), away from the axis, whereas the reverse order gives (-2, 0) and turns the
// walls inwards.
void MeshBuilder::Lathe(std::span<const Vec2> profile, int sides) {
  if (profile.size() < 2) return;
  sides = std::max(sides, 3);
  auto point = [&](const Vec2& p, int i) {
    float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return Vec3(p.x * std::cos(t), p.y, p.x * std::sin(t));
  };
  for (size_t j = 0; j + 1 < profile.size(); ++j) {
    Vec2 d = profile[j + 1] - profile[j];
    Vec2 n2(d.y, -d.x);  // Outward for a profile that climbs.
    for (int i = 0; i < sides; ++i) {
      float mid = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
      Vec3 out(n2.x * std::cos(mid), n2.y, n2.x * std::sin(mid));
      Face({point(profile[j], i), point(profile[j], i + 1), point(profile[j + 1], i + 1), point(profile[j + 1], i)},
           out);
    }
  }
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    bottom.push_back(point(profile.front(), i));
    top.push_back(point(profile.back(), i));
  }
  if (profile.front().x > 0) Face(bottom, kVec3Down);
  if (profile.back().x > 0) Face(top, kVec3Up);
}

void MeshBuilder::Loft(std::span<const Vec2> profileIn, std::span<const LoftStation> path, bool capEnds) {
  if (profileIn.size() < 3 || path.size() < 2) return;
  std::vector<Vec2> profile(profileIn.begin(), profileIn.end());
  // Quad is given no outward direction, unlike Face, so the winding must be settled here.
  if (SignedArea(profile) > 0) std::reverse(profile.begin(), profile.end());  // Make it clockwise.
  auto point = [&](size_t s, size_t k) {
    const LoftStation& st = path[s];
    Vec2 p = profile[k % profile.size()] * st.scale;
    return st.position + st.rotation * Vec3(p.x, p.y, 0);
  };
  for (size_t s = 0; s + 1 < path.size(); ++s)
    for (size_t k = 0; k < profile.size(); ++k)
      Quad(point(s, k), point(s + 1, k), point(s + 1, k + 1), point(s, k + 1));
  if (!capEnds) return;
  std::vector<Vec2> ccw(profile.rbegin(), profile.rend());
  for (const auto& tri : Triangulate(ccw)) {
    // Indices into the reversed copy map back to the clockwise profile.
    size_t a = profile.size() - 1 - tri[0], b = profile.size() - 1 - tri[1], c = profile.size() - 1 - tri[2];
    size_t last = path.size() - 1;
    // The start cap swaps b and c to face back along the path; the end cap keeps the order and
    // faces forward.
    Triangle(point(0, a), point(0, c), point(0, b));
    Triangle(point(last, a), point(last, b), point(last, c));
  }
}

void MeshBuilder::SweepAlong(std::span<const Vec2> profile, std::span<const Vec3> points, std::span<const Vec2> scales,
                             bool capEnds) {
  if (points.size() < 2) return;
  std::vector<LoftStation> path;
  for (size_t i = 0; i < points.size(); ++i) {
    // End points stand in for their missing neighbour, so the first and last sections look along
    // their own leg and the inner ones along the line between both neighbours.
    Vec3 prev = points[i == 0 ? 0 : i - 1], next = points[std::min(i + 1, points.size() - 1)];
    Quat frame = LookRotation(next - prev, kVec3Up);
    // At a corner the section widens so the walls stay parallel to both legs.
    float mitre = 1.0f;
    if (i > 0 && i + 1 < points.size()) {
      Vec3 a = Normalize(points[i] - prev), c = Normalize(next - points[i]);
      float half = 0.5f * Angle(a, c) * kDeg2Rad;
      // A 90-degree turn has a half angle of 45 degrees and widens x by about 1.41. The floor of
      // 0.2 caps the widening at 5 on sharp turns.
      mitre = 1.0f / std::max(std::cos(half), 0.2f);
    }
    // Scales apply only when there is one per point; with any other count the sections keep their
    // size.
    Vec2 scale = scales.size() == points.size() ? scales[i] : Vec2(1);
    path.push_back({points[i], frame, {scale.x * mitre, scale.y}});
  }
  Loft(profile, path, capEnds);
}

void MeshBuilder::Extrude(std::span<const Vec2> outline, float depth, std::span<const std::vector<Vec2>> holes) {
  if (outline.size() < 3) return;
  std::vector<Vec2> outer(outline.begin(), outline.end());
  if (SignedArea(outer) > 0) std::reverse(outer.begin(), outer.end());
  auto side = [&](const std::vector<Vec2>& loop) {
    for (size_t k = 0; k < loop.size(); ++k) {
      const Vec2 &p = loop[k], &q = loop[(k + 1) % loop.size()];
      Quad({p.x, p.y, 0}, {p.x, p.y, depth}, {q.x, q.y, depth}, {q.x, q.y, 0});
    }
  };
  side(outer);  // Clockwise outline: the strip faces out.
  for (const auto& h : holes) {
    if (h.size() < 3) continue;
    std::vector<Vec2> hole = h;
    if (SignedArea(hole) < 0) std::reverse(hole.begin(), hole.end());  // Counter-clockwise: faces into the hole.
    side(hole);
  }
  // BridgeHoles turns the outline counter-clockwise itself, so the clockwise order chosen for the
  // walls does not carry over to the caps.
  std::vector<Vec2> poly = BridgeHoles(outer, holes);
  for (const auto& t : Triangulate(poly)) {
    const Vec2 &a = poly[t[0]], &b = poly[t[1]], &c = poly[t[2]];
    // The polygon is counter-clockwise, i.e. clockwise seen from -z once x is kept and y is up.
    Triangle({a.x, a.y, 0}, {c.x, c.y, 0}, {b.x, b.y, 0});
    Triangle({a.x, a.y, depth}, {b.x, b.y, depth}, {c.x, c.y, depth});
  }
}

}  // namespace bay
