// The camera against the city's own geometry and vehicles: a façade behind the hero, a park tree that fades, the
// flight controls, and the helicopter's view. The hero is placed, then only keys and fingers act.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <cstdlib>
#include <limits>
#include <optional>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/collision/transparency_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/shop/shop_catalogue.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "content/city/city_plan.h"
#include "missions/engine/qwest_giver.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "play/view_check.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/motor/animation_controller.h"
#include "player/aiming/target_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"

namespace bay {
namespace {

class PlayCameraCity : public play::HeroInTheCity {
 protected:
  void SetUp() override {
    HeroInTheCity::SetUp();
    rig = CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
  }
  Transform& Body() { return hero->GetTransform(); }
  SceneObject& Cam() { return rig->Camera(); }
  /// How far the view stands from the point it looks at over the hero's head.
  float ViewDistance() { return Distance(Cam().transform.Position(), Body().Position() + Vec3(0, 1.6f, 0)); }
  static float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
  ControlsType Panel() { return ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(); }
  /// Puts the hero at `at`, facing east as he starts, and lets the view settle behind him.
  void StandAt(Vec2 at, float settle = 2) {
    // The game's own teleport, which the knock-down check of a sudden move lets pass; a little above the ground,
    // which a lawn lifts over the kerb.
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
        Vec3(at.x, CityPlan::kKerbHeight + 0.2f, at.y), QuatFromEuler(Vec3(0, 90, 0)));
    driver.Wait(settle);
  }

  CameraManager* rig = nullptr;
};

/// A spot on open pavement `gap` metres east of a building's east face, so the façade stands right behind a hero
/// who faces east, with nothing else within a few metres; the one nearest `near`.
std::optional<Vec2> InFrontOfAnEastFacade(Vec2 near, float gap) {
  const CityPlan& plan = SharedCityPlan();
  std::optional<Vec2> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Lot& lot : plan.lots) {
    const GroundRect walls = lot.Footprint();
    if (lot.height < 6 || walls.Size().y < 10) continue;
    Vec2 spot{walls.max.x + gap, walls.Center().y};
    bool clear = plan.OnIsland(spot, 5);
    for (const Lot& other : plan.lots) {
      const GroundRect near = other.Footprint();
      if (&other != &lot && near.min.x < spot.x + 8 && near.max.x > spot.x - 1 && near.min.y < spot.y + 3 &&
          near.max.y > spot.y - 3)
        clear = false;
    }
    for (const Prop& p : plan.props)
      if (glm::length(p.position - spot) < 4) clear = false;
    float d = glm::length(spot - near);
    if (clear && d < bestDistance) {
      best = spot;
      bestDistance = d;
    }
  }
  return best;
}

/// The park tree nearest `from` with open lawn on the side away from `back`, where the hero stands.
std::optional<Vec2> LoneTree(Vec2 back, const Vec3& from) {
  const CityPlan& plan = SharedCityPlan();
  std::optional<Vec2> tree;
  for (const Prop& p : plan.props) {
    if (p.kind != PropKind::Tree) continue;
    bool alone = true;
    for (const Prop& q : plan.props)
      if (&q != &p && glm::length(q.position - (p.position - back * 2.0f)) < 3.5f) alone = false;
    for (const Lot& lot : plan.lots)
      if (lot.Footprint().Contains(p.position - back * 2.0f) || lot.Footprint().Contains(p.position + back * 4.0f))
        alone = false;
    if (alone && (!tree || glm::length(p.position - Vec2(from.x, from.z)) < glm::length(*tree - Vec2(from.x, from.z))))
      tree = p.position;
  }
  return tree;
}

// Out at sea the boats drive on a sheet whose top is the surface, which no one sees: a swimmer's view passes
// through it. It stood solid to the view, and a swimmer pressed against the unseen wall at the world's edge, looking
// up, had the eye come in onto his shoulders and back out again and again.
TEST_F(PlayCameraCity, SwimmingAtTheWorldsEdgeTheViewStaysBackBehindHim) {
  const Vec3 nearTheEdge(10, CityPlan::kSeaLevel, CityPlan::kReachHalf - 3);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(nearTheEdge, LookRotation(Vec3(0, 0, 1)));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 5)) << "he swims";
  play::TapAwayWhatHoldsTheGame(driver);
  // Looking up at the sky, which takes the eye down under the surface.
  play::AimAt(driver, [&] { return Cam().transform.Position() + Vec3(-8, 8, 20); });
  driver.SetKey(Key::W, true);
  float nearest = 100;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    driver.Step();
    nearest = std::min(nearest, ViewDistance());
  }
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(hero->IsSwiming);
  EXPECT_GT(nearest, 2) << "the view came in to " << nearest << " m of him";
}

