#include "content/templates/shared_template.h"

#include <map>
#include <utility>

#include "platform/core/engine.h"

namespace bay {

SceneObject& SharedTemplate(const std::string& name, const std::function<SceneObject&()>& build) {
  // Kept by the scene being built: no scene leans on a template that another scene's next build takes away.
  static std::map<std::pair<std::string, std::string>, Ref<SceneObject>> made;
  const Scene* building = Engine::Current().BuildingScene();
  Ref<SceneObject>& slot = made[{building ? building->Name() : std::string(), name}];
  if (SceneObject* kept = slot.Get()) return *kept;
  SceneObject& fresh = build();
  slot = &fresh;
  return fresh;
}

}  // namespace bay
