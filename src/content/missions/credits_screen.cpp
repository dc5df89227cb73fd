/*
 * Builds the menu's credits card, hidden at first, and the two buttons that lead to it and back. A
 * masked window on the card carries the CreditsManager, which is given the lines, a template for
 * one line, and two markers for where a line starts and ends its climb. Both buttons switch panels
 * through the menu's panel manager.
 */
#include "content/missions/credits_screen.h"

#include <functional>

#include "hud/menus/back_button.h"
#include "content/scenes/scene_sound.h"
#include "content/ui/theme.h"
#include "hud/menus/menu_panel_manager.h"
#include "missions/credits/credits_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/sound/radio_manager.h"

namespace bay::missions {

namespace {

using namespace theme;

constexpr float kScrollSpeed = 1.5f;  ///< Layout units a line rises each frame.
constexpr float kLineHeight = 64;

const char* const kLines[] = {
    "BAYLINE",
    " ",
    "Design and code",
    "The Bayline team",
    " ",
    "City, people and cars",
    "Built by hand, line by line",
    " ",
    "Music and sound",
    "Played on our own synthesiser",
    " ",
    "Thanks for playing!",
};

}  // namespace

// `settingsPanel` is what Back opens; `settingsCard` only holds the button that leads here.
void BuildCreditsPanel(SceneObject& canvas, SceneObject& settingsPanel, SceneObject& settingsCard,
                       MenuPanelManager& panels) {
  SceneObject& panel = Fill("CreditsPanel", canvas);
  Veil(panel, "CreditsVeil");
  SceneObject& card = Element("CreditsCard", panel, kCenter, kCenter, {0, 0}, {1000, 820});
  Panel(card);
  AddLabel(card, "Title", "Credits", {0, 1}, {1, 1}, {0, -36}, {-80, 80}, kTitleSize, TextAnchor::MiddleCenter,
           {0.5f, 1})
      .face = FontFace::Bold;
  SceneObject& window = Element("CreditsWindow", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 480});
  // Clips the lines to the window, whose 480 units show seven and a half lines of 64.
  window.Add<RectMask>();
  SceneObject& start = Element("StartTextPosition", window, {0.5f, 0}, {0.5f, 0}, {0, -kLineHeight / 2},
                               {900, kLineHeight});
  // The start lies 32 units below the window's bottom edge and the end on its top edge, 512 apart:
  // at 1.5 a frame a line climbs for about 342 frames.
  SceneObject& end = Element("EndTextPosition", window, {0.5f, 1}, {0.5f, 1}, {0, 0}, {900, kLineHeight});
  SceneObject& sample = SceneObject::CreateTemplate("CreditsLine");
  // Same anchor and size as the start marker, so equal offsets mean the same place in the window.
  sample.Add<RectTransform>().Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {900, kLineHeight});
  Label(sample, "", kHeadingSize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Medium);

  CreditsManager& credits = window.Add<CreditsManager>();
  for (const char* line : kLines) credits.CreditsLines.emplace_back(line);
  credits.ScrollSpeed = kScrollSpeed;
  credits.TextSample = sample.Get<RectTransform>();
  credits.StartTextPosition = start.Get<RectTransform>();
  credits.EndTextPosition = end.Get<RectTransform>();
  // This takes the masked window, not the whole `panel`.
  credits.CreditsPanel = window;
  // The menu has no radio of its own; the city's songs are credited from a copy of its stations.
  credits.RadioManagerPrefub = RadioStationsTemplate();

  // The click handlers run long after this function returns, so they hold handles by value and
  // test the switcher before using it.
  Ref<MenuPanelManager> switcher(panels);
  Ref<SceneObject> settingsRef(settingsPanel), creditsRef(panel);
  Button& back = MakeButton(card, "CloseCreditsButton", "Back", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                            {380, kButtonHeight}, static_cast<int>(Icon::Check));
  // Lets the back key press this button too.
  back.Owner().Add<BackButton>();
  OnClick(back, [switcher, settingsRef] {
    if (MenuPanelManager* p = switcher.Get()) p->OpenPanel(settingsRef.Get());
  });
  // Left of the back button in the card's foot row, clear of the switches.
  Button& open = MakeButton(settingsCard, "CreditsButton", "Credits", ButtonStyle::Secondary, {0.5f, 0}, {-370, 90},
                            {280, 80}, static_cast<int>(Icon::Star));
  OnClick(open, [switcher, creditsRef] {
    if (MenuPanelManager* p = switcher.Get()) p->OpenPanel(creditsRef.Get());
  });
  panel.SetActive(false);
}

}  // namespace bay::missions
