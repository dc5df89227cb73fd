#pragma once
/// The shop's 3D preview: a small room with its own camera where a dummy wears the player's look and the selected
/// item, posed to suit it, turned by dragging; the camera glides between spots while a backdrop fades.

#include <memory>
#include <vector>

#include "economy/items/items_types.h"
#include "economy/loadout/stuff_helper.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class Animator;
class Camera;
class GameItem;
class Image;
class ShopItem;
struct Loadout;

struct CamPositionToTransform {
  PreviewCameraPositions CamPosition = PreviewCameraPositions::Counter;
  Ref<SceneObject> CamTransform;
};
struct DummyPositionToTransform {
  PreviewDummyPositions DummyPosition = PreviewDummyPositions::None;
  Ref<SceneObject> DummyTransform;
};
struct ItemPositionToTransform {
  PreviewItemPositions ItemPosition = PreviewItemPositions::None;
  Ref<SceneObject> ItemTransform;
};

/// The dummy's dressing points, with the weapon's place in its hand.
class PreviewStuffHelper : public StuffHelper {
 public:
  Ref<SceneObject> PreviewWeaponPlaceholder;
};

/// Poses the dummy through its animator's int "AnimationType"; only changes are sent.
class PrevewAnimationController : public Component {
 public:
  std::string AnimationStateName;  ///< Not read.
  Ref<Animator> animator;
  PreviewAnimType currenAnimType = PreviewAnimType::None;
  PreviewAnimType animationToPlay = PreviewAnimType::Rifle;  ///< Not read.

  void OnCreate();
  /// An animator resets its parameters when switched off, so the pose is sent again on enable.
  void OnEnable();
  void SetPreviewAnimation(PreviewAnimType type);
};

/// Turns its transforms about their up axes: an idle spin, a drag flings them, and the fling decays over 100 frames.
class PreviewRotator : public Component {
 public:
  std::vector<Ref<SceneObject>> RotatableTransforms;
  float normalRotationSpeed = 0.1f;  ///< Degrees per frame.
  float drug = 0;
  float startRotationSpeed = 0;
  float rotationSpeed = 1;
  float x = 0;
  std::vector<Quat> defaultRotations;

  void OnStart();
  void OnFrame();
  void ResetRotators();
};

class PreviewManager : public Component {
 public:
  static constexpr int kExecutionOrder = -200;  ///< After the shop, which it listens to.
  static constexpr float kOpenDepth = 2, kClosedDepth = -2;

  PreviewAnimType currentPreviewAnim = PreviewAnimType::None;
  Ref<SceneObject> ShopObject;
  Ref<SceneObject> PreviewDummy;
  Ref<Camera> PreviewCamera;
  float CameraLerpMult = 5;
  int FadeOutSpeedMultipler = 8;
  bool UseFadeOut = true;
  std::vector<CamPositionToTransform> CamPositionsToTransforms;
  std::vector<DummyPositionToTransform> DummyPositionsToTransforms;
  std::vector<ItemPositionToTransform> ItemPositionsToTransforms;
  Ref<PrevewAnimationController> animController;
  Ref<SceneObject> currentPreviewObject;
  Ref<PreviewStuffHelper> previewHelper;
  Ref<SceneObject> cameraTargetTransform;
  bool needToMove = false;
  std::shared_ptr<Loadout> PreviewLoadout;
  Ref<PreviewRotator> rotator;
  bool faded = false;
  Ref<Image> background;
  float currentAddCameraDistance = 0;

  static PreviewManager* Instance();

  void OnCreate() { Init(); }
  void Init();
  void OnDestroy();
  void OnFrame();

  void ShowItem(ShopItem* entry, bool showOrigin);
  void OnShopOpening();
  void OnShopClosed();
  void ResetRotators();
  void MoveDummyTo(PreviewDummyPositions position, Vec3 offset);
  void MoveCameraTo(PreviewCameraPositions position, float addDistance, bool immediatly);
  void SetNewItem(GameItem& item);
  void SetNewWeapon(GameItem& item);
  void SetNewClothes(GameItem& item);
  void SetNewAccessory(GameItem& item);
  void SetNewAbility(GameItem& item);
  void ShowDefaultPreview(GameItem& item);
  void AnimateDummy(GameItem& item);
  /// A wardrobe piece worn in place of a slot that the shown item dresses steps aside, so the item shows as it is:
  /// a top or a hat on offer, not the tee or the cap over it. The player's own look keeps every piece.
  void UncoverPreviewedParts();
  void ResetPreviewLoadout();
  SceneObject* GetTransform(PreviewCameraPositions position) const;
  SceneObject* GetTransform(PreviewDummyPositions position) const;
  SceneObject* GetTransform(PreviewItemPositions position) const;
  void ControllBackgroundAlpha(float toAlpha, bool immediatly);
  static void CopyTransform(SceneObject* from, SceneObject* to);

 private:
  void MoveCamera();
  void ControllFadeOut();
  void PutOn(GameItem& item, const char* warning);
  bool inited = false;
  static inline Ref<PreviewManager> instance;
};

}  // namespace bay
