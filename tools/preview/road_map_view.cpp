// Draws the city's baked road maps from above: paving, blocks, vehicle lanes, walking lines and props, to check that
// lanes keep to the carriageway and walkers to the sidewalks.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "content/city/city_plan.h"
#include "content/city/city_road_maps.h"
#include "population/roads/road_map_text.h"
#include "population/traffic/traffic_manager.h"

namespace bay {

namespace {

// Bakes the city plan into road map texts, reads them back and paints the result over the plan at
// three scales. RoadMapPictures makes a Picture for each view; DrawMaps fills it pixel by pixel
// with ground colours, then draws lanes, walking lines, props and points, so later strokes cover
// earlier ones. World y grows upwards while pixel rows grow downwards, so conversions between them
// flip that axis. Put drops pixels outside the picture, which lets Dot and Line run past its
// edges.
struct Picture {
  Vec2 origin;  ///< World point at the top-left corner.
  float scale;  ///< Pixels per metre.
  int w, h;
  std::vector<uint8_t> px;
  Picture(Vec2 centre, Vec2 size, float pixelsPerMetre)
      : origin(centre.x - size.x / 2, centre.y + size.y / 2),
        scale(pixelsPerMetre),
        w(static_cast<int>(size.x * pixelsPerMetre)),
        h(static_cast<int>(size.y * pixelsPerMetre)),
        px(size_t(w * h * 3), 0) {}
  // Takes the middle of the pixel: with the origin at (-320, 320) and 2 pixels a metre, pixel (0,
  // 0) stands for (-319.75, 319.75).
  Vec2 World(int x, int y) const { return {origin.x + (x + 0.5f) / scale, origin.y - (y + 0.5f) / scale}; }
  void Put(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[size_t((y * w + x) * 3)];
    p[0] = uint8_t(rgb >> 16), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb);
  }
  void Dot(Vec2 p, float radiusMetres, uint32_t rgb) {
    int cx = static_cast<int>((p.x - origin.x) * scale), cy = static_cast<int>((origin.y - p.y) * scale);
    // 0.3 m at 2 pixels a metre truncates to 0, which would draw a single pixel; the minimum of 1
    // makes it a five-pixel cross.
    int r = std::max(1, static_cast<int>(radiusMetres * scale));
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r) Put(cx + x, cy + y, rgb);
  }
  void Line(Vec2 a, Vec2 b, uint32_t rgb) {
    float length = glm::distance(a, b) * scale;
    // Two samples a pixel leave no gaps, and the minimum of one step avoids dividing by zero when
    // both ends meet.
    int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
      Vec2 p = glm::mix(a, b, static_cast<float>(i) / steps);
      Put(static_cast<int>((p.x - origin.x) * scale), static_cast<int>((origin.y - p.y) * scale), rgb);
    }
  }
};

// Measures p along and across each edge and accepts it within the half width plus widening. The
// run is lengthened by the same amount at both ends, so that roads meeting at a node also cover
// the corners of the crossing.
bool OnRoad(const CityPlan& plan, Vec2 p, float widening) {
  for (const RoadEdge& e : plan.edges) {
    Vec2 a = plan.nodes[size_t(e.a)].position, b = plan.nodes[size_t(e.b)].position;
    float length = glm::distance(a, b), h = CityPlan::RoadHalfWidth(e.lineCount) + widening;
    Vec2 along = (b - a) / length;
    float t = glm::dot(p - a, along), side = std::fabs(glm::dot(p - a, Vec2(-along.y, along.x)));
    if (t >= -h && t <= length + h && side <= h) return true;
  }
  return false;
}

void DrawMaps(const CityPlan& plan, const RoadMap& vehicles, const RoadMap& sidewalks, Picture& pic) {
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      Vec2 p = pic.World(x, y);
      // Later tests override earlier ones: the widened road paints the sidewalk band, the plain
      // road then takes back its middle, and blocks lie over both.
      uint32_t c = plan.OnIsland(p) ? 0xd8c89a : 0x2a5d8a;
      if (OnRoad(plan, p, CityPlan::kSidewalkWidth)) c = 0xb0b0b0;
      if (OnRoad(plan, p, 0)) c = 0x505050;
      for (const GroundRect& b : plan.blocks)
        if (b.Contains(p)) c = 0x7a9a6a;
      pic.Put(x, y, c);
    }
  // Made just for its lane and sidewalk geometry; the lane width must be set to the plan's before
  // the first call.
  TrafficManager geometry;
  geometry.RoadLineSize = CityPlan::kLaneWidth;
  for (const RoadPoint* p : vehicles.Points())
    for (const RoadLink& l : p->RoadLinks)
      for (int line = 1; line <= l.Link->LineCount; ++line) {
        Vec3 a, b;
        geometry.CalcTargetPoint(*p, *l.Link, line, a, b);
        pic.Line({a.x, a.z}, {b.x, b.z}, line == 1 ? 0x4da3ff : 0x9fd0ff);
        pic.Dot({b.x, b.z}, 0.4f, 0x1f5fbf);  // lane ends show the direction of travel
      }
  for (const RoadPoint* p : sidewalks.Points())
    for (const RoadLink& l : p->RoadLinks) {
      Vec3 a, b;
      geometry.CalcTargetSidewalkPoint(*p, *l.Link, 1, a, b);
      pic.Line({a.x, a.z}, {b.x, b.z}, 0x2fbf4f);
    }
  for (const Prop& prop : plan.props) pic.Dot(prop.position, 0.3f, 0xd03030);
  for (const RoadPoint* p : vehicles.Points()) pic.Dot({p->Point.x, p->Point.z}, 0.6f, 0xffffff);
  for (const RoadPoint* p : sidewalks.Points()) pic.Dot({p->Point.x, p->Point.z}, 0.5f, 0xffe040);
}

}  // namespace

/// The whole island, and a close view of a downtown crossing and a coast-road bend.
void RoadMapPictures(const std::string& dir) {
  CityPlan plan = MakeCityPlan();
  CityRoadMapTexts texts = BakeCityRoadMaps(plan);
  RoadMap vehicles, sidewalks;
  std::string error;
  if (!RoadMapText::Read(texts.vehicles, vehicles, error) || !RoadMapText::Read(texts.sidewalks, sidewalks, error)) {
    std::fprintf(stderr, "road map: %s\n", error.c_str());
    return;
  }
  // Sizes are in metres, so the pictures come out 1280, 840 and 700 pixels square.
  const struct {
    const char* name;
    Vec2 centre, size;
    float scale;
  } views[] = {{"roadmap_island", {0, 0}, {640, 640}, 2},
               {"roadmap_crossing", {52, 48}, {70, 70}, 12},
               {"roadmap_bend", {255, 235}, {50, 50}, 14}};
  for (const auto& v : views) {
    Picture pic(v.centre, v.size, v.scale);
    DrawMaps(plan, vehicles, sidewalks, pic);
    std::string path = dir + "/" + v.name + ".png";
    stbi_write_png(path.c_str(), pic.w, pic.h, 3, pic.px.data(), pic.w * 3);
  }
}

}  // namespace bay
