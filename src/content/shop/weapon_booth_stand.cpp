#include "content/shop/weapon_booth_stand.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "camera_input/modes/shop_camera_mode.h"
#include "combat/weapons/weapon.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/art/textures.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "content/templates/view_pass.h"
#include "content/ui/theme.h"
#include "content/weapons/weapon_templates.h"
#include "economy/booth/ammo_shop.h"
#include "economy/booth/weapon_booth.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/render/aabb.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bay::content {
namespace {

using namespace theme;

constexpr Vec3 kCounterSize{3.2f, 1.05f, 0.8f};
constexpr float kRackSpacing = 0.72f;  ///< Between the guns on the rack (m).
constexpr float kRestClearance = 0.02f;  ///< A gun at rest stands just clear of the counter top (m).
// The view of the gun on offer. Each mount leans back so that its -x, along which the gun slides out and beyond
// which the shop's view stands, rises towards the street: the view looks down on the gun over the counter, as a man
// standing at it would, and sees its side square on. The mount's frame is scaled to its gun, since the view stands
// two of the frame's units out and the gun slides one: so each gun is seen from the distance at which it spans
// about the same share of the view: the pistol from a forearm's length, the launcher from over a metre.
constexpr float kViewDownAngle = 30;    ///< Degrees below level that the view looks down on the gun.
constexpr float kViewWidthShare = 0.55f;  ///< Share of the view's width that a gun's length spans.
/// Width that the shop view takes in at 1 m, on every screen.
const float kViewWidthAtOneMetre =
    2 * std::tan(ShopCameraMode::kFieldOfView * 0.5f * kDeg2Rad) * ShopCameraMode::kFramedAspect;
constexpr float kNearestView = 0.4f, kFarthestView = 1.2f;  ///< Bounds of the distance to the gun (m).
/// The gun sits this many of its frame's units above the line of sight, so it stands in the upper middle of the
/// view, clear of the booth's card under it.
constexpr float kAboveSightLine = 0.12f;
// The booth's card on the HUD (layout units).
constexpr Vec2 kCardSize{600, 224};
constexpr float kCardBottom = 192;  ///< Its lift off the bottom edge.
constexpr float kCardPadding = 12;
constexpr float kRowGap = 12;
constexpr Vec2 kArrowSize{84, 90};
constexpr float kButtonRowHeight = 90;
constexpr float kBuyWidth = 320, kLeaveWidth = 220;

void Slab(SceneObject& parent, const char* name, Vec3 at, Vec3 size, palette::Srgb color) {
  bay::Slab(parent, name, at, size, color, "Booth");
}

/// A part of the stand that a hero or a car meets: its look and a box the same size.
SceneObject& Solid(SceneObject& parent, const char* name, Vec3 at, Vec3 size, palette::Srgb color) {
  SceneObject& o = bay::Slab(parent, name, at, size, color, "Booth");
  o.layer = layers::kSimpleStaticObject;
  o.Add<BoxCollider>(size, at);
  return o;
}

void BuildBoothPanel(WeaponBooth& driver, SceneObject& gamePanel, SceneObject* controls);

Aabb BoundsOf(SceneObject& model) {
  Aabb bounds;
  std::vector<MeshRenderer*> parts;
  model.GetAllInChildren<MeshRenderer>(parts);
  for (const MeshRenderer* part : parts) bounds.Encapsulate(part->WorldBounds());
  return bounds;
}

/// Leans and scales an upright, unscaled mount for the view of its gun (`model`, on the mount's slide), centres the
/// gun a little above the line of sight and sets it down just clear of the counter.
void FrameOnMount(SceneObject& mount, SceneObject& model) {
  const Aabb upright = BoundsOf(model);
  if (upright.IsEmpty()) return;
  const float length = std::max(upright.Size().x, upright.Size().z);
  // The view's distance to the gun, in metres, is the frame's unit.
  const float distance = std::clamp(length / (kViewWidthShare * kViewWidthAtOneMetre), kNearestView, kFarthestView);
  const Vec3 centre = mount.transform.InverseTransformPoint(upright.Center());
  mount.transform.SetLocalRotation(QuatFromEuler(Vec3(0, 90, -kViewDownAngle)));
  mount.transform.SetLocalScale(Vec3(distance));
  model.transform.SetLocalScale(Vec3(1 / distance));
  model.transform.SetLocalPosition(Vec3(0, kAboveSightLine, 0) - centre / distance);
  const float lowest = BoundsOf(model).min.y;
  const float counterTop = mount.transform.Parent()->TransformPoint(Vec3(0, kCounterSize.y, 0)).y;
  Vec3 at = mount.transform.LocalPosition();
  mount.transform.SetLocalPosition({at.x, at.y + counterTop + kRestClearance - lowest, at.z});
}

}  // namespace