TEST_F(PlayCameraCity, AFacadeBehindPullsTheViewInNoNearerThanHalfAMetreAndItReturnsWhenClear) {
  Vec3 start = Body().Position();
  driver.Wait(2);  // the view settles to its working distance
  const float free = ViewDistance();
  ASSERT_GT(free, 2.5f) << "the on-foot view stands well back";
  auto spot = InFrontOfAnEastFacade({start.x, start.z}, 1.2f);
  ASSERT_TRUE(spot) << "a building with open pavement on its east side";
  StandAt(*spot);
  // The façade is there, right behind him.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Body().Position() + Vec3(0, 1.6f, 0), Vec3(-1, 0, 0), &hit, 3));
  EXPECT_LT(hit.distance, 2);
  float near = ViewDistance();
  EXPECT_LT(near, free - 0.8f) << "pulled in off the wall";
  EXPECT_GE(near, 0.5f - 0.05f) << "never nearer than the least distance";
  EXPECT_LT(Cam().transform.Position().x, Body().Position().x) << "still behind him";
  EXPECT_GT(Cam().transform.Position().x, hit.point.x) << "on this side of the wall";
  play::ShotIfAsked(driver, "camera_city_wall");

  // Walking away from the wall, the view eases back out to its full distance.
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return Body().Position().x > hit.point.x + free + 1.5f; }, 4));
  driver.SetKey(Key::W, false);
  driver.Wait(3);
  play::ShotIfAsked(driver, "camera_city_wall_clear");
  EXPECT_NEAR(ViewDistance(), free, 0.3f);
}

TEST_F(PlayCameraCity, AParkTreeBehindTheHeroFadesToHalfAndBackWhileTheViewKeepsItsDistance) {
  driver.Wait(2);  // the view settles to its working distance
  const float free = ViewDistance();
  // Where the view stands from the hero's feet, on the ground: a little to one side of straight behind.
  Vec3 rel = Cam().transform.Position() - Body().Position();
  Vec2 back = glm::normalize(Vec2(rel.x, rel.z));
  std::optional<Vec2> tree = LoneTree(back, Body().Position());
  ASSERT_TRUE(tree) << "a tree standing on its own";
  // Two metres in front of the trunk, on the line from the view to the hero.
  StandAt(*tree - back * 2.0f);
  // The tree's own object, by its trunk's collider right behind the hero.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Body().Position() + Vec3(0, 1.2f, 0), Vec3(back.x, 0, back.y), &hit, 3));
  SceneObject& treeObj = hit.collider->Owner();
  ASSERT_NE(treeObj.Get<TransparentCollision>(), nullptr) << "a see-through prop for the camera";
  std::shared_ptr<Material> material = treeObj.Get<MeshRenderer>()->materials.front();
  EXPECT_NEAR(material->color.w, TransparencyManager::Instance().TransparencyMax, 0.02f) << "faded to half";
  EXPECT_NEAR(ViewDistance(), free, 0.3f) << "the view keeps its distance behind a see-through prop";
  EXPECT_GT(Dot(Cam().transform.Position() - hit.point, Vec3(back.x, 0, back.y)), 0.3f)
      << "the view stands beyond the trunk";
  // The leaves hang over the view rather than round it: from inside them the picture shows none of them, only a
  // faded trunk.
  const Vec3 eye = Cam().transform.Position();
  std::vector<Collider*> shapes;
  treeObj.GetAllInChildren(shapes);
  int leaves = 0;
  for (const Collider* c : shapes) {
    if (c->Owner().Name() != "Crown") continue;
    ++leaves;
    EXPECT_GT(Length(c->ClosestPoint(eye) - eye), 0.05f) << "the eye stands inside the leaves";
  }
  EXPECT_GT(leaves, 0) << "the tree has its leaves' shapes";
  play::ShotIfAsked(driver, "camera_city_tree");

  // Walking on takes the tree out from between them, and it comes back.
  Vec3 trunk = hit.point;
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return Flat(Body().Position(), trunk) > free + 2; }, 4));
  driver.SetKey(Key::W, false);
  driver.Wait(1.5f);
  play::ShotIfAsked(driver, "camera_city_tree_clear");
  EXPECT_FLOAT_EQ(material->color.w, 1) << "back to its own alpha";
  EXPECT_EQ(TransparencyManager::Instance().Tracked(), 0) << "and no longer tracked";
}

