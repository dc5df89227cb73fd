/*
 * Checks mission dialogs from their JSON text to the lines on screen. The fixture wires the dialog
 * manager to a small panel menu, then tests start dialogs, run frames and tap, and read the texts,
 * the visible panel and the time scale. A dialog stops time and takes the place of the open panel;
 * when the last queued one closes, time runs and that panel returns.
 */
#include <gtest/gtest.h>

#include "hud/menus/menu_panel_manager.h"
#include "mission_fixture.h"
#include "platform/ui/text.h"
#include "runtime/profile/json_value.h"

namespace bay {
namespace {

// Doubled braces are how the format string writes single ones. Name and line go in unescaped, so a
// quote or backslash in them would break the JSON.
std::string OneLiner(const std::string& name, const std::string& line) {
  return fmt::format(R"({{"DialogName":"{}","Replics":[{{"Actor":"Ann","Replica":"{}"}}]}})", name, line);
}

class MissionDialogs : public MissionFixture {
 protected:
  void BuildScene() override {
    MissionFixture::BuildScene();
    SceneObject& hud = SceneObject::Create("Hud");
    menu = &hud.Add<MenuPanelManager>();
    game = &SceneObject::Create("GamePanel", &hud);
    panel = &SceneObject::Create("DialogPanel", &hud);
    panel->SetActive(false);
    line = &SceneObject::Create("Line", panel).Add<Text>();
    actor = &SceneObject::Create("Actor", panel).Add<Text>();
    menu->FirstOpen = game;
    dialogs->DialogPanel = panel;
    dialogs->DialogText = line;
    dialogs->ActorText = actor;
    dialogs->MenuManager = menu;
    // A panel must be open before a dialog starts, or there would be none to come back to.
    menu->OpenPanel(game);
  }
  /// Taps, then lets a frame pass for the typewriter to see it.
  void Tap() {
    dialogs->Continue();
    Steps(1);
  }
  MenuPanelManager* menu = nullptr;
  SceneObject* game = nullptr;
  SceneObject* panel = nullptr;
  Text* line = nullptr;
  Text* actor = nullptr;
};

TEST_F(MissionDialogs, ReadsTheTextFormatAndRefusesWhatIsNoDialog) {
  Dialog d = Dialog::FromJson(
      R"({"$type":"Game.DialogSystem.Dialog","DialogName":"Hi","SaveDialog":true,"Extra":1,
          "Replics":[{"Actor":"Ann","Replica":"Caf\u00e9?"},{"Replica":"Yes."}]})");
  EXPECT_EQ(d.DialogName, "Hi");
  EXPECT_TRUE(d.SaveDialog);
  ASSERT_EQ(d.Replics.size(), 2u);
  EXPECT_EQ(d.Replics[0].Replica, "Café?");
  EXPECT_EQ(d.Replics[1].Actor, "");
  // Text without lines still parses. The lack is reported by Problem, whereas broken JSON and
  // wrongly shaped JSON throw, each with its own exception type.
  EXPECT_EQ(Dialog::FromJson("{}").Problem(), "it has no lines");
  EXPECT_THROW(Dialog::FromJson("{\"DialogName\":"), JsonParseError);
  for (const char* wrong : {"[1]", R"({"$type":"Game.Other"})", R"({"Replics":{}})", R"({"DialogName":3})"})
    EXPECT_THROW(Dialog::FromJson(wrong), std::invalid_argument) << wrong;
  // Whole characters, also where a sequence is cut short.
  auto chars = Utf8Characters("a\xC3\xA9\xE2\x82\xAC\xC3");
  // The pieces are one, two and three bytes long, and the lone lead byte at the end becomes a
  // piece of its own.
  EXPECT_EQ(chars, (std::vector<std::string_view>{"a", "\xC3\xA9", "\xE2\x82\xAC", "\xC3"}));
}

TEST_F(MissionDialogs, TypesACharacterAFrameWhileTimeStandsAndTapsCompleteThenAdvance) {
  // A scale other than 1 shows that closing sets time to 1 instead of restoring the old value.
  Time::SetScale(0.5f);
  dialogs->StartDialog(R"({"DialogName":"Two","Replics":[{"Actor":"Ann","Replica":"Héllo"},
                          {"Actor":"Bob","Replica":"Bye"}]})");
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(game->ActiveSelf()) << "the dialog replaces the panel that was open";
  EXPECT_EQ(actor->text, "Ann");
  // The first character appears at the start itself, before any frame has run.
  EXPECT_EQ(line->text, "H");
  Steps(1);
  EXPECT_EQ(line->text, "Hé") << "one whole character per frame";
  Tap();  // completes the line
  EXPECT_EQ(line->text, "Héllo");
  Steps(3);
  EXPECT_EQ(line->text, "Héllo");
  Tap();  // moves on
  Steps(1);
  EXPECT_EQ(actor->text, "Bob");
  // Three characters need fewer than five frames, so the line is surely complete and the next tap
  // closes it.
  Steps(5);
  EXPECT_EQ(line->text, "Bye");
  Tap();
  Steps(1);
  EXPECT_FALSE(dialogs->Playing());
  EXPECT_EQ(Time::Scale(), 1) << "time runs again, whatever it was before";
  EXPECT_TRUE(game->ActiveSelf());
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(MissionDialogs, QueuesDialogsInTurnDropsASecondOfTheSameNameAndSkipsOnesThatCannotBeTyped) {
  dialogs->StartDialog(OneLiner("A", "One"));
  dialogs->StartDialog(OneLiner("B", "Two"));
  dialogs->StartDialog(OneLiner("B", "Again"));
  dialogs->StartDialog(R"({"DialogName":"Empty","Replics":[]})");
  dialogs->StartDialog(R"({"DialogName":"Blank","Replics":[{"Actor":"Ann","Replica":""}]})");
  EXPECT_EQ(CountLevel(LogLevel::Warning), 2);
  // The dialog being played stays in the queue, so the two entries are A and B. The second B and
  // the two that cannot be typed are absent.
  ASSERT_EQ(dialogs->Queue().size(), 2u);
  Steps(5);
  Tap();  // the line is complete: the first tap closes it
  Steps(1);
  EXPECT_TRUE(dialogs->Playing());
  EXPECT_EQ(dialogs->CurrentDialog().DialogName, "B");
  // Between queued dialogs time stays stopped and the panel stays open.
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(panel->ActiveSelf());
  // The line is still being typed, so the first tap completes it and the second closes the dialog.
  Tap();
  Tap();
  Steps(1);
  EXPECT_FALSE(dialogs->Playing());
  EXPECT_TRUE(game->ActiveSelf()) << "the panel open before the first dialog is back";
  // A closed dialog plays again.
  dialogs->StartDialog(OneLiner("A", "One"));
  // Only dialogs still in the queue block their name, and A left it on closing.
  EXPECT_TRUE(dialogs->Playing());
}

}  // namespace
}  // namespace bay
