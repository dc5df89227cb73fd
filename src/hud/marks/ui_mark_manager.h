#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class Transform;

/// A screen-edge mark and what it follows (none: hidden).
struct MarkContainer {
  Ref<SceneObject> target;
  std::string kind;
};

/// The screen-edge waypoint marks. Only the list of dynamic marks exists so far; drawing comes with the HUD.
class UIMarkManager : public Component {
 public:
  static bool InstanceExist() { return instance.Get() != nullptr; }
  static UIMarkManager* Instance() { return instance.Get(); }
  /// Adds a mark of the kind that follows `target` (may be none).
  std::shared_ptr<MarkContainer> AddDinamicMark(SceneObject* target, const std::string& kind);
  /// Frees the mark's slot; nothing for none or an unlisted container.
  void RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& mark);
  const std::vector<std::shared_ptr<MarkContainer>>& DynamicMarks() const { return dynamicMarks; }

  void OnCreate();
  void OnDestroy();

 private:
  std::vector<std::shared_ptr<MarkContainer>> dynamicMarks;
  static inline Ref<UIMarkManager> instance;
};

}  // namespace bay
