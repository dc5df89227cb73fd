#pragma once
/// The look of the local services: a top canvas that draws the full-screen ad placeholder (closed by its button),
/// the banner and MREC placeholders, the ad-break notice and the device-style dialogs with their buttons, following
/// what the stand-ins and the facade report each frame.

#include <vector>

#include "platform/core/component.h"

namespace bay {

class SceneObject;
class Text;
class Button;

class ServicesOverlayView : public Component {
 public:
  static constexpr int kSortOrder = 1000;  ///< Above every game canvas.
  static constexpr int kMaxDialogButtons = 3;

  Ref<SceneObject> fullScreen, banner, mrec, adBreak, dialog;
  Ref<Text> fullScreenTitle, fullScreenNote, dialogTitle, dialogMessage;
  std::vector<Ref<Button>> dialogButtons;
  std::vector<Ref<Text>> dialogLabels;

  /// Keeps the overlay across scene loads.
  void OnCreate();
  void OnLateFrame();
};

namespace services_content {
/// Builds the overlay canvas; it survives scene loads once woken.
SceneObject& BuildServicesOverlay();
}  // namespace services_content

}  // namespace bay
