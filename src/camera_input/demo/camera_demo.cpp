/*
 * Drives the demo scenes: switching camera modes, playing camera effects, choosing or spawning
 * characters, feeding custom input and showing help. Most actions go through the shared
 * `CameraManager` and do nothing to the camera when there is none. `DemoMain` funnels nearly all
 * its mode buttons through `Setup`, which sets the target, input preset and cursor before the
 * mode. The multiplayer and spawn helpers hand the rig a new target, and `HelpScreen` reads the
 * current mode each frame to pick its text.
 */
#include "camera_input/demo/camera_demo.h"

#include "camera_input/config/config.h"
#include "camera_input/input/demo_inputs.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/modes/top_down_camera_modes.h"
#include "camera_input/modes/vehicle_camera_mode.h"
#include "camera_input/utils/cursor_locking.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/system/application.h"
#include "player/character/human.h"

namespace bay {

void DemoMain::OnCreate() { Application::SetTargetFrameRate(60); }

void DemoMain::OnStart() {
  // An unassigned player falls back to the rig's own target, so `Setup` then hands the same object
  // back to the rig.
  if (!Player)
    if (CameraManager* rig = CameraManager::Instance()) Player = rig->CameraTarget;
  SetupThirdPerson();
}

// A negative `preset` leaves the current input preset in place, as the dead and debug views do.
// Running effects are stopped before the change, so a shake started in one mode does not carry on
// into the next. If the rig lacks `mode`, the target, preset and cursor have still been changed.
void DemoMain::Setup(Modes::Type mode, int preset, bool lockCursor) {
  CameraManager* rig = CameraManager::Instance();
  if (!rig) return;
  if (SceneObject* p = Player.Get()) rig->SetCameraTarget(p);
  if (preset >= 0) InputManager::Instance().SetInputPreset(static_cast<InputPreset>(preset));
  if (lockCursor)
    CursorLocking::Lock();
  else
    CursorLocking::Unlock();
  if (EffectManager* fx = EffectManager::Instance()) fx->StopAll();
  if (rig->HasMode(mode)) rig->SetMode(mode);
}

void DemoMain::SetupThirdPerson() { Setup(Modes::Type::ThirdPerson, static_cast<int>(InputPreset::ThirdPerson), true); }
void DemoMain::SetupFPS() { Setup(Modes::Type::FPS, static_cast<int>(InputPreset::FPS), true); }
void DemoMain::SetupRTS() { Setup(Modes::Type::RTS, static_cast<int>(InputPreset::RTS), false); }
void DemoMain::SetupRPG() { Setup(Modes::Type::RPG, static_cast<int>(InputPreset::RPG), false); }
void DemoMain::SetupOrbit() { Setup(Modes::Type::Orbit, static_cast<int>(InputPreset::Orbit), false); }
void DemoMain::SetupDead() { Setup(Modes::Type::Dead, -1, false); }
void DemoMain::SetupDebug() { Setup(Modes::Type::Debug, -1, true); }

void DemoMain::SetupLookAt() {
  // A random viewpoint round the player, looking at a random point near him; pressing again repeats it.
  CameraManager* rig = CameraManager::Instance();
  SceneObject* p = Player.Get();
  if (!rig || !p || !rig->HasMode(Modes::Type::LookAt)) return;
  // A static cast of a null pointer stays null, so the check before `LookAt` still holds if
  // `SetMode` returns nothing.
  auto* look = static_cast<LookAtCameraMode*>(rig->SetMode(Modes::Type::LookAt));
  Random& r = Random::Shared();
  Vec3 at = p->transform.Position() + Vec3(0, 1.2f, 0);
  Vec2 ring = r.InsideUnitCircle();
  // The extra 3, signed like `ring.x`, keeps the camera at least 3 units to one side of the
  // player. For a ring of (-0.5, 0.25), x is -4 - 3 = -7 and z is 2 + 3 = 5. The height is 2 to 6
  // above `at`, itself 1.2 above the player's position.
  Vec3 from = at + Vec3(ring.x * 8 + (ring.x < 0 ? -3.0f : 3.0f), r.Range(2.0f, 6.0f), ring.y * 8 + 3);
  Vec3 target = at + Vec3(r.Range(-1.0f, 1.0f), 0, r.Range(-1.0f, 1.0f));
  if (look) look->LookAt(from, target, 1.0f);
}

void DemoMain::ToggleDebugMarks() {
  CameraManager* rig = CameraManager::Instance();
  if (!rig) return;
  // Flipped only once a rig is known, so the flag stays in step with what the modes were told.
  debugMarks = !debugMarks;
  // Walks the enum by number, up to and including `ThirdPersonBig`; a kind added after it is not
  // reached until this bound is moved.
  for (int k = 0; k <= static_cast<int>(Modes::Type::ThirdPersonBig); ++k) {
    auto kind = static_cast<Modes::Type>(k);
    if (!rig->HasMode(kind)) continue;
    CameraMode& mode = rig->GetCameraModeByType(kind);
    mode.ShowTargetDummy = debugMarks;
    // The ring flag is declared by separate mode classes, not by `CameraMode`, so each class is
    // tried in turn; other modes get only the target dummy.
    if (auto* follow = dynamic_cast<ThirdPersonCameraMode*>(&mode)) follow->dbgRing = debugMarks;
    if (auto* chase = dynamic_cast<VehicleCameraMode*>(&mode)) chase->dbgRing = debugMarks;
    if (auto* rpg = dynamic_cast<RPGCameraMode*>(&mode)) rpg->dbgRing = debugMarks;
  }
}

// The match is exact and case-sensitive. False means that there is no effect manager or the name
// is unknown; in both cases nothing was played.
bool DemoMain::PlayEffect(const std::string& name) {
  EffectManager* fx = EffectManager::Instance();
  if (!fx) return false;
  // The menu's effects carry values that move the view visibly; the components' own are all zero.
  if (name == "Earthquake") {
    auto& e = fx->Create<Earthquake>();
    e.Size = 0.3f;
    e.Length = 2;
    e.Play();
  } else if (name == "Yes") {
    fx->Create(CameraEffects::Type::Yes)->Play();
  } else if (name == "No") {
    fx->Create(CameraEffects::Type::No)->Play();
  } else if (name == "FireKick") {
    fx->Create(CameraEffects::Type::FireKick)->Play();
  } else if (name == "Stomp") {
    auto& e = fx->Create<Stomp>();
    e.Mass = 1;
    e.Distance = 0.3f;
    e.Strength = 60;
    e.Damping = 4;
    e.Play();
  } else if (name == "Fall") {
    auto& e = fx->Create<Fall>();
    e.Mass = 1;
    e.Distance = 0.5f;
    e.Strength = 60;
    e.Damping = 6;
    e.Force = 0.05f;
    e.ForceFrames = 5;
    e.ImpactVelocity = 2;
    e.Play();
  } else if (name == "Explosion") {
    auto& e = fx->Create<ExplosionCFX>();
    e.Mass = 1;
    e.Distance = 1;
    e.Strength = 60;
    e.Damping = 5;
    SceneObject* cam = EffectManager::ViewCamera();
    Vec3 at = cam ? cam->transform.Position() : Vec3(0);
    Vec3 rnd = Random::Shared().InsideUnitSphere() * 2.0f;
    // The blast lies at height 0, within 2 units of the camera on the ground plane, or of the
    // origin without a camera. With the camera at (10, 5, -4) and an offset of 1 in x and -0.5 in
    // z, it lands at (11, 0, -4.5).
    e.position = {at.x + rnd.x, 0, at.z + rnd.z};
    e.Play();
  } else if (name == "Sprint") {
    auto& e = fx->Create<SprintShake>();
    e.Size = 0.05f;
    e.Play();
  } else {
    return false;
  }
  return true;
}

// Each direct child contributes at most one `Human`, and children without one are skipped. All
// start as remote, then the first is made local, so exactly one is local unless the list is empty.
void MultiplayerDemo::OnCreate() {
  Application::SetTargetFrameRate(60);
  players.clear();
  if (SceneObject* parent = playersParent.Get())
    for (Transform* child : parent->transform.Children())
      if (Human* h = child->Owner().GetInChildren<Human>(true)) {
        h->Remote = true;
        players.emplace_back(h);
      }
  if (!players.empty()) {
    currentPlayer = players.front();
    currentPlayer->Remote = false;
  }
}

// Relies on `OnCreate` having chosen the current player.
void MultiplayerDemo::OnStart() {
  CameraManager* rig = CameraManager::Instance();
  if (Human* h = currentPlayer.Get(); h && rig) rig->SetCameraTarget(&h->Owner());
}

// An index outside the list deselects everyone. With three players, index 1 sets `Remote` to true,
// false, true, and index -1 sets it to true for all three.
void MultiplayerDemo::SelectPlayer(int index) {
  bool chosen = index >= 0 && index < static_cast<int>(players.size());
  for (int i = 0; i < static_cast<int>(players.size()); ++i)
    if (Human* h = players[i].Get()) h->Remote = !chosen || i != index;
  // The camera keeps its previous target here, since there is no new player to follow.
  if (!chosen) {
    currentPlayer = nullptr;
    return;
  }
  currentPlayer = players[index];
  if (Human* h = currentPlayer.Get())
    if (CameraManager* rig = CameraManager::Instance()) rig->SetCameraTarget(&h->Owner());
}

// One character at a time: while the last one still exists the call returns false. A missing rig
// does not prevent the spawn, it only leaves the camera alone.
bool SpawnDespawn::Spawn() {
  SceneObject* prefab = CharacterControllerPrefab.Get();
  CameraManager* rig = cameraManager ? cameraManager.Get() : CameraManager::Instance();
  if (!prefab || CharacterControllerCurrent) return false;
  CharacterControllerCurrent = &Instantiate(*prefab, position, kQuatIdentity);
  if (rig) {
    // The target is set before the reset, so the mode restarts with the new character already in
    // place.
    rig->SetCameraTarget(CharacterControllerCurrent.Get());
    rig->ResetCameraMode();
  }
  return true;
}

void SpawnDespawn::Despawn() {
  SceneObject* current = CharacterControllerCurrent.Get();
  if (!current) return;
  // Read before the object is destroyed, so that the next `Spawn` puts the character where this
  // one stood. The rotation is not kept; `Spawn` uses identity.
  position = current->transform.Position();
  SceneObject::Destroy(*current);
  CharacterControllerCurrent = nullptr;
  if (CameraManager* rig = cameraManager ? cameraManager.Get() : CameraManager::Instance()) rig->ResetCameraMode();
}

void TestCustomInput::OnFrame() {
  InputManager& manager = InputManager::Instance();
  // Runs before any early return, so the input array is cleared each frame even when another
  // preset is current.
  manager.ResetInputArray();
  auto* custom = dynamic_cast<CustomInput*>(manager.GetInputPresetCurrent());
  Input* in = Input::Current();
  if (!custom || !in) return;
  if (float wheel = InputWrapper::GetAxis("Mouse ScrollWheel"); wheel != 0) custom->OnZoom(wheel);
  if (in->GetMouseButtonUp(MouseButton::Left)) custom->OnWaypoint(in->MousePosition());
  if (in->GetMouseButton(MouseButton::Left)) custom->OnPan(in->MousePosition());
}

void HelpScreen::OnFrame() {
  if (Input* in = Input::Current(); in && in->GetKeyDown(Key::H)) show = !show;
  // Accepts a mark from the previous frame too, because this may run before `OnDebugGui` in the
  // same frame. With the last mark at 99, frame 100 still counts the windows as up and frame 101
  // does not.
  const bool windowsUp = debugFrame >= Time::FrameCount() - 1;
  if (Text* t = Label.Get()) {
    t->Owner().SetActive(show && !windowsUp);
    // The text is rebuilt each frame while help is on, so it follows a change of camera mode
    // without being told.
    if (show) t->text = Show(false);
  }
  // The view in use offers its tuning window among the debug windows; the others keep theirs closed.
  if (CameraManager* rig = CameraManager::Instance())
    if (CameraMode* mode = rig->GetCurrentCameraMode()) {
      mode->EnableLiveGUI = showLiveGUI;
      if (Config* c = mode->Configuration()) {
        c->WindowPos = showLiveGUIPos;
        c->WindowSize = showLiveGUISize;
      }
    }
}

// Only records the frame; `OnFrame` compares it to hide the help label while debug windows are
// being drawn.
void HelpScreen::OnDebugGui() { debugFrame = Time::FrameCount(); }

// With `dieInfo` set, the resurrect hint is the whole text. Otherwise the common keys come first
// and the current mode adds its own lines.
std::string HelpScreen::Show(bool dieInfo) {
  if (dieInfo) return "Press 'R' to resurect player.";
  std::string text = "Press Tab to lock mouse cursor\nPress Escape to unlock it\n";
  text += "Press 'H' to show/hide this window\n\n";
  CameraManager* rig = CameraManager::Instance();
  CameraMode* m = rig ? rig->GetCurrentCameraMode() : nullptr;
  // A missing rig or mode counts as `None`, which falls to the default and leaves just the common
  // keys; so does a mode without a case here, such as `FPS`.
  switch (m ? m->Type() : Modes::Type::None) {
    case Modes::Type::ThirdPerson:
      text += "WASD - move around the scene\n";
      text += "Right mouse button - Aim\n";
      text += "Left mouse button - Shoot\n";
      text += "Space - jump\n";
      text += "C - crouch\n";
      text += "LShift - Sprint\n";
      text += "CapsLock - Walk\n";
      text += "----------------------------\n";
      text += "You can use gamepad as well!\n";
      break;
    case Modes::Type::RTS:
      text += "Use Right mouse button to set waypoint position.\n";
      text += "Use Right mouse button to attack enemies.\n";
      text += "To move the camera move your mouse to screen.\nborder, use WSAD or drag the scene.\n";
      text += "Use Mouse scrollwheel to zoom the camera.\n";
      text += "Use '[' and ']' to rotate the camera.\n";
      break;
    case Modes::Type::RPG:
      text += "Use Right mouse button to set waypoint position.\n";
      text += "Use Right mouse button to attack enemies.\n";
      text += "Use Mouse scrollwheel to zoom the camera.\n";
      text += "Use '[' and ']' to rotate the camera.\n";
      break;
    case Modes::Type::LookAt:
      text += "Randomly choose camera position and target.\n";
      text += "You can click on LookAt button again to repeat\nthe process.\n";
      break;
    case Modes::Type::Orbit:
      text += "Use Right mouse button to rotate the camera.\n";
      text += "Use Left right mouse button to pan the camera.\n";
      text += "Use Mouse scrollwheel to zoom the camera.\n";
      text += "Use Middle mouse double-click button to reset camera target\n";
      break;
    case Modes::Type::Dead:
      text += "Camera without controls, just rotating around\ncharacter.\n";
      break;
    default:
      break;
  }
  return text;
}

}  // namespace bay
