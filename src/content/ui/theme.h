#pragma once
/// The one look every screen shares: a type scale, rounded panels, primary and secondary buttons with pressed and
/// disabled states, icons, toggles, sliders and the top bar with money and gems, built on the UI toolkit.
///
/// Screens are laid out on a 1920 x 1080 reference canvas that matches width and height half and half; the safe
/// area that holds at 4:3 and at 20:9 is about 1640 x 960 layout units, so edge-anchored bars and centred panels
/// of at most that size never overlap or leave the screen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/art/palette.h"
#include "content/art/textures.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/ui/text.h"

namespace bay {

class Button;
class Image;
class SceneObject;
class Slider;
class Sprite;
class Toggle;

namespace theme {

using textures::Icon;

// Type scale (layout units).
inline constexpr float kDisplaySize = 96;
inline constexpr float kTitleSize = 60;
inline constexpr float kHeadingSize = 44;
inline constexpr float kBodySize = 34;
inline constexpr float kCaptionSize = 26;

// Metrics (layout units).
inline constexpr float kMargin = 32;            ///< From the screen edge to bars and corner buttons.
inline constexpr float kButtonHeight = 104;     ///< Main buttons: a comfortable thumb target.
inline constexpr float kSmallButtonSize = 112;  ///< Square icon buttons (pause, close).
inline constexpr float kTopBarHeight = 84;
// Anchors (and pivots): points of the parent (or of the object) from its bottom left, 0..1 across.
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0};
/// The screens are laid out for 4:3 and wider; a taller window (a phone held upright) shows the 4:3 layout of its
/// width with more height.
inline constexpr float kNarrowestAspect = 4.0f / 3.0f;
/// ... and for 16:9 and narrower; a wider window (a phone of 20:9) shows the 16:9 layout of its height with more
/// width, so the columns of controls along its right edge and the round map above them keep the height they need.
inline constexpr float kWidestAspect = 16.0f / 9.0f;
/// The band along the bottom edge, in the middle, that the banner ad takes (its height and its width).
inline constexpr Vec2 kBannerBand{640, 100};
/// The tallest card centred over a screen, and its lift off the centre, that the shortest screen holds clear of the
/// banner's band.
inline constexpr float kHudCardHeight = 840;
inline constexpr Vec2 kHudCardOffset{0, 40};
/// A wide card's lift and its push to the right, clear of the MREC on the left of a 4:3 screen; such a card is at
/// most `kWideCardSize` big.
inline constexpr Vec2 kWideCardOffset{200, 45};
inline constexpr Vec2 kWideCardSize{1240, 820};
/// The HUD's level badge starts right of the pause, shop and map buttons, and the hero's bars under it from the same
/// edge.
inline constexpr float kLevelBadgeLeft = kMargin + 3 * kSmallButtonSize + 72;
/// The kill-chain meter under the wanted stars: its centre from the screen's top centre, and its size. The message
/// feed's lines end short of its left edge.
inline constexpr Vec2 kComboMeterAt{140, -378};
inline constexpr Vec2 kComboMeterSize{460, 96};
// The main menu's right block: two rows of buttons standing just above the banner's band, right-aligned under the
// island card (row heights are the rows' centres from the bottom edge).
inline constexpr float kMenuBlockRight = kMargin + 40;
inline constexpr float kMenuBlockButtonWidth = 300;
inline constexpr float kMenuBlockButtonHeight = kButtonHeight * 0.8f;
inline constexpr float kMenuBlockGap = 20;
inline constexpr float kMenuBlockLowerRow = kBannerBand.y + 20 + kMenuBlockButtonHeight / 2;
inline constexpr float kMenuBlockUpperRow = kMenuBlockLowerRow + kMenuBlockButtonHeight + 16;

/// A palette colour as the UI's 0..1 RGBA.
Vec4 Rgba(palette::Srgb c);
/// The colour with full alpha.
Vec4 Opaque(palette::Srgb c);

/// The rounded 9-slice panel sprite (white, tinted by the image colour).
std::shared_ptr<const Sprite> PanelSprite();
/// A white disc for round buttons and knobs.
std::shared_ptr<const Sprite> CircleSprite();
/// An icon of the content kit as a white sprite (tinted by the image colour).
std::shared_ptr<const Sprite> IconSprite(Icon icon);

/// A root canvas on the reference resolution; `sortOrder` higher draws on top (modal panels use 100).
SceneObject& MakeCanvas(const std::string& name, int sortOrder = 0);
/// A UI object placed by anchors, anchored position, size and pivot.
SceneObject& Element(const std::string& name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size, Vec2 pivot = {0.5f, 0.5f});
/// A UI object filling its parent, inset on every side.
SceneObject& Fill(const std::string& name, SceneObject& parent, float inset = 0);
/// A rounded panel image on the object; default the opaque panel colour.
Image& Panel(SceneObject& object, std::optional<Vec4> color = std::nullopt);
/// A dark full-screen veil that takes every pointer, under a modal panel.
SceneObject& Veil(SceneObject& parent, const std::string& name = "Veil");
/// Whether a screen over play quiets the game's keys while it shows (with a `HoldsGameKeys`).
enum class GameKeys { Held, Left };
/// A screen that shows over play: a panel filling `parent` over a veil named `veilName`, which lets the cursor go
/// while it shows (the view no longer holds the mouse) and holds the game's keys unless told to leave them.
SceneObject& OverPlayPanel(const std::string& name, SceneObject& parent, const std::string& veilName = "Veil",
                           GameKeys keys = GameKeys::Held);
/// A text filling its object; `size` from the type scale.
Text& Label(SceneObject& object, std::string text, float size = kBodySize, TextAnchor align = TextAnchor::MiddleCenter,
            Vec4 color = Rgba(palette::kUiText), FontFace face = FontFace::Medium);
/// A child object with a label, placed like `Element`.
Text& AddLabel(SceneObject& parent, const std::string& name, std::string text, Vec2 anchorMin, Vec2 anchorMax,
               Vec2 position, Vec2 size, float fontSize = kBodySize, TextAnchor align = TextAnchor::MiddleCenter,
               Vec2 pivot = {0.5f, 0.5f});
/// A centred panel card with a bold title along its top, for modal screens (pause, settings, the start-up road);
/// `offset` moves it from the centre.
SceneObject& TitledCard(SceneObject& parent, const std::string& name, const std::string& title, Vec2 size,
                        Vec2 offset = {0, 0});
/// A small "AD" tag on a button's corner, shown when that button asks for an ad.
Ref<SceneObject> AdLabel(SceneObject& button);
/// An icon image as a child.
Image& AddIcon(SceneObject& parent, const std::string& name, Icon icon, Vec2 anchor, Vec2 position, float size,
               Vec4 color = Rgba(palette::kUiText));

/// Material Icons code points the screens use beside the content kit's icons.
inline constexpr int kGlyphSettings = 0xe8b8;
inline constexpr int kGlyphHome = 0xe88a;
inline constexpr int kGlyphExit = 0xe879;
inline constexpr int kGlyphMusic = 0xe405;
inline constexpr int kGlyphVolume = 0xe050;
inline constexpr int kGlyphJump = 0xe5d8;
inline constexpr int kGlyphSprint = 0xe566;
inline constexpr int kGlyphCrouch = 0xe5db;
inline constexpr int kGlyphRope = 0xe157;
inline constexpr int kGlyphFly = 0xe539;
inline constexpr int kGlyphKick = 0xe3e7;
inline constexpr int kGlyphFire = 0xe1b3;
inline constexpr int kGlyphAim = 0xe55c;
inline constexpr int kGlyphRefresh = 0xe5d5;
inline constexpr int kGlyphGas = 0xe5d8;
inline constexpr int kGlyphBrake = 0xe5db;
inline constexpr int kGlyphOutfit = 0xe87c;  ///< A face: the outfit and the wardrobe.
inline constexpr int kGlyphLevels = 0xe153;  ///< A flag.
inline constexpr int kGlyphPolicy = 0xe8e8;  ///< A shield with a tick.
/// An icon font glyph as a child text, sized like `AddIcon`.
Text& AddGlyph(SceneObject& parent, const std::string& name, int codepoint, Vec2 anchor, Vec2 position, float size,
               Vec4 color = Rgba(palette::kUiText));

enum class ButtonStyle { Primary, Secondary, Danger, Icon };
/// A themed button: accent fill (primary), panel fill with a border tone (secondary), red (danger), or a round
/// icon button. The label is a child named "Label"; an icon is drawn left of it, or alone for `Icon`: a content
/// kit `Icon` as an int, or an icon font code point (0xe000 and up).
Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& label, ButtonStyle style,
                   Vec2 anchor, Vec2 position, Vec2 size, int icon = -1);
