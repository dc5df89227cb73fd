#include <cstdio>
#include <string>

#include "content/scenes/line_up_scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "playtest_commands.h"

namespace bay {

namespace {

void LookFrom(const Viewpoint& view) {
  if (SceneObject* camera = SceneObject::FindWithTag("MainCamera")) {
    camera->transform.SetPosition(view.position);
    camera->transform.LookAt(view.target);
  }
}

}  // namespace

bool PlaytestRunner::RunLineUps(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "", ok);
  SceneManager::Load(kPeopleLineUpScene);
  driver.Step(2);
  for (const Viewpoint& view : PeopleLineUpViews()) {
    LookFrom(view);
    driver.Step(1);
    shot(("lineup_" + view.name).c_str());
  }
  // The vehicles settle on their wheels and legs before the pictures.
  SceneManager::Load(kVehicleLineUpScene);
  driver.Wait(2.5f);
  for (const Viewpoint& view : VehicleLineUpViews()) {
    LookFrom(view);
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