// Under the bus shelter's roof, looking out to the road: the view stands back beyond the shelter's glass back and
// sees him through it, faded, at its working distance, at its usual tilt and tilted down.
TEST_F(PlayCameraCity, UnderTheBusShelterLookingOutTheViewStandsBeyondItsGlassBackAndSeesHimThroughIt) {
  driver.Wait(2);
  const float free = ViewDistance();
  SceneObject* shelter = SceneObject::Find("BusShelter");
  ASSERT_NE(shelter, nullptr);
  Transform* panelAt = shelter->transform.Find("BackPanel");
  ASSERT_NE(panelAt, nullptr);
  SceneObject& panel = panelAt->Owner();
  std::shared_ptr<Material> glass = panel.Get<MeshRenderer>()->materials.front();
  const float panelX = panel.Get<BoxCollider>()->WorldBounds().Min().x;
  // In the middle of the shelter, facing east to the road, the houses and the glass behind him.
  const Vec3 middle = shelter->transform.Position();
  StandAt(Vec2(middle.x, middle.z));
  const IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  for (const float tilt : {0.0f, 0.35f}) {
    if (tilt > 0) {
      const float before = Cam().transform.Forward().y;
      play::DragOnTheLookPad(driver, Vec2(screen.x * 0.62f, screen.y * 0.55f), Vec2(0, -tilt * pixelsPerRadian), 10);
      driver.Wait(0.5f);
      ASSERT_LT(Cam().transform.Forward().y, before - 0.15f) << "the drag tilted the view down";
    }
    EXPECT_LT(Cam().transform.Position().x, panelX) << "tilted " << tilt << ": the view stands beyond the glass";
    EXPECT_NEAR(ViewDistance(), free, 0.3f) << "tilted " << tilt << ": the view keeps its distance";
    EXPECT_NEAR(glass->color.w, TransparencyManager::Instance().TransparencyMax, 0.02f)
        << "tilted " << tilt << ": the glass between them fades";
    EXPECT_EQ(play::ViewFault(), "") << "tilted " << tilt;
  }
  play::ShotIfAsked(driver, "camera_city_bus_shelter");
}

// Somebody standing right behind the hero is no wall: the view keeps its distance behind him rather than snap in
// to the hero's head, as it did each time a walker passed at his back.
bool PartOf(const Collider& c, const SceneObject& who) {
  return &c.Owner() == &who || c.Owner().transform.IsChildOf(who.transform);
}

/// One of those who stand still beside a bench, away from the missions' starts (whose dialogs take the view), with a
/// way through him, `reach` metres long, that has nothing else solid to the view near it; `back` is its way.
HumanoidStatusNPC* BenchPersonWithAWayThrough(float reach, Vec3& back) {
  CameraCollision* collision = CameraCollision::Instance();
  if (!collision) return nullptr;
  for (HumanoidStatusNPC* n : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
    if (!n->Owner().ActiveInHierarchy() || n->Dead || !play::StandsAtABench(*n) ||
        play::NearAMissionStart(n->GetTransform().Position()))
      continue;
    for (int step = 0; step < 8; ++step) {
      const float yaw = static_cast<float>(step) * 45 * kDeg2Rad;
      const Vec3 d(std::sin(yaw), 0, std::cos(yaw));
      bool clear = true;
      for (const RaycastHit& h : Physics::SphereCastAll(n->GetTransform().Position() + Vec3(0, 1, 0) - d * 2.0f, 0.5f,
                                                        d, reach, ViewCollision::kQueryMask, TriggerQuery::Ignore))
        if (h.collider && !PartOf(*h.collider, n->Owner()) &&
            collision->GetCollisionClass(*h.collider) == CollisionClass::Collision)
          clear = false;
      if (!clear) continue;
      back = d;
      return n;
    }
  }
  return nullptr;
}

/// Stands the hero on the way through a person at a bench, 0.75 m in front of him and facing away, with the view
/// turned to look over his shoulder across him; the person, and in `back` the way from the hero to him, or none.
HumanoidStatusNPC* BackToABenchPerson(GameDriver& driver, float reach, Vec3& back) {
  HumanoidStatusNPC* npc = BenchPersonWithAWayThrough(reach, back);
  if (!npc) return nullptr;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      npc->GetTransform().Position() - back * 0.75f + Vec3(0, 0.2f, 0), LookRotation(-back, kVec3Up));
  driver.Step(2);
  play::TurnViewTowards(driver, -back);
  driver.Wait(2);
  return npc;
}