/// Runs `handler` on every click of `b`, as a listener authored with the screen (owned by nobody, so it lasts as long
/// as the button).
void OnClick(Button& b, std::function<void()> handler);
/// Calls `method` of `target` on every click of `b`, while `target` lives.
template <class T, class R>
void OnClick(Button& b, Ref<T> target, R (T::*method)()) {
  OnClick(b, [target, method] {
    if (T* t = target.Get()) (t->*method)();
  });
}
/// A labelled switch: a track that turns accent while on, with a knob.
Toggle& MakeToggle(SceneObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
                   float width);
/// A labelled slider with a filled accent track and a round handle.
Slider& MakeSlider(SceneObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
                   float width);
/// A horizontal bar filled from the left (health, loading): returns the fill image.
Image& MakeBar(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Vec4 fillColor);
/// Makes a bar a read-out: a slider on its track that takes no input and sizes `fill`. The track keeps its own colour;
/// a control that is merely switched off would fade it to the panel's and leave the bar without its empty part.
Slider& Gauge(SceneObject& track, SceneObject& fill);

// Touch controls: translucent discs with a light rim, so the city shows through them.
inline constexpr float kTouchButton = 140;       ///< Round action buttons (layout units).
inline constexpr float kTouchButtonLarge = 184;  ///< The main thumb buttons: jump and fire.
inline constexpr Vec4 kTouchFill{0.06f, 0.08f, 0.12f, 0.45f};
inline constexpr Vec4 kTouchRim{1, 1, 1, 0.55f};

