#pragma once
/// The ad boards that stand in the city's open places: a face on two posts that fetches an ad as the player comes
/// near.

#include <vector>

#include "platform/core/ref.h"

namespace bay {

class SceneObject;
struct ImageData;

namespace services_content {

/// A square poster, `size` pixels a side: a coloured ground, a white star and a yellow band. The boards and the
/// house ads show it as the ad's big picture.
ImageData Poster(int size);
/// Boards in the park and on the beach, switched off until the timed break puts them up.
std::vector<Ref<SceneObject>> BuildAdBoards();

}  // namespace services_content
}  // namespace bay