TEST_F(PlayCameraCity, APersonStandingRightBehindTheHeroLeavesTheViewAtItsDistance) {
  driver.Wait(2);
  const float free = ViewDistance();
  ASSERT_GT(free, 2.5f) << "the on-foot view stands well back";
  Vec3 back(0);
  HumanoidStatusNPC* npc = BackToABenchPerson(driver, free + 3, back);
  ASSERT_NE(npc, nullptr) << "somebody at a bench with open ground in front of him and behind";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Body().Position() + Vec3(0, 1.2f, 0), back, &hit, 2.5f));
  ASSERT_TRUE(PartOf(*hit.collider, npc->Owner())) << "he stands at the hero's back, not " << hit.collider->Owner().Path();
  EXPECT_GT(Dot(Cam().transform.Position() - npc->GetTransform().Position(), back), 0.3f) << "the view stands beyond him";
  EXPECT_NEAR(ViewDistance(), free, 0.3f) << "the view keeps its distance";
  EXPECT_TRUE(play::ViewFault().empty()) << play::ViewFault();
  play::ShotIfAsked(driver, "camera_city_person_behind");
}

// Knocked down right behind the hero, a person's body falls through the view's line: it is seen through and fades
// as he did standing. Its hips, chest and head stood solid to the view, which leapt in onto the hero's shoulders.
TEST_F(PlayCameraCity, APersonKnockedDownRightBehindTheHeroLeavesTheViewAtItsDistanceAndFades) {
  driver.Wait(2);
  const float free = ViewDistance();
  Vec3 back(0);
  HumanoidStatusNPC* npc = BackToABenchPerson(driver, free + 3, back);
  ASSERT_NE(npc, nullptr) << "somebody at a bench with open ground in front of him and behind";
  SceneObject* body = npc->ReplaceOnRagdoll(true);
  ASSERT_NE(body, nullptr);
  auto* skin = body->GetInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  float nearest = 100, faintest = 1;
  for (int frame = 0; frame < 30; ++frame) {
    driver.Step();
    nearest = std::min(nearest, ViewDistance());
    if (!skin->materials.empty()) faintest = std::min(faintest, skin->materials.front()->color.w);
  }
  EXPECT_GT(nearest, free - 0.5f) << "the view came in to " << nearest << " m of him";
  EXPECT_LT(faintest, 0.9f) << "the body fades";
}

// Knocked down with his back to a facade, the hero lies right under the view, which the wall keeps close to him:
// his own body fades, as a passer-by's knocked down there does, and is whole again once he is up. It stayed solid
// and filled the picture, though the view left it alone from its usual distance.
TEST_F(PlayCameraCity, TheHerosOwnBodyKnockedDownByAWallFadesUnderTheViewCloseToIt) {
  const Vec3 start = Body().Position();
  auto spot = InFrontOfAnEastFacade({start.x, start.z}, 0.8f);
  ASSERT_TRUE(spot) << "a building with open pavement on its east side";
  StandAt(*spot);
  Body().SetPosition(Body().Position() + Vec3(0, 7, 0));  // a landing too hard to stay on his feet
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 4)) << "knocked down";
  SceneObject* body = hero->CurrentRagdoll();
  auto* skin = body->GetInChildren<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin && !skin->materials.empty());
  const std::shared_ptr<Material> own = skin->materials.front();
  float faintest = 1;
  for (int frame = 0; frame < 90 && hero->CurrentRagdoll(); ++frame) {
    driver.Step();
    if (!skin->materials.empty()) faintest = std::min(faintest, skin->materials.front()->color.w);
  }
  play::ShotIfAsked(driver, "camera_city_own_body_by_the_wall");
  EXPECT_LT(faintest, 0.9f) << "his body fades under the view";
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() == nullptr; }, 15)) << "he gets up";
  driver.Wait(0.5f);
  EXPECT_EQ(own->color.w, 1.0f) << "the material he falls in is left whole";
}

// One who hands out jobs stands in the street as the passers-by do: with the hero's back to him, the view looks
// through him and he fades. The views passed through him without fading, and at the lens showed his insides.
TEST_F(PlayCameraCity, AJobGiverRightBehindTheHeroFadesAsAPasserByDoes) {
  SceneObject* figure = nullptr;
  for (QwestGiver* giver : SceneObject::FindAllOfType<QwestGiver>(true))
    if (SceneObject* f = giver->Figure.Get(); f && f->ActiveInHierarchy()) figure = f;
  ASSERT_NE(figure, nullptr) << "a giver stands by his light";
  auto* skin = figure->GetInChildren<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin && !skin->materials.empty());
  const Vec3 back = figure->transform.Forward();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      figure->transform.Position() - back * 0.75f + Vec3(0, 0.2f, 0), LookRotation(-back, kVec3Up));
  driver.Step(2);
  play::TurnViewTowards(driver, -back);
  driver.Wait(1);
  EXPECT_GT(Dot(Cam().transform.Position() - figure->transform.Position(), back), 0) << "the view stands beyond him";
  ASSERT_FALSE(skin->materials.empty());
  EXPECT_NEAR(skin->materials.front()->color.w, TransparencyManager::Instance().TransparencyMax, 0.05f) << "faded";
}

