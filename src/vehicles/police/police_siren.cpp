#include "vehicles/police/police_siren.h"

#include "platform/core/time.h"

namespace bay {

namespace {
void Show(const Ref<SceneObject>& object, bool on) {
  if (object) object->SetActive(on);
}
}  // namespace

void PoliceSiren::Init() {
  if (SirenSound && SirenAudioSource) SirenAudioSource->clip = SirenSound;
  Invoke("InitDummyDriver", kDriverSeatDelay, [this]() { InitDummyDriver(); });
}

void PoliceSiren::DeInit() {
  if (SirenAudioSource) {
    SirenAudioSource->Stop();
    SirenAudioSource->clip = nullptr;
  }
  Show(BlueLight, false);
  Show(RedLight, false);
  Show(BlueMark, false);
  Show(RedMark, false);
  if (currentDummyDriver) currentDummyDriver->DummyExitEvent.Remove(this, &PoliceSiren::DeInit);
  currentDummyDriver = nullptr;
  working = false;
  markFrames = 0;
}

void PoliceSiren::InitDummyDriver() {
  currentDummyDriver = Owner().GetInChildren<DummyDriver>();
  if (!currentDummyDriver) return;
  currentDummyDriver->DummyExitEvent.Add(this, &PoliceSiren::DeInit);
  if (SirenAudioSource) {
    if (SirenSound) SirenAudioSource->clip = SirenSound;
    SirenAudioSource->loop = true;
    SirenAudioSource->Play();
  }
  working = true;
  lightTimer = 0;
  markFrames = 0;
}

void PoliceSiren::OnPhysicsStep() {
  if (!working) return;
  lightTimer -= Time::Delta();
  if (lightTimer > 0) return;
  lightTimer = ChangeLightTime;
  activeRedLight = !activeRedLight;
  Show(RedLight, activeRedLight);
  Show(BlueLight, !activeRedLight);
}

void PoliceSiren::OnLateFrame() {
  if (!working) return;
  if (markFrames-- > 0) return;
  markFrames = kChangeMarkerWaitingFrame - 1;
  activeRedMark = !activeRedMark;
  Show(RedMark, activeRedMark);
  Show(BlueMark, !activeRedMark);
}

}  // namespace bay
