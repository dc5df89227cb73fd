#pragma once
/// What playthrough tests share: the active scene, what the screen shows, and a player's hands on the keys.

#include <functional>
#include <string>
#include <string_view>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"

namespace bay::play {

inline std::string ActiveScene() {
  Scene* s = SceneManager::Active();
  return s ? s->Name() : "";
}

/// A visible widget by object name or text.
inline bool Shows(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(nameOrText) : std::nullopt;
  return w && w->reachable;
}

inline DriverOptions At(std::string scene, std::string profile = {}) {
  RegisterScenes();
  DriverOptions o;
  o.scene = std::move(scene);
  o.profileDir = std::move(profile);
  return o;
}

// A player's hands on the keys (ViewForward, Press, Hold, WalkTo) come from app/player_hands.h.
using bay::Hold;
using bay::Press;
using bay::ViewForward;
using bay::WalkTo;

}  // namespace bay::play
