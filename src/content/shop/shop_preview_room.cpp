#include "content/shop/shop_preview_room.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/plain_model.h"
#include "content/shop/dressing.h"
#include "content/shop/wardrobe.h"
#include "content/sound/sound_library.h"
#include "content/templates/humanoid_rig.h"
#include "economy/preview/preview_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "player/ik/limb_reach.h"

namespace bay::content {
namespace {

constexpr Vec3 kRoomAt{0, -300, 0};  ///< The preview room stands far below the island, out of every view.

std::shared_ptr<AnimatorController> DummyAnimator() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "PreviewDummy";
  c->Int("AnimationType");
  AnimatorLayer& base = c->Layer("Base").IkPass();  // the left hand takes a shown gun's grip
  const std::pair<const char*, std::vector<PreviewAnimType>> poses[] = {
      {"Idle", {PreviewAnimType::Idle, PreviewAnimType::ShowOff, PreviewAnimType::Body, PreviewAnimType::Legs}},
      {"AimPistol", {PreviewAnimType::Pistol}},
      {"AimRifle", {PreviewAnimType::Rifle, PreviewAnimType::Shotgun, PreviewAnimType::Minigun}},
      {"AimHeavy", {PreviewAnimType::RPG}},
      {"MeleeSwing", {PreviewAnimType::Melee, PreviewAnimType::BaseBoll, PreviewAnimType::Knife, PreviewAnimType::AXE}},
      {"Hover", {PreviewAnimType::IronFly}},
      {"Rope", {PreviewAnimType::ShootRope}},
      {"Land", {PreviewAnimType::SuperLanding}},
      {"Climb", {PreviewAnimType::ClimbWalls}},
      {"Kick", {PreviewAnimType::SuperKick}},
  };
  for (const auto& [name, types] : poses) {
    base.State(name, SharedHumanoidClip(name));
    for (PreviewAnimType t : types)
      base.AnyTransition(name).Equals("AnimationType", static_cast<float>(t)).FixedDuration(0.25f);
  }
  base.Default("Idle");
  return c;
}

void Slab(SceneObject& parent, const char* name, Vec3 at, Vec3 size, palette::Srgb color) {
  bay::Slab(parent, name, at, size, color, "Room");
}

SceneObject& Marker(SceneObject& parent, const char* name, Vec3 at, Vec3 lookAt) {
  SceneObject& m = SceneObject::Create(name, &parent);
  m.transform.SetLocalPosition(at);
  m.transform.SetRotation(LookRotation(lookAt - at));
  return m;
}

}  // namespace

