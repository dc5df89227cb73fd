#pragma once
/// The HUD tooltip: a description beside a UI element for a few seconds of real time, on the corner of the element
/// that faces the screen's centre.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

class RectTransform;
class Text;

class UIDescriptor : public Component {
 public:
  Ref<RectTransform> Container;  ///< Shown while a description is up.
  Ref<Text> DescriptionText;

  /// The registered tooltip (the last created wins), or none.
  static UIDescriptor* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();
  void OnDisable();
  /// Shows `description` beside `target` for `showedTime` seconds of real time; a new one replaces it.
  void ShowInfo(RectTransform& target, const std::string& description, float showedTime);
  void HideInfo();
  bool Showing() const;

 private:
  Routine HideAfter(float seconds);
  Ref<RectTransform> rectangle;
  RoutineHandle hideTimer;
  static inline Ref<UIDescriptor> instance;
};

}  // namespace bay
