#pragma once
/// The pieces that the start-up scenes share: the player's values, the backdrops and the word mark, the question
/// dialog, the loading cover and the wallet.

#include <string>

#include "content/ui/theme.h"

namespace bay {

class Image;
class SceneObject;

namespace flow_screens {

/// The dark ground of the full-screen menus.
inline constexpr palette::Srgb kBackdrop = palette::Hex(0x10151C);
/// Over every other canvas of a scene: the question dialog and the game's own modal cards.
inline constexpr int kModalSortOrder = 100;
/// As big as a card may be: in play its rows run down to the screen buttons beside the way back.
inline constexpr Vec2 kSettingsCardSize = theme::kWideCardSize;
inline constexpr float kSettingsTop = 250;  ///< The first settings row, from the card's centre.

/// The wallet and progress service lives across scenes; whichever scene comes first makes it. The stored sound
/// switches reach the mixer before anything plays.
void EnsurePlayerValues();
/// A full-screen picture that turns through the postcards under a shade, so the texts over it stay legible.
void PostcardBackground(SceneObject& parent);
/// A full-screen backdrop with a lighter diagonal band, so flat screens still have depth.
void Backdrop(SceneObject& canvas);
/// The game's name as a word mark: a bold display line with an accent underline.
SceneObject& WordMark(SceneObject& parent, Vec2 anchor, Vec2 position, float size, Vec2 pivot);
/// The modal yes/no question on its own canvas above everything else of the scene.
void YesNoPanel(SceneObject& owner);
/// A full-screen loading cover with a caption and a bar; returns the cover and, through `bar`, its fill.
SceneObject& LoadingCover(SceneObject& parent, const std::string& name, Image*& bar);
/// Binds the top bar's counts to the player's money and gems.
void BindWallet(SceneObject& bar);

}  // namespace flow_screens
}  // namespace bay
