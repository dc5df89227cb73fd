#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/math/math.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class SceneObject;

/// Cuts the city into a square grid of sectors centred on its object and keeps the sectors around the main camera
/// (and, for a fast camera, those ahead) active; raises newly activated sectors before newly deactivated ones.
class SectorManager : public Component {
 public:
  using SectorStatusChange = std::function<void(const std::vector<int>&)>;

  static constexpr float VelocityEpsilon = 0.1f;           ///< Below this speed (units/s) the centre stands still.
  static constexpr float ExtraSectorsAtVelocity = 15;      ///< Above this speed (units/s) sectors ahead are added.
  static constexpr float kFirstUpdatePeriod = 1;           ///< s.
  static constexpr float kAheadComponentThreshold = 0.3f;  ///< Direction share that steps the look-ahead cell.
  static constexpr const char* kMainCameraTag = "MainCamera";
  static constexpr int kExecutionOrder = -850;  ///< Stash sets and respawners ask it in their first callbacks.
  /// Out of the waking part a body in sight is kept within this reach of the view; farther off, a car is a few pixels
  /// across and a person less, and their going is not missed (m).
  static constexpr float kSeenReach = 200;

  float SectorUpdateTime = 2;                ///< Update period at rest (s).
  float SectorUpdateTimeSpeedFactor = 0.2f;  ///< How strongly speed (units/s) shortens the period.
  float SectorSize = 100;                    ///< Side of a sector (units).
  int SectorLineCount = 10;                  ///< Sectors per side.
  bool IsDebug = false;                      ///< Keeps the last event arrays.

  SectorManager() = default;
  SectorManager(const SectorManager& other);

  /// Throws "SectorManager is not initialized" when none is registered.
  static SectorManager& Instance();
  static SectorManager* TryInstance();

  /// The sector of a world position (height ignored), or -1; logs "Out of sector net" outside the grid.
  int GetSector(const Vec3& position) const;
  bool IsInActiveSector(const Vec3& position) const;
  /// Whether the player would see a body standing on `position` go: in his sight (the view's cone, not hidden behind
  /// the city's solids) and within `kSeenReach` of the view. Whatever leaves the waking part stays while this holds.
  bool IsSeenWithinReach(const Vec3& position) const;
  /// The active sectors followed by the viewer's sector.
  std::vector<int> GetAllActiveSectors() const;
  void GetAllActiveSectorsNonAlloc(std::vector<int>& out) const;
  /// Valid neighbours (column offset outer, row offset inner), then the sector itself.
  std::vector<int> GetAroundSectors(int sector) const;
  int SectorByCoords(int x, int z) const;
  void GetSectorCoords(int sector, int& x, int& z) const;
  float DistanceInSectors(int a, int b) const;
  Vec3 GetSectorCenter(int sector) const;
  Vec3 StartPoint() const;
  Vec3 EndPoint() const;
  float SectorCount() const { return static_cast<float>(SectorLineCount * SectorLineCount); }
  Vec3 DynamicWorldCenter() const;
  float DynamicSectorSize() const { return IsExtraSectors() ? SectorSize * 2 : SectorSize; }
  bool IsExtraSectors() const { return Length(dynamicCenterVelocity) > ExtraSectorsAtVelocity; }

  /// Listeners tied to an owner fall silent when it is destroyed.
  void AddOnActivateListener(SectorStatusChange listener, const Object* owner = nullptr);
  void AddOnDeactivateListener(SectorStatusChange listener, const Object* owner = nullptr);

  int ViewerSector() const { return viewerSector; }
  const std::vector<int>& ActiveSectors() const { return activeSectors; }
  float UpdatePeriod() const { return sectorUpdateProc ? sectorUpdateProc->UpdateTime() : 0; }

  void OnCreate();
  void OnDestroy();
  void OnPhysicsStep();

 private:
  void SectorUpdate();
  SceneObject* Center() const;
  std::vector<int> AheadSectors(int sector) const;

  Event<const std::vector<int>&> activateSectors;
  Event<const std::vector<int>&> deactivateSectors;
  std::unique_ptr<SlowUpdateProc> sectorUpdateProc;
  mutable Ref<SceneObject> dynamicWorldCenter;
  int viewerSector = -1;
  std::vector<int> activeSectors;
  std::vector<int> debugActiveSectors, debugDeactiveSectors;
  Vec3 dynamicCenterVelocity{0};
  mutable Vec3 dynamicWorldCenterOld{0};
  int listenerTags = 0;
  bool registered = false;

  static inline Ref<SectorManager> instance;
};

}  // namespace bay
