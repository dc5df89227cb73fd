#include "player/managers/player_debug.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/debug_gui.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"

namespace bay {

namespace {
void KillCurrentPlayer() {
  if (PlayerManager* m = PlayerManager::Instance())
    if (Player* p = m->GetPlayer()) p->Die();
}
}  // namespace

Player* PlayerHealthInfinite::FetchPlayer() {
  if (PlayerManager* m = PlayerManager::Instance()) player = Ref<Player>(m->GetPlayer());
  return player.Get();
}

void PlayerHealthInfinite::AddHealth() {
  Log::Info("here health");
  if (Player* p = FetchPlayer()) {
    float v = static_cast<float>(healthForAdd);
    p->Health.Setup(v, v);
  }
}

void PlayerHealthInfinite::KillPlayer() { KillCurrentPlayer(); }

void PlayerHealthInfinite::AddExperience() { FetchPlayer(); }

void PlayerHealthInfinite::OnDebugGui() {
  if (Gui::Begin("Debug tools")) {
    if (Gui::CollapsingHeader("Player")) {
      if (Gui::Button("Infinite health")) AddHealth();
      Gui::SameLine();
      if (Gui::Button("Kill")) KillPlayer();
    }
  }
  Gui::End();
}

void PlayerKiller::OnFrame() {
  Input* in = Input::Current();
  if (in && in->GetKeyDown(KillKey)) KillPlayer();
}

void PlayerKiller::KillPlayer() { KillCurrentPlayer(); }

void PlayerSwitchTest::StartTest() {
  PlayerManager* m = PlayerManager::Instance();
  if (!m || !NewPlayerPref) return;
  m->SwitchPlayer(*NewPlayerPref);
  testStart = true;
}

void PlayerSwitchTest::StopTest() {
  if (PlayerManager* m = PlayerManager::Instance()) m->ResetPlayer();
  testStart = false;
}

void PlayerSwitchTest::OnDebugGui() {
  if (!NewPlayerPref) return;
  if (Gui::Begin("Debug tools")) {
    if (Gui::CollapsingHeader("Character switch")) {
      if (Gui::Button(testStart ? "Back to the hero" : "Switch character")) testStart ? StopTest() : StartTest();
    }
  }
  Gui::End();
}

bool OneFrameFixedUpdate::IsSameFrameCountFrame() {
  if (Time::FrameCount() == _prevFrame) {
    ++_fixedCounts;
    return true;
  }
  _fixedCounts = 1;
  _prevFrame = Time::FrameCount();
  return false;
}

bool OneFrameFixedUpdate::IsSameFrame() {
  if (Time::FrameCount() == _prevFrame) return true;
  _fixedCounts = 1;
  _prevFrame = Time::FrameCount();
  return false;
}

}  // namespace bay
