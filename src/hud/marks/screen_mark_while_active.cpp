/*
 * Ties one screen mark to the time its object is enabled: enabling asks the mark manager for a
 * mark of `markType`, disabling or destruction gives it back, and `mark` tells whether one is
 * held, so a repeated call does nothing.
 */
#include "hud/marks/screen_mark_while_active.h"

#include "hud/marks/ui_mark_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

ScreenMarkWhileActive::ScreenMarkWhileActive(const ScreenMarkWhileActive& other)
    : Component(other), markType(other.markType) {}

void ScreenMarkWhileActive::OnEnable() {
  UIMarkManager* marks = UIMarkManager::Instance();
  if (!marks || mark) return;
  // AddDinamicMark throws on an unknown type, so the type is looked up first and a bad one is only
  // logged.
  if (!marks->m_MarksData || !marks->m_MarksData->GetMarkByType(markType)) {
    Log::Error("{} asks for a screen mark of the unknown type \"{}\"", Owner().Name(), markType);
    return;
  }
  mark = marks->AddDinamicMark(&Owner(), markType);
}

void ScreenMarkWhileActive::OnDisable() { Release(); }

void ScreenMarkWhileActive::OnDestroy() { Release(); }

void ScreenMarkWhileActive::Release() {
  if (!mark) return;
  // With the manager already gone there is no list to leave, and only the pointer is dropped.
  if (UIMarkManager* marks = UIMarkManager::Instance()) marks->RemoveDinamicMarks(mark);
  mark.reset();
}

}  // namespace bay
