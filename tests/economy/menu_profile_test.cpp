/*
 * Checks the two profile forms of the menu, the avatar picker, the cards that show the player's
 * name and picture, and the offer that switches interstitials off. Each scene is built in code,
 * handlers are called as the interface would call them, and results are read back from the widgets
 * and from the stored preferences. The two forms keep separate keys, `PlayerName` for the first
 * and `PLAYER_NAME` for the details form, and much of the checking is about which key wins. Panels
 * are mostly wired while inactive, because activation is what fills their widgets.
 */
#include <functional>

#include <fmt/format.h>

#include "economy/menu_profile/player_profile.h"
#include "economy/menu_profile/profile.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "hud/menus/ui_menu.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "runtime/flow/main_menu.h"
#include "runtime/runtime_fixture.h"
#include "runtime/test_preferences.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {
namespace {

// The switches and the ad counters are static, so they outlive the scene of one test. The fixture
// puts them back so that tests can run in any order.
class MenuProfileTest : public StoredRuntimeFixture {
 protected:
  void SetUp() override {
    StoredRuntimeFixture::SetUp();
    // Copied before a test or a derived `SetUp` changes them, since `TearDown` writes these copies
    // back.
    savedAvatarSwitch = QuorvRemoteConfig::Inter_Avatar;
    savedProfileSwitch = QuorvRemoteConfig::Intr_profile;
  }
  void TearDown() override {
    QuorvRemoteConfig::Inter_Avatar = savedAvatarSwitch;
    QuorvRemoteConfig::Intr_profile = savedProfileSwitch;
    // Five rewards counted in one test would otherwise leave the next one with a full count and
    // its offer already hidden.
    RemoveAdsPanel::removeAdsCount = 0;
    RemoveAdsPanel::removeAds = false;
    StoredRuntimeFixture::TearDown();
  }

  // The placeholder is attached here because the profile writes its defaults and the last entered
  // text into it, and the tests read them there.
  InputField& Field(SceneObject& parent, const char* name) {
    SceneObject& o = SceneObject::Create(name, &parent);
    InputField& f = o.Add<InputField>();
    f.placeholder = SceneObject::Create("Placeholder", &o).Add<Text>();
    return f;
  }
  /// A button with a mark child and, for avatars, a lock child.
  Button& MarkedButton(SceneObject& parent, const std::string& name, bool lock) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.Add<Image>();
    // Child order matters: `Shown` finds children by index, so the mark must be child 0 and the
    // lock child 1.
    SceneObject::Create("Mark", &o);
    if (lock) SceneObject::Create("Lock", &o);
    return o.Add<Button>();
  }
  // Child 1 exists just on buttons made with a lock, so flags may be asked for child 0 alone.
  bool Shown(Button& b, int child) { return b.Owner().transform.Children()[size_t(child)]->Owner().ActiveSelf(); }

  /// The panel with three avatars and two flags, built inactive and then opened.
  Profile& OpenPanel() {
    SceneObject& panel = SceneObject::Create("ProfilePanel");
    // Kept inactive until the pages, fields and buttons are assigned, since the tests expect the
    // opened panel to show its state with no further call.
    panel.SetActive(false);
    Profile& p = panel.Add<Profile>();
    p.avatarPanel = &SceneObject::Create("AvatarPage", &panel);
    p.profilePanel = &SceneObject::Create("Form", &panel);
    p.playerNameField = Field(panel, "Name");
    p.ageField = Field(panel, "Age");
    for (int i = 0; i < 3; ++i) {
      // The same order goes into `avatars` and `p.avatarButtons`, so index i in a test is avatar i
      // in the profile. Call `OpenPanel` once per test: a second call appends, and indices from 0
      // would still point at the first panel's buttons.
      avatars.push_back(&MarkedButton(panel, fmt::format("Avatar{}", i), true));
      p.avatarButtons.push_back(Ref<Button>(avatars.back()));
    }
    for (int i = 0; i < 2; ++i) {
      flags.push_back(&MarkedButton(panel, fmt::format("Flag{}", i), false));
      p.flagButtons.push_back(Ref<Button>(flags.back()));
    }
    panel.SetActive(true);
    return p;
  }

