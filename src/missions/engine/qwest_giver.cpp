#include "missions/engine/qwest_giver.h"

#include <algorithm>
#include <cmath>

#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/time.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {

namespace {

bool Listed(const std::vector<Qwest*>& list, const Qwest* qwest) {
  return std::find(list.begin(), list.end(), qwest) != list.end();
}

}  // namespace

void QwestGiver::OnStart() { Place(); }

void QwestGiver::OnFrame() {
  // Counted in real time: a job's lines hold the game, and he must not linger over a job ended meanwhile.
  wait -= Time::UnscaledDelta();
  if (wait <= 0) Place();
  FaceTheHero();
}

void QwestGiver::Place() {
  wait = kCheckInterval;
  SceneObject* figure = Figure.Get();
  if (!figure) return;
  GameEventManager* events = GameEventManager::TryInstance();
  const DialogManager* dialogs = DialogManager::TryInstance();
  const bool speaking = dialogs && dialogs->Playing();
  const Stand* in = nullptr;
  for (const Stand& s : Stands) {
    Qwest* qwest = events ? events->FindQwest(s.QwestName) : nullptr;
    if (qwest && Waits(*qwest, *events, speaking)) {
      in = &s;
      break;
    }
  }
  if (in) figure->transform.SetPosition(in->Position);
  if (figure->ActiveSelf() != (in != nullptr)) figure->SetActive(in != nullptr);
}

bool QwestGiver::Waits(const Qwest& qwest, const GameEventManager& events, bool speaking) {
  if (Listed(events.AvailableQwests(), &qwest)) {
    if (steppedOffFrom == &qwest) steppedOffFrom = nullptr;
    return true;
  }
  if (!Listed(events.ActiveQwests, &qwest) || steppedOffFrom == &qwest) return false;
  // Once the job's opening lines are spoken he steps off for good: by the light he stood behind a hero who fought
  // there, between him and the camera.
  if (speaking) return true;
  steppedOffFrom = &qwest;
  return false;
}

void QwestGiver::FaceTheHero() {
  SceneObject* figure = Figure.Get();
  PlayerInteractionsManager* hero = PlayerInteractionsManager::Instance();
  if (!figure || !figure->ActiveSelf() || !hero) return;
  Vec3 to = hero->GetPlayerPosition() - figure->transform.Position();
  to.y = 0;
  if (Length(to) < 0.1f || Length(to) > kFaceRange) return;
  Quat facing = QuatFromEuler(Vec3(0, std::atan2(to.x, to.z) * kRad2Deg, 0));
  figure->transform.SetRotation(RotateTowards(figure->transform.Rotation(), facing, kTurnRate * Time::Delta()));
}

}  // namespace bay
