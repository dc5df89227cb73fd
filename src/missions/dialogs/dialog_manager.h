#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

/// Plays dialogs read from JSON texts. Only the queue of started texts exists so far; reading and typing them
/// comes with the dialog panel.
class DialogManager : public Component {
 public:
  /// Throws "DialogController is not initialized" when the scene has none.
  static DialogManager& Instance() {
    DialogManager* m = instance.Get();
    if (!m) throw std::runtime_error("DialogController is not initialized");
    return *m;
  }

  void StartDialog(const std::string& dialog) { startedDialogs.push_back(dialog); }
  const std::vector<std::string>& StartedDialogs() const { return startedDialogs; }

  void OnCreate() { instance = this; }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  std::vector<std::string> startedDialogs;
  static inline Ref<DialogManager> instance;
};

}  // namespace bay