void PlaceWeaponBooth(const WeaponTemplates& w, SceneObject& gamePanel, SceneObject* controls) {
  // Across the street from the spawn, its back to the block, facing the road: the hero sees it as he starts.
  const CityPlan& plan = SharedCityPlan();
  const Landmark* spawn = plan.FindLandmark("PlayerSpawn");
  constexpr size_t kBlockAcross = 1 * 5 + 2;  // the block south of the spawn's road
  if (!spawn || plan.blocks.size() <= kBlockAcross) return;
  const GroundRect& across = plan.blocks[kBlockAcross];
  Vec3 at(spawn->position.x + 4, CityPlan::kKerbHeight, across.max.y + 0.5f);
  SceneObject& booth = SceneObject::Create("WeaponBooth");
  booth.transform.SetPositionAndRotation(at, kQuatIdentity);  // its front, +z, faces the road
  SceneObject& body = SceneObject::Create("Counter", &booth);
  body.layer = layers::kSimpleStaticObject;
  body.Add<BoxCollider>(kCounterSize, Vec3(0, kCounterSize.y / 2, 0));
  auto& obstacle = body.Add<NavMeshObstacle>();
  obstacle.size = kCounterSize + Vec3(0.4f, 0, 0.4f);
  obstacle.center = Vec3(0, kCounterSize.y / 2, 0);
  obstacle.carving = true;
  Slab(booth, "CounterTop", {0, kCounterSize.y / 2, 0}, kCounterSize, palette::Hex(0x6E4B35));
  Solid(booth, "Awning", {0, 2.6f, -0.1f}, {3.6f, 0.08f, 1.3f}, palette::kHeroAccent);
  // The awning's posts are too thin to hide the hero: the following views pass them, as they pass lamp posts.
  LetFollowViewsPass(Solid(booth, "PostLeft", {-1.65f, 1.3f, -0.35f}, {0.08f, 2.6f, 0.08f}, palette::kCharcoal));
  LetFollowViewsPass(Solid(booth, "PostRight", {1.65f, 1.3f, -0.35f}, {0.08f, 2.6f, 0.08f}, palette::kCharcoal));
  // A pale board behind the rack, from the counter top to the awning: seen from above, the dark guns stand out
  // against it rather than against the dark glass of the block behind.
  Solid(booth, "BackBoard", {0, (kCounterSize.y + 2.56f) / 2, -0.47f}, {3.22f, 2.56f - kCounterSize.y, 0.04f},
        palette::Hex(0xEDE8DC));

  AmmoShop& rack = booth.Add<AmmoShop>();
  rack.PushStrength = -1;  // slides one unit along its mount's -x, which the mount's lean points up at the street
  rack.PushSpeed = 0.05f;
  // The game's shop view: from two of the mount's units out on its street side it looks at the gun on offer.
  rack.cameraMode = Modes::Type::Shop;
  struct Row {
    SceneObject* weapon;
    int id;
  };
  using namespace item_ids;
  const Row rows[] = {{w.pistol, kPistol}, {w.shotgun, kShotgun}, {w.rifle, kRifle}, {w.launcher, kLauncher}};
  // Stepping in front of the counter offers the guns: the driver sits on that trigger.
  SceneObject& front = SceneObject::Create("BoothFront", &booth);
  front.layer = layers::kTrigger;
  front.transform.SetLocalPosition({0, 1, 1.4f});
  front.Add<BoxCollider>(Vec3(3.2f, 2, 1.6f)).SetTrigger(true);
  WeaponBooth& driver = front.Add<WeaponBooth>();
  driver.Booth = rack;
  float x = -kRackSpacing * 1.5f;
  for (const Row& r : rows) {
    if (!r.weapon) continue;
    // Each gun stands upright on its own sliding mount, in profile to the street (the mount's -x).
    SceneObject& mount = SceneObject::Create(r.weapon->name + "Mount", &booth);
    mount.transform.SetLocalPosition({x, kCounterSize.y, -0.35f});
    mount.transform.SetLocalRotation(QuatFromEuler(Vec3(0, 90, 0)));
    SceneObject& slide = SceneObject::Create("Slide", &mount);
    if (SceneObject* model = r.weapon->FindDeep(r.weapon->name + "Model")) {
      SceneObject& copy = Instantiate(*model, &slide);
      copy.transform.SetLocalPose(Vec3(0), kQuatIdentity);
      FrameOnMount(mount, copy);
    }
    const Weapon* weapon = r.weapon->Get<Weapon>();
    AmmoShop::WeaponInSale sale;
    sale.WeaponName = weapon ? weapon->WeaponNameInList : WeaponNameList::None;
    sale.WeaponObject = &slide;
    rack.Weapons.push_back(sale);
    driver.ItemIds.push_back(r.id);
    x += kRackSpacing;
  }

  BuildBoothPanel(driver, gamePanel, controls);
}