// A person right beside the lens would fill a third of the picture: he fades as a post there does, in his own
// materials, so that the others who wear his outfit stay solid, and once the view has left him he wears his own again.
TEST_F(PlayCameraCity, APersonBesideTheLensFadesAloneAndIsWhollyBackOnceTheViewLeavesHim) {
  driver.Wait(2);
  const float free = ViewDistance();
  Vec3 back(0);
  HumanoidStatusNPC* npc = BenchPersonWithAWayThrough(free + 3, back);
  ASSERT_NE(npc, nullptr) << "somebody at a bench with open ground in front of him and behind";
  auto* skin = npc->Owner().GetInChildren<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin && !skin->materials.empty());
  const std::shared_ptr<Material> outfit = skin->materials.front();
  // The hero stands with his back to him, a metre short of the view's distance, and a hand's breadth to his side.
  const Vec3 side = Cross(kVec3Up, back) * 0.3f;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      npc->GetTransform().Position() - back * (free - 1.0f) + side + Vec3(0, 0.2f, 0), LookRotation(-back, kVec3Up));
  driver.Step(2);
  play::TurnViewTowards(driver, -back);
  driver.Wait(1);
  EXPECT_GT(Dot(Cam().transform.Position() - npc->GetTransform().Position(), back), 0) << "the view stands beyond him";
  ASSERT_FALSE(skin->materials.empty());
  EXPECT_NE(skin->materials.front().get(), outfit.get()) << "he fades in a copy of his outfit";
  EXPECT_NEAR(skin->materials.front()->color.w, TransparencyManager::Instance().TransparencyMax, 0.05f) << "faded";
  EXPECT_EQ(outfit->color.w, 1.0f) << "those who wear his outfit stay solid";
  play::ShotIfAsked(driver, "camera_city_person_by_the_lens");
  StandAt(Vec2(npc->GetTransform().Position().x, npc->GetTransform().Position().z) - Vec2(back.x, back.z) * 12.0f);
  EXPECT_EQ(skin->materials.front().get(), outfit.get()) << "he wears his own outfit again";
  EXPECT_EQ(outfit->color.w, 1.0f);
}

// The view behind the leaves but clear of the trunk: the crown alone is between, and the tree still fades, while
// the hero and shots pass through the foliage as before.
TEST_F(PlayCameraCity, ATreeCrownBetweenTheViewAndTheHeroFadesTheTreeThoughTheTrunkIsNotInTheWay) {
  driver.Wait(2);
  const float free = ViewDistance();
  Vec3 rel = Cam().transform.Position() - Body().Position();
  Vec2 back = glm::normalize(Vec2(rel.x, rel.z)), side(-back.y, back.x);
  std::optional<Vec2> tree = LoneTree(back, Body().Position());
  ASSERT_TRUE(tree) << "a tree standing on its own";
  // A metre and a half in front of the tree and a metre to one side: the view's line runs under the crown's
  // middle and past the trunk.
  StandAt(*tree - back * 1.5f + side * 1.0f);
  const Vec3 eye = Cam().transform.Position(), look = Body().Position() + Vec3(0, 1.6f, 0);
  const Vec3 toEye = eye - look;
  // Nothing that people or shots meet lies on that line: no trunk, no leaves.
  EXPECT_FALSE(Physics::Raycast(look, Normalize(toEye), nullptr, Length(toEye),
                                static_cast<int32_t>(layers::kShotMask), TriggerQuery::Ignore))
      << "the trunk is off the line";
  const Vec3 crown(tree->x, CityPlan::kKerbHeight + 3.2f, tree->y);
  EXPECT_FALSE(Physics::Raycast(crown + Vec3(0, 0, -4), Vec3(0, 0, 1), nullptr, 8,
                                LayerMask::kDefaultRaycast, TriggerQuery::Ignore))
      << "a cast that asks for no camera layer passes through the leaves";
  SceneObject* treeObj = nullptr;
  for (MeshRenderer* r : SceneObject::FindAllOfType<MeshRenderer>())
    if (r->Owner().Get<TransparentCollision>() &&
        Flat(r->Owner().transform.Position(), Vec3(tree->x, 0, tree->y)) < 0.01f)
      treeObj = &r->Owner();
  ASSERT_NE(treeObj, nullptr) << "the tree's own object";
  std::shared_ptr<Material> material = treeObj->Get<MeshRenderer>()->materials.front();
  EXPECT_NEAR(material->color.w, TransparencyManager::Instance().TransparencyMax, 0.02f)
      << "the leaves in front of the view fade";
  EXPECT_NEAR(ViewDistance(), free, 0.3f) << "and the view keeps its distance";
  play::ShotIfAsked(driver, "camera_city_crown");
}

