#pragma once
/// Small components that scenes use for layout, timed switching off, hiding models while the player drives, and a
/// few level-design and test tools: the debug windows call the test tools' operations.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

class HitEntity;
class SceneObject;

/// Lays the children out in a row along one local axis.
class ChildArranger : public Component {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  float spacing = 1;
  Axis alignmentAxis = Axis::X;

  /// Child i goes to i × spacing along the chosen local axis.
  void ArrangeChildren();
};

/// Switches its object off (or destroys it) a while after it is enabled.
class AutoDisable : public Component {
 public:
  bool destroy = false;
  float duration = 2;  ///< (s of game time).

  void OnEnable();

 private:
  Routine SwitchOff(float after);
};

/// Counts down from `timeDelay` each time it is enabled and switches its object off at zero.
class TurnOffIn10sec : public Component {
 public:
  float timeDelay = 5;  ///< (s).
  bool isTimerOn = false;
  float timer = 0;

  void OnEnable();
  void OnFrame();
};

/// Runs its authored list when enabled.
class EnableEnvironment : public Component {
 public:
  std::vector<std::function<void()>> OnStartGame;

  void OnEnable();
};

/// Hides its models while the player sits in a vehicle and shows them again once he is out.
class HideMe : public Component {
 public:
  std::vector<Ref<SceneObject>> Models;
  bool isHiden = false;

  void OnFrame();
};

/// Debug actions on an entity (the player's by default): a hit, a ragdoll, no pause between help offers.
class TestsHelper : public Component {
 public:
  Ref<HitEntity> CurrentHitEntity;
  float dmg = 100;
  bool CanWakeUp = true;

  void OnCreate();
  void OnDebugGui();

  /// Deals `dmg` as an instant hit with no owner; throws without an entity.
  void SetDamage();
  /// Turns a humanoid entity into its ragdoll; throws for another kind or without an entity.
  void ChangeOnRagdoll();
  /// Lets the help offers come without a pause.
  void HelpfulAds();
};

/// Copies position, rotation and scale from one hierarchy onto another, matching children by name.
class TransformTweaker : public Component {
 public:
  Ref<SceneObject> TargetTransform;
  Ref<SceneObject> ChangeableTransform;
  bool recursive = false;
  bool copyLocalValue = false;
  int howDeep = 0;
  bool copyPosition = false;
  bool copyRotation = false;
  bool copyScale = false;
  int counterDepth = 0;

  void Tweak();

 private:
  void Copy(SceneObject& from, SceneObject& to);
};

}  // namespace bay
