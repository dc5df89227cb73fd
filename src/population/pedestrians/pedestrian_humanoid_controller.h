#pragma once

#include <memory>

#include "population/pedestrians/simple_humanoid_controller.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

struct RoadPoint;

/// The traffic system's pedestrian: walks the sidewalk map's lines from point to point, picks the next line at each
/// point and turns back when its way stays blocked: by a sensed obstacle, or by a solid that it walks against
/// without getting on. Where turning back cannot help, it steps aside and goes round: when the other end of its edge
/// lies ahead too (a walker off its line with both ends beyond the obstacle), or when it is blocked again before it
/// reaches an end (boxed in between two obstacles, it would pace between them for ever). From the pavement it steps
/// only onto the pavement, and where neither side is pavement it turns back all the same. A walker out in the road
/// makes for the nearest point of its line first, and steps aside in the road to get round what blocks it there.
/// A fixed thing in its way (a lamp post, a bench) will not move off, so it steps aside from that at once, without
/// standing first.
class PedestrianHumanoidController : public SimpleHumanoidController {
 public:
  static constexpr float StayTimeout = 4;           ///< s of standing before it turns back.
  static constexpr float kSlowUpdatePeriod = 0.5f;  ///< s.
  /// Ground covered in one tick below which a walker counts as standing (m); a third of a stroll's pace.
  static constexpr float kMinHeadway = 0.25f;
  /// How far it steps aside to go round what blocks it (m): past a person or a lamp post, and from a walking line
  /// in the middle of the pavement not out over the kerb.
  static constexpr float kSideStep = 1.25f;
  /// Above the feet, and the radius, of the room that a side step needs (m): a body's chest, clear of kerbs.
  static constexpr float kSideRoomHeight = 1;
  static constexpr float kSideRoomRadius = 0.35f;
  /// How far the pavement reaches at least beyond the walking lines of the sidewalk map (m): a side step goes no
  /// farther out, so beside a kerb it keeps off the road.
  static constexpr float kPavementBeyondLines = 1;
  /// Cosine of the widest angle off its heading at which a way still leads into what stands in front of it (60°).
  static constexpr float kAheadCos = 0.5f;

  void OnCreate();
  void OnPhysicsStep();

  void Init(BaseNPC& controlledNPC) override;
  void DeInit() override;
  void FrameStep() override;
  void InitPedestrianPath(RoadPoint* fromPoint, RoadPoint* toPoint, int line);

  RoadPoint* FromPoint() const { return currentFromPoint; }
  RoadPoint* ToPoint() const { return currentToPoint; }
  int Line() const { return currentLine; }
  /// True while it heads off its way, to the side of what blocked it or from the road back to its line, before it
  /// goes on to its line's end.
  bool SteppingAside() const { return steppingAside; }
  /// The pedestrian tick; run by the 0.5 s slow tick.
  void PedestrianTick();

 private:
  void RecalculateMovePoint();
  /// Out in the road and away from its line (from `start` to `end`), heads for the line's nearest point first.
  void HeadBackToLine(const Vec3& start, const Vec3& end);
  /// Blocked too long: turns back along its edge, or steps aside where that cannot help.
  void GetRoundOrTurnBack();
  /// Heads for a clear spot beside it, on its preferred side first, then on to its line's end; false when neither
  /// side has room. From the pavement only a spot on the pavement will do.
  bool StepAside();
  bool LiesAhead(const Vec3& point) const;
  /// Whether a spot lies on the pavement along the edge it walks or one that meets it at either end; a crossing's
  /// strip over the road is none.
  bool OnPavement(const Vec3& spot) const;

  std::shared_ptr<SlowUpdateProc> slowUpdateProc;  ///< Remade by each copy's `OnCreate`.
  RoadPoint* currentFromPoint = nullptr;
  RoadPoint* currentToPoint = nullptr;
  int currentLine = 1;
  float stayingTime = 0;
  Vec3 lastTickPosition{0};
  bool headwayKnown = false;  ///< False until a tick has noted where the walker stood.
  bool turnedBack = false;    ///< Turned back since it last reached a line end or took an edge.
  bool steppingAside = false;
  /// Went round a fixed thing, or found no room to, on its way to the present move point: it tries once per way.
  bool roundedFixed = false;
  float sideSign = 1;  ///< The side it steps to first: 1 its right, -1 its left.
};

}  // namespace bay
