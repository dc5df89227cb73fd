/*
 * Checks both halves of a mission's end: paying a UniversalReward and showing it on the completion
 * card. GiveReward changes money, gems, items and relations and writes to the log;
 * ShowCompletedQwestInfo only displays the reward, so tests call the two separately. The panel
 * fills a container with one line per gain, holds the game paused and is closed by HideQwestInfo.
 * Cards queue behind one another and behind a playing dialog, which makes the order of these calls
 * matter.
 */
#include <gtest/gtest.h>

#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "economy/shop/shop_sprites.h"
#include "hud/menus/back_button.h"
#include "mission_fixture.h"
#include "platform/ui/image.h"
#include "population/factions/factions_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/gameplay_utils.h"

namespace bay {
namespace {

// Gives the fixture's bare panel the scene parts it needs to show a card.
class MissionRewards : public MissionFixture {
 protected:
  void SetUp() override {
    // The base must go first, since it creates the panel that is filled in below.
    MissionFixture::SetUp();
    container = &SceneObject::Create("Lines");
    panel->ContentContainer = container;
    panel->MissionCompletePanel = &SceneObject::Create("CompletePanel");
    SceneObject& line = SceneObject::CreateTemplate("Line");
    line.Add<QwestCompleteLineContent>();
    // One template serves both kinds of line; Lines() tells them apart by which field is filled.
    panel->LineWithTextSample = line;
    panel->LineWithImageSample = line;
    // Ownership is kept outside the scene, so an item won in an earlier test would turn the next
    // gift into ammunition.
    ShopManager::ForgetOwnedItems();
  }
  // Reads the card from top to bottom. A line without text is an image line and is given as its
  // picture name in brackets, so one list can check both kinds and their order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < container->ChildCount(); ++i) {
      auto* c = container->Child(i)->Get<QwestCompleteLineContent>();
      out.push_back(c->TextSample.empty() ? "[" + c->ImageSample + "]" : c->TextSample);
    }
    return out;
  }
  SceneObject* container = nullptr;
};

TEST_F(MissionRewards, MoneyGemsAndTransformerFormPayAndShowTheirAmounts) {
  // The bonus is ten percent of the base for each VIP level: level 2 turns 500 into 500 + 100, and
  // level 1 into 500 + 50. The expected texts keep both parts apart while the gain is their sum.
  struct Case {
    int vip;
    bool gems, transformer;
    MessageType feedType;
    std::string feed;
    int moneyGain, gemsGain;
    std::vector<std::string> lines;
  } cases[] = {
      {0, false, false, MessageType::Money, "500", 500, 0, {"+500 $!"}},
      {2, false, false, MessageType::Money, "500 + 100", 600, 0, {"+500 + 100 $!"}},
      {2, true, false, MessageType::Gems, "500", 0, 500, {"+500 gems!"}},  // gems carry no VIP bonus
      {0, false, true, MessageType::Experience, "500", 500, 0, {}},
      {1, false, true, MessageType::Experience, "500 + 50", 550, 0, {"+500 + 50 EXP!"}},
  };
  for (const Case& c : cases) {
    PlayerInfoManager::SetVipLevel(c.vip);
    player->IsTransformer = c.transformer;
    UniversalReward reward;
    reward.MoneyReward = 500;
    reward.RewardInGems = c.gems;
    // The cases share one balance that keeps growing, so each measures its gain from here.
    int money = PlayerInfoManager::Money(), gems = PlayerInfoManager::Gems();
    reward.GiveReward();
    // Each card is closed before the next case, or that case's card would wait in the queue and
    // the lines read would be the old ones. The lines stay readable after closing.
    panel->ShowCompletedQwestInfo("Mission complete", reward);
    panel->HideQwestInfo();
    EXPECT_EQ(log->Messages().back().type, c.feedType) << c.feed;
    EXPECT_EQ(log->Messages().back().text, c.feed);
    EXPECT_EQ(PlayerInfoManager::Money() - money, c.moneyGain) << c.feed;
    EXPECT_EQ(PlayerInfoManager::Gems() - gems, c.gemsGain) << c.feed;
    // Reads the stored value directly, past the manager, to show that the payment did not wait for
    // a later save.
    EXPECT_EQ(BaseProfile::GetValue<int32_t>(PlayerInfoManager::Key(PlayerInfoType::Money)), PlayerInfoManager::Money())
        << c.feed << ": the paid money is stored at once";
    EXPECT_EQ(Lines(), c.lines) << c.feed;
  }
}

