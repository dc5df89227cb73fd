/*
 * Holds the table of input slots and keeps it filled from the active preset. GameUpdate passes the
 * device mode to InputWrapper, clears old slots if the preset asks for it, brings the preset in
 * line with the setting and then lets it write through SetInput. Slots are indexed by the numeric
 * value of InputType, which the table setup, the group switches and the lookups share. CustomInput
 * puts values into the same table from outside the preset's update.
 */
#include "camera_input/input/input_manager.h"

#include <algorithm>
#include <stdexcept>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/controls/controls.h"
#include "camera_input/input/demo_inputs.h"
#include "camera_input/rig/camera_instance.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/utils/camera_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/touch/mobile_controls.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace bay {

void GameInput::SetInput(InputTable& inputs, InputType type, InputSlot::Value value) {
  InputSlot& s = inputs[static_cast<int>(type)];
  // A disabled slot is left as it was: neither its value nor its Valid mark changes.
  if (!s.Enabled) return;
  s.value = std::move(value);
  s.Valid = true;
}

void ThirdPersonInput::UpdateInput(InputTable& inputs) {
  Vec2 rotate(Controls::GetAxis("Horizontal_R"), Controls::GetAxis("Vertical_R"));
  Input* in = Input::Current();
  // The mouse stands in for the stick only while the stick is at rest and the cursor is captured.
  if (rotate.x * rotate.x + rotate.y * rotate.y < kSmallest && in && in->CursorCaptured())
    rotate = Vec2(Controls::GetAxis("Mouse X"), Controls::GetAxis("Mouse Y"));
  SetInput(inputs, InputType::Rotate, rotate);
  SetInput(inputs, InputType::Reset, Controls::GetButton("Reset"));
  padFilter.AddSample(Vec2(Controls::GetAxis("Horizontal"), Controls::GetAxis("Vertical")));
  SetInput(inputs, InputType::Move, padFilter.GetValue());
  struct Button {
    InputType type;
    const char* name;
  };
  static constexpr Button kButtons[] = {
      {InputType::Aim, "Aim"},      {InputType::Fire, "Fire"},       {InputType::Crouch, "Crouch"},
      {InputType::Walk, "Walk"},    {InputType::Jump, "Jump"},       {InputType::Sprint, "Sprint"},
      {InputType::MeleeArm, "Jab"}, {InputType::MeleeFoot, "Cross"}, {InputType::ShootRope, "ShootRope"},
      {InputType::Fly, "Fly"},      {InputType::Action, "Action"}};
  // Released buttons are written as false too, so an enabled slot counts as valid whether or not
  // its button is down.
  for (const Button& b : kButtons) SetInput(inputs, b.type, Controls::GetButton(b.name));
}

bool GameInput::FindWaypointPosition(Vec2 screen, Vec3& pos) {
  pos = Vec3(0);
  CameraManager* rig = CameraManager::Instance();
  if (!rig) return false;
  Ray ray = ViewLens::Of(rig->Camera()).ScreenPointToRay(screen);
  std::vector<RaycastHit> hits = Physics::RaycastAll(ray.origin, ray.direction);
  if (hits.empty()) return false;
  // The loop below takes the first hit that fits, so the hits must be ordered from near to far.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  CameraCollision* collision = CameraCollision::Instance();
  for (const RaycastHit& h : hits) {
    if (!h.collider) continue;
    // Without a CameraCollision instance the collider's trigger flag decides. Triggers are passed
    // over: with a trigger at 3, a wall at 5 and another at 9, the point on the wall at 5 is
    // taken.
    CollisionClass k = collision ? collision->GetCollisionClass(*h.collider)
                                 : (h.collider->IsTrigger() ? CollisionClass::Trigger : CollisionClass::Collision);
    if (k != CollisionClass::Collision) continue;
    pos = h.point;
    break;
  }
  return true;
}

void CustomInput::OnWaypoint(Vec2 pointer) {
  Vec3 at;
  if (FindWaypointPosition(pointer, at)) Push(InputType::WaypointPos, at);
}

