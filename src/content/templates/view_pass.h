#pragma once
/// Objects the following views pass through rather than pull in to the hero in front of them.

#include "platform/core/scene_object.h"

namespace bay {

/// The third-person views (on foot, in a vehicle, in a big machine) pass through the colliders on `o` itself: thin
/// posts, which would otherwise snap the view in to the hero's head.
/// The other views (a dialog's look-at, the shop's) still meet them as solid.
void LetFollowViewsPass(SceneObject& o);

/// The views pass through the colliders on `o`, a person who walks behind the hero all the time (or lies there, knocked
/// down, or stands handing out jobs), and fade `look`, his figure, while he is between them and the hero or beside the
/// eye, where he would fill the picture. He fades alone: the passers-by who wear his outfit stay as they are.
void SeeThroughPerson(SceneObject& o, SceneObject& look);

}  // namespace bay