TEST_F(MissionRewards, ItemsRelationsAndAnEmptyReward) {
  auto& gun = SceneObject::Create("GunItem").Add<GameItemWeapon>();
  gun.ID = 7;
  gun.ShopVariables.Name = "Glock";
  gun.ShopVariables.ItemIcon = "glock.png";
  gun.AmmoType = AmmoTypes::mm9;
  // A reward names its item by ID alone, so the item has to be registered before ID 7 can be
  // found.
  ItemsManager::Register(gun);
  auto& ammo = SceneObject::Create("Ammo").Add<AmmoManager>();
  // An image line of its own, as the scene has it, showing the item's shop picture.
  SceneObject& pictureLine = SceneObject::CreateTemplate("PictureLine");
  // The line shows a picture only through this field, so the image is added to the same object and
  // tied to it here.
  pictureLine.Add<QwestCompleteLineContent>().Picture = pictureLine.Add<Image>();
  panel->LineWithImageSample = pictureLine;
  auto glock = Sprite::FromImage(std::make_shared<ImageData>(ImageData{1, 1, {255, 255, 255, 255}}), {}, 1, "glock.png");
  shop_sprites::SetResolver([glock](const std::string& name) { return name == "glock.png" ? glock : nullptr; });
  // The resolver outlives the test, and a failed ASSERT leaves the function early. Clearing it in
  // a destructor covers that way out too.
  struct ResolverReset {
    ~ResolverReset() { shop_sprites::SetResolver(nullptr); }
  } resetResolver;
  UniversalReward reward;
  reward.ItemRewardID = 7;
  // Covers the three signs: zero gives no line on the card, a negative value a line with a minus,
  // and a positive one a line with a plus.
  reward.RelationRewards = {{Faction::Gang, 0}, {Faction::Police, -2}, {Faction::Mafia, 1.5f}};
  reward.GiveReward();
  EXPECT_EQ(ShopManager::OwnedAmount(&gun), 1);
  EXPECT_EQ(ammo.Stacks(AmmoTypes::mm9), 0);
  reward.GiveReward();  // already owned: a stack of its rounds instead
  EXPECT_EQ(ShopManager::OwnedAmount(&gun), 1);
  EXPECT_EQ(ammo.Stacks(AmmoTypes::mm9), 1);
  EXPECT_TRUE(Logged(MessageType::Item, "Glock"));
  // The reward was given twice, so the change of -2 adds up to -4, even though the item was handed
  // over only once.
  EXPECT_FLOAT_EQ(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), -4);
  panel->ShowCompletedQwestInfo("Mission complete", reward);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[glock.png]", "-Police respect", "+Mafia respect"}));
  // Checks the count first, so that an empty card fails the assertion below instead of asking for
  // a child that is not there.
  Image* shown = container->ChildCount() > 0 ? container->Child(0)->Get<Image>() : nullptr;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->sprite, glock) << "the image line shows the item's picture";
  EXPECT_EQ(panel->HeaderText, "Mission complete");
  panel->HideQwestInfo();

  UniversalReward nothing;
  // An ID that finds no item counts as no reward, so the panel has nothing to show and opens no
  // card.
  nothing.ItemRewardID = 99;  // names no item
  EXPECT_FALSE(nothing.IsHaveReward());
  panel->ShowCompletedQwestInfo("Mission complete", nothing);
  EXPECT_FALSE(panel->RewardShown());
}

