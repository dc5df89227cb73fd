// The super landing and its blast in the city: the powers equipped from the profile's slots, the hero drops
// beside a passer-by.

#include <gtest/gtest.h>

#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "play/play_support.h"
#include "player/motor/animation_controller.h"
#include "population/npc/base_status_npc.h"

namespace bay {
namespace {

class PlayPlayerLanding : public play::HeroInTheCity {
 protected:
  struct Outcome {
    bool passerByHurt = false;
    bool passerByDown = false;
  };

  /// Equips the powers, puts the hero 10 m up beside the first passer-by and lets him fall.
  Outcome DropBesideAPasserBy(std::initializer_list<int> powers) {
    Outcome out;
    int slot = 0;
    for (int id : powers) {
      auto* power = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id));
      EXPECT_TRUE(power);
      StuffManager::Instance()->EquipAbility(power, slot++);  // passive powers
    }
    EXPECT_TRUE(hero->animController->useSuperheroLandings);
    HumanoidStatusNPC* passerBy = nullptr;
    EXPECT_TRUE(driver.WaitUntil([&] {
      for (HumanoidStatusNPC* n : SceneObject::FindAllOfType<HumanoidStatusNPC>())
        if (n->Owner().ActiveInHierarchy() && !n->Dead && n->faction == Faction::Civilian && !play::StandsAtABench(*n))
          passerBy = n;
      return passerBy != nullptr;
    }, 15)) << "someone walks in the streets";
    if (!passerBy) return out;
    Ref<HumanoidStatusNPC> watched(*passerBy);
    const float hisHealth = passerBy->Health.Current;
    Transform& t = passerBy->GetTransform();
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(t.Position() + t.Right() * 2.5f + Vec3(0, 10, 0),
                                                                    LookRotation(-t.Right()));
    const float heroHealth = hero->Health.Current;
    const int landings = hero->SuperLandings();
    EXPECT_TRUE(driver.WaitUntil([&] { return hero->SuperLandings() > landings; }, 4)) << "a super landing";
    driver.Wait(0.5f);
    EXPECT_FLOAT_EQ(hero->Health.Current, heroHealth) << "he lands unhurt";
    EXPECT_TRUE(hero->Owner().ActiveSelf() && !hero->CurrentRagdoll()) << "on his feet";
    out.passerByHurt = !watched || watched->Health.Current < hisHealth;
    out.passerByDown = !watched || !watched->Owner().ActiveInHierarchy() || watched->Dead;
    return out;
  }
};

// With the blast, the landing knocks the passer-by down and hurts him, and spares the hero.
TEST_F(PlayPlayerLanding, TheLandingBlastKnocksDownAPasserByAndSparesTheHero) {
  const Outcome o = DropBesideAPasserBy({content::item_ids::kSuperLanding, content::item_ids::kLandingBlast});
  EXPECT_TRUE(o.passerByHurt) << "the blast hurts him";
  EXPECT_TRUE(o.passerByDown) << "and knocks him down";
}

// The super landing alone lands him on his feet and leaves the passer-by be.
TEST_F(PlayPlayerLanding, ASuperLandingWithoutTheBlastLeavesThePasserByBe) {
  const Outcome o = DropBesideAPasserBy({content::item_ids::kSuperLanding});
  EXPECT_FALSE(o.passerByHurt);
  EXPECT_FALSE(o.passerByDown);
}

}  // namespace
}  // namespace bay