  // Borrowed pointers to buttons that live in the scene; both lists are empty until `OpenPanel`
  // runs.
  std::vector<Button*> avatars, flags;
  bool savedAvatarSwitch = true, savedProfileSwitch = true;
};

// With nothing stored, avatar 0 is both selected and free, while the others keep their locks.
TEST_F(MenuProfileTest, FreshPanelShowsDefaultsAndOnlyTheFirstAvatarIsOpen) {
  Profile& p = OpenPanel();
  // The defaults are the grey hints, so the first letters typed start the name rather than follow "user name".
  EXPECT_EQ(p.playerNameField->GetText(), "");
  EXPECT_EQ(p.playerNameField->placeholder->text, "user name");
  EXPECT_EQ(p.ageField->GetText(), "");
  EXPECT_EQ(p.ageField->placeholder->text, "0");
  EXPECT_TRUE(p.avatarPanel->ActiveSelf());
  EXPECT_FALSE(p.profilePanel->ActiveSelf());
  for (int i = 0; i < 3; ++i) {
    // For i = 0 the mark is on and the lock off; for 1 and 2 it is the other way round.
    EXPECT_EQ(Shown(*avatars[size_t(i)], 0), i == 0) << "selection mark of avatar " << i;
    EXPECT_EQ(Shown(*avatars[size_t(i)], 1), i != 0) << "lock of avatar " << i;
  }
  EXPECT_TRUE(Shown(*flags[0], 0));
  EXPECT_FALSE(Shown(*flags[1], 0));
  // One click both stores the choice and moves the mark, so flag 0 must lose its own.
  flags[1]->Click();
  EXPECT_EQ(Profile::SelectedCountry(), 1);
  EXPECT_FALSE(Shown(*flags[0], 0));
}

TEST_F(MenuProfileTest, TouchingALockedAvatarUnlocksItByItsRewardAndSkipsTheInterstitial) {
  Profile& p = OpenPanel();
  // Without an ads service the reward is paid at once.
  avatars[2]->Click();
  EXPECT_TRUE(Profile::IsAvatarUnlocked(2));
  // The raw key is checked beside the accessor, because renaming it would make players lose
  // avatars they have unlocked.
  EXPECT_EQ(Preferences::GetInt("AvatarUnlocked_2"), 1);
  EXPECT_EQ(Profile::SelectedAvatar(), 2);
  EXPECT_TRUE(Shown(*avatars[2], 0));
  EXPECT_FALSE(Shown(*avatars[2], 1)) << "its lock is gone";
  EXPECT_TRUE(p.skipAvatarAD);
  EXPECT_TRUE(p.profilePanel->ActiveSelf()) << "the reward opens the form";
  EXPECT_FALSE(p.avatarPanel->ActiveSelf());
  // Reopening starts on the avatar page with the unlocked avatar selected.
  p.Owner().SetActive(false);
  // The skip flag lasts for one opening and is cleared here, whereas the unlocked avatar and the
  // selection come back from the store.
  p.Owner().SetActive(true);
  EXPECT_FALSE(p.skipAvatarAD);
  EXPECT_TRUE(Shown(*avatars[2], 0));
}

TEST_F(MenuProfileTest, StoredLockedOrMissingAvatarOpensOnTheFreeOne) {
  // Must be stored before the panel opens, as the selection is read then. Index 7 lies outside the
  // three avatars, 0 to 2, so the panel falls back to 0 and the accessor reads 0 afterwards too.
  Preferences::SetInt("SelectedAvatar", 7);
  OpenPanel();
  EXPECT_TRUE(Shown(*avatars[0], 0));
  EXPECT_EQ(Profile::SelectedAvatar(), 0);
}

