#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Animator;
class BaseNPC;

/// A pooled brain that drives one NPC body at a time; each kind may bring its own animation state machine.
class BaseControllerNPC : public Component {
 public:
  Ref<Animator> AnimatorWithController;  ///< Optional: its state machine replaces the body's while this brain runs.
  Ref<BaseNPC> CurrentControlledNpc;

  bool IsInited() const { return isInited; }

  virtual ~BaseControllerNPC() = default;
  virtual void Init(BaseNPC& controlledNPC);
  virtual void DeInit();
  /// Once per rendered frame while the brain's object is active.
  virtual void FrameStep() {}
  void OnFrame() { FrameStep(); }

 private:
  bool isInited = false;
};

}  // namespace bay
