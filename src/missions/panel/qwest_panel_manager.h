#pragma once
/// The missions panel: one record per active mission with its current task, the choice of the marked mission and
/// giving a mission up; and the settings toggle of the direction arrow.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class Qwest;
struct Sprite;

/// One record of the panel; its image shows whether its mission is the marked one, its first text the status.
class QwestUIRecord : public Component {
 public:
  bay::Qwest* Qwest = nullptr;

  /// Makes the record's mission the marked one, unless a massacre runs.
  void RecordClick();
  /// Gives the record's mission up: its countdown ends and it fails with its message and sound.
  void CancelQwest();
};

class QwestPanelManager : public Component {
 public:
  std::shared_ptr<const Sprite> markSprite;
  std::shared_ptr<const Sprite> defaultSprite;
  /// Record 0 shows while no mission runs; records 1 and up show the missions, as many as there are.
  std::vector<Ref<QwestUIRecord>> Records;

  void OnEnable() { OnPanelOpen(); }
  void OnPanelOpen();
  void ReloadRecords();
  void ReviewRecords();
};

class QwestArrowToggle : public Component {
 public:
  /// Stores whether the direction arrow shows.
  void Toggle(bool isChecked);
};

}  // namespace bay
