/*
 * Fades the looping sounds of a placed zone in and out around the player. OnStart reads the sound
 * setting and schedules Init, which takes pooled sources for the ambient points and starts Detect.
 * Detect polls the distance: it starts and stops a sphere zone itself, but for a box it switches
 * the trigger collider, whose enter and exit callbacks do the rest. IsPlaing decides who fades:
 * OnFrame while it is set, SoftStop after a box has been left.
 */
#include "runtime/sound/ambient_sound_point.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/sound_manager.h"

namespace bay {

void AmbientSoundPoint::OnStart() {
  ambiantSoundLayer = LayerNames::NameToLayer(AmbiantSoundLayerName);
  Invoke("Init", kInitDelay, [this] { Init(); });
  SoundManager& m = SoundManager::Instance();
  // Without this read currentVolume would stay 0, and the zone silent, until the setting next
  // changed.
  currentVolume = m.GetSoundValue();
  m.GameSoundChanged.Add(this, &AmbientSoundPoint::OnGameSoundChanged);
  listening = true;
}

void AmbientSoundPoint::OnDestroy() {
  if (listening) SoundManager::Instance().GameSoundChanged.Remove(this, &AmbientSoundPoint::OnGameSoundChanged);
  listening = false;
}

// Playing sources take the new value at the next FadeStep, which multiplies it in.
void AmbientSoundPoint::OnGameSoundChanged(float value) { currentVolume = value; }

void AmbientSoundPoint::Init() {
  player = PlayerInteractionsManager::Instance();
  SceneObject* root = &Owner();
  while (root->transform.Parent()) root = &root->transform.Parent()->Owner();
  pointsParent = root->FindDeep(PointsParetName);
  if (!pointsParent) {
    for (SceneObject* r : Owner().GetScene() ? Owner().GetScene()->Roots() : std::vector<SceneObject*>{})
      if (r->name == PointsParetName) pointsParent = r;
  }
  std::vector<AmbientSoundPoint*> zones;
  Owner().GetAllInChildren<AmbientSoundPoint>(zones, true);
  ambientSoundPoints.assign(zones.begin(), zones.end());
  if (ambiantSoundLayer >= 0) Owner().layer = ambiantSoundLayer;

  PoolManager* pools = PoolManager::TryInstance();
  for (size_t i = 0; i < AmbientPoints.size(); ++i) {
    AmbientPoint& p = AmbientPoints[i];
    SceneObject* prefab = AmbiantPointPrefab.Get();
    SceneObject* sound = pools && prefab ? pools->GetFromPool(*prefab) : nullptr;
    if (!sound) continue;
    sound->SetParent(pointsParent.Get(), true);
    sound->transform.SetPosition(GetTransform().Position());
    sound->name = Owner().name + "_" + std::to_string(i);
    AudioSource* source = sound->Get<AudioSource>();
    if (!source) continue;
    source->clip = p.AmbientSound;
    // Starting at the minimum lets the first fade rise from there instead of cutting in.
    p.CurrentVolume = p.MinVolume;
    source->volume = p.CurrentVolume * currentVolume;
    source->maxDistance = SwitchingDistance;
    p.AudioSource = source;
    p.AudioMixer = source->mixerGroup;
  }
  if (CurrZoneType == ZoneType::Box) {
    BoxCollider& box = Owner().Add<BoxCollider>(BoxRect);
    box.SetTrigger(true);
    BoxTrigger = &box;
    Owner().Add<ActivateOnTriggerStayHack>();
    // A box of 30 x 6 x 24 gives 60 / 3 = 20, so Detect keeps the collider on below 20 + 20 = 40 m
    // and fades the zone down beyond 0.9 * 20 = 18 m.
    SwitchingDistance = (BoxRect.x + BoxRect.y + BoxRect.z) / 3;
  }
  StartRoutine(Detect());
}

float AmbientSoundPoint::DistanceToPlayer() const {
  PlayerInteractionsManager* p = player.Get();
  return p ? Distance(GetTransform().Position(), p->GetPlayerPosition()) : 0.0f;
}

Routine AmbientSoundPoint::Detect() {
  while (true) {
    co_await Seconds(DetectTimeOut);
    // The player may not have been there at Init, so the look-up is repeated each period until it
    // succeeds.
    if (!player) {
      player = PlayerInteractionsManager::Instance();
      continue;
    }
    float d = DistanceToPlayer();
    if (CurrZoneType == ZoneType::Sphere) {
      if (d < SwitchingDistance && !IsPlaing) StartSources();
      if (d > SwitchingDistance && IsPlaing) StopSources();
    } else if (BoxCollider* box = BoxTrigger.Get()) {
      box->SetEnabled(d < SwitchingDistance + SwithOfset);
    }
    bool nestedPlays = false;
    for (const Ref<AmbientSoundPoint>& z : ambientSoundPoints)
      if (z.Get() && z.Get() != this && z->IsPlaing) nestedPlays = true;
    // With a radius of 10 a sphere zone fades down beyond 9 m and is stopped beyond 10 m, so a
    // player walking out hears it sink before the hard stop.
    muting = d > MuteLerpSensitivity * SwitchingDistance || nestedPlays;
  }
}

void AmbientSoundPoint::StartSources() {
  for (AmbientPoint& p : AmbientPoints)
    if (AudioSource* s = p.AudioSource.Get()) {
      s->loop = true;
      s->Play();
    }
  IsPlaing = true;
}

void AmbientSoundPoint::StopSources() {
  for (AmbientPoint& p : AmbientPoints)
    if (AudioSource* s = p.AudioSource.Get()) s->Stop();
  IsPlaing = false;
}

void AmbientSoundPoint::OnFrame() {
  if (IsPlaing) FadeStep(muting);
}

// Each step closes a share of the remaining gap: a frame of 0.02 s gives 0.5 * 0.02 = 0.01, so a
// rise from 0 to 1 goes 0.01, 0.0199 and so on. The clamp keeps a very long frame from
// overshooting the target.
bool AmbientSoundPoint::FadeStep(bool down) {
  float fraction = Clamp01(MuteLerpSpeed * Time::Delta());
  for (AmbientPoint& p : AmbientPoints) {
    AudioSource* s = p.AudioSource.Get();
    if (!s) continue;
    float target = down ? p.MinVolume : p.MaxVolume;
    p.CurrentVolume += (target - p.CurrentVolume) * fraction;
    s->volume = p.CurrentVolume * currentVolume;
    // The steps get smaller as the gap shrinks, so the tolerance is what ends a fade in reasonable
    // time: from 1 to 0 at full sound setting it takes about 14 s.
    bool arrived = down ? s->volume <= p.MinVolume + kFadeTolerance : s->volume >= p.MaxVolume - kFadeTolerance;
    if (arrived) return true;
  }
  return false;
}

void AmbientSoundPoint::OnTriggerEnter(Collider&) {
  // A soft stop left running would fight the fade-in and could stop the sources of a zone marked playing.
  if (softStop.IsRunning()) StopRoutine(softStop);
  softStop = {};
  // A player who returns during a soft stop finds IsPlaing false, so the sources are started again
  // and the fade rises from the volume it had sunk to.
  if (!IsPlaing) StartSources();
}

void AmbientSoundPoint::OnTriggerExit(Collider&) {
  if (!IsPlaing) return;
  // Cleared at once so that OnFrame stops fading and SoftStop alone moves the volumes. It also
  // makes a repeated exit return early instead of starting a second routine.
  IsPlaing = false;
  softStop = StartRoutine(SoftStop());
}

Routine AmbientSoundPoint::SoftStop() {
  while (!FadeStep(true)) co_await NextFrame();
  for (AmbientPoint& p : AmbientPoints)
    if (AudioSource* s = p.AudioSource.Get()) s->Stop();
}

}  // namespace bay
