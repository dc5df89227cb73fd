#pragma once

#include <map>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class SceneObject;

/// Switches sets of fixed world objects (props, respawners, traffic lights, effect areas) on and off with the
/// sectors they stand in.
class StashManager : public Component {
 public:
  static constexpr int kExecutionOrder = -700;  ///< Before the objects it switches wake.

  Ref<SceneObject> RootCity;                      ///< Root of the city's props.
  std::vector<Ref<SceneObject>> ObjectsToManage;  ///< Released into the sector buckets at start.

  StashManager() = default;
  StashManager(const StashManager& other);

  /// The registered manager, else the first one found in the scene; nullptr when there is none.
  static StashManager* Instance();

  /// Gathers the objects to manage; after start it begins from an empty list and the buckets stay as they are.
  void UpdateObjects();
  void SectorsToUnstash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, true); }
  void SectorsToStash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, false); }
  void ToggleSectorsObjects(const std::vector<int>& sectors, bool active);

  void OnCreate();
  void OnStart();
  void OnDestroy();

 private:
  std::map<int, std::vector<Ref<SceneObject>>> objectsMap;
  static inline Ref<StashManager> instance;
};

/// Runs the stash manager's collection step when it is enabled; placed on the stash manager's object.
class StashHelper : public Component {
 public:
  static constexpr int kExecutionOrder = -690;
  void OnEnable();
};

}  // namespace bay