ShopPreviewRoom BuildShopPreviewRoom() {
  ShopPreviewRoom room;
  SceneObject& root = SceneObject::Create("ShopRoom");
  root.transform.SetPosition(kRoomAt);
  room.root = &root;
  // An open-topped showroom: floor, a plinth, back and side walls, lit from above.
  Slab(root, "Floor", {0, -0.1f, 0}, {14, 0.2f, 12}, palette::Hex(0x3B4450));
  Slab(root, "Plinth", {0, 0.06f, 0}, {2.6f, 0.12f, 2.6f}, palette::Hex(0x5C6B7B));
  Slab(root, "BackWall", {0, 3, 3.2f}, {14, 6.4f, 0.3f}, palette::Hex(0x222A35));
  // A trim in the walls' own blue-grey: the figure's head comes in front of it, and in the screens' orange it read as
  // a bar of the screen drawn through him.
  Slab(root, "Stripe", {0, 2.2f, 3.0f}, {14, 0.12f, 0.1f}, palette::kUiBorder);
  Slab(root, "LeftWall", {-5.5f, 3, 0}, {0.3f, 6.4f, 12}, palette::Hex(0x2A3340));
  Slab(root, "RightWall", {5.5f, 3, 0}, {0.3f, 6.4f, 12}, palette::Hex(0x2A3340));
  Slab(root, "Counter", {2.2f, 0.5f, 0.6f}, {1.6f, 1.0f, 0.8f}, palette::Hex(0x6E4B35));
  SceneObject& lamp = SceneObject::Create("Lamp", &root);
  lamp.transform.SetLocalPosition({0, 3.5f, -2});
  Light& light = lamp.Add<Light>();
  light.type = LightType::Point;
  light.range = 12;
  light.intensity = 1.8f;
  // A low fill from the cameras' side: under the lamp alone the jaw and the chin, which face down, fell into shade
  // and read as a beard.
  SceneObject& fill = SceneObject::Create("FillLamp", &root);
  fill.transform.SetLocalPosition({-0.5f, 1.2f, -3.0f});
  Light& fillLight = fill.Add<Light>();
  fillLight.type = LightType::Point;
  fillLight.range = 8;
  fillLight.intensity = 2.2f;

  SceneObject& stand = Marker(root, "DummySpot", {0, 0.12f, 0}, {0, 0.12f, -5});
  // With a gun he stands turned to the left of the view, so that what he aims is seen from its side, not its muzzle.
  room.dummies[PreviewDummyPositions::Weaponry] = &Marker(root, "GunSpot", {0, 0.12f, 0}, {-3.5f, 0.12f, -5});
  room.dummies[PreviewDummyPositions::Wardrobe] = &stand;
  room.dummies[PreviewDummyPositions::Garage] = &stand;
  room.dummies[PreviewDummyPositions::None] = &Marker(root, "DummyAway", {0, -10, 0}, {0, -10, -5});
  room.items[PreviewItemPositions::Counter] = &Marker(root, "CounterTop", {2.2f, 1.05f, 0.6f}, {2.2f, 1.05f, -5});
  room.items[PreviewItemPositions::Garage] = &Marker(root, "GarageSpot", {-1.4f, 0.02f, 0.6f}, {-1.4f, 0.02f, -5});
  room.items[PreviewItemPositions::None] = room.items[PreviewItemPositions::Counter];
  room.garageSpot = room.items[PreviewItemPositions::Garage];
  room.counterTop = room.items[PreviewItemPositions::Counter];
  // The dummy stands left of centre: the info panel covers the right of the screen.
  // The counter's camera looks straight at what stands on it; the dummy is out of sight on the left.
  room.cams[PreviewCameraPositions::Counter] = &Marker(root, "CamCounter", {2.2f, 2.0f, -1.6f}, {2.2f, 1.1f, 0.6f});
  room.cams[PreviewCameraPositions::CounterHigh] =
      &Marker(root, "CamCounterHigh", {1.3f, 2.4f, -3.4f}, {1.3f, 0.9f, 0});
  // The gun in his hand and the figure from the thighs up, head clear of the tabs. He stands right of the view's
  // middle: the gun he aims to the left then stays clear of the shelf, his back clear of the info panel. Longer guns
  // and swung blades are seen from farther back along the same line (the items' extra distance).
  room.cams[PreviewCameraPositions::Weaponry] = &Marker(root, "CamWeaponry", {-0.4f, 1.55f, -2.3f}, {-0.4f, 1.55f, 0});
  // Clothes and powers: a little farther and higher, so the arms a power's pose throws up stay clear of the tabs.
  room.cams[PreviewCameraPositions::Wardrobe] = &Marker(root, "CamWardrobe", {-0.3f, 1.5f, -5.0f}, {-0.25f, 1.25f, 0});
  room.cams[PreviewCameraPositions::WardrobeHead] = &Marker(root, "CamHead", {-0.1f, 1.7f, -1.8f}, {-0.1f, 1.55f, 0});
  room.cams[PreviewCameraPositions::WardrobeLegs] = &Marker(root, "CamLegs", {-0.2f, 0.7f, -2.6f}, {-0.2f, 0.5f, 0});
  room.cams[PreviewCameraPositions::Garage] = &Marker(root, "CamGarage", {2.6f, 5.0f, -11.6f}, {-2.0f, 0.7f, 0.6f});
  room.cams[PreviewCameraPositions::GarageRobot] = &Marker(root, "CamRobot", {3.5f, 3, -7}, {1, 1.4f, 0});

  // The dummy: the hero's figure on its own rig, posed by its own animator on real time.
  SceneObject& dummy = SceneObject::Create("PreviewDummy", &root);
  RigObjects rig = BuildRigObjects(dummy);
  Animator& animator = dummy.Add<Animator>();
  animator.avatar = humanoid::SharedSkeleton();
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  animator.SetController(DummyAnimator());
  dummy.Add<PrevewAnimationController>();
  PreviewStuffHelper& helper = dummy.Add<PreviewStuffHelper>();
  auto material = Material::Create(Vec4(1), "Hero");
  dressing::MakeDressable(dummy, rig, material, helper);
  // Over the shop's clothes he wears what he chose in the wardrobe, as in the street: the room is shown at each
  // opening of the shop, and the dresser puts the stored choices on then.
  CopyOutfitPieces(dummy.Add<PlayerDressManager>(), AddOutfitPieces(dummy, rig, material, helper));
  SceneObject& hand = SceneObject::Create("WeaponInHand", rig.bones[humanoid::kHandR]);
  hand.transform.SetLocalPosition({0, -0.08f, 0.02f});
  hand.transform.SetLocalRotation(QuatFromEuler({90, 0, 0}));
  helper.PreviewWeaponPlaceholder = &hand;
  // The left hand's goal and elbow hint, which the grip point of the gun in his hand carries.
  PreviewIKHandler& grip = dummy.Add<PreviewIKHandler>();
  grip.leftIKHandTarget = &SceneObject::Create("LeftHandIKTarget", &dummy);
  grip.leftIKHandHint = &SceneObject::Create("LeftElbowIKHint", &dummy);
  room.dummy = &dummy;
  room.helper = &helper;

  SceneObject& camObject = SceneObject::Create("PreviewCamera", &root);
  camObject.transform.SetPosition(room.cams[PreviewCameraPositions::Weaponry]->transform.Position());
  camObject.transform.SetRotation(room.cams[PreviewCameraPositions::Weaponry]->transform.Rotation());
  Camera& camera = camObject.Add<Camera>();
  camera.fieldOfView = 40;
  camera.nearClip = 0.1f;
  camera.farClip = 40;
  camera.clear = CameraClear::SolidColor;
  camera.backgroundColor = Vec4(0.07f, 0.09f, 0.12f, 1);
  camera.shadows = false;
  camera.depth = PreviewManager::kClosedDepth;
  camera.SetEnabled(false);
  room.camera = &camera;
  return room;
}

}  // namespace bay::content