TEST_F(MenuProfileTest, FieldsStoreAsTheyChangeAndOnlyNumbersCountAsAge) {
  Profile& p = OpenPanel();
  // The field's text and the handler's argument are set to the same value by hand, so both agree
  // whichever of them the handler reads.
  p.playerNameField->SetText("Rita");
  p.OnInputChange("Rita");
  EXPECT_EQ(Profile::PlayerName(), "Rita");
  EXPECT_EQ(p.playerNameField->placeholder->text, "Rita");
  p.playerNameField->SetText("");
  p.OnInputChange("");
  // `HasKey` separates a name stored as empty from one that was not stored, which the value alone
  // might not show.
  EXPECT_TRUE(Preferences::HasKey("PlayerName"));
  EXPECT_EQ(Profile::PlayerName(), "") << "an empty name is stored as such";
  p.ageField->SetText("27");
  p.OnAgeInputChange("27");
  EXPECT_EQ(Profile::playerAge(), 27);
  // The text begins with a digit on purpose: reading just the leading number would store 2, but
  // the whole text has to be a number, so 27 stays. The placeholder follows the typed text all the
  // same.
  p.ageField->SetText("2x");
  p.OnAgeInputChange("2x");
  EXPECT_EQ(Profile::playerAge(), 27) << "text that is not a number is not stored";
  EXPECT_EQ(p.ageField->placeholder->text, "2x");
}

TEST_F(MenuProfileTest, WithTheSwitchesOffConfirmAndSaveGoStraightOn) {
  QuorvRemoteConfig::Inter_Avatar = false;
  QuorvRemoteConfig::Intr_profile = false;
  Profile& p = OpenPanel();
  // A black screen is supplied, and starts hidden, so that the checks below can tell whether the
  // confirm or save step turned it on.
  p.blackscrene = &SceneObject::Create("Black");
  p.blackscrene->SetActive(false);
  // The two calls follow the player's path: confirming the avatar swaps its page for the form, and
  // saving the form closes the whole panel.
  p.SaveAvatar();
  EXPECT_TRUE(p.profilePanel->ActiveSelf());
  EXPECT_FALSE(p.blackscrene->ActiveSelf()) << "no fake loading";
  p.SaveProfile();
  EXPECT_FALSE(p.Owner().ActiveSelf());
  EXPECT_FALSE(p.blackscrene->ActiveSelf());
}

TEST_F(MenuProfileTest, FiveRewardsSwitchInterstitialsOffAndHideTheOffer) {
  SceneObject& panel = SceneObject::Create("RemoveAds");
  // The count text and the offer must be assigned before activation, which writes the first label.
  panel.SetActive(false);
  RemoveAdsPanel& r = panel.Add<RemoveAdsPanel>();
  r.removeAdsCountText = SceneObject::Create("Count", &panel).Add<Text>();
  r.removeAdsPanel = &SceneObject::Create("Offer", &panel);
  panel.SetActive(true);
  EXPECT_EQ(r.removeAdsCountText->text, "Watch AD <color=yellow> (0/5)</color>");
  // Rewards 1 to 4 just raise the count; the switch and the offer must not change before the
  // fifth.
  for (int i = 1; i <= 4; ++i) {
    r.ShowRewardedForRemoveAds();
    EXPECT_EQ(r.removeAdsCountText->text, fmt::format("Watch AD ({}/5)", i)) << "the markup goes after a reward";
    EXPECT_FALSE(RemoveAdsPanel::removeAds);
    EXPECT_TRUE(r.removeAdsPanel->ActiveSelf());
  }
  r.ShowRewardedForRemoveAds();
  EXPECT_TRUE(RemoveAdsPanel::removeAds);
  EXPECT_FALSE(r.removeAdsPanel->ActiveSelf());
  // Reopening rebuilds the label from the static count, so it reads 5/5 with the colour markup
  // again, while the static switch keeps the offer hidden.
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_EQ(r.removeAdsCountText->text, "Watch AD <color=yellow> (5/5)</color>");
  EXPECT_FALSE(r.removeAdsPanel->ActiveSelf()) << "the offer stays hidden for the process";
}

