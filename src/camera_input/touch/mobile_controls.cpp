/*
 * Runs a scene's on-screen controls and answers input queries by name. OnFrame refreshes the
 * fingers first and then lets the controls read them; the getters look a control up by its input
 * key and return what that update left in it. The controls are components of the owner object,
 * gathered anew on each call. Loading a layout replaces the whole set, with the Type field
 * choosing the class of each entry. GetPan also decides whether GetZoom and GetRotation answer, so
 * it belongs before them in a frame.
 */
#include "camera_input/touch/mobile_controls.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "camera_input/config/config.h"
#include "camera_input/rig/camera_instance.h"
#include "camera_input/utils/text_faults.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

void MobileControls::OnCreate() { instance = Ref<MobileControls>(this); }

// Cleared only by the registered object, so destroying an older one leaves its successor in place.
void MobileControls::OnDestroy() {
  if (instance.Get() == this) instance = Ref<MobileControls>();
}

MobileControls& MobileControls::Instance() {
  if (MobileControls* m = instance.Get()) return *m;
  if (MobileControls* m = SceneObject::FindOfType<MobileControls>(true)) {
    instance = Ref<MobileControls>(m);
    return *m;
  }
  return CameraInstance::CreateInstance<MobileControls>("MobileControls");
}

// The controls hold a raw pointer to the processor, so replacing it has to hand the new one to
// each of them.
void MobileControls::Initialize() {
  touchProcessor = std::make_unique<touch::TouchProcessor>(touch::kTrackedFingers);
  for (BaseControl* c : GetControls()) c->Init(touchProcessor.get());
}

void MobileControls::OnFrame() {
  if (!touchProcessor) Initialize();
  touchProcessor->Update();
  for (BaseControl* c : GetControls()) c->GameUpdate();
}

// Leaves out controls marked destroyed, which may still be among the components. The list is a
// separate copy, so callers can remove controls while walking it.
std::vector<MobileControls::BaseControl*> MobileControls::GetControls() const {
  std::vector<BaseControl*> out;
  for (const auto& c : Owner().Components())
    if (auto* b = dynamic_cast<BaseControl*>(c.get()); b && !b->IsDestroyed()) out.push_back(b);
  return out;
}

// The first match in component order wins whatever its type, so a Zoom behind a Button of the same
// key is not found.
bool MobileControls::TryGetControl(const std::string& key, BaseControl*& control) const {
  control = nullptr;
  if (key.empty()) return false;
  for (BaseControl* c : GetControls())
    if (c->InputKey0 == key || c->InputKey1 == key) {
      control = c;
      return true;
    }
  return false;
}

float MobileControls::GetAxis(const std::string& key) const {
  BaseControl* c = nullptr;
  if (!TryGetControl(key, c)) return 0;
  if (c->Type() != ControlType::Stick && c->Type() != ControlType::CameraPanel) return 0;
  Vec2 v = c->GetInputAxis();
  return key == c->InputKey0 ? v.x : v.y;
}

bool MobileControls::GetButton(const std::string& key) const {
  BaseControl* c = nullptr;
  return TryGetControl(key, c) && c->Type() == ControlType::Button && static_cast<Button*>(c)->Pressed();
}
bool MobileControls::GetButtonDown(const std::string& key) const {
  BaseControl* c = nullptr;
  return TryGetControl(key, c) && c->Type() == ControlType::Button &&
         static_cast<Button*>(c)->State == Button::ButtonState::Begin;
}
// A hold longer than HoldTimeout without HoldDrag ends in None and so is not reported here.
bool MobileControls::GetButtonUp(const std::string& key) const {
  BaseControl* c = nullptr;
  return TryGetControl(key, c) && c->Type() == ControlType::Button &&
         static_cast<Button*>(c)->State == Button::ButtonState::End;
}

float MobileControls::GetZoom(const std::string& key) const {
  BaseControl* c = nullptr;
  if (isPanning || !TryGetControl(key, c) || c->Type() != ControlType::Zoom || !c->Active) return 0;
  return static_cast<Zoom*>(c)->ZoomDelta;
}

float MobileControls::GetRotation(const std::string& key) const {
  BaseControl* c = nullptr;
  if (isPanning || !TryGetControl(key, c) || c->Type() != ControlType::Rotate || !c->Active) return 0;
  return static_cast<Rotate*>(c)->RotateAngle;
}

// The answer is a position, and zero also stands for no pan. Each call sets isPanning, so asking
// for an unknown key lets zoom and rotation answer again.
Vec2 MobileControls::GetPan(const std::string& key) {
  BaseControl* c = nullptr;
  if (TryGetControl(key, c) && c->Type() == ControlType::Pan && c->Active && c->Operations >= 4) {
    isPanning = true;
    return static_cast<Pan*>(c)->PanPosition;
  }
  isPanning = false;
  return Vec2(0);
}

MobileControls::BaseControl* MobileControls::AddControl(ControlType type) {
  BaseControl* c = nullptr;
  switch (type) {
    case ControlType::Stick: c = &Owner().Add<touch::Stick>(); break;
    case ControlType::CameraPanel: c = &Owner().Add<touch::CameraPanel>(); break;
    case ControlType::Button: c = &Owner().Add<Button>(); break;
    case ControlType::Zoom: c = &Owner().Add<Zoom>(); break;
    case ControlType::Rotate: c = &Owner().Add<Rotate>(); break;
    case ControlType::Pan: c = &Owner().Add<Pan>(); break;
    case ControlType::None: return nullptr;
  }
  // Before the first frame there is no processor yet; Initialize connects such controls later.
  if (c && touchProcessor) c->Init(touchProcessor.get());
  return c;
}

