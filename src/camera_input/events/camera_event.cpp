/*
 * Turns trigger contacts into camera changes and undoes them later. An entry by a marked collider
 * claims the volume, applies the action picked by Type and notes the former state in the oldParam
 * fields; Exit reads those notes back when that collider leaves or when the countdown in OnFrame
 * runs out. Eased parameter changes become tweens that OnFrame advances, so both eases and timed
 * restores depend on its being called each frame. Named messages go out through MessageHandlers,
 * which looks the operation up by its text on every handler component of the target.
 */
#include "camera_input/events/camera_event.h"

#include "camera_input/utils/interpolation.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace bay {

// A name registered with an empty function counts as missing, because invoking an empty
// std::function throws.
bool MessageHandlers::Call(const std::string& name) const {
  auto it = handlers.find(name);
  if (it == handlers.end() || !it->second) return false;
  it->second();
  return true;
}

bool MessageHandlers::Send(SceneObject& target, const std::string& name) {
  std::vector<MessageHandlers*> all;
  target.GetAll<MessageHandlers>(all);
  bool any = false;
  // Call stands left of || so that it runs for every component, even after one has answered. With
  // the operands swapped, the first success would silence the rest.
  for (MessageHandlers* h : all) any = h->Call(name) || any;
  return any;
}

namespace {
// These overloads let the one ValueTween template reach the setter that fits its value type. A
// tween over a further type needs an overload here too.
void Write(Config& c, const std::string& set, const std::string& key, float v) { c.SetFloat(set, key, v); }
void Write(Config& c, const std::string& set, const std::string& key, Vec2 v) { c.SetVector2(set, key, v); }
void Write(Config& c, const std::string& set, const std::string& key, Vec3 v) { c.SetVector3(set, key, v); }
}  // namespace

template <class V>
void ValueTween<V>::Interpolate(float t) {
  // When the reference yields no config the write is skipped, yet OnFrame still counts the tween
  // down and removes it.
  if (Config* c = config.Get()) Write(*c, mode, key, Interpolation::LerpS(t0, t1, t));
}

// Copies the settings only. The claim on the volume, the remembered values, the countdown and the
// running tweens start out empty, so a copy of a busy volume is itself idle. The tweens are held
// by unique_ptr, which rules out a defaulted copy; a new setting must therefore be added to this
// list by hand, or copies fall back to its default.
CameraEvent::CameraEvent(const CameraEvent& other)
    : Component(other),
      Type(other.Type),
      StringParam0(other.StringParam0),
      StringParam1(other.StringParam1),
      ConfigParamValueType(other.ConfigParamValueType),
      ConfigParamBool(other.ConfigParamBool),
      ConfigParamFloat(other.ConfigParamFloat),
      ConfigParamVector2(other.ConfigParamVector2),
      ConfigParamVector3(other.ConfigParamVector3),
      CameraEffect(other.CameraEffect),
      CustomObject(other.CustomObject),
      RestoreOnExit(other.RestoreOnExit),
      SmoothFloatParams(other.SmoothFloatParams),
      SmoothTimeout(other.SmoothTimeout),
      LookAtFrom(other.LookAtFrom),
      LookAtTo(other.LookAtTo),
      LookAtFromObject(other.LookAtFromObject),
      LookAtToObject(other.LookAtToObject),
      RestoreOnTimeout(other.RestoreOnTimeout),
      RestoreTimeout(other.RestoreTimeout),
      RestoreConfiguration(other.RestoreConfiguration),
      RestoreConfigurationName(other.RestoreConfigurationName) {}

// Gives null when there is no manager or no current mode, so callers must test the result.
Config* CameraEvent::CurrentConfig() {
  CameraManager* rig = CameraManager::Instance();
  CameraMode* m = rig ? rig->GetCurrentCameraMode() : nullptr;
  return m ? m->Configuration() : nullptr;
}

template <class V>
void CameraEvent::AddTween(const std::string& mode, const std::string& key, V t0, V t1, float time) {
  auto tw = std::make_unique<ValueTween<V>>();
  tw->mode = mode;
  tw->key = key;
  // timeout counts down while time stays fixed as the divisor for the progress in OnFrame.
  tw->time = tw->timeout = time;
  tw->t0 = t0;
  tw->t1 = t1;
  // Eases write into the sets they began on: a mode switch meanwhile must not move another mode's value.
  tw->config = changedConfig ? changedConfig : Ref<Config>(CurrentConfig());
  tweens.push_back(std::move(tw));
}