// Both front-panel refreshers of the menu show what the profile panel stores, through its accessors: on a fresh
// store the player-details default and the first avatar, then the chosen name and picture.
TEST_F(MenuProfileTest, TheMenuFrontPanelShowsTheStoredNameAndAvatar) {
  std::vector<std::shared_ptr<const Sprite>> pictures;
  // The three sprites have equal content but are separate objects, so comparing the pointers tells
  // which index was shown.
  for (int i = 0; i < 3; ++i) pictures.push_back(Sprite::FromImage(std::make_shared<ImageData>(), {}, 1));
  Profile& profile = SceneObject::Create("ProfilePanel").Add<Profile>();
  profile.avatars = pictures;
  // One row for each refresher, so both pass through the same steps and any difference between
  // them shows up under its name.
  struct Front {
    const char* name;
    Text* text;
    Image* image;
    std::function<void()> refresh;
  };
  MainMenu& main = SceneObject::Create("MainMenu").Add<MainMenu>();
  main.profile = profile;
  main.playerNameText = SceneObject::Create("MainName").Add<Text>();
  main.avatarImage = SceneObject::Create("MainAvatar").Add<Image>();
  UIMenu& ui = SceneObject::Create("UIMenu").Add<UIMenu>();
  ui.avatars = pictures;
  ui.playerNameText = SceneObject::Create("UiName").Add<Text>();
  ui.avatarImage = SceneObject::Create("UiAvatar").Add<Image>();
  const Front fronts[] = {
      {"main menu", main.playerNameText.Get(), main.avatarImage.Get(), [&] { main.UpdateProfile(); }},
      {"menu controller", ui.playerNameText.Get(), ui.avatarImage.Get(), [&] { ui.UpdateProfile(); }},
  };
  for (const Front& f : fronts) {
    SCOPED_TRACE(f.name);
    // The second row would otherwise start from the name and avatar that the first row stored, and
    // its default check would fail.
    Preferences::DeleteKey("PlayerName");
    Preferences::DeleteKey("SelectedAvatar");
    f.refresh();
    EXPECT_EQ(f.text->text, PlayerProfile::kDefaultName) << "the field's hint is no name to show";
    EXPECT_EQ(f.image->sprite, pictures[0]);
    Profile::SetPlayerName("Ann");
    Profile::SetSelectedAvatar(2);
    f.refresh();
    EXPECT_EQ(f.text->text, "Ann");
    EXPECT_EQ(f.image->sprite, pictures[2]);
  }
}

// --- The second profile ---

class PlayerProfileTest : public MenuProfileTest {
 protected:
  void SetUp() override {
    MenuProfileTest::SetUp();
    // Set after the base `SetUp` has saved the originals; the inherited `TearDown` restores them.
    // With both off, saving the first profile goes straight on.
    QuorvRemoteConfig::Inter_Avatar = false;
    QuorvRemoteConfig::Intr_profile = false;
  }
  // Builds a picker of `count` avatars, each with its own sprite and a child that serves as its
  // selection mark. The helper leaves `selectedIndicators` to the manager, and `Marked` relies on
  // it being in the order of `avatarParents`.
  AvatarSelectionManager& Picker(int count) {
    SceneObject& o = SceneObject::Create("Picker");
    o.SetActive(false);
    AvatarSelectionManager& a = o.Add<AvatarSelectionManager>();
    for (int i = 0; i < count; ++i) {
      SceneObject& avatar = SceneObject::Create(fmt::format("A{}", i), &o);
      avatar.Add<Image>().sprite = Sprite::FromImage(std::make_shared<ImageData>(), {}, 1);
      SceneObject::Create("SelectedAvatar", &avatar);
      a.avatarParents.push_back(Ref<SceneObject>(avatar));
    }
    // Run by hand once all the avatars are listed and before the picker is activated; the step
    // afterwards lets the picker start.
    a.OnCreate();
    o.SetActive(true);
    Steps(1);
    return a;
  }
  bool Marked(AvatarSelectionManager& a, int i) { return a.selectedIndicators[size_t(i)]->ActiveSelf(); }
};

