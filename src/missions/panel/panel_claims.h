#pragma once

namespace bay {

class SceneObject;

/// A mission screen over play takes the pointer and the game's keys while it shows.
void ClaimPointerAndKeys(SceneObject& panel);

}  // namespace bay
