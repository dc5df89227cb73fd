#pragma once
/// While its object shows, puts out of sight the on-screen controls that it covers and the listed HUD elements
/// that it covers, and brings them back when it goes. A panel that leaves the world in sight beside it (the phone)
/// draws over the controls and the round map, whose rims and key caps would peek out round its edges and still take
/// a finger there; what it leaves clear, the move stick beside it, stays in use. The panel covers the controls from
/// fingers only: their keys go on acting, so a player at a keyboard still jumps and sprints while it is out.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class CanvasGroup;
class KeyShortcut;

class HidesCoveredControls : public Component {
 public:
  std::vector<Ref<SceneObject>> alsoHides;  ///< HUD elements beside the controls that the panel puts away too.

  void OnLateFrame();
  void OnDisable();

 private:
  /// A put-away element and how its group and its key stood before.
  struct Hidden {
    Ref<SceneObject> object;
    Ref<CanvasGroup> group;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    Ref<KeyShortcut> key;
    bool keyActedWhileFaded = false;
  };
  /// `keepsKey`: the element's key still acts while it is put away.
  void Hide(SceneObject& o, bool keepsKey);
  std::vector<Hidden> hidden;
};

}  // namespace bay
