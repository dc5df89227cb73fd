/*
 * Tracks which grid sectors surround the main camera and tells listeners when that set changes.
 * Physics steps feed a slow timer that calls SectorUpdate, which measures the centre's velocity,
 * sets the next period from it and, on a change of sector, builds the new set and raises the
 * differences. Sector numbers run along x first, then z, with -1 for no sector. The first manager
 * created becomes the shared instance and is the one that gets a timer.
 */
#include "runtime/sectors/sector_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "camera_input/rig/camera_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {
namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<int> Minus(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out;
  for (int v : a)
    if (!Contains(b, v)) out.push_back(v);
  return out;
}

}  // namespace

// Copies the settings alone: the copy starts with no timer, listeners or active sectors, and sets
// itself up in its own OnCreate.
SectorManager::SectorManager(const SectorManager& other)
    : Component(other),
      SectorUpdateTime(other.SectorUpdateTime),
      SectorUpdateTimeSpeedFactor(other.SectorUpdateTimeSpeedFactor),
      SectorSize(other.SectorSize),
      SectorLineCount(other.SectorLineCount),
      IsDebug(other.IsDebug) {}

SectorManager& SectorManager::Instance() {
  if (SectorManager* s = instance.Get()) return *s;
  throw std::runtime_error("SectorManager is not initialized");
}

SectorManager* SectorManager::TryInstance() { return instance.Get(); }

void SectorManager::OnCreate() {
  // A second manager stops here without a timer, so its physics steps do nothing.
  if (instance) return;
  instance = this;
  registered = true;
  sectorUpdateProc = std::make_unique<SlowUpdateProc>([this] { SectorUpdate(); }, kFirstUpdatePeriod);
  if (SceneObject* center = Center()) {
    // The first set is filled in without raising an event, so a listener that needs the starting
    // state must read it from the manager.
    viewerSector = GetSector(center->transform.Position());
    activeSectors = GetAroundSectors(viewerSector);
  }
  if (IsDebug) {
    AddOnActivateListener([this](const std::vector<int>& s) { debugActiveSectors = s; }, this);
    AddOnDeactivateListener([this](const std::vector<int>& s) { debugDeactiveSectors = s; }, this);
  }
}

void SectorManager::OnDestroy() {
  if (registered && instance.Get() == this) instance = nullptr;
}

void SectorManager::OnPhysicsStep() {
  if (sectorUpdateProc) sectorUpdateProc->ProceedOnFixedUpdate();
}

SceneObject* SectorManager::Center() const {
  if (SceneObject* c = dynamicWorldCenter.Get()) return c;
  SceneObject* camera = SceneObject::FindWithTag(kMainCameraTag);
  dynamicWorldCenter = camera;
  if (camera) dynamicWorldCenterOld = camera->transform.Position();
  return camera;
}

Vec3 SectorManager::DynamicWorldCenter() const {
  SceneObject* c = Center();
  return c ? c->transform.Position() : dynamicWorldCenterOld;
}

void SectorManager::SectorUpdate() {
  // Must come before the old position is read: on finding a new camera, Center() resets that
  // position, so the switch gives zero velocity and not a huge jump.
  SceneObject* center = Center();
  if (!center) return;
  Vec3 previous = dynamicWorldCenterOld;
  Vec3 current = center->transform.Position();
  float elapsed = sectorUpdateProc->DeltaTime();
  Vec3 velocity = elapsed > 0 ? (previous - current) / elapsed : kVec3Zero;
  velocity.y = 0;
  if (Length(velocity) < VelocityEpsilon) velocity = kVec3Zero;
  dynamicCenterVelocity = velocity;
  // At 20 units/s the default settings give 2 / (1 + 20 × 0.2) = 0.4 s; at rest the period is the
  // full 2 s.
  sectorUpdateProc->SetUpdateTime(SectorUpdateTime / (1 + Length(velocity) * SectorUpdateTimeSpeedFactor));

  int sector = GetSector(current);
  // The set is rebuilt on a change of sector alone, whatever the speed does in between. On a
  // 10-wide grid, moving slowly from sector 44 to 45 activates 36, 46 and 56 and deactivates 33,
  // 43 and 53.
  if (sector != viewerSector) {
    std::vector<int> next = GetAroundSectors(sector);
    if (IsExtraSectors())
      for (int s : AheadSectors(sector))
        if (!Contains(next, s)) next.push_back(s);
    std::vector<int> activated = Minus(next, activeSectors);
    std::vector<int> deactivated = Minus(activeSectors, next);
    // Listeners still see the old state, and activation comes first, so nothing falls through a gap.
    activateSectors.Raise(activated);
    deactivateSectors.Raise(deactivated);
    activeSectors = std::move(next);
    viewerSector = sector;
  }
  dynamicWorldCenterOld = current;
}