// The park's ad board stands on two slim posts with nothing the view meets: stepped off the horse beside it, the
// hero stood behind a post a metre before the eye, cut in half by it. The view sees through the board and fades it.
TEST_F(PlayCameraCity, AnAdBoardsPostBetweenTheViewAndTheHeroFadesTheBoardWhileTheViewKeepsItsDistance) {
  SceneObject* board = SceneObject::Find("AdBoardPark");
  ASSERT_TRUE(board && board->ActiveInHierarchy()) << "the boards are up";
  MeshRenderer* frame = board->Get<MeshRenderer>();
  ASSERT_NE(frame, nullptr);
  // Where the view stands in the park's open ground, off the board.
  const Vec3 post = board->transform.Position() + board->transform.Right() * 1.4f;
  StandAt(Vec2(post.x, post.z) + Vec2(-15, -15));
  const float free = ViewDistance();
  const Vec3 rel = Cam().transform.Position() - Body().Position();
  const Vec2 back = glm::normalize(Vec2(rel.x, rel.z));
  // On the line from the view to the hero, with the post a metre and a half before the eye.
  StandAt(Vec2(post.x, post.z) - back * (Flat(Cam().transform.Position(), Body().Position()) - 1.5f));
  const Vec3 eye = Cam().transform.Position();
  const Vec2 toHero(Body().Position().x - eye.x, Body().Position().z - eye.z), toPost(post.x - eye.x, post.z - eye.z);
  ASSERT_LT(std::fabs(toHero.x * toPost.y - toHero.y * toPost.x) / glm::length(toHero), 0.3f)
      << "the post stands on the line from the eye to the hero";
  EXPECT_NEAR(frame->materials.front()->color.w, TransparencyManager::Instance().TransparencyMax, 0.02f)
      << "the board fades";
  EXPECT_NEAR(ViewDistance(), free, 0.3f) << "and the view keeps its distance";
  play::ShotIfAsked(driver, "camera_city_ad_board_post");
}

TEST_F(PlayCameraCity, TakingOffShowsTheFlightSubPanelAndLandingBringsTheOnFootOneBack) {
  // The flight power, as the shop grants it.
  AnimationController* motor = Body().Owner().Get<AnimationController>();
  ASSERT_NE(motor, nullptr);
  motor->UseSuperFly = true;
  for (Ref<SceneObject>& b : motor->FlyInputs)
    if (SceneObject* o = b.Get()) o->SetActive(true);
  driver.Step(2);
  ASSERT_TRUE(play::Shows("Fly"));
  EXPECT_TRUE(play::Shows("Jump"));
  std::string why;
  ASSERT_TRUE(driver.Tap("Fly", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([&] { return motor->IsSuperFlying; }, 2));
  driver.Step(2);
  EXPECT_EQ(Panel(), ControlsType::Character);
  EXPECT_TRUE(play::Shows("FlyMoveStick")) << "the flight sub-panel";
  EXPECT_FALSE(play::Shows("Jump")) << "no jump in the air";
  EXPECT_FALSE(play::Shows("MoveStick"));

  // The flight stick moves him along the view.
  Vec3 from = Body().Position();
  driver.SetKey(Key::W, true);
  driver.Wait(2);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Length(Body().Position() - from), 5) << "flies on the flight stick";
  play::ShotIfAsked(driver, "camera_city_flight");

  // Down again by the same button: the on-foot controls come back.
  driver.Wait(1.2f);  // the toggle's cool-down
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("Fly"); }, 2));
  // A one-frame tap: it holds until a physics step has seen it, even in a frame that has none.
  ASSERT_TRUE(driver.Tap("Fly", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([&] { return !motor->IsSuperFlying; }, 2));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("MoveStick"); }, 10)) << "the on-foot sub-panel on landing";
  EXPECT_TRUE(play::Shows("Jump"));
  EXPECT_FALSE(play::Shows("FlyMoveStick"));
  // Its stick drives him again.
  driver.Wait(1);
  from = Body().Position();
  driver.SetKey(Key::W, true);
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Length(Body().Position() - from), 1.5f);
}

TEST_F(PlayCameraCity, TheHelicopterViewWidensAndItsGetOutButtonComesAfterFiveSeconds) {
  SceneObject* at = SceneObject::Find("HelicopterSpot", true);
  ASSERT_NE(at, nullptr);
  Vec3 spot = at->transform.Position();
  Body().SetPosition(spot + Vec3(-7, 0.3f, 0));
  SceneObject* heli = nullptr;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        heli = NearestOfKind(spot, VehicleType::Copter);
        return heli && Distance(heli->transform.Position(), spot) < 3;
      },
      5));
  Transform& h = heli->transform;
  Body().SetPosition(h.Position() - h.Right() * 2.4f + h.Forward() * 0.6f + Vec3(0, 0.1f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 3));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  EXPECT_EQ(Panel(), ControlsType::Copter);
  double boarded = Time::Now();
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 8));
  EXPECT_NEAR(Time::Now() - boarded, 5, 0.6f) << "the get-out button waits five seconds";
  EXPECT_NEAR(ViewLens::Of(Cam()).fieldOfView, 71, 0.5f);
  play::ShotIfAsked(driver, "camera_city_helicopter");
}

