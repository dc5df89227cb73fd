#include <cstdio>
#include <string>

#include "content/scenes/line_up_scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "playtest_commands.h"
#include "tour_support.h"
#include "services/ads/ads_manager.h"

namespace bay {

bool PlaytestRunner::RunLineUps(const std::string& dir) {
  bool ok = true;
  auto take = ShotsInto(dir, "", ok);
  // The line-ups show the figures and vehicles alone: the ad spaces that the screens left up are put away.
  auto shot = [&](const char* name) {
    AdsManager::HideBanner();
    AdsManager::HideMrec();
    driver.Step(1);
    take(name);
  };
  SceneManager::Load(kPeopleLineUpScene);
  driver.Step(2);
  for (const Viewpoint& view : PeopleLineUpViews()) {
    Look(view);
    driver.Step(1);
    shot(("lineup_" + view.name).c_str());
  }
  // The vehicles settle on their wheels and legs before the pictures.
  SceneManager::Load(kVehicleLineUpScene);
  driver.Wait(2.5f);
  const Camera* eye = Camera::Main();
  for (const Viewpoint& view : eye ? VehicleLineUpViews(eye->Aspect(), eye->fieldOfView) : VehicleLineUpViews()) {
    Look(view);
    driver.Step(1);
    shot(("lineup_" + view.name).c_str());
  }
  SceneManager::Load(kClipStripScene);
  driver.Step(2);
  for (const char* clip : StripClips()) {
    if (!PoseClipStrip(clip)) {
      std::fprintf(stderr, "tour: no strip for the clip %s\n", clip);
      ok = false;
      continue;
    }
    driver.Step(1);
    shot((std::string("clip_") + clip).c_str());
  }
  return ok;
}

}  // namespace bay
