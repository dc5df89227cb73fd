#pragma once
/// Owns the control panel of each kind under the HUD's controls object and shows one at a time.

#include <map>

#include "camera_input/controls/control_panel.h"

namespace bay {

class MenuPanelManager;

class ControlsPanelManager : public Component {
 public:
  static constexpr const char* kScenePath = "UI/Canvas/Game/Controls";

  void OnCreate();
  /// The registered manager, else the one on the object at `kScenePath`, else nullptr.
  static ControlsPanelManager* Instance();

  /// Shows the panel of that kind; an active panel is left untouched, so held sticks and buttons stay held.
  void SwitchPanel(ControlsType type);
  void SwitchSubPanel(ControlsType type, int subPanelIndex);
  SceneObject* GetControlPanel(ControlsType type);
  void SetUpPanels();
  ControlPanel* ActivePanel() const { return activePanel.Get(); }

 private:
  ControlPanel* FindFirstPanel();

  static inline Ref<ControlsPanelManager> instance;
  Ref<ControlPanel> activePanel;
  std::map<ControlsType, Ref<ControlPanel>> panels;
  Ref<MenuPanelManager> panelManager;
};

}  // namespace bay
