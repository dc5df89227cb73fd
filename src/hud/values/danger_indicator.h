#pragma once
/// The danger warning: a panel with one line ("You are drowning.") whose alpha pulses between two bounds while
/// it is shown.

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace bay {

class Image;
class Text;

class DangerIndicator : public Component {
 public:
  Ref<SceneObject> Panel;  ///< Must carry an image: its alpha pulses.
  Ref<bay::Text> Text;
  /// Optional: a warning sign shown in place of the line when a hazard gives no words (a shark's bite), so the
  /// panel never reads as an empty bar.
  Ref<SceneObject> Sign;
  float Duration = 1;  ///< One fade (s, game time).
  float MaxAlpha = 1;
  float MinAlpha = 0;

  /// The registered warning; when none is, the first in the scene.
  static DangerIndicator* Instance();
  /// The registered warning's panel while it shows, in screen pixels, so that passing lines can keep out of it.
  static std::optional<Rect> PanelOnShow();

  void OnCreate();
  void OnStart();
  void OnDestroy();
  void OnFrame();
  /// Shows the warning with `message`, unless it shows already (then the old line stays).
  void Activate(const std::string& message);
  void Deactivate();
  bool IsActive() const { return isActive; }

 private:
  void FadeTo(float target, float duration);
  Ref<Image> panelImage;
  bool isActive = false;
  bool increase = true;
  static inline Ref<DangerIndicator> instance;
};

}  // namespace bay
