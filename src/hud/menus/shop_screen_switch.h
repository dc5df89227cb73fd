#pragma once
/// Opens and closes the shop screen over the game: opening pauses the game, shows the screen and lets the shop
/// and its preview take over; closing ends the dialogs and gives the view and the time back. The menu's shop
/// button asks for the shop before loading the game, and the switch opens it once the game has started.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class MenuPanelManager;
class UIGame;

class ShopScreenSwitch : public Component {
 public:
  Ref<MenuPanelManager> Panels;
  Ref<bay::UIGame> UIGame;
  Ref<SceneObject> ShopPanel;
  Ref<SceneObject> GamePanel;

  /// Set by the menu; read and cleared when the next game scene starts.
  static inline bool openOnArrival = false;

  void Open();
  void Close();
  bool IsOpen() const { return open; }
  void OnStart();

 private:
  bool open = false;
};

}  // namespace bay
