/*
 * Lets a tester change the player from debug buttons or a key, and drives a simple body through
 * the camera modes. The health, kill and switch tools act on whichever player PlayerManager
 * currently reports, and their two panels draw into a window of the same title. The dummy reads
 * clicks in its late frame and moves in the physics step, with targetPos carrying the clicked
 * point from one to the other. The frame counter at the end stands alone and depends only on
 * Time::FrameCount.
 */
#include "player/managers/player_debug.h"

#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/debug_gui.h"
#include "player/character/human.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"

namespace bay {

namespace {
void KillCurrentPlayer() {
  if (PlayerManager* m = PlayerManager::Instance())
    if (Player* p = m->GetPlayer()) p->Die();
}
}  // namespace

// Asks the manager again on each use, because a character switch changes who the player is;
// without a manager the last one fetched is kept.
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
  // Set only once the switch has been asked for, so a missing manager or template leaves the
  // button offering the switch.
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

void DummyPlayer::OnStart() {
  if (CameraManager* rig = CameraManager::Instance())
    cam = rig->ViewCamera ? rig->ViewCamera.Get() : &rig->Owner();
  inputManager = InputManager::Existing();
  // Starting on its own position keeps it standing until a first click, instead of walking off to
  // the origin.
  targetPos = GetTransform().Position();
}

bool DummyPlayer::TakesClicks() const {
  const bay::InputManager* input = inputManager.Get();
  CameraManager* rig = CameraManager::Instance();
  CameraMode* mode = rig ? rig->GetCurrentCameraMode() : nullptr;
  if (!input || !input->IsValid || !mode) return false;
  if (const Human* human = Owner().Get<Human>(); human && human->Remote) return false;
  return mode->Type() == Modes::Type::RTS || mode->Type() == Modes::Type::RPG;
}

void DummyPlayer::OnLateFrame() {
  if (TakesClicks()) TakeWaypoint();
}

// Uses inputManager unchecked, so callers must have tested it first, as TakesClicks and
// OnPhysicsStep do. A slot that is invalid or holds something other than a Vec3 leaves the old
// target in force.
void DummyPlayer::TakeWaypoint() {
  if (const InputSlot& waypoint = inputManager->GetInput(InputType::WaypointPos); waypoint.Valid)
    if (const Vec3* at = std::get_if<Vec3>(&waypoint.value)) targetPos = *at;
}

void DummyPlayer::OnPhysicsStep() {
  bay::InputManager* input = inputManager.Get();
  CameraManager* rig = CameraManager::Instance();
  CameraMode* mode = rig ? rig->GetCurrentCameraMode() : nullptr;
  if (!input || !input->IsValid || !mode) return;
  // Of several stand-ins only the chosen one answers the controls; the others are driven from outside.
  if (const Human* human = Owner().Get<Human>(); human && human->Remote) return;
  switch (mode->Type()) {
    case Modes::Type::ThirdPerson:
      ThirdPersonControl();
      break;
    case Modes::Type::RTS:
      // Outside code may be feeding the strategy view through its own preset; that one is left in place.
      // The strategy view keeps its own preset (or the one outside code feeds) and walks to the clicked point.
      if (input->inputPreset != InputPreset::Custom) input->SetInputPreset(InputPreset::RTS);
      WalkToTarget();
      break;
    case Modes::Type::RPG:
      input->SetInputPreset(InputPreset::RPG);
      WalkToTarget();
      break;
    default:
      break;
  }
}

void DummyPlayer::ThirdPersonControl() {
  bay::InputManager& input = *inputManager;
  input.SetInputPreset(InputPreset::ThirdPerson);
  SceneObject* view = cam.Get();
  CameraManager* rig = CameraManager::Instance();
  CameraMode* mode = rig ? rig->GetCurrentCameraMode() : nullptr;
  if (!view || !mode) return;
  Vec3 forward = view->transform.Forward();
  // Flattened and scaled back to length 1, so a camera tilted down neither slows the walk nor
  // pushes it into the ground; a view straight down gives no forward at all.
  forward.y = 0;
  forward = Length(forward) > 0.00001f ? Normalize(forward) : kVec3Zero;
  Vec2 stick = input.GetInput<Vec2>(InputType::Move, Vec2(0));
  Vec3 move = forward * stick.y + view->transform.Right() * stick.x;
  // Caps the diagonal: a stick at (1, 1) would otherwise move about 1.41 times as fast as one
  // pushed straight.
  if (float l = Length(move); l > 1) move /= l;
  if (input.GetInput<bool>(InputType::Walk, false)) move *= kWalkFactor;
  bool aiming = input.GetInput<bool>(InputType::Aim, false);
  // Sprint needs a move longer than about 0.71. The walk key has already halved it to at most 0.5,
  // squared 0.25, so walking rules sprint out.
  if (Dot(move, move) > kSprintMoveSqr && input.GetInput<bool>(InputType::Sprint, false)) {
    move *= kSprintFactor;
    mode->SetCameraConfigMode("Sprint");
  } else {
    mode->SetCameraConfigMode(aiming ? "Aim" : "Default");
  }
  Transform& t = GetTransform();
  // The step is per physics step and not scaled by time: a full stick covers 0.1 units, or 0.15 in
  // a sprint.
  t.SetPosition(t.Position() + move * kStepFactor);
  if (Dot(move, move) > 0) t.SetRotation(LookRotation(Normalize(move), kVec3Up));
  // Comes after the turn towards the move and overrides it, so that while aiming it faces where
  // the camera looks and can sidestep.
  if (aiming && Dot(forward, forward) > 0) t.SetRotation(LookRotation(forward, kVec3Up));
}

void DummyPlayer::WalkToTarget() {
  TakeWaypoint();
  Transform& t = GetTransform();
  Vec3 to = targetPos - t.Position();
  // The step is the remaining way times the frame time, so it slows as it nears: 10 units off with
  // a delta of 0.02 it moves 0.2. Stopping within 1 unit ends what would otherwise be an endless
  // creep.
  if (Dot(to, to) <= kArrivedDistanceSqr) return;
  Vec3 flat(to.x, 0, to.z);
  if (Dot(flat, flat) > 0) t.SetRotation(LookRotation(Normalize(flat), kVec3Up));
  t.SetPosition(t.Position() + to * Time::Delta());
  if (Rigidbody* body = Owner().Get<Rigidbody>()) body->MovePosition(t.Position());
}

// Meant for one call per physics step: the first call in a frame returns false with the count at
// 1, the second returns true with the count at 2.
bool OneFrameFixedUpdate::IsSameFrameCountFrame() {
  if (Time::FrameCount() == _prevFrame) {
    ++_fixedCounts;
    return true;
  }
  _fixedCounts = 1;
  _prevFrame = Time::FrameCount();
  return false;
}

// Shares _prevFrame with the counting variant, so whichever is called first in a frame makes the
// other report the same frame.
bool OneFrameFixedUpdate::IsSameFrame() {
  if (Time::FrameCount() == _prevFrame) return true;
  _fixedCounts = 1;
  _prevFrame = Time::FrameCount();
  return false;
}

}  // namespace bay
