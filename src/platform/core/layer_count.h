#pragma once
/// How many layers there are. An object's layer is 0 to kLayerCount - 1; a layer mask holds a bit for each, and the
/// collision matrix and a camera's cull distances hold an entry for each.

namespace bay {

inline constexpr int kLayerCount = 32;

}  // namespace bay