void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time) {
  AddTween(mode, key, t0, t1, time);
}
void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, Vec2 t0, Vec2 t1, float time) {
  AddTween(mode, key, t0, t1, time);
}
void CameraEvent::SmoothParam(const std::string& mode, const std::string& key, Vec3 t0, Vec3 t1, float time) {
  AddTween(mode, key, t0, t1, time);
}

void CameraEvent::OnTriggerEnter(Collider& other) {
  if (other.Owner().Get<CameraTrigger>()) {
    // One claim at a time: while a collider holds the volume, further marked ones change nothing,
    // so the values remembered for the undo are not overwritten.
    if (Busy()) return;
    cameraTrigger = Ref<Collider>(other);
    switch (Type) {
      case EventType::Effect:
        if (EffectManager* fx = EffectManager::Instance())
          if (bay::CameraEffect* e = fx->Create(CameraEffect)) e->Play();
        break;
      case EventType::ConfigParam: {
        Config* c = CurrentConfig();
        // Stored before the null test, so an entry that finds no config also clears the reference
        // of an earlier entry, and Exit then has nothing to write to.
        changedConfig = Ref<Config>(c);
        if (!c) break;
        std::string set = c->GetCurrentMode();
        // The undo needs three notes: the key in oldParam0, the value in oldParam1 and the set
        // name here.
        oldParam2 = set;
        if (StringParam0.empty()) break;
        const std::string& key = StringParam0;
        oldParam0 = key;
        switch (ConfigParamValueType) {
          case Config::ConfigValue::Bool:
            oldParam1 = c->GetBool(set, key);
            c->SetBool(set, key, ConfigParamBool);
            break;
          case Config::ConfigValue::Range:
            oldParam1 = c->GetFloat(set, key);
            // With easing, the parameter keeps its value until the next OnFrame writes the first
            // step; without it the target is set at once.
            if (SmoothFloatParams)
              SmoothParam(set, key, c->GetFloat(set, key), ConfigParamFloat, SmoothTimeout);
            else
              c->SetFloat(set, key, ConfigParamFloat);
            break;
          case Config::ConfigValue::Vector3:
            oldParam1 = c->GetVector3(set, key);
            if (SmoothFloatParams)
              SmoothParam(set, key, c->GetVector3(set, key), ConfigParamVector3, SmoothTimeout);
            else
              c->SetVector3(set, key, ConfigParamVector3);
            break;
          case Config::ConfigValue::Vector2:
            oldParam1 = c->GetVector2(set, key);
            if (SmoothFloatParams)
              SmoothParam(set, key, c->GetVector2(set, key), ConfigParamVector2, SmoothTimeout);
            else
              c->SetVector2(set, key, ConfigParamVector2);
            break;
          case Config::ConfigValue::String:
            // A missing string is remembered as empty text, and the undo writes that empty text
            // back.
            oldParam1 = c->GetString(set, key).value_or("");
            c->SetString(set, key, StringParam1);
            break;
          case Config::ConfigValue::Selection:
            oldParam1 = c->GetSelection(set, key).value_or("");
            c->SetSelection(set, key, StringParam1);
            break;
        }
        break;
      }
      case EventType::ConfigMode: {
        Config* c = CurrentConfig();
        changedConfig = Ref<Config>(c);
        if (!c || StringParam0.empty()) break;
        oldParam0 = c->GetCurrentMode();
        // paramChanged takes the result of the switch, so Exit goes back only after a switch that
        // succeeded. No switch is asked for when the wanted set is already current.
        if (c->GetCurrentMode() != StringParam0) paramChanged = c->SetCameraMode(StringParam0);
        break;
      }
      case EventType::LookAt: {
        if (LookAtFrom && !LookAtFromObject) break;
        if (LookAtTo && !LookAtToObject) break;
        if (!LookAtFrom && !LookAtTo) break;
        CameraManager* rig = CameraManager::Instance();
        // Here oldParam0 holds a mode type rather than text, and Exit checks for exactly that
        // alternative.
        if (CameraMode* m = rig ? rig->GetCurrentCameraMode() : nullptr) oldParam0 = m->Type();
        break;
      }
      case EventType::CustomMessage:
        if (SceneObject* o = CustomObject.Get(); o && !StringParam0.empty()) MessageHandlers::Send(*o, StringParam0);
        break;
    }
  }
  if (RestoreOnTimeout) restorationTimeout = RestoreTimeout;
}

namespace {
// Gives null for a variant that holds nothing, another type or an empty string. The pointer aims
// into the variant, so it lasts only until that variant is assigned again.
const std::string* Text(const CameraEvent::OldValue& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s && !s->empty() ? s : nullptr;
}
}  // namespace

