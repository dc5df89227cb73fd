#pragma once
/// Finds the nearest place for a small box (a screen mark) where it covers none of a few rectangles of the HUD,
/// so a mark pinned to the screen's edge slides off the minimap or a counter instead of hiding it.

#include <span>

#include "platform/math/math.h"
#include "platform/ui/rect.h"

namespace bay {

/// How far a box may be moved to keep clear, and what a move costs along each axis.
struct KeepClearRules {
  Rect bounds;             ///< The box's pivot stays inside this (screen pixels).
  Vec2 cost{1, 1};         ///< Cost of a pixel of motion in x and in y: a mark on a side edge slides along it.
  float gap = 0;           ///< Pixels kept between the box and each rectangle.
};

/// The offset that moves `box` clear of every rectangle of `keepOut` at the least cost, trying each side of each
/// rectangle and, for a box caught between two, each pair of sides. Zero when the box is clear already, and also
/// when no such place keeps the pivot `pivot` inside the bounds.
Vec2 KeepClearOffset(const Rect& box, Vec2 pivot, std::span<const Rect> keepOut, const KeepClearRules& rules);

}  // namespace bay