/// The pistol in its wheel slot from a saved loadout, as a purchase leaves it, and picked on the wheel.
class PlayCameraAim : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = (std::filesystem::temp_directory_path() / fmt::format("bayline-camera-aim-{}", ::getpid())).string();
    std::filesystem::remove_all(profile);
    Boot();
    PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(2), content::item_ids::kPistol);
    PlayerStoreProfile::SaveLoadout();
    driver.reset();
    Boot();
    driver->Wait(1);
    std::string why;
    ASSERT_TRUE(play::PickOnTheWheel(*driver, 2, &why)) << why;
    driver->Wait(1);
    rig = CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
  }
  void TearDown() override {
    if (driver) {
      EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
    }
    driver.reset();
    std::filesystem::remove_all(profile);
  }
  void Boot() {
    RegisterScenes();
    driver = std::make_unique<GameDriver>(
        DriverOptions{.profileDir = profile, .scene = "Game", .width = 1920, .height = 1080});
    ASSERT_TRUE(driver->Boot());
  }
  float Fov() { return ViewLens::Of(rig->Camera()).fieldOfView; }
  float Elevation() {
    Vec3 f = rig->Camera().transform.Forward();
    return std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRad2Deg;
  }
  float Yaw() {
    Vec3 f = rig->Camera().transform.Forward();
    return std::atan2(f.x, f.z);
  }

  std::string profile;
  std::unique_ptr<GameDriver> driver;
  CameraManager* rig = nullptr;
};

TEST_F(PlayCameraAim, HoldingTheAimPadNarrowsTheViewEachShotKicksItUpAndReleasingGivesTheLookPadBack) {
  auto* weapons = SceneObject::Find("Hero")->Get<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon());
  ASSERT_NE(pistol, nullptr) << "the pistol in hand";
  EXPECT_NEAR(Fov(), 60, 0.5f);
  auto pad = Ui::Current()->FindWidget("AimPad");
  ASSERT_TRUE(pad && pad->reachable);

  // Down on the aim pad: the view narrows to the aim set's 40 within an eighth of a second. Held, the pad fires at
  // once; each shot tilts the view up a little from where it was the frame before.
  int frames = 0;
  float narrowed = 0;
  auto step = [&] {
    driver->Step();
    if (++frames == 9) narrowed = Fov();
  };
  const int rounds = pistol->AmmoInCartridgeCount();
  float before = Elevation();
  driver->Touch(5, InputEvent::Kind::FingerDown, pad->center);
  while (frames < 40 && pistol->AmmoInCartridgeCount() == rounds) {
    before = Elevation();
    step();
  }
  ASSERT_LT(pistol->AmmoInCartridgeCount(), rounds) << "a shot";
  float highest = Elevation();
  for (int i = 0; i < 10 || frames < 9; ++i) {
    step();
    highest = std::max(highest, Elevation());
  }
  EXPECT_NEAR(narrowed, 40, 1.0f);
  EXPECT_GT(highest, before + 0.3f) << "the shot kicks the view up";
  driver->Touch(5, InputEvent::Kind::FingerUp, pad->center);
  driver->Wait(0.5f);
  EXPECT_NEAR(Fov(), 60, 0.5f) << "back to the on-foot field of view";

  // The look pad turns the view again.
  float start = Yaw();
  play::DragOnTheLookPad(*driver, {1250, 650}, {240, 0}, 24);
  EXPECT_NEAR(std::remainder(Yaw() - start, 2 * kPi), 1, 0.1f);
  EXPECT_TRUE(IsFinite(rig->Camera().transform.Position()));
}

