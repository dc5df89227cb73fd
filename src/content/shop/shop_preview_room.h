#pragma once
/// The shop's preview room: an open-topped showroom far below the island with the dummy in the hero's figure, the
/// counter and the garage spot, the camera marks of every shop section and the preview camera.

#include <map>

#include "economy/items/items_types.h"

namespace bay {

class Camera;
class PreviewStuffHelper;
class SceneObject;

namespace content {

struct ShopPreviewRoom {
  SceneObject* root = nullptr;
  SceneObject* dummy = nullptr;
  Camera* camera = nullptr;
  PreviewStuffHelper* helper = nullptr;
  std::map<PreviewCameraPositions, SceneObject*> cams;
  std::map<PreviewDummyPositions, SceneObject*> dummies;
  std::map<PreviewItemPositions, SceneObject*> items;
  SceneObject* garageSpot = nullptr;
  SceneObject* counterTop = nullptr;
};

/// Builds the room in the running scene, its camera switched off until the shop opens.
ShopPreviewRoom BuildShopPreviewRoom();

}  // namespace content
}  // namespace bay
