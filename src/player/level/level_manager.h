#pragma once

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

/// The player's experience levels. Only the crediting of experience exists so far; levels come with the player.
class LevelManager : public Component {
 public:
  /// The scene's manager, found on first use; may be nullptr.
  static LevelManager* Instance() {
    if (!instance) instance = SceneObject::FindOfType<LevelManager>();
    return instance.Get();
  }
  void AddExperience(int exp, bool useVIPmult) {
    if (PlayerInfoManager* info = PlayerInfoManager::Instance())
      info->ChangeInfoValue(PlayerInfoType::Experience, exp, useVIPmult);
  }

 private:
  static inline Ref<LevelManager> instance;
};

}  // namespace bay
