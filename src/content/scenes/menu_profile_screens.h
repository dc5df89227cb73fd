#pragma once
/// The main menu's profile screens: the profile panel (avatar page and form), the player card's second profile
/// (badge, avatar picker and form) and the remove-ads offer.

namespace bay {
class SceneObject;
class UIMenu;
}  // namespace bay

namespace bay::content {

/// The profile panel the consent flow and the player card open; fills the menu's avatars and profile links.
void BuildProfilePanel(SceneObject& canvas, UIMenu& menu);
/// The badge on the main panel, the picker and the form it opens.
void BuildPlayerProfileScreens(SceneObject& canvas, SceneObject& mainPanel, UIMenu& menu);
/// The remove-ads offer on the main panel.
void BuildRemoveAdsPanel(SceneObject& mainPanel, UIMenu& menu);
/// Gives the screens built above the black cover of the fake loading, made later with the consent panel.
void SetProfileCovers(SceneObject& black);

}  // namespace bay::content
