#include "hud/marks/keep_clear.h"

#include <cmath>
#include <limits>
#include <vector>

namespace bay {

namespace {

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect Moved(const Rect& r, Vec2 d) { return {r.x + d.x, r.y + d.y, r.width, r.height}; }

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool ClearOfAll(const Rect& box, std::span<const Rect> keepOut) {
  for (const Rect& r : keepOut)
    if (Overlaps(box, r)) return false;
  return true;
}

/// The four moves that put `box` just beside `r`: left of it, right of it, under it, over it.
void SideMoves(const Rect& box, const Rect& r, Vec2 from, std::vector<Vec2>& out) {
  out.push_back(from + Vec2(r.x - (box.x + box.width), 0));
  out.push_back(from + Vec2(r.x + r.width - box.x, 0));
  out.push_back(from + Vec2(0, r.y - (box.y + box.height)));
  out.push_back(from + Vec2(0, r.y + r.height - box.y));
}

}  // namespace

Vec2 KeepClearOffset(const Rect& box, Vec2 pivot, std::span<const Rect> keepOut, const KeepClearRules& rules) {
  std::vector<Rect> grown;
  grown.reserve(keepOut.size());
  for (const Rect& r : keepOut)
    if (!r.Empty()) grown.push_back(Grown(r, rules.gap));
  if (ClearOfAll(box, grown)) return Vec2(0);
  // One side of one rectangle first; a box that lands on a neighbour then moves on beside that one too.
  std::vector<Vec2> moves;
  for (const Rect& r : grown) SideMoves(box, r, Vec2(0), moves);
  const size_t single = moves.size();
  for (size_t i = 0; i < single; ++i) {
    Rect moved = Moved(box, moves[i]);
    for (const Rect& r : grown)
      if (Overlaps(moved, r)) SideMoves(moved, r, moves[i], moves);
  }
  Vec2 best(0);
  float bestCost = std::numeric_limits<float>::infinity();
  for (Vec2 d : moves) {
    float cost = std::fabs(d.x) * rules.cost.x + std::fabs(d.y) * rules.cost.y;
    if (!(cost < bestCost) || !rules.bounds.Contains(pivot + d) || !ClearOfAll(Moved(box, d), grown)) continue;
    best = d;
    bestCost = cost;
  }
  return best;
}

}  // namespace bay