TEST_F(PlayerProfileTest, FreshFormShowsDefaultsAndEmptyFieldsSaveThem) {
  SceneObject& o = SceneObject::Create("Form");
  PlayerProfile& f = o.Add<PlayerProfile>();
  f.nameInput = Field(o, "Name");
  f.ageInput = Field(o, "Age");
  f.genderText = SceneObject::Create("Gender", &o).Add<Text>();
  // The form fills its fields during this step, so the inputs and the gender text have to be
  // assigned before it.
  Steps(1);
  EXPECT_EQ(f.nameInput->GetText(), "user_197");
  EXPECT_EQ(f.ageInput->GetText(), "18");
  EXPECT_EQ(f.genderText->text, "MALE");
  EXPECT_EQ(f.ageInput->contentType, ContentType::IntegerNumber);
  // Both ways round the names.
  f.PreviousGender();
  // There are two names and the choice wraps: back from MALE gives FEMALE, then two steps forward
  // pass MALE and land on FEMALE again, stored below as 1.
  EXPECT_EQ(f.genderText->text, "FEMALE");
  f.NextGender();
  f.NextGender();
  EXPECT_EQ(f.genderText->text, "FEMALE");
  // Emptied fields are replaced by the defaults on saving, so no blank name or age reaches the
  // store.
  f.nameInput->SetText("");
  f.ageInput->SetText("");
  f.SaveProfile();
  EXPECT_EQ(Preferences::GetString("PLAYER_NAME"), "user_197");
  EXPECT_EQ(Preferences::GetString("PLAYER_AGE"), "18");
  EXPECT_EQ(Preferences::GetInt("PLAYER_GENDER"), 1);
  EXPECT_EQ(CountLogged(LogLevel::Info, "Profile Saved: user_197, Age: 18, Gender: FEMALE"), 1);
  Preferences::SetInt("PLAYER_GENDER", 9);
  f.LoadProfile();
  EXPECT_EQ(f.genderText->text, "MALE") << "a gender out of range reads as the first";
}

TEST_F(PlayerProfileTest, PicksCloserThanTheDelayAreIgnoredAndOnlyConfirmStores) {
  AvatarSelectionManager& a = Picker(4);
  EXPECT_EQ(a.selectedIndex, 0);
  EXPECT_TRUE(Marked(a, 0));
  // Moves the clock on first, so that the delay since the picker started cannot swallow the first
  // pick.
  Steps(10);
  a.SelectAvatar(2);
  a.SelectAvatar(3);
  EXPECT_EQ(a.selectedIndex, 2) << "the second pick within 0.1 s is ignored";
  EXPECT_TRUE(Marked(a, 2));
  EXPECT_FALSE(Marked(a, 0));
  EXPECT_FALSE(Preferences::HasKey("SELECTED_AVATAR")) << "picking stores nothing";
  Steps(6);
  a.SelectAvatar(3);
  EXPECT_EQ(a.selectedIndex, 3);
  // Waiting out the delay again matters here: without it the pick of 9 would be refused for coming
  // too soon, and the range check would go untested.
  Steps(6);
  a.SelectAvatar(9);
  EXPECT_EQ(a.selectedIndex, 3) << "an index outside the avatars is ignored";

  SceneObject& b = SceneObject::Create("Badge");
  MenuProfileManager& badge = b.Add<MenuProfileManager>();
  badge.avatarManager = a;
  badge.avatarDisplayImage = SceneObject::Create("Shown", &b).Add<Image>();
  badge.playerNameText = SceneObject::Create("Name", &b).Add<Text>();
  badge.defaultAvatarSprite = Sprite::FromImage(std::make_shared<ImageData>(), {}, 1);
  // The picker already highlights avatar 3, yet the badge goes by the confirmed choice and so
  // shows its default sprite.
  badge.UpdateProfileUI();
  EXPECT_EQ(badge.avatarDisplayImage->sprite, badge.defaultAvatarSprite) << "nothing confirmed yet";
  // Confirming must refresh the badge by itself; `UpdateProfileUI` is not called again before the
  // checks.
  a.ConfirmAvatar();
  EXPECT_EQ(Preferences::GetInt("SELECTED_AVATAR"), 3);
  EXPECT_EQ(CountLogged(LogLevel::Info, "Avatar confirmed: 3"), 1);
  EXPECT_EQ(badge.avatarDisplayImage->sprite, a.avatarParents[3]->Get<Image>()->sprite) << "the badge refreshes";
  EXPECT_EQ(badge.playerNameText->text, "user_197");
}

