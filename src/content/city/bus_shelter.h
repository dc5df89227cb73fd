#pragma once
/// A bus shelter on a quiet pavement east of the centre: a roof on two back posts over the pavement, with a glass
/// back panel towards the houses and the front open to the road. Its roof is low enough that the robot cannot stand
/// up under it.

namespace bay {

class SceneObject;

/// Places the shelter (once per scene); none when the plan has no free stretch of pavement for it.
SceneObject* PlaceBusShelter();

}  // namespace bay
