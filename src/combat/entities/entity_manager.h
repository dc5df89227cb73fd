#pragma once
/// The process-wide registry of everything that can take damage: who is alive, who was killed since it was last
/// set up, who the players are; every death passes through it and kills by the player are announced.

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class BaseStatusNPC;
class HitEntity;
class SceneObject;

class EntityManager {
 public:
  static constexpr float CallOverallReloadTime = 2.0f;  ///< Least time between two alarms by one disturber (s).
  static constexpr float kSweptRagdollDeathDelay = 0.2f;  ///< Game s from a ragdoll sweep to the deaths it causes.

  /// Made on first use; lives for the whole process.
  static EntityManager& Instance();

  Event<HitEntity*> PlayerKillEvent;

  /// The first registered player that still exists.
  HitEntity* Player() const;
  void Register(HitEntity* enemy);
  void RegisterPlayer(HitEntity* player);
  /// Raises the kill event when the player dealt the last hit, then marks the entity killed.
  void OnDeath(HitEntity* enemy);
  /// Marks the entity killed with no kill announced: for a stand-in whose death is announced as its owner's.
  void MarkKilled(HitEntity* entity);
  bool EntityWasKilled(const HitEntity* entity) const;
  /// The nearest registered entity strictly inside the radius whose object lacks the tag.
  HitEntity* Find(const Vec3& pos, float radius, std::string_view ignoreTag) const;
  /// The living NPCs within the radius (inclusive) other than the player's side, in registration order; with
  /// `onPlayerSignlineOnly`, only those the player sees with nothing on the sight-blocking layers between.
  std::vector<BaseStatusNPC*> FindAllClosestNPCs(const Vec3& aroundPosition, float radius, bool onPlayerSignlineOnly);
  /// Tells the NPCs near the point who disturbed them: police always, the victim's friends too; at most once per
  /// `CallOverallReloadTime` for each disturber.
  void OverallAlarm(HitEntity* disturber, HitEntity* victim, const Vec3& position, float range);
  /// Returns the NPCs and the vehicles of every active registered entity within the radius to their pools (never a
  /// player; creatures stay), then the living ragdolls there.
  void ReturnToPoolAllEnemiesAroundPoint(const Vec3& point, float radius);
  /// The same walk for the police only: police NPCs, and police cars that the player does not drive; then the
  /// living ragdolls there. Those in the camera's view are called off and go once the view has left them.
  void ReturnToPoolAllPoliceEnemiesAroundPoint(const Vec3& point, float radius);
  /// A knocked-down body's ragdoll while it lies alive, until `UnregisterRagdoll`.
  void RegisterLivingRagdoll(HitEntity* ragdoll);
  void UnregisterRagdoll(HitEntity* ragdoll);
  bool IsLivingRagdoll(const HitEntity* ragdoll) const { return Contains(livingRagdolls, ragdoll); }
  /// Ends the living ragdolls whose object lies within the radius as corpses, `kSweptRagdollDeathDelay` later and
  /// credited to nobody; the player's own stays to get up. Records the sweep.
  void ReturnAllLivingRagdollsAroundPoint(const Vec3& point, float radius);
  std::pair<Vec3, float> LastRagdollSweep() const { return lastRagdollSweep; }

 private:
  /// Insertion-ordered sets: walks must not depend on addresses.
  static bool Contains(const std::vector<Ref<HitEntity>>& set, const HitEntity* e);
  static void Insert(std::vector<Ref<HitEntity>>& set, HitEntity* e);
  static void Erase(std::vector<Ref<HitEntity>>& set, const HitEntity* e);
  /// Sends home what `homeOf` names for each active registered entity within the radius (never a player), then the
  /// living ragdolls there. With `callOff`, what the player sees is handed to it instead, to see to its going home.
  void ReturnAroundPoint(const Vec3& point, float radius, SceneObject* (*homeOf)(HitEntity&),
                         void (*callOff)(SceneObject&) = nullptr);

  std::vector<Ref<HitEntity>> enemies;
  std::vector<Ref<HitEntity>> players;
  std::vector<Ref<HitEntity>> killedEntities;
  std::vector<Ref<HitEntity>> livingRagdolls;
  std::pair<Vec3, float> lastRagdollSweep{Vec3(0), 0.0f};
  std::map<ObjectId, double> overallCallers;  ///< Per disturber, the game time of its last alarm that went through.
};

}  // namespace bay
