#include "hud/marks/ui_mark_manager.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace bay {

void UIMarkManager::OnCreate() {
  if (!instance) instance = this;
}

void UIMarkManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

std::shared_ptr<MarkContainer> UIMarkManager::AddDinamicMark(SceneObject* target, const std::string& kind) {
  auto mark = std::make_shared<MarkContainer>(MarkContainer{target, kind});
  auto empty = std::find(dynamicMarks.begin(), dynamicMarks.end(), nullptr);
  if (empty != dynamicMarks.end()) {
    *empty = mark;
  } else {
    dynamicMarks.push_back(mark);
  }
  return mark;
}

void UIMarkManager::RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& mark) {
  if (!mark) return;
  auto it = std::find(dynamicMarks.begin(), dynamicMarks.end(), mark);
  if (it != dynamicMarks.end()) *it = nullptr;
}

}  // namespace bay