// Without a manager there is no table to write to, and the value is dropped.
void CustomInput::Push(InputType type, InputSlot::Value v) {
  InputManager* m = InputManager::Existing();
  if (!m) return;
  InputSlot& s = m->GetInputArray()[static_cast<int>(type)];
  s.value = std::move(v);
  s.Valid = true;
}

void InputManager::OnCreate() {
  instance = Ref<InputManager>(this);
  // Slot i is given type i, the match that every lookup by type relies on.
  for (int i = 0; i < kInputSlotCount; ++i) inputs[i] = InputSlot{false, static_cast<InputType>(i), {}, false};
  SetInputPreset(inputPreset);
  for (InputSlot& s : inputs) s.Enabled = true;
}

void InputManager::OnStart() {
  if (!forceDevicePreset) return;
  // The touch layer answers the demo presets where the mouse is a finger (a touch screen); where the mouse looks
  // round they keep reading the keys and the mouse.
  Input* in = Input::Current();
  // Mobile mode is chosen when an input exists and its mouse does not look round; with no input at
  // all it stays off.
  MobileInput = in && !in->MouseLook();
  // A scene that carries the layer has it running; one that has none is not given an empty one.
  if (MobileControls* layer = SceneObject::FindOfType<MobileControls>(true)) {
    layer->Owner().SetActive(true);
    layer->SetEnabled(true);
  }
  SetInputPreset(InputPreset::ThirdPerson);
}

// Tries the remembered instance, then one found in the scene, which it remembers, and only then
// creates a new one.
InputManager& InputManager::Instance() {
  if (InputManager* m = instance.Get()) return *m;
  if (InputManager* m = SceneObject::FindOfType<InputManager>(true)) {
    instance = Ref<InputManager>(m);
    return *m;
  }
  return CameraInstance::CreateInstance<InputManager>("CameraInput");
}

void InputManager::SetInputPreset(InputPreset preset) {
  std::vector<GameInput*> presets;
  Owner().GetAllInChildren(presets, true);
  for (GameInput* g : presets) {
    // The search also returns presets on child objects, so those with another owner are skipped.
    // The first match becomes current; if none fits, both the running preset and the setting stay
    // as they were.
    if (&g->Owner() != &Owner() || g->PresetType() != preset) continue;
    currInput = Ref<GameInput>(g);
    inputPreset = preset;
    return;
  }
}

void InputManager::EnableInputGroup(InputGroup group, bool status) {
  // This range is empty, so None falls through and the loop changes nothing.
  int from = 0, to = -1;
  switch (group) {
    case InputGroup::CameraMove:
      // Both ends are included and the groups are runs of neighbouring InputType values, so moving
      // or inserting a type can change which group it belongs to.
      from = 0, to = static_cast<int>(InputType::Aim);
      break;
    case InputGroup::Character:
      from = static_cast<int>(InputType::Fire), to = static_cast<int>(InputType::Action);
      break;
    case InputGroup::All:
      from = 0, to = kInputSlotCount - 1;
      break;
    case InputGroup::None:
      break;
  }
  for (int i = from; i <= to; ++i) inputs[i].Enabled = status;
}

void InputManager::ResetInputArray() {
  // Only the Valid marks are cleared; old values stay in the slots, so readers have to check
  // Valid.
  for (InputSlot& s : inputs) s.Valid = false;
}

const InputSlot& InputManager::GetInput(InputType type) const {
  // Checked by hand because a cast integer can lie outside the enum; a bad type throws instead of
  // reading past the table.
  int i = static_cast<int>(type);
  if (i < 0 || i >= kInputSlotCount) throw std::out_of_range("input slot out of range");
  return inputs[i];
}

void InputManager::GameUpdate() {
  IsValid = true;
  // Must come before UpdateInput, since the demo presets read through the wrapper in the same
  // call.
  InputWrapper::Mobile = MobileInput;
  GameInput* preset = currInput.Get();
  if (!preset) return;
  if (preset->ResetInputArray()) ResetInputArray();
  if (preset->PresetType() != inputPreset) {
    SetInputPreset(inputPreset);
    // The switch may have replaced the current preset, so the pointer is fetched again. If no
    // preset of the wanted kind exists, the old one carries on.
    preset = currInput.Get();
    if (!preset) return;
  }
  preset->UpdateInput(inputs);
}

}  // namespace bay
