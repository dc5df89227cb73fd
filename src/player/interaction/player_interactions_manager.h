#pragma once

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

/// The player's interactions with vehicles and the world. Only the player-position query exists so far: it reads
/// the object this component sits on.
class PlayerInteractionsManager : public Component {
 public:
  /// The cached manager, else the first one in the scene, cached; may be nullptr.
  static PlayerInteractionsManager* Instance();
  /// Where the player is: its vehicle while driving, its ragdoll's hips, else its own position.
  Vec3 GetPlayerPosition() const;
  void OnCreate();
  void OnDestroy();

 private:
  static inline Ref<PlayerInteractionsManager> instance;
};

}  // namespace bay
