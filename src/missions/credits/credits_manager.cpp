/*
 * Runs a looping credits roll out of short-lived copies of a template line. OnCreate completes the
 * list of lines and works out how long one lives, so it must run before OnEnable shows the first.
 * OnFrame then adds the next line when the last has moved far enough, and moves, fades and removes
 * those on screen. Lines are held by references that can go null, so one destroyed elsewhere is
 * simply dropped.
 */
#include "missions/credits/credits_manager.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/sound/background_music.h"
#include "runtime/sound/radio_manager.h"

namespace bay {

namespace {
constexpr float kFallbackFrameTime = 1.0f / 60;  ///< A first frame may have no length yet.
}

void CreditsManager::OnCreate() {
  CreditsLines.push_back(" ");
  CreditsLines.push_back("Used music:");
  // No clip may be loaded yet: then nothing is skipped as the loaded one.
  BackgroundMusic* music = BackgroundMusic::Instance();
  AudioSource* source = music ? music->GetAudioSource() : nullptr;
  std::string loaded = source && source->clip ? source->clip->Name() : std::string();
  if (!loaded.empty()) CreditsLines.push_back(loaded);
  if (music)
    for (const auto& clip : music->Clips)
      if (clip && clip->Name() != loaded) CreditsLines.push_back(clip->Name());
  if (RadioManager* radio = RadioManagerPrefub.Get())
    for (const auto& station : radio->Stations)
      for (const auto& clip : station.AudioClips)
        if (clip && clip->Name() != loaded) CreditsLines.push_back(clip->Name());
  CreditsLines.push_back(" ");
  RectTransform* start = StartTextPosition.Get();
  RectTransform* end = EndTextPosition.Get();
  float frame = Time::UnscaledDelta() > 0 ? Time::UnscaledDelta() : kFallbackFrameTime;
  if (start && end && ScrollSpeed > 0) {
    // Lines move by ScrollSpeed per frame, so the distance becomes seconds through the current
    // frame's length: 600 units at speed 1 and 1/60 s frames give 10 s. The lower bound keeps the
    // later division by textLifeTime away from zero.
    float distance = Length(start->GetTransform().Position() - end->GetTransform().Position());
    textLifeTime = std::max(distance / (ScrollSpeed / frame), kFallbackFrameTime);
  }
}

void CreditsManager::OnEnable() {
  lastInitedText = nullptr;
  currentLineIndex = 0;
  waitTimer = 0;
  if (CreditsLines.empty()) return;
  CreateLine(CreditsLines[0]);
  // Index 1 exists because OnCreate has added at least three lines.
  currentLineIndex = 1;
}

void CreditsManager::OnDisable() { ClearLines(); }

void CreditsManager::ClearLines() {
  for (auto& [line, created] : initedTexts)
    if (RectTransform* r = line.Get()) SceneObject::Destroy(r->Owner());
  initedTexts.clear();
}

void CreditsManager::CreateLine(const std::string& text) {
  RectTransform* sample = TextSample.Get();
  SceneObject* panel = CreditsPanel.Get();
  RectTransform* start = StartTextPosition.Get();
  if (!sample || !panel || !start) return;
  SceneObject& line = Instantiate(sample->Owner(), panel, false);
  line.transform.SetLocalScale(Vec3(1));
  auto* rect = line.Get<RectTransform>();
  rect->SetAnchoredPosition(start->AnchoredPosition());
  if (Text* t = line.GetInChildren<Text>()) t->text = text;
  line.SetActive(true);
  lastInitedText = rect;
  initedTexts.emplace_back(rect, Time::Now());
}

void CreditsManager::OnFrame() {
  if (CreditsLines.empty()) return;
  // The pause holds back new lines only; those on screen keep scrolling below.
  if (waitTimer > 0) {
    waitTimer -= Time::Delta();
  } else {
    RectTransform* last = lastInitedText.Get();
    RectTransform* start = StartTextPosition.Get();
    RectTransform* sample = TextSample.Get();
    // A line already gone leaves clear space behind it.
    float travelled = last && start ? glm::length(last->AnchoredPosition() - start->AnchoredPosition()) : 1e9f;
    if (sample && travelled > sample->Size().y) {
      CreateLine(CreditsLines[static_cast<size_t>(currentLineIndex)]);
      // With five lines, making the one at index 4 wraps the index to 0 and starts the pause.
      if (++currentLineIndex >= static_cast<int>(CreditsLines.size())) {
        currentLineIndex = 0;
        waitTimer = WaitTimeAfterFinishedLines;
      }
    }
  }
  for (size_t i = 0; i < initedTexts.size(); ++i) {
    auto& [line, created] = initedTexts[i];
    RectTransform* rect = line.Get();
    if (!rect) {
      initedTexts.erase(initedTexts.begin() + static_cast<long>(i));
      break;
    }
    Transform& t = rect->GetTransform();
    t.SetPosition(t.Position() + t.Up() * ScrollSpeed);
    // Alpha falls evenly with age: with a life of 10 s it drops below 0.1 just after 9 s, and the
    // line is removed then.
    float alpha = 1 - static_cast<float>(Time::Now() - created) / textLifeTime;
    if (Text* text = rect->Owner().GetInChildren<Text>()) text->color.w = alpha;
    if (alpha < kFadedAlpha) {
      SceneObject::Destroy(rect->Owner());
      // Erasing invalidates the references into the vector, so the loop stops here.
      initedTexts.erase(initedTexts.begin() + static_cast<long>(i));
      break;
    }
  }
}

}  // namespace bay
