#pragma once
/// Brings the hero's swing onto the man the sights are red on. Seen from behind the hero, a man two metres
/// ahead or a little to one side looks close enough to strike, yet the fist reaches only an arm's length straight
/// ahead. When a swing is asked for and the auto-aim target stands within a step of it, in front of the hero,
/// the swing keeps him as its target: the hero faces him, and closes in to arm's length while the swing lasts.
/// Right behind a man, or just beside his line, the hero's own body hides him from the sights; then the nearest
/// person in a lane straight ahead is taken. Auto-aim switched off in the settings switches this help off too.

#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class HitEntity;
class Transform;

class MeleeTargetAssist {
 public:
  static constexpr float kReach = 2.8f;          ///< Farthest sighted target, centre to centre over the ground (m).
  static constexpr float kAheadReach = 2.2f;     ///< Farthest unsighted one (m).
  static constexpr float kStrikeDistance = 0.85f;  ///< Centre to centre at which the fist lands (m).
  static constexpr float kConeDegrees = 60;      ///< Widest angle between the look and the sighted target.
  static constexpr float kAheadHalfWidth = 0.9f;  ///< An unsighted target stands this near the look's line (m).
  static constexpr float kHeightGap = 1.0f;      ///< Largest difference in height of their feet (m).
  static constexpr float kHold = 0.5f;           ///< How long after it is asked for a swing keeps its target (s).

  /// A swing was asked for this step by `self`, standing as `hero` and looking along `look`: takes the living,
  /// unfriendly auto-aim target that stands within reach in front of him, else the nearest person within reach
  /// in the lane ahead, or none. A swing that already holds a target keeps it.
  void SwingAsked(const HitEntity& self, const Transform& hero, const Vec3& look);
  /// The target of the swing under way, while it lasts and he is alive and about; none else.
  HitEntity* Target() const;
  /// Where on the ground the hero's feet should be for the blow to land: at `kStrikeDistance` from the target,
  /// on the line between them. False when there is no target or he is already that close.
  bool CloseInPoint(const Transform& hero, Vec3* point) const;
  void Clear();

 private:
  /// Whether `other` may be struck and stands within `reach` of `hero`; `offset` receives where, over the ground.
  static bool InReach(const HitEntity& self, const HitEntity& other, const Transform& hero, float reach, Vec3* offset);
  void Take(HitEntity& other);

  Ref<HitEntity> target;
  double until = -1;  ///< Game time the hold ends.
};

}  // namespace bay
