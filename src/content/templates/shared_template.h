#pragma once
/// Templates that many others hand on, made once.

#include <functional>
#include <string>

#include "platform/core/scene_object.h"

namespace bay {

/// The template `name` made by `build` for the scene being built, made the first time it is asked for and handed out
/// again after that. The pools know a template by its name, so the parts that many templates carry (an NPC's brains,
/// its weapon set, a seated driver's body) must be one object per name rather than equal copies.
/// The template goes with the scene's build like any other; the next build makes it again.
SceneObject& SharedTemplate(const std::string& name, const std::function<SceneObject&()>& build);

}  // namespace bay
