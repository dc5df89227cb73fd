#pragma once
/// Plays dialogs over the HUD while the game stands still: started dialogs queue up and play one after another,
/// each line typed one character per rendered frame; a tap first completes the line, then moves on, and after the
/// last line the panel that was open before comes back and time runs again.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "missions/dialogs/dialog.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class Text;
class MenuPanelManager;

class DialogManager : public Component {
 public:
  /// Throws "DialogController is not initialized" when the scene has none.
  static DialogManager& Instance() {
    DialogManager* m = instance.Get();
    if (!m) throw std::runtime_error("DialogController is not initialized");
    return *m;
  }
  static DialogManager* TryInstance() { return instance.Get(); }

  std::vector<Dialog> Dialogs;  ///< Authored dialogs, started by index.
  Ref<Text> DialogText;
  Ref<Text> ActorText;
  Ref<SceneObject> DialogPanel;
  Ref<bay::MenuPanelManager> MenuManager;

  /// Reads the text and starts the dialog; a text that is not a dialog throws (see `Dialog::FromJson`).
  void StartDialog(const std::string& jsonFileText);
  void StartDialog(int dialogIndexInList);
  /// Plays the dialog now when none is queued, queues it otherwise, and drops it while one of the same name is
  /// queued. A dialog without lines or with an empty line cannot be typed: it is logged and skipped.
  void StartDialog(const Dialog& dialog);
  /// A tap on the panel: completes the line being typed, or moves on from a complete one.
  void Continue();
  /// Frames a dialog just put up lets pass before a touch on its panel counts. Nobody answers a panel he has not
  /// seen yet: a touch begun that soon (a thumb still turning the view) was meant for the game. A fifth of a second
  /// at 60 frames a second.
  static constexpr int64_t kTapSettleFrames = 12;
  /// The panel's tap handler, for a press that began on frame `pressFrame`: `Continue`, unless the press began
  /// before the dialog was up or within its settling frames.
  void ContinueFromTap(int64_t pressFrame);
  /// Closes the dialog on screen and starts the next queued one.
  void ExitFromDialog();

  bool Playing() const { return !dialogsStash.empty(); }
  const std::vector<Dialog>& Queue() const { return dialogsStash; }
  const Dialog& CurrentDialog() const { return currentDialog; }

  void OnCreate() { instance = this; }
  /// Leaving the scene in the middle of a dialog gives time back, since the dialog stopped it.
  void OnDestroy();

 private:
  Routine Typewriter(Dialog dialog);
  void SetDialogText(const std::string& text);
  void OpenPanel(SceneObject* panel);

  bool finishTyping = false;
  bool nextLeprica = false;
  bool replicaFinished = false;
  int indexLeprica = 0;
  int64_t tapsFromFrame = 0;  ///< The first frame on which a press may begin a tap on the dialog on screen.
  Ref<SceneObject> panelBeforeDialog;
  std::vector<Dialog> dialogsStash;
  Dialog currentDialog;
  static inline Ref<DialogManager> instance;
};

}  // namespace bay