// Returns the block around the next cell in the direction of travel, or nothing when that cell is
// off the grid. Moving along +x gives a direction of -1 in x, so x grows by one and sector 44
// looks ahead to 45. A heading within about 17 degrees of an axis steps along that axis alone;
// others step diagonally.
std::vector<int> SectorManager::AheadSectors(int sector) const {
  Vec3 direction = Length(dynamicCenterVelocity) < 0.00001f ? kVec3Zero : Normalize(dynamicCenterVelocity);
  int x = 0, z = 0;
  GetSectorCoords(sector, x, z);
  // The measured velocity points backwards, so stepping against it finds the cell ahead.
  if (std::fabs(direction.x) > kAheadComponentThreshold) x -= direction.x >= 0 ? 1 : -1;
  if (std::fabs(direction.z) > kAheadComponentThreshold) z -= direction.z >= 0 ? 1 : -1;
  int ahead = SectorByCoords(x, z);
  if (ahead < 0) return {};
  return GetAroundSectors(ahead);
}

Vec3 SectorManager::StartPoint() const {
  float half = SectorSize * static_cast<float>(SectorLineCount) / 2;
  return Owner().transform.Position() - half * Vec3(1, 0, 1);
}

Vec3 SectorManager::EndPoint() const {
  float half = SectorSize * static_cast<float>(SectorLineCount) / 2;
  return Owner().transform.Position() + half * Vec3(1, 0, 1);
}

int SectorManager::GetSector(const Vec3& position) const {
  Vec3 start = StartPoint(), end = EndPoint();
  // Written as a negated "inside" test so that a NaN coordinate, which fails every comparison, is
  // rejected too.
  if (!(position.x >= start.x && position.x <= end.x && position.z >= start.z && position.z <= end.z)) {
    Log::Error("Out of sector net");
    return -1;
  }
  int x = FloatToInt((position.x - start.x) / SectorSize);
  int z = FloatToInt((position.z - start.z) / SectorSize);
  // The far edge passes the test above but has no cell: with the default sizes, x = end.x gives
  // 1000 / 100 = 10, one past the last column.
  if (x < 0 || x >= SectorLineCount || z < 0 || z >= SectorLineCount) return -1;
  return x + z * SectorLineCount;
}

bool SectorManager::IsInActiveSector(const Vec3& position) const {
  int sector = GetSector(position);
  return sector == viewerSector || Contains(activeSectors, sector);
}

bool SectorManager::IsSeenWithinReach(const Vec3& position) const {
  // The distance is tested first, so the sight check is skipped for positions out of reach.
  return Distance(position, DynamicWorldCenter()) < kSeenReach && CameraManager::IsInSight(position);
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
  std::vector<int> out = activeSectors;
  // GetAroundSectors already includes the centre sector, so the viewer's sector normally appears
  // twice and callers must cope with the repeat.
  out.push_back(viewerSector);
  return out;
}

// Appends without clearing, so a caller that reuses its buffer must empty it first.
void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int>& out) const {
  out.insert(out.end(), activeSectors.begin(), activeSectors.end());
  out.push_back(viewerSector);
}

std::vector<int> SectorManager::GetAroundSectors(int sector) const {
  if (sector < 0 || sector > SectorLineCount * SectorLineCount - 1) return {};
  int x = 0, z = 0;
  GetSectorCoords(sector, x, z);
  std::vector<int> out;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dz = -1; dz <= 1; ++dz) {
      if (dx == 0 && dz == 0) continue;
      int s = SectorByCoords(x + dx, z + dz);
      if (s >= 0) out.push_back(s);
    }
  out.push_back(sector);
  return out;
}

// Each coordinate is checked by itself, as the sum alone would wrap into another row: on a 10-wide
// grid x = 10, z = 0 would pass for the cell x = 0, z = 1.
int SectorManager::SectorByCoords(int x, int z) const {
  if (x < 0 || x >= SectorLineCount || z < 0 || z >= SectorLineCount) return -1;
  return x + z * SectorLineCount;
}

void SectorManager::GetSectorCoords(int sector, int& x, int& z) const {
  if (SectorLineCount <= 0) {
    x = z = -1;
    return;
  }
  x = sector % SectorLineCount;
  z = sector / SectorLineCount;
}

float SectorManager::DistanceInSectors(int a, int b) const {
  int ax = 0, az = 0, bx = 0, bz = 0;
  GetSectorCoords(a, ax, az);
  GetSectorCoords(b, bx, bz);
  float dx = static_cast<float>(ax - bx), dz = static_cast<float>(az - bz);
  return std::sqrt(dx * dx + dz * dz);
}

Vec3 SectorManager::GetSectorCenter(int sector) const {
  int x = 0, z = 0;
  GetSectorCoords(sector, x, z);
  Vec3 start = StartPoint();
  // Half a cell is added to reach the middle: on a default grid centred on the origin, sector 55
  // gives -500 + 5.5 × 100 = 50 on both axes. The height is that of the manager's object.
  return start + Vec3((static_cast<float>(x) + 0.5f) * SectorSize, 0, (static_cast<float>(z) + 0.5f) * SectorSize);
}

void SectorManager::AddOnActivateListener(SectorStatusChange listener, const Object* owner) {
  // Both events draw tags from one counter, so each registration gets its own number even when one
  // owner adds several listeners.
  activateSectors.Add(owner, ++listenerTags, [l = std::move(listener)](const std::vector<int>& s) { l(s); });
}

void SectorManager::AddOnDeactivateListener(SectorStatusChange listener, const Object* owner) {
  deactivateSectors.Add(owner, ++listenerTags, [l = std::move(listener)](const std::vector<int>& s) { l(s); });
}

}  // namespace bay