JsonValue MobileControls::Serialize() const {
  JsonValue root = JsonValue::Object();
  int i = 0;
  for (BaseControl* c : GetControls()) root.Add(std::to_string(i++), c->SerializeJSON());
  return root;
}

void MobileControls::Deserialize(const JsonValue& map, const std::string& source) {
  for (BaseControl* c : GetControls()) RemoveControl(*c);
  LeftPanelIndex = RightPanelIndex = 0;
  // The old controls are removed by now, so a value that is no object leaves none; LoadLayout
  // checks for that beforehand.
  if (!map.IsObject()) return;
  TextFaults faults(source);
  // This points at a local, so the earlier value must be put back before returning; an early
  // return from the loop would leave a dangling pointer.
  TextFaults* outer = std::exchange(touch::layoutFaults, &faults);
  size_t made = 0;
  for (const auto& [index, entry] : map.Members()) {
    // An entry that is no object gets 0, which fails the range test just as an unknown type does.
    int type = entry.IsObject() ? touch::LayoutInt(entry, "Type", 0) : 0;
    if (type < 1 || type > 6) {
      faults.Warn("entry \"{}\" is no control and is skipped", index);
      continue;
    }
    // Each control reads the fingers every frame: a text of thousands is damaged, not a layout.
    if (made == kMaxControls) {
      faults.Warn("entry \"{}\" is one more control than the {} a layout may hold; the rest are skipped", index,
                  kMaxControls);
      break;
    }
    if (BaseControl* c = AddControl(static_cast<ControlType>(type))) {
      c->DeserializeJSON(entry);
      ++made;
    }
  }
  touch::layoutFaults = outer;
}

bool MobileControls::LoadLayout(Layout layout) {
  // Indexed by the number of the Layout value, so the order here has to follow that enum.
  static constexpr const char* kNames[] = {"Empty", "FPS", "Orbit", "RPG", "RTS", "ThirdPerson"};
  std::string name = fmt::format("Config/MobileLayouts/{}Layout", kNames[static_cast<int>(layout)]);
  std::optional<std::string> text = TextAssets::Load(name);
  if (!text) return false;
  JsonValue doc;
  try {
    doc = json::Parse(*text);
  } catch (const JsonParseError& e) {
    Log::Warning("touch layout {}: not readable ({}); the controls stay as they are", name, e.what());
    return false;
  }
  if (!doc.IsObject()) {
    Log::Warning("touch layout {}: holds no map of controls; the controls stay as they are", name);
    return false;
  }
  Deserialize(doc, "touch layout " + name);
  // True says the text was a map of entries; single entries may still have been skipped.
  return true;
}

// AddControl returns null only for None or an unlisted number, so the result is dereferenced
// without a test.
MobileControls::Button& MobileControls::CreateButton(const std::string& name) {
  auto& b = static_cast<Button&>(*AddControl(ControlType::Button));
  b.InputKey0 = name;
  return b;
}
MobileControls::Zoom& MobileControls::CreateZoom(const std::string& name) {
  auto& z = static_cast<Zoom&>(*AddControl(ControlType::Zoom));
  z.InputKey0 = name;
  return z;
}
MobileControls::Rotate& MobileControls::CreateRotation(const std::string& name) {
  auto& r = static_cast<Rotate&>(*AddControl(ControlType::Rotate));
  r.InputKey0 = name;
  return r;
}
MobileControls::Pan& MobileControls::CreatePan(const std::string& name) {
  auto& p = static_cast<Pan&>(*AddControl(ControlType::Pan));
  p.InputKey0 = name;
  return p;
}

MobileControls::BaseControl* MobileControls::CreateMasterControl(const std::string& axis0, const std::string& axis1, ControlType type,
                                                 ControlSide side) {
  if (type != ControlType::Stick && type != ControlType::CameraPanel) return nullptr;
  // Clears the side first, since two sticks or panels there would take the same finger. An
  // unsuitable type has returned by now and removes nothing.
  RemoveMasterControl(side);
  BaseControl* c = AddControl(type);
  c->InputKey0 = axis0;
  c->InputKey1 = axis1;
  c->Side = side;
  return c;
}

void MobileControls::RemoveMasterControl(ControlSide side) {
  for (BaseControl* c : GetControls())
    if ((c->Type() == ControlType::Stick || c->Type() == ControlType::CameraPanel) && c->Side == side) RemoveControl(*c);
}

void MobileControls::RemoveControl(BaseControl& control) { SceneObject::Destroy(control); }

// Input keys are not copied, so the target keeps answering to its own.
void MobileControls::DuplicateBasicValues(const BaseControl& from, BaseControl& to) {
  to.Position = from.Position;
  to.Size = from.Size;
}

void MobileControls::DuplicateButtonValues(const Button& from, Button& to) {
  DuplicateBasicValues(from, to);
  to.PreserveTextureRatio = from.PreserveTextureRatio;
  to.TextureDefault = from.TextureDefault;
  to.Toggle = from.Toggle;
}

}  // namespace bay