/// A white rounded-box outline, 9-sliced, for a frame round a card or a tab.
std::shared_ptr<const Sprite> FrameSprite();
/// A white ring, its width a fraction of the radius.
std::shared_ptr<const Sprite> RingSprite();
/// A white disc that is brighter at the top, for knobs.
std::shared_ptr<const Sprite> KnobSprite();
/// A steering wheel seen from the driver's seat: rim, hub and three spokes.
std::shared_ptr<const Sprite> SteeringWheelSprite();
/// A small cap at a control's corner (default the lower right) naming the key that stands in for a finger on a
/// desktop. It shows only while the player plays by keys.
void KeyCap(SceneObject& control, const std::string& text, Vec2 corner = {1, 0});
/// Every control under `root` (hidden ones too) with a key shortcut gets its cap, once. The back key, which every
/// panel shares, is no shortcut (see `BackButton`) and gets none.
void AddKeyCaps(SceneObject& root);
/// A round touch button: a disc that takes the pointer, a rim and an icon font glyph.
SceneObject& TouchButton(SceneObject& parent, const std::string& name, int glyph, Vec2 anchor, Vec2 position,
                         float diameter = kTouchButton, Vec4 fill = kTouchFill);
/// A clear area that takes fingers: it draws nothing yet counts as shown.
Image& TouchArea(SceneObject& o);
/// Dresses a stick: `base` becomes a ring over a faint disc, `knob` a shaded knob; neither takes pointers.
void StickLook(SceneObject& base, SceneObject& knob);

/// The top-right bar with the money and gem counts: texts named "MoneyText" and "GemsText".
SceneObject& MakeTopBar(SceneObject& canvas);

}  // namespace theme
}  // namespace bay