namespace {

void BuildBoothPanel(WeaponBooth& driver, SceneObject& gamePanel, SceneObject* controls) {
  // Standing above the sprint and flight buttons and narrower than the gap between the move stick and the fire
  // button at 4:3, the card covers only the aim pad, which it hides while up: the hero can still walk away. Low
  // and flat, it leaves the gun on offer in sight at the middle of the view, on wide screens too.
  SceneObject& panel = Element("WeaponBoothPanel", gamePanel, {0.5f, 0}, {0.5f, 0},
                               {0, kCardBottom + kCardSize.y / 2}, kCardSize);
  Panel(panel);
  driver.Panel = panel;
  if (controls)
    for (const char* name : {"AimPad", "FlyAimPad"})
      if (SceneObject* pad = controls->FindDeep(name))
        driver.HiddenWhileOffered.push_back(Ref<SceneObject>(*pad));
  // The top row: the arrows either side of what is on offer and its price; the bottom row: buy and leave.
  const float arrowX = kCardPadding + kArrowSize.x / 2, arrowY = -kCardPadding - kArrowSize.y / 2;
  const float textWidth = -2 * (kCardPadding + kArrowSize.x + kRowGap);
  driver.NameText = AddLabel(panel, "BoothItem", "", {0, 1}, {1, 1}, {0, -36}, {textWidth, 52}, kHeadingSize,
                             TextAnchor::MiddleCenter);
  driver.NameText->face = FontFace::Bold;
  driver.PriceText = AddLabel(panel, "BoothPrice", "", {0, 1}, {1, 1}, {0, -82}, {textWidth, 40}, kBodySize,
                              TextAnchor::MiddleCenter, {0.5f, 0.5f});
  driver.PriceColor = Rgba(palette::kUiMoney);
  driver.OutOfReachColor = Rgba(palette::kUiNegative);
  driver.PriceText->color = driver.PriceColor;
  Button& previous =
      MakeButton(panel, "BoothPrevious", "<", ButtonStyle::Secondary, {0, 1}, {arrowX, arrowY}, kArrowSize);
  Button& next = MakeButton(panel, "BoothNext", ">", ButtonStyle::Secondary, {1, 1}, {-arrowX, arrowY}, kArrowSize);
  const float rowY = kCardPadding + kButtonRowHeight / 2;
  const float left = -(kBuyWidth + kRowGap + kLeaveWidth) / 2;
  Button& buy = MakeButton(panel, "BoothBuy", "Buy", ButtonStyle::Primary, {0.5f, 0}, {left + kBuyWidth / 2, rowY},
                           {kBuyWidth, kButtonRowHeight}, static_cast<int>(textures::Icon::Cart));
  Button& leave = MakeButton(panel, "BoothLeave", "Leave", ButtonStyle::Secondary, {0.5f, 0},
                             {-left - kLeaveWidth / 2, rowY}, {kLeaveWidth, kButtonRowHeight});
  Ref<WeaponBooth> d(driver);
  OnClick(previous, [d] {
    if (WeaponBooth* x = d.Get()) x->Next(-1);
  });
  OnClick(next, [d] {
    if (WeaponBooth* x = d.Get()) x->Next(1);
  });
  OnClick(buy, d, &WeaponBooth::BuyOffered);
  OnClick(leave, d, &WeaponBooth::Leave);
  panel.SetActive(false);
}

}  // namespace
}  // namespace bay::content
