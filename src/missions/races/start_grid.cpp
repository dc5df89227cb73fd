/*
 * Computes grid slots as plain offsets that the caller still has to turn and move to the start
 * point, and edits the end of a checkpoint list. The grid functions hold no state; the track
 * object is reached through a cached instance, and its edits touch only the last node.
 */
#include "missions/races/start_grid.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

std::vector<Vec3> OneLineGrid::CalculateGrid(int count) const {
  std::vector<Vec3> offsets;
  for (int i = 0; i < count; ++i) offsets.emplace_back(0, 0, -kSpacing * static_cast<float>(i));
  return offsets;
}

std::vector<Vec3> TwoLinesGrid::CalculateGrid(int count) const {
  std::vector<Vec3> offsets;
  for (int i = 0; i < count; ++i) {
    // Even slots open a row and odd ones copy it sideways, so `back()` is never read from an empty
    // list. Four vehicles get (0,0,0), (4,0,0), (0,0,-8), (4,0,-8).
    if (i % 2 == 0)
      offsets.emplace_back(0, 0, -kSpacing * static_cast<float>(i));
    else
      offsets.push_back(offsets.back() + Vec3(kSpacing, 0, 0));
  }
  return offsets;
}

RaceTrackPointClick* RaceTrackPointClick::Instance() {
  if (RaceTrackPointClick* cached = instance.Get()) return cached;
  if (RaceTrackPointClick* found = SceneObject::FindOfType<RaceTrackPointClick>(true)) {
    instance = found;
    return found;
  }
  Log::Error("RaceTrackPointClick отсутствует на сцене");
  return nullptr;
}

void RaceTrackPointClick::OnCreate() {
  if (!instance) instance = this;
}

void RaceTrackPointClick::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void RaceTrackPointClick::CtrlZ() {
  if (raceNodesList.empty()) return;
  if (SceneObject* last = raceNodesList.back().Get()) SceneObject::DestroyImmediate(*last);
  // The entry goes even when its object was already destroyed.
  raceNodesList.pop_back();
  if (raceNodesList.empty()) return;
  SceneObject* node = raceNodesList.back().Get();
  SceneObject* parent = node ? node->Parent() : nullptr;
  // The new last node becomes the current one only if it sits directly under "RaceNodes";
  // otherwise the selection stays as it was.
  if (parent && parent->name == kNodesParentName) raceNode = node;
}

void RaceTrackPointClick::ClearLastLinks() {
  if (raceNodesList.empty()) return;
  SceneObject* last = raceNodesList.back().Get();
  if (RaceNode* node = last ? last->Get<RaceNode>() : nullptr) node->Node.NodeLinks.clear();
}

// Searches from the back, so the newest of duplicate links wins. The pointer goes into the vector
// and is good only until that vector reallocates.
NodeLink* RaceNodeHelper::FindLink(std::vector<NodeLink>& links, const Node* node) {
  for (auto it = links.rbegin(); it != links.rend(); ++it)
    if (it->Link == node) return &*it;
  return nullptr;
}

}  // namespace bay
