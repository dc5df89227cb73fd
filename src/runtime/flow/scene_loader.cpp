/*
 * Loads a scene in the background and polls it once a frame, allowing activation when the load is
 * ready and either ActivateScene was called or, in gameplay mode, the shown progress is full.
 */
#include "runtime/flow/scene_loader.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/math.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bay {

void SceneLoader::OnEnable() { StartRoutine(LoadSequence()); }

Routine SceneLoader::LoadSequence() {
  co_await NextFrame();
  load = SceneManager::LoadAsync(NameOf(sceneName));
  if (!load) co_return;
  load->allowActivation = false;
  Log::Info("Pro :{}", load->progress);
  while (!load->done) {
    if (load->progress >= kReadyProgress && ((startLoading && !isGamePlay) || current >= kFullBar))
      load->allowActivation = true;
    if (isGamePlay) ShowProgress();
    co_await NextFrame();
  }
}

void SceneLoader::ShowProgress() {
  // Each frame closes a share of the gap: from 1 with smoothTime 3 and a 0.02 s frame, 99 * 0.06
  // gives 6.94. The steps keep shrinking, so fullness is tested against kFullBar, not 100. The
  // clamp stops a long frame from overshooting.
  current += (total - current) * Clamp01(smoothTime * Time::Delta());
  if (Text* t = m_Text.Get()) t->SetText(fmt::format("{:03d}%", FloatToInt(std::round(current))));
  if (Slider* s = loadingSlider.Get()) s->SetValue(current);
}

}  // namespace bay
