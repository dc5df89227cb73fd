/*
 * Runs the radio on a source lent by BackgroundMusic. EnableRadio comes first: it borrows the
 * source, sets `isPlay` and tunes a random station. Changing station records where the current one
 * was left, moves the index with wrap-around and lets EnableStation choose clip and position for
 * PlayClip. While the radio is on, OnPhysicsStep follows a finished clip with another, and OnFrame
 * turns the release of the axis held by RadioTuneButton into a station change.
 */
#include "runtime/sound/radio_manager.h"

#include "camera_input/controls/controls.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/sound/background_music.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

void RadioManager::OnCreate() { instance = this; }

void RadioManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

bool RadioManager::PlayerSitsInRadioVehicle() {
  PlayerInteractionsManager* p = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = p && p->inVehicle ? p->LastDrivableVehicle.Get() : nullptr;
  if (!vehicle) return false;
  // The driven controller's part is the one in use; before it is attached, the vehicle's own template tells.
  VehicleController* controller = vehicle->controller.Get();
  const VehicleSpecific* specific = controller && controller->VehicleSpecific ? controller->VehicleSpecific.Get()
                                                                              : vehicle->VehicleSpecificPrefab.Get();
  return specific && specific->HasRadio;
}

int RadioManager::GetRandomIndex(int start, int end, int excluded) {
  // Needed for the loop below, which would never end if the only element were the excluded one.
  // For [0, 3) without 1 it redraws until it gets 0 or 2.
  if (end - start <= 1) return 0;
  int index = excluded;
  while (index == excluded) index = Random::Shared().Range(start, end);
  return index;
}

void RadioManager::EnableRadio() {
  if (BlockRadio || Stations.empty()) return;
  if (SceneObject* panel = RadioPanel.Get()) panel->SetActive(true);
  isPlay = true;
  BackgroundMusic* music = BackgroundMusic::Instance();
  // Without background music the source is null: panel and station still change, but nothing is
  // heard.
  audioSource = music ? music->LendSource() : nullptr;
  // A looping source would never stop by itself, and OnPhysicsStep waits for that to start the
  // next clip.
  if (AudioSource* s = audioSource.Get()) s->loop = false;
  currentRadioIndex = Random::Shared().Range(0, static_cast<int>(Stations.size()));
  EnableStation(currentRadioIndex);
}

void RadioManager::DisableRadio() {
  if (!isPlay) return;
  if (SceneObject* panel = RadioPanel.Get()) panel->SetActive(false);
  isPlay = false;
  if (AudioSource* s = audioSource.Get()) s->Stop();
}

void RadioManager::EnableStation(int index) {
  RadioStation& station = Stations[static_cast<size_t>(index)];
  if (Image* logo = RadioLogoImage.Get()) logo->sprite = station.LogoSprite;
  if (Text* name = RadioNameText.Get()) name->SetText(station.Name);
  AudioSource* s = audioSource.Get();
  if (station.AudioClips.empty()) {
    if (s) s->Stop();
    return;
  }
  int clipCount = static_cast<int>(station.AudioClips.size());
  // The empty list has returned above, so the upper bound is at least 0.
  station.CurrentClipIndex = std::clamp(station.CurrentClipIndex, 0, clipCount - 1);
  const auto& current = station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)];
  float elapsed = static_cast<float>(Time::FixedNow()) - station.LastTime;
  float remaining = (current ? current->Length() : 0.0f) - station.LastClipTime;
  // A 180 s clip left at 60 s has 120 s remaining. After 30 s away, 31.5 is below 120 and it
  // resumes at 90 s; after 119 s, 120.5 is not, so another clip is drawn.
  bool stillPlaying = elapsed + ClipOffset < remaining;
  float position = stillPlaying ? station.LastClipTime + elapsed : 0.0f;
  // A station that has never played has no recorded position to resume, so it draws a clip even if
  // the sum above fits.
  if (stillPlaying && station.StationEnabled) {
    PlayClip(station, station.CurrentClipIndex, position);
  } else {
    PlayClip(station, GetRandomIndex(0, clipCount, station.CurrentClipIndex), position);
  }
  station.StationEnabled = true;
}

void RadioManager::PlayClip(RadioStation& station, int clipIndex, float position) {
  station.CurrentClipIndex = clipIndex;
  AudioSource* s = audioSource.Get();
  const auto& clip = station.AudioClips[static_cast<size_t>(clipIndex)];
  if (!s || !clip) return;
  // A 200 s clip may start no later than 198.5 s; one shorter than the offset gets limit 0 and
  // starts at its beginning.
  float limit = std::max(0.0f, clip->Length() - ClipOffset);
  // Position 0 means none was given and asks for a random start.
  if (position == 0)
    position = Random::Shared().Range(0.0f, limit);
  else
    position = std::clamp(position, 0.0f, limit);
  // A different clip stops the source, so Play runs below; the same clip still playing is only
  // moved to the new position.
  if (s->clip != clip) s->Stop();
  s->clip = clip;
  s->SetTime(position);
  if (!s->IsPlaying()) {
    s->Play();
    s->SetTime(position);
  }
}

void RadioManager::RecordPosition() {
  if (Stations.empty()) return;
  RadioStation& station = Stations[static_cast<size_t>(currentRadioIndex)];
  station.LastTime = static_cast<float>(Time::FixedNow());
  AudioSource* s = audioSource.Get();
  station.LastClipTime = s ? s->Time() : 0.0f;
}

void RadioManager::NextStation() {
  if (Stations.empty()) return;
  // Must come before the index moves, since it writes to the station at `currentRadioIndex`.
  RecordPosition();
  currentRadioIndex = (currentRadioIndex + 1) % static_cast<int>(Stations.size());
  EnableStation(currentRadioIndex);
}

void RadioManager::PrevStation() {
  if (Stations.empty()) return;
  RecordPosition();
  int n = static_cast<int>(Stations.size());
  // Adding n keeps the dividend from going negative: from station 0 of 4, (0 + 4 - 1) % 4 is 3,
  // while -1 % 4 would be -1.
  currentRadioIndex = (currentRadioIndex + n - 1) % n;
  EnableStation(currentRadioIndex);
}

void RadioManager::OnPhysicsStep() {
  if (!isPlay || Stations.empty()) return;
  AudioSource* s = audioSource.Get();
  RadioStation& station = Stations[static_cast<size_t>(currentRadioIndex)];
  if (!s || s->IsPlaying() || station.AudioClips.empty()) return;
  PlayClip(station, GetRandomIndex(0, static_cast<int>(station.AudioClips.size()), station.CurrentClipIndex), 0);
}

void RadioManager::OnFrame() {
  if (!isPlay) return;
  float input = Controls::GetAxis(kRadioAxis);
  // Acts on the return to 0, so a long press changes one station: inputs 1, 1, 0 call NextStation
  // once, on the third frame.
  if (input == 0 && prevRadioInput > 0) NextStation();
  if (input == 0 && prevRadioInput < 0) PrevStation();
  prevRadioInput = input;
}

void RadioTuneButton::OnPointerDown(PointerEvent&) {
  if (!VirtualInput::AxisExists(RadioManager::kRadioAxis)) VirtualInput::RegisterAxis(RadioManager::kRadioAxis);
  VirtualInput::SetAxis(RadioManager::kRadioAxis, Direction);
  held = true;
}

void RadioTuneButton::Release() {
  // Pointer-up and disabling both end here; the flag makes the second call do nothing and keeps an
  // unpressed button from clearing the axis while another holds it.
  if (!held) return;
  held = false;
  VirtualInput::SetAxis(RadioManager::kRadioAxis, 0);
}

}  // namespace bay
