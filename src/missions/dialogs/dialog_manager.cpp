/*
 * Plays dialogs one at a time, typing each line out character by character while game time stands
 * still. StartDialog queues a dialog in dialogsStash and starts the Typewriter routine if nothing
 * was queued. Continue only sets flags, which the routine picks up on its next pass.
 * ExitFromDialog restores the panel and time, removes the finished dialog and starts the next.
 */
#include "missions/dialogs/dialog_manager.h"

#include <algorithm>

#include "hud/menus/menu_panel_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace bay {

void DialogManager::OnDestroy() {
  // A dialog in the stash means time is stopped, and its routine will not get to restore it after
  // this.
  if (!dialogsStash.empty()) Time::SetScale(1);
  if (instance.Get() == this) instance = nullptr;
}

void DialogManager::StartDialog(const std::string& jsonFileText) { StartDialog(Dialog::FromJson(jsonFileText)); }

void DialogManager::StartDialog(int dialogIndexInList) {
  if (dialogIndexInList < 0 || dialogIndexInList >= static_cast<int>(Dialogs.size())) {
    Log::Error("Dialog {} is not in the list", dialogIndexInList);
    return;
  }
  StartDialog(Dialogs[static_cast<size_t>(dialogIndexInList)]);
}

void DialogManager::StartDialog(const Dialog& dialog) {
  // Typewriter depends on this check: it reads the first line unconditionally, and an empty line
  // would never set replicaFinished, leaving the dialog stuck with time stopped.
  if (std::string problem = dialog.Problem(); !problem.empty()) {
    Log::Warning("Dialog \"{}\" is skipped: {}", dialog.DialogName, problem);
    return;
  }
  if (dialogsStash.empty()) {
    dialogsStash.push_back(dialog);
    StartRoutine(Typewriter(dialog));
    return;
  }
  // The playing dialog stays in the stash until it ends, so its name blocks a repeat too. Dialogs
  // with empty names count as the same one.
  bool queued = std::any_of(dialogsStash.begin(), dialogsStash.end(),
                            [&](const Dialog& d) { return d.DialogName == dialog.DialogName; });
  if (!queued) dialogsStash.push_back(dialog);
}

// The first call during typing completes the line; a call after that moves on to the next.
void DialogManager::Continue() {
  if (replicaFinished)
    nextLeprica = true;
  else
    finishTyping = true;
}

void DialogManager::ContinueFromTap(int64_t pressFrame) {
  // Presses from before the settle time are dropped, so the tap that led to the dialog does not
  // also skip its text. A press in tapsFromFrame itself counts.
  if (!Playing() || pressFrame < tapsFromFrame) return;
  Continue();
}

void DialogManager::SetDialogText(const std::string& text) {
  if (Text* t = DialogText.Get()) t->text = text;
}

void DialogManager::OpenPanel(SceneObject* panel) {
  if (!panel) return;
  if (MenuPanelManager* menu = MenuManager.Get())
    menu->OpenPanel(panel);
  else
    panel->SetActive(true);
}

// The dialog is taken by value because the stash can reallocate or erase its copy while the
// routine is suspended.
Routine DialogManager::Typewriter(Dialog dialog) {
  Time::SetScale(0);
  tapsFromFrame = Time::FrameCount() + kTapSettleFrames;
  // Read before the dialog panel opens, or the panel to return to would be the dialog itself.
  if (MenuPanelManager* menu = MenuManager.Get()) panelBeforeDialog = menu->CurrentPanel();
  OpenPanel(DialogPanel.Get());
  SetDialogText("");
  currentDialog = dialog;
  while (true) {
    const Dialog::DialogReplica& line = dialog.Replics[static_cast<size_t>(indexLeprica)];
    if (!replicaFinished) {
      if (Text* actor = ActorText.Get()) actor->text = line.Actor;
      std::string shown;
      for (std::string_view character : Utf8Characters(line.Replica)) {
        shown += character;
        SetDialogText(shown);
        // For "Hi" this is false after one byte and true after two, so the line counts as finished
        // as soon as its last character shows.
        replicaFinished = shown.size() == line.Replica.size();
        if (finishTyping) {
          SetDialogText(line.Replica);
          finishTyping = false;
          replicaFinished = true;
          break;
        }
        // One character per frame; waiting by frames keeps the typing going with the time scale at
        // 0.
        co_await EndOfFrame();
      }
    }
    if (nextLeprica) {
      replicaFinished = false;
      SetDialogText("");
      nextLeprica = false;
      // With three lines, index 2 is the last and leaves the dialog; before that the index moves
      // on and the next pass types the new line.
      if (indexLeprica == static_cast<int>(dialog.Replics.size()) - 1) {
        ExitFromDialog();
        co_return;
      }
      ++indexLeprica;
    }
    co_await EndOfFrame();
  }
}

void DialogManager::ExitFromDialog() {
  SceneObject* before = panelBeforeDialog.Get();
  if (before) {
    OpenPanel(before);
  } else if (SceneObject* panel = DialogPanel.Get(); panel && !MenuManager) {
    panel->SetActive(false);
  }
  replicaFinished = false;
  // Typewriter does not reset the index itself, so the next dialog relies on this to begin at its
  // first line.
  indexLeprica = 0;
  finishTyping = false;
  Time::SetScale(1);
  // Has to come before the next Typewriter starts, or it would stop that one as well.
  StopAllRoutines();
  auto current = std::find_if(dialogsStash.begin(), dialogsStash.end(),
                              [&](const Dialog& d) { return d.DialogName == currentDialog.DialogName; });
  if (current != dialogsStash.end()) dialogsStash.erase(current);
  if (!dialogsStash.empty()) StartRoutine(Typewriter(dialogsStash.front()));
}

}  // namespace bay
