#include "runtime/hub/game_manager.h"

#include "camera_input/rig/camera_manager.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "services/ads/ads_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

namespace {
constexpr std::string_view kReviveMrec = "revive_mrec";
constexpr std::string_view kReviveRewardedEvent = "Player_Health_Revived_Rewarded_Video";

Player* CurrentPlayer() {
  PlayerManager* manager = PlayerManager::Instance();
  return manager ? manager->Player.Get() : nullptr;
}
}  // namespace

void GameManager::OpenReviveOffer(const Vec3& playerPosition, bool withMrec) {
  Time::SetScale(0);
  playerDeathRewardedPanel = true;
  if (withMrec) AdsManager::ShowMrec(kReviveMrec);
  playerPos = playerPosition;
}

void GameManager::GiveRewardPlayerHealth() {
  AdsManager::HideMrec();
  Time::SetScale(1);
  playerDeathRewardedPanel = false;
  watchVideoHealthBtn = false;
  if (Player* p = CurrentPlayer()) p->AddHealth(QuorvRemoteConfig::player_max_health);
  AdsManager::SendFirebaseEevents(kReviveRewardedEvent);
}

void GameManager::ShowPlayerHealthInterstatialVideo() {
  Time::SetScale(1);
  playerDeathRewardedPanel = false;
  if (Player* p = CurrentPlayer()) p->OnDieAction(false);
  AdsManager::HideMrec();
}

void GameManager::SetGrayscale(bool on) {
  Camera* camera = nullptr;
  if (CameraManager* rig = CameraManager::Instance()) camera = rig->Camera().Get<bay::Camera>();
  if (!camera) camera = Camera::Main();
  if (camera) camera->filter.grayscale = on ? 1.0f : 0.0f;
}

void GameManager::ResetScene() {
  playerPos = Vec3(0);
  playerDeathRewardedPanel = fadeinImg = false;
  watchVideoHealthBtn = watchVideoStaminaBtn = watchVideoPoliceBtn = true;
}

}  // namespace bay
