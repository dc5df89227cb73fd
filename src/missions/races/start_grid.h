#pragma once
/// The two authored shapes of a race: the start grid (vehicle slots behind the start point) and the track (an
/// ordered list of checkpoint objects), with the undo and link operations of the track-authoring tool.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "population/roads/node.h"

namespace bay {

/// The vehicle slots of a start grid, in the start point's frame (z along its forward, so negative z is behind).
class StartGrid : public Component {
 public:
  virtual ~StartGrid() = default;
  virtual std::vector<Vec3> CalculateGrid(int count) const = 0;
};

/// One file, 7 units apart.
class OneLineGrid : public StartGrid {
 public:
  static constexpr float kSpacing = 7;
  std::vector<Vec3> CalculateGrid(int count) const override;
};

/// Pairs side by side 4 units apart, rows 8 units apart.
class TwoLinesGrid : public StartGrid {
 public:
  static constexpr float kSpacing = 4;
  std::vector<Vec3> CalculateGrid(int count) const override;
};

/// A checkpoint node of a track: a road-graph node on a scene object.
class RaceNode : public Component {
 public:
  bay::Node Node;
};

/// Holds one track's checkpoints in driving order; the last is the finish line.
class RaceTrackPointClick : public Component {
 public:
  static constexpr const char* kNodesParentName = "RaceNodes";

  static inline bool selectRaceTraffic = false;
  std::vector<Ref<SceneObject>> raceNodesList;
  Ref<SceneObject> raceNode;
  bool raceTrafficSelected = false;
  bool selectCarTrafficCurrState = false;

  /// The cached instance, else the scene's; logs an error and gives none when the scene has none.
  static RaceTrackPointClick* Instance();
  static bool IsSelectedRaceTraffic() { return selectRaceTraffic; }

  void OnCreate();
  void OnDestroy();

  std::vector<Ref<SceneObject>>& GetRaceNodesList() { return raceNodesList; }
  SceneObject* GetRaceNode() const { return raceNode.Get(); }
  void SetRaceNode(SceneObject* node) { raceNode = node; }
  /// Undoes the last node.
  void CtrlZ();
  /// Empties the link list of the last node.
  void ClearLastLinks();

 private:
  static inline Ref<RaceTrackPointClick> instance;
};

class RaceNodeHelper {
 public:
  /// The last link of the list to `node`, or nullptr.
  static NodeLink* FindLink(std::vector<NodeLink>& links, const Node* node);
  // The authoring tool's node edits live outside the game.
  static void CloneNode() {}
  static void LinkNodes() {}
  static void UnlinkNodes() {}
};

}  // namespace bay
