#pragma once
/// Objects the following views pass through rather than pull in to the hero in front of them.

#include "platform/core/scene_object.h"

namespace bay {

/// The third-person views (on foot, in a vehicle, in a big machine) pass through the colliders on `o` itself: thin
/// posts, and people, who walk behind the hero all the time and would otherwise snap the view in to his head.
/// The other views (a dialog's look-at, the shop's) still meet them as solid.
void LetFollowViewsPass(SceneObject& o);

}  // namespace bay
