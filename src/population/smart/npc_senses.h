#pragma once
/// How combat NPCs perceive and speak. `NPCSensor` is the brain's sight: a large trigger that adds every damageable
/// entity and vehicle entering it to the brain's target lists and drops them when they leave.
/// `SmartHumanoidCollisionTrigger` is one of three small triggers (front, right, left) that tell the brain's
/// steering the way is blocked. `TalkingObject` is the NPC's voice: phrases by type, each a set of clips with a
/// chance to be heard, and a pause after every attempt.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class AudioClip;
class AudioSource;
class BaseNPC;
class Collider;
class SmartHumanoidController;

class NPCSensor : public Component {
 public:
  bool DebugLog = false;
  Ref<SmartHumanoidController> SmartNpcController;

  void OnTriggerEnter(Collider& other);
  void OnTriggerExit(Collider& other);
};

class SmartHumanoidCollisionTrigger : public Component {
 public:
  enum class HumanoidSensorType { Front = 0, Right = 1, Left = 2 };

  HumanoidSensorType SensorType = HumanoidSensorType::Front;
  Ref<SmartHumanoidController> HumanoidController;

  void OnTriggerStay(Collider& other);
};

class TalkingObject : public Component {
 public:
  enum class PhraseType { Greeting = 0, Alarm = 1, RunOut = 2, Attack = 3 };
  struct Phrase {
    PhraseType Type = PhraseType::Greeting;
    std::vector<std::shared_ptr<AudioClip>> Clips;
    float ChanceToProc = 1;  ///< In [0, 1]: the chance that a call plays a clip.
  };
  static constexpr float SuccessfulPhraseCooldownCounter = 2;

  std::vector<Phrase> Phrases;  ///< The first entry of a type is used.

  void OnCreate();
  /// Says a phrase of the type unless the NPC is still in its pause.
  void TalkPhraseOfType(PhraseType type);
  /// True when the NPC's running brain is the simple walker.
  bool IsGreetingAvaible() const;

 private:
  double nextAvaibleTalkTime = 0;
  Ref<AudioSource> audioSource;
  mutable Ref<BaseNPC> parentNPC;
};

}  // namespace bay
