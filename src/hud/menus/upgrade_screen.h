#pragma once
/// The texts around the upgrade buttons: the points left, and for each stat its value now and at the next level,
/// or the player level it waits for.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Button;
class Text;
class UpgradeElement;

class UpgradeScreen : public Component {
 public:
  /// How a stat's value reads.
  enum class ValueStyle { Plain, PerSecond, Percent, Multiplier };

  struct Row {
    Ref<UpgradeElement> element;
    Ref<Text> valueText;
    Ref<Text> stateText;  ///< The level bought, "MAX" or the level needed.
    Ref<Button> button;
    ValueStyle style = ValueStyle::Plain;
  };

  Ref<Text> PointsText;
  std::vector<Row> rows;

  void OnEnable() { Refresh(); }
  void OnFrame() { Refresh(); }
  void Refresh();
};

}  // namespace bay