// The menu has two cards, each opening its own form: whichever form the player named himself in, both show that
// name, and neither shows the first form's hint.
TEST_F(PlayerProfileTest, TheCardAndTheBadgeShowTheNameThePlayerGave) {
  UIMenu& ui = SceneObject::Create("UIMenu").Add<UIMenu>();
  ui.playerNameText = SceneObject::Create("CardName").Add<Text>();
  SceneObject& b = SceneObject::Create("Badge");
  MenuProfileManager& badge = b.Add<MenuProfileManager>();
  badge.playerNameText = SceneObject::Create("BadgeName", &b).Add<Text>();
  struct Case {
    const char* firstForm;    // typed in the first profile; null when never typed
    const char* detailsForm;  // saved by the player-details form; null when never saved
    const char* card;
    const char* badge;
  };
  // The card looks at the first form's name, then the details form's, then the default; the badge
  // prefers the details form. With "Mara" and "Bob" both stored, the card shows Mara and the badge
  // Bob, while an empty first name counts as none.
  const Case cases[] = {
      {nullptr, nullptr, "user_197", "user_197"},
      {"", nullptr, "user_197", "user_197"},  // the name field cleared
      {"Mara", nullptr, "Mara", "Mara"},
      {nullptr, "user_197", "user_197", "user_197"},
      {nullptr, "Bob", "Bob", "Bob"},
      {"Mara", "Bob", "Mara", "Bob"},  // each card keeps its own form's name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} / {}", c.firstForm ? c.firstForm : "-", c.detailsForm ? c.detailsForm : "-"));
    // Deleting both keys makes a null in the table mean a missing key, which differs from the
    // stored empty string of the second row.
    Preferences::DeleteKey("PlayerName");
    Preferences::DeleteKey("PLAYER_NAME");
    if (c.firstForm) Profile::SetPlayerName(c.firstForm);
    if (c.detailsForm) Preferences::SetString("PLAYER_NAME", c.detailsForm);
    ui.UpdateProfile();
    badge.UpdateProfileUI();
    EXPECT_EQ(ui.playerNameText->text, c.card);
    EXPECT_EQ(badge.playerNameText->text, c.badge);
  }

  // Saving either form refreshes the other's card, which is already on screen behind it.
  Preferences::DeleteKey("PlayerName");
  Preferences::DeleteKey("PLAYER_NAME");
  // Puts both cards back on the default, so a new name seen later can only come from the form that
  // was saved.
  ui.UpdateProfile();
  badge.UpdateProfileUI();
  SceneObject& o = SceneObject::Create("Form");
  PlayerProfile& form = o.Add<PlayerProfile>();
  form.nameInput = Field(o, "Name");
  Steps(1);
  form.nameInput->SetText("Bob");
  form.SaveProfile();
  EXPECT_EQ(ui.playerNameText->text, "Bob") << "the card, after the details form";
  // Bob has to go, because the badge prefers the details form's name and would keep showing him
  // instead of Mara.
  Preferences::DeleteKey("PLAYER_NAME");
  Profile& first = OpenPanel();
  first.menu = ui;
  first.playerNameField->SetText("Mara");
  first.OnInputChange("Mara");
  first.SaveProfile();
  EXPECT_EQ(badge.playerNameText->text, "Mara") << "the badge, after the first profile";
}

TEST_F(PlayerProfileTest, TheDetailsFormStartsFromTheAgeGivenOnTheFirstProfileUntilItsOwnIsSaved) {
  SceneObject& o = SceneObject::Create("Form");
  PlayerProfile& f = o.Add<PlayerProfile>();
  f.ageInput = Field(o, "Age");
  // Stored before the first step, when the form loads: with no age of its own it takes 25 from the
  // first profile. Once `PLAYER_AGE` holds 30, that value wins.
  Profile::SetPlayerAge(25);
  Steps(1);
  EXPECT_EQ(f.ageInput->GetText(), "25");
  Preferences::SetString("PLAYER_AGE", "30");
  f.LoadProfile();
  EXPECT_EQ(f.ageInput->GetText(), "30");
}

}  // namespace
}  // namespace bay
