/*
 * Runs the player's death from the first notice to the return of control. OnPlayerDie shows the
 * message, raises the death event and starts DeathRoutine, which fades the screen, clears the
 * surroundings, calls RessurectPlayer and restores the earlier menu panel. The cause is read from
 * the player's last damage type and last attacker, both for the message and for the respawn point,
 * so the two agree as long as those values stay unchanged in between. deadEventTriggered keeps a
 * second death from starting while the first is being played.
 */
#include "player/managers/player_die_manager.h"

#include "platform/physics/rigidbody.h"

#include "camera_input/controls/controls.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/entities/entity_manager.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/sound/sound_manager.h"
#include "services/ads/ads_manager.h"

namespace bay {

PlayerDieManager* PlayerDieManager::Instance() {
  if (!instance) instance = SceneObject::FindOfType<PlayerDieManager>(true);
  return instance.Get();
}

void PlayerDieManager::OnCreate() {
  // The first one created or found stays registered; a later one does not replace it.
  if (!instance) instance = this;
}

void PlayerDieManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

Player* PlayerDieManager::player() const {
  PlayerManager* manager = PlayerManager::Instance();
  return manager ? manager->Player.Get() : nullptr;
}

SceneObject* PlayerDieManager::GetSpecificRagdoll(DamageType lastDamageType) const {
  for (const RagdolChanger& changer : RagdolChangers)
    if (changer.LastHitDamageType == lastDamageType) return changer.ChangedRagdoll.Get();
  return nullptr;
}

// The fade leaves the black image opaque, so this must run before the next one: DeathRoutine would
// find the level already reached and skip its fade.
void PlayerDieManager::ResetPanel() {
  if (Image* black = Links.BlackScreen.Get()) black->color = Vec4(0, 0, 0, 0);
  if (Text* message = Links.DeadMessageText.Get()) message->text.clear();
}

void PlayerDieManager::OnPlayerDie() {
  if (deadEventTriggered) return;
  deadEventTriggered = true;
  // Before the message is set, since it also clears the text.
  ResetPanel();
  // The panel says where he will come round, so a sudden cut to another part of the city is no surprise.
  if (Text* message = Links.DeadMessageText.Get())
    if (Player* p = player()) message->SetText(DeadMessage(PlaceFor(*p)));
  PlayerDiedEvent.Raise(float(Time::Now()));
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    interactions->SwitchInOutVehicleButtons(false, false, false);
  if (FactionsManager* factions = FactionsManager::TryInstance()) {
    factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
    factions->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
  }
  StartRoutine(DeathRoutine());
}

static_assert(GameManager::kFadeInCoverRise < PlayerDieManager::kFadeInWait,
              "the cover is black before the clearing and the respawn");

Routine PlayerDieManager::DeathRoutine() {
  GameManager::SetGrayscale(true);
  SoundManager::Instance().SetGameSoundMute(true);
  MenuPanelManager* menus = Links.MenuManager.Get();
  // Read before the death panel opens, or the panel to return to would be the death panel itself.
  rememberedPanel = menus ? menus->CurrentPanel() : nullptr;
  if (menus && Links.DeadPanel) menus->OpenPanel(*Links.DeadPanel);

  // Counts in frames, not seconds: 0.1 per frame up to 1 takes about ten frames. FadeSpeed must be
  // above 0 for it to end. The image is fetched again on each pass, so its loss during the fade
  // simply ends the loop.
  while (Image* black = Links.BlackScreen.Get()) {
    if (black->color.w >= BlackScreenLevel) break;
    black->color = Vec4(0, 0, 0, black->color.w + FadeSpeed);
    co_await NextFrame();
  }

  co_await Seconds(kFirstWait);
  GameManager::fadeinImg = true;
  co_await Seconds(kFadeInWait);

  // The people and the vehicles round him go home under the black cover: the veil still shows the street, where
  // they vanished in plain view while he lay there.
  if (Player* p = player())
    EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(p->Owner().transform.Position(), kEnemyClearRadius);
  // Must follow the clearing, which is centred on the place where he fell; after the respawn it
  // would empty the surroundings of the respawn point instead. The flag drops only afterwards, so
  // a further call to OnPlayerDie up to then is ignored.
  RessurectPlayer();
  deadEventTriggered = false;
  if (menus && rememberedPanel) menus->OpenPanel(*rememberedPanel);
  Controls::SetControlsSubPanel(ControlsType::Character, 0);
  co_await Seconds(kRespawnWait);

  dieInCar = false;
  GameManager::fadeinImg = false;
}

// Water is tested first, so drowning leads to the port even when the last attacker was police.
// With no attacker on record, other causes lead to the hospital.
PlayerDieManager::RespawnPlace PlayerDieManager::PlaceFor(const Player& p) {
  if (p.LastDamageType == DamageType::Water) return RespawnPlace::Port;
  const HitEntity* attacker = p.LastHitOwner.Get();
  return attacker && attacker->faction == Faction::Police ? RespawnPlace::Police : RespawnPlace::Hospital;
}

const char* PlayerDieManager::DeadMessage(RespawnPlace place) {
  switch (place) {
    case RespawnPlace::Port:
      return "You will be pulled out of the water at the port.";
    case RespawnPlace::Police:
      return "The police are taking you to the station.";
    case RespawnPlace::Hospital:
      break;
  }
  return "You will come round at the hospital.";
}

// Not a plain lookup: it also takes the current weapon for the port and police cases, so it should
// be called once per death. A hospital return leaves the weapon alone.
SceneObject* PlayerDieManager::RespawnPoint(Player& p) {
  const RespawnPlace place = PlaceFor(p);
  if (place == RespawnPlace::Port) {
    if (LostWeaponAfterDead) p.LostCurrentWeapon();
    Vec3 at = p.Owner().transform.Position();
    // The first entry may be null; the loop then accepts the first port that exists, whatever its
    // distance. With ports at 300, 120 and 200 the second wins. No port at all gives nullptr.
    SceneObject* nearest = Ports.empty() ? nullptr : Ports.front().Get();
    float best = nearest ? Length(nearest->transform.Position() - at) : 0;
    for (const Ref<SceneObject>& port : Ports) {
      if (!port) continue;
      float d = Length(port->transform.Position() - at);
      if (!nearest || d < best) nearest = port.Get(), best = d;
    }
    return nearest;
  }
  if (place == RespawnPlace::Police) {
    if (LostWeaponAfterDead) p.LostCurrentWeapon();
    return PoliceRessurectPoint.Get();
  }
  return HospitalRessurectPoint.Get();
}

// One death can send several events: an explosion caused by police sends both the explosion and
// the police one. Without an attacker nothing is sent.
void PlayerDieManager::SendCauseEvents(const Player& p) const {
  const HitEntity* attacker = p.LastHitOwner.Get();
  if (!attacker) return;
  bool police = attacker->faction == Faction::Police;
  if (p.LastDamageType == DamageType::Explosion) AdsManager::SendFirebaseEevents("Death_By_Explosion");
  if (police) AdsManager::SendFirebaseEevents("Death_By_Police");
  if (p.LastDamageType == DamageType::Water) AdsManager::SendFirebaseEevents("Death_By_Water");
  if (p.LastDamageType != DamageType::Explosion && !police) AdsManager::SendFirebaseEevents("Death_By_NPC");
}

void PlayerDieManager::RessurectPlayer() {
  Player* p = player();
  if (!p) return;
  // The respawn point and the cause events are worked out after this call from the last damage
  // type and attacker, so Resurrect has to leave both in place.
  p->Resurrect();
  SceneObject* point = RespawnPoint(*p);
  SendCauseEvents(*p);
  // Without a point he comes back to life where he is.
  if (point) {
    // A jump, not a move: the body lands on the point at rest, with nothing of the way there swept.
    if (Rigidbody* body = p->MainRigidbody())
      body->Teleport(point->transform.Position(), point->transform.Rotation(), true);
    else
      p->Owner().transform.SetPositionAndRotation(point->transform.Position(), point->transform.Rotation());
    // The view was reset round the body where he fell; it starts again behind him here, or it would be drawn in
    // from the place of the death over the next frames.
    if (CameraManager* rig = CameraManager::Instance())
      if (CameraMode* mode = rig->GetCurrentCameraMode()) mode->Init();
  }
  GameManager::SetGrayscale(false);
  SoundManager::Instance().SetGameSoundMute(false);
  // Raised last, so that listeners find him already moved, with colour and sound back.
  PlayerResurrectEvent.Raise(float(Time::Now()));
}

}  // namespace bay