// With auto-aim on (the settings' default), pressing aim over a passer-by turns the view the rest of the way onto
// him for a fifth of a second; with it off the view stays where the player put it.
TEST_F(PlayCameraAim, AnAimPressOverAPasserByTurnsTheViewOntoHimWhenAutoAimIsOn) {
  TargetManager* aims = TargetManager::Instance();
  ASSERT_NE(aims, nullptr);
  ASSERT_TRUE(aims->UseAutoAim) << "on by default";
  SceneObject& hero = *SceneObject::Find("Hero");
  auto pad = Ui::Current()->FindWidget("AimPad");
  ASSERT_TRUE(pad && pad->reachable);
  auto errorTo = [&](SceneObject& t) {
    Transform& cam = rig->Camera().transform;
    Vec3 to = Normalize(t.transform.Position() + aims->TargetLocalOffset() - cam.Position());
    return std::acos(std::clamp(Dot(cam.Forward(), to), -1.0f, 1.0f));
  };
  auto calm = [](HumanoidStatusNPC& n) {
    const BaseNPC* shell = n.Shell.Get();
    // One of the walkers it was measured with: by one standing at a bench the view closed on him without auto-aim.
    return n.Owner().ActiveInHierarchy() && !n.Dead && n.faction == Faction::Civilian && shell &&
           shell->CurrentControllerType() != NPCControllerType::Smart && !play::StandsAtABench(n);
  };
  auto tryOnce = [&](bool autoAim, float& before, float& after) -> bool {
    aims->UseAutoAim = autoAim;
    for (int tries = 0; tries < 20; ++tries) {
      // A calm one: those who heard the last try's shots run for their lives and would not stay under the crosshair.
      HumanoidStatusNPC* npc = nullptr;
      for (HumanoidStatusNPC* n : SceneObject::FindAllOfType<HumanoidStatusNPC>())
        if (calm(*n)) npc = n;
      if (!npc) {
        driver->Wait(0.5f);
        continue;
      }
      // He is stopped where he walks, on open pavement, with the brain of one who stands: a walker may turn off
      // from under the crosshair while the aim search comes round, whichever way the street's chance sends him.
      Ref<HumanoidStatusNPC> him(npc);
      if (!npc->Shell->ChangeController(NPCControllerType::Simple)) continue;
      driver->Wait(0.5f);
      if (!him || !calm(*him)) continue;
      Vec3 v = npc->GetTransform().Position();
      Vec3 d = Normalize(Vec3(v.x - hero.transform.Position().x, 0, v.z - hero.transform.Position().z));
      PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(v - d * 6.0f + Vec3(0, 0.3f, 0),
                                                                      LookRotation(d, kVec3Up));
      driver->Step(3);
      // The crosshair on his side, a little off the middle of him, kept there until the aim search (twice a
      // second) has found him. The press comes just after a search has found him (the last finding is cleared to
      // see it), so the next search comes after the turn: one in the middle of it that found the crosshair moved
      // off him would end the turn there.
      SceneObject* target = nullptr;
      for (int look = 0; look < 4 && him && !target; ++look) {
        play::AimAt(*driver, him->GetTransform().Position() + Vec3(0, 1.1f, 0) + hero.transform.Right() * 0.2f);
        aims->AutoAimTarget = nullptr;
        driver->WaitUntil([&] { return aims->AutoAimTarget.Get() != nullptr; }, 0.6f);
        target = aims->AutoAimTarget.Get();
      }
      // Something else under the crosshair (a hull moored beside him, say) is not what this is about.
      if (!target || !him || (target != &him->Owner() && !target->transform.IsChildOf(him->Owner().transform) &&
                              !him->Owner().transform.IsChildOf(target->transform)))
        continue;
      // The press fires the pistol, and the shot sends him running: the turn is judged while it lasts, by how
      // close the view comes to him, and with auto-aim off by where it is once the fifth of a second is over.
      Ref<SceneObject> aimed(target);
      before = errorTo(*target);
      float closest = before;
      driver->Touch(5, InputEvent::Kind::FingerDown, pad->center);
      for (int i = 0; i < static_cast<int>(0.35f / GameApp::kVirtualStep) && aimed; ++i) {
        driver->Step();
        closest = std::min(closest, errorTo(*aimed));
      }
      if (!aimed) continue;
      after = autoAim ? closest : errorTo(*aimed);
      driver->Touch(5, InputEvent::Kind::FingerUp, pad->center);
      driver->Wait(0.6f);
      return true;
    }
    return false;
  };
  float before = 0, after = 0;
  ASSERT_TRUE(tryOnce(true, before, after)) << "a passer-by under the crosshair";
  // The rig's follow holds the turned view a degree and a quarter short of the aim point, so a crosshair that starts
  // only two or three degrees off him counts as turned onto him once it is within a degree and a half. (Within a
  // degree, it passed only while he ran off the right way as the turn ended; standing, he is left 1.2 degrees off.)
  EXPECT_LT(after, std::max(before * 0.45f, 0.026f)) << "turned onto him, from " << before << " rad off";
  ASSERT_TRUE(tryOnce(false, before, after));
  EXPECT_GT(after, before * 0.65f) << "without auto-aim the view is not turned for him, from " << before
                                   << " rad off";
}

}  // namespace
}  // namespace bay