// A timeout restores if RestoreOnTimeout is set; a departure restores only if RestoreOnExit is set
// and the collider is the one that made the claim. With RestoreOnTimeout alone, leaving early does
// nothing and the volume stays claimed until the countdown ends.
void CameraEvent::Exit(bool onTimeout, Collider* other) {
  bool restore = onTimeout ? RestoreOnTimeout : (RestoreOnExit && other && cameraTrigger.Get() == other);
  // With neither restore option no undo will come to drop the claim, so it is dropped here;
  // otherwise the volume would stay busy and refuse later entries.
  if (!RestoreOnExit && !RestoreOnTimeout) cameraTrigger = Ref<Collider>();
  if (!restore) return;
  // Dropping the claim makes Busy false, which stops the countdown and lets the next entry in.
  cameraTrigger = Ref<Collider>();
  // The undo goes to the sets the entry changed, even when another mode is current by now.
  Config* c = changedConfig.Get();
  switch (Type) {
    case EventType::Effect:
      break;
    case EventType::ConfigParam: {
      const std::string* key = Text(oldParam0);
      const std::string* set = Text(oldParam2);
      if (!c || !key || !set || std::holds_alternative<std::monostate>(oldParam1)) break;
      if (const bool* b = std::get_if<bool>(&oldParam1)) {
        c->SetBool(*set, *key, *b);
      } else if (const std::string* s = std::get_if<std::string>(&oldParam1)) {
        // String and Selection values are both remembered as std::string, so the variant cannot
        // tell them apart and the setting has to pick the setter.
        if (ConfigParamValueType == Config::ConfigValue::Selection)
          c->SetSelection(*set, *key, *s);
        else
          c->SetString(*set, *key, *s);
      } else if (const float* f = std::get_if<float>(&oldParam1)) {
        if (SmoothFloatParams)
          SmoothParam(*set, *key, c->GetFloat(*set, *key), *f, SmoothTimeout);
        else
          c->SetFloat(*set, *key, *f);
      } else if (const Vec2* v2 = std::get_if<Vec2>(&oldParam1)) {
        if (SmoothFloatParams)
          SmoothParam(*set, *key, c->GetVector2(*set, *key), *v2, SmoothTimeout);
        else
          c->SetVector2(*set, *key, *v2);
      } else if (const Vec3* v3 = std::get_if<Vec3>(&oldParam1)) {
        if (SmoothFloatParams)
          SmoothParam(*set, *key, c->GetVector3(*set, *key), *v3, SmoothTimeout);
        else
          c->SetVector3(*set, *key, *v3);
      }
      break;
    }
    case EventType::ConfigMode:
      // The flag is used up here, so a second undo without a new switch does nothing.
      if (!paramChanged) break;
      paramChanged = false;
      if (const std::string* old = Text(oldParam0); c && old && *old != c->GetCurrentMode()) c->SetCameraMode(*old);
      break;
    case EventType::LookAt:
      if (const Modes::Type* kind = std::get_if<Modes::Type>(&oldParam0);
          kind && RestoreConfiguration && !RestoreConfigurationName.empty())
        if (CameraManager* rig = CameraManager::Instance(); rig && rig->HasMode(*kind))
          rig->SetDefaultConfiguration(*kind, RestoreConfigurationName);
      break;
    case EventType::CustomMessage:
      // Entry sends StringParam0 and the undo sends StringParam1, so the two can name opposite
      // operations.
      if (SceneObject* o = CustomObject.Get(); o && !StringParam1.empty()) MessageHandlers::Send(*o, StringParam1);
      break;
  }
}

void CameraEvent::OnFrame() {
  const float dt = Time::Delta();
  for (size_t i = 0; i < tweens.size(); ++i) {
    ITween& tw = *tweens[i];
    tw.timeout -= dt;
    // Progress runs from 0 to 1: with time 2 and 0.5 left, t is 1 - 0.25 = 0.75. Clamp01 holds it
    // at 1 once timeout is negative, and a time of zero gives 1 at once instead of dividing by
    // zero.
    float t = tw.time > 0 ? 1.0f - Clamp01(tw.timeout / tw.time) : 1.0f;
    tw.Interpolate(t);
    // Tested after Interpolate, so the end value has been written before the tween goes.
    if (tw.timeout < 0) {
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // The countdown runs only while the volume is claimed, and Exit drops the claim, so a timed
  // restore happens once per entry.
  if (Busy() && RestoreOnTimeout) {
    restorationTimeout -= dt;
    if (restorationTimeout < 0) Exit(true, cameraTrigger.Get());
  }
}

}  // namespace bay
