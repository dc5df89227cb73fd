/*
 * Tags objects for the camera's collision probes: one component lists the view modes that ignore
 * an object, the other names the figure to fade.
 */
#include "content/templates/view_pass.h"

#include "camera_input/collision/view_probes.h"

namespace bay {

void LetFollowViewsPass(SceneObject& o) {
  o.Add<IgnoreCollision>().NeededCameraMods = {Modes::Type::ThirdPerson, Modes::Type::ThirdPersonVehicle,
                                               Modes::Type::ThirdPersonBig};
}

void SeeThroughPerson(SceneObject& o, SceneObject& look) {
  TransparentCollision& marker = o.Add<TransparentCollision>();
  marker.FadeTarget = look;
  marker.FadesAlone = true;
}

}  // namespace bay