TEST_F(MissionRewards, ThePanelPausesARunningGameAndLeavesAnotherScreensPauseAlone) {
  UniversalReward reward;
  reward.ExperienceReward = 10;
  panel->ShowCompletedQwestInfo("Mission complete", reward);
  EXPECT_TRUE(GameplayUtils::OnPause());
  EXPECT_FALSE(BackButton::BackButtonsActive);
  panel->HideQwestInfo();
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_TRUE(BackButton::BackButtonsActive);

  // The pause now belongs to someone else before the card opens, so closing the card must leave it
  // in place.
  GameplayUtils::PauseGame();  // a race result already paused the game
  panel->ShowCompletedQwestInfo("Mission complete", reward);
  panel->HideQwestInfo();
  EXPECT_TRUE(GameplayUtils::OnPause()) << "closing the panel must not restart time under the other screen";

  panel->ShowCompletedQwestInfo("Mission complete", reward);
  // Resuming lifts the pause under the open card. The panel restores it on the next step, and from
  // then on the pause is its own, so closing the card lets the game run.
  GameplayUtils::ResumeGame();  // the other screen closes first: the panel keeps the game paused itself
  Steps(1);
  EXPECT_TRUE(GameplayUtils::OnPause());
  panel->HideQwestInfo();
  EXPECT_FALSE(GameplayUtils::OnPause());
}

// One kill can end a mission and earn an achievement: the second card waits for the first to close, and the game
// stays held until the last is read.
TEST_F(MissionRewards, ACardThatComesWhileAnotherShowsWaitsItsTurn) {
  UniversalReward mission, achievement;
  mission.MoneyReward = 500;
  achievement.MoneyReward = 100;
  panel->ShowCompletedQwestInfo("Mission complete", mission);
  // The third argument becomes the first line of the card, above the reward. The call returns at
  // once, and the header and lines of the open card stay as they are.
  panel->ShowCompletedQwestInfo("Achievment unlocked", achievement, "Street fighter");
  EXPECT_EQ(panel->HeaderText, "Mission complete");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"+500 $!"}));
  // Closing the first card opens the second within the same call, with no step between them, so
  // the game does not run for a moment.
  panel->HideQwestInfo();
  ASSERT_TRUE(panel->RewardShown()) << "the achievement's card comes next";
  EXPECT_TRUE(panel->MissionCompletePanel->ActiveSelf());
  EXPECT_EQ(panel->HeaderText, "Achievment unlocked");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Street fighter", "+100 $!"}));
  EXPECT_TRUE(GameplayUtils::OnPause());
  panel->HideQwestInfo();
  EXPECT_FALSE(panel->RewardShown());
  EXPECT_FALSE(GameplayUtils::OnPause());
}

// A mission that ends with lines plays them first: the card comes once they are over, not under them; without
// lines it comes at once.
TEST_F(MissionRewards, TheCardWaitsForTheClosingLines) {
  UniversalReward reward;
  reward.MoneyReward = 500;
  dialogs->StartDialog(R"({"DialogName":"Thanks","Replics":[{"Actor":"Marco","Replica":"Good work."}]})");
  // The lines are already playing, so the card is held back and opens on a later step.
  panel->ShowCompletedQwestInfo("Mission complete", reward);
  Steps(3);
  EXPECT_FALSE(panel->MissionCompletePanel->ActiveSelf()) << "the card came up under the lines";
  // The game is held during the lines as well, before the card itself is up.
  EXPECT_TRUE(GameplayUtils::OnPause());
  // One tap may only finish the text being shown, so several are allowed; the limit makes a dialog
  // that never ends fail the test instead of hanging it.
  for (int tap = 0; tap < 4 && dialogs->Playing(); ++tap) {
    dialogs->Continue();
    Steps(2);
  }
  ASSERT_FALSE(dialogs->Playing());
  // Leaves the panel a step in which to notice that the dialog is over.
  Steps(1);
  EXPECT_TRUE(panel->MissionCompletePanel->ActiveSelf()) << "the card comes after the lines";
  EXPECT_TRUE(GameplayUtils::OnPause()) << "and holds the game";
  panel->HideQwestInfo();
  EXPECT_FALSE(panel->MissionCompletePanel->ActiveSelf());

  // With no dialog playing the card opens inside the call, so no step is taken before the check.
  panel->ShowCompletedQwestInfo("Mission complete", reward);
  EXPECT_TRUE(panel->MissionCompletePanel->ActiveSelf());
  panel->HideQwestInfo();
}

}  // namespace
}  // namespace bay
