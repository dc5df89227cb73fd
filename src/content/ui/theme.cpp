/*
 * Builds the interface's widgets in code. Sprites are painted on first use and kept in
 * function-local statics, mostly in white or grey, so that an image's colour gives them their
 * tone. Small helpers create a placed scene object and put an image or a text on it, and the
 * larger ones combine these into buttons, toggles, sliders and bars. Many decorations switch
 * raycastTarget off, so that a press reaches the control they lie on.
 */
#include "content/ui/theme.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "content/ui/over_play_screen.h"
#include "hud/menus/shows_with_keys.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui.h"

namespace bay::theme {
namespace {

using textures::MakeIcon;
using textures::RoundedPanel;

constexpr int kPanelPixels = 96;
constexpr int kPanelRadius = 28;
constexpr int kFramePixels = 7;  ///< Line width of the highlight frame (pixels of its picture).
constexpr int kIconPixels = 96;
constexpr float kPressedShade = 0.78f;
constexpr float kHoverShade = 1.08f;
constexpr int kFirstGlyph = 0xe000;  ///< Icon font code points start here; below are the kit's icons.

// Shared by buttons, toggles and sliders, so their states look alike: white leaves the fill as it
// is, hover goes above 1 to brighten it and a press below 1 to darken it.
ColorBlock StateColors() {
  ColorBlock c;
  c.normal = {1, 1, 1, 1};
  c.highlighted = {kHoverShade, kHoverShade, kHoverShade, 1};
  c.pressed = {kPressedShade, kPressedShade, kPressedShade, 1};
  // Greyed and faded, so a disabled button reads as unavailable on every fill.
  c.disabled = {0.55f, 0.55f, 0.55f, 0.55f};
  c.fadeDuration = 0.08f;
  return c;
}

}  // namespace

Vec4 Rgba(palette::Srgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Ignores the palette entry's own alpha, for fills that must hide what lies behind them.
Vec4 Opaque(palette::Srgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

std::shared_ptr<const Sprite> PanelSprite() {
  static std::shared_ptr<const Sprite> sprite = [] {
    auto image = std::make_shared<ImageData>(RoundedPanel(kPanelPixels, kPanelRadius, 0));
    // The slice border reaches 2 pixels past the 28-pixel rounding, so the curve lies wholly in
    // the corner pieces, and 36 pixels (96 - 2 * 30) are left in the middle to stretch.
    float b = kPanelRadius + 2;
    return Sprite::FromImage(image, {b, b, b, b}, 1, "ui_panel");
  }();
  return sprite;
}

std::shared_ptr<const Sprite> CircleSprite() {
  static std::shared_ptr<const Sprite> sprite = [] {
    // A corner radius of half the side, 48 of 96, turns the rounded box into a circle. It gets no
    // slice borders, as a circle has no straight part to stretch.
    auto image = std::make_shared<ImageData>(RoundedPanel(kPanelPixels, kPanelPixels / 2, 0));
    return Sprite::FromImage(image, {}, 1, "ui_circle");
  }();
  return sprite;
}

std::shared_ptr<const Sprite> IconSprite(Icon icon) {
  static std::map<Icon, std::shared_ptr<const Sprite>> cache;
  // Looking up a new icon adds an empty slot, and filling it through this reference keeps the
  // sprite for later calls. The icon alone is the key, which works because the pixel size is
  // fixed.
  auto& slot = cache[icon];
  if (!slot) slot = Sprite::FromImage(std::make_shared<ImageData>(MakeIcon(icon, kIconPixels)), {}, 1, "ui_icon");
  return slot;
}

namespace {

/// A white picture drawn by a coverage function over -1..1 (y up), four samples a side per pixel.
template <class F>
std::shared_ptr<const Sprite> Drawn(int size, const char* name, F alphaAt) {
  auto image = std::make_shared<ImageData>();
  image->width = image->height = size;
  image->pixels.resize(static_cast<size_t>(size * size) * 4);
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float a = 0, light = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // The centre of each sample, with y turned over because image rows run downwards: in a
          // 128-pixel picture the first sample lies at about (-0.998, 0.998).
          Vec2 p{(x + (sx + 0.5f) / kSamples) / size * 2 - 1, 1 - (y + (sy + 0.5f) / kSamples) / size * 2};
          // The function answers with coverage in x and brightness in y.
          Vec2 v = alphaAt(p);
          a += v.x;
          // Brightness is weighted by coverage, so samples outside the shape do not darken its
          // edge.
          light += v.x * v.y;
        }
      uint8_t* px = &image->pixels[static_cast<size_t>(y * size + x) * 4];
      // With 4 of 16 samples covered at brightness 0.8, `a` is 4 and `light` 3.2: the shade stays
      // 0.8 and only the alpha drops, to 63. An empty pixel is made white, which also avoids
      // dividing by zero.
      float shade = a > 0 ? light / a : 1;
      px[0] = px[1] = px[2] = static_cast<uint8_t>(255 * Clamp01(shade));
      px[3] = static_cast<uint8_t>(255 * a / (kSamples * kSamples));
    }
  return Sprite::FromImage(image, {}, 1, name);
}

}  // namespace

std::shared_ptr<const Sprite> RingSprite() {
  static std::shared_ptr<const Sprite> sprite = Drawn(128, "ui_ring", [](Vec2 p) {
    // The line is about 5 pixels wide at this size (0.08 of a 64-pixel radius), and stopping at
    // 0.98 leaves room for its smoothed outer edge inside the picture.
    float d = glm::length(p);
    return Vec2(d <= 0.98f && d >= 0.9f ? 1.0f : 0.0f, 1.0f);
  });
  return sprite;
}

std::shared_ptr<const Sprite> FrameSprite() {
  static std::shared_ptr<const Sprite> sprite = [] {
    // The outline of the panels' rounded box, so it sits round a card like the card's own edge.
    constexpr float kRadius = float(kPanelRadius) / (kPanelPixels / 2), kWidth = float(kFramePixels) / (kPanelPixels / 2);
    auto drawn = Drawn(kPanelPixels, "ui_frame", [](Vec2 p) {
      // Measured from the centre of the corner's rounding; taking absolute values folds all four
      // corners into one.
      const Vec2 q = glm::abs(p) - Vec2(1 - kRadius);
      // Distance to the rounded outline, below 0 inside. With a radius of 0.583, the point (1, 0)
      // gives 0 and lies on the edge; (0.9, 0) gives -0.1 and is within the line's width of 0.146;
      // (0.8, 0) gives -0.2 and stays clear.
      const float d = glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - kRadius;
      return Vec2(d <= 0 && d >= -kWidth ? 1.0f : 0.0f, 1.0f);
    });
    const float b = kPanelRadius + 2;
    // The drawn sprite has no slice borders, so its image is wrapped again with the panel's own
    // borders. Frame and panel then stretch alike and their corners keep matching.
    return Sprite::FromImage(drawn->image, {b, b, b, b}, 1, "ui_frame");
  }();
  return sprite;
}

std::shared_ptr<const Sprite> KnobSprite() {
  static std::shared_ptr<const Sprite> sprite = Drawn(128, "ui_knob", [](Vec2 p) {
    float d = glm::length(p);
    // Zero coverage outside the disc; stopping short of 1 keeps the smoothed edge within the
    // picture.
    if (d > 0.98f) return Vec2(0);
    // Lit from above, with a darker rim.
    float shade = 0.82f + 0.18f * p.y - (d > 0.88f ? 0.25f : 0.0f);
    return Vec2(1, shade);
  });
  return sprite;
}

std::shared_ptr<const Sprite> SteeringWheelSprite() {
  static std::shared_ptr<const Sprite> sprite = Drawn(192, "ui_steering_wheel", [](Vec2 p) {
    float d = glm::length(p);
    // The rim begins at 0.78 while the spokes run on to 0.8, so the two overlap and no gap opens
    // between them.
    bool rim = d <= 0.98f && d >= 0.78f;
    bool hub = d <= 0.26f;
    // Spokes to the left, the right and down.
    bool spoke = d < 0.8f && ((std::fabs(p.y + 0.05f) < 0.09f) || (p.y < 0 && std::fabs(p.x) < 0.1f));
    if (!(rim || hub || spoke)) return Vec2(0);
    // The rim's shade is chosen first, so where a spoke runs into the rim the rim's look wins.
    float shade = rim ? 0.9f + 0.1f * p.y : 0.75f;
    if (rim && p.y > 0.72f && std::fabs(p.x) < 0.12f) shade = 0.35f;  // The top mark shows the turn.
    return Vec2(1, shade);
  });
  return sprite;
}

namespace {

constexpr const char* kKeyCapName = "KeyCap";

/// The name a key cap shows: short, as printed on a keyboard.
std::string KeyCapText(Key key) {
  // The left and right forms of a modifier share one word; keys without a case here show the input
  // system's own name.
  switch (key) {
    case Key::LeftShift:
    case Key::RightShift:
      return "Shift";
    case Key::LeftControl:
    case Key::RightControl:
      return "Ctrl";
    case Key::LeftAlt:
    case Key::RightAlt:
      return "Alt";
    case Key::Comma:
      return ",";
    case Key::Period:
      return ".";
    default:
      return Input::KeyName(key);
  }
}

// Walks the whole tree under `o`. A control that already has a cap is passed over, so a second
// walk adds no second cap.
void AddKeyCapsBelow(SceneObject& o) {
  if (auto* shortcut = o.Get<KeyShortcut>();
      shortcut && shortcut->key != Key::None && !o.FindChild(kKeyCapName))
    KeyCap(o, KeyCapText(shortcut->key));
  // This object's cap is added before its children are walked, and deeper calls add caps to other
  // objects, so the walk does not change the list it is going through. A new cap is visited too,
  // but carries no shortcut and gets nothing.
  for (Transform* child : o.transform.Children()) AddKeyCapsBelow(child->Owner());
}

}  // namespace

void KeyCap(SceneObject& control, const std::string& text, Vec2 corner) {
  constexpr float kInset = 8;
  // Grows with the text but never below 46: one letter would need 42 and gets 46, while "Shift"
  // gets 122.
  const float width = std::max(46.0f, 20.0f * static_cast<float>(text.size()) + 22);
  // Moves the cap's centre 8 units from the corner towards the middle of the control: the corner
  // (1, 1) gives (-8, -8).
  const Vec2 inward(corner.x > 0.5f ? -kInset : kInset, corner.y > 0.5f ? -kInset : kInset);
  // Centred near the corner, half outside it, so it covers little of the control's own label.
  SceneObject& cap = Element(kKeyCapName, control, corner, corner, inward, {width, 42});
  Panel(cap, Vec4(Rgba(palette::kUiPanel).x, Rgba(palette::kUiPanel).y, Rgba(palette::kUiPanel).z, 0.9f))
      .raycastTarget = false;
  Text& t = Label(cap, text, kCaptionSize * 0.85f, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  t.raycastTarget = false;
  // Its edge: half outside a dialog's button, the cap lies on a panel of its own colour, and without an edge only
  // its word showed there, run off a cap cut at the button's rim.
  Image& edge = Fill("Edge", cap).Add<Image>();
  edge.sprite = FrameSprite();
  edge.type = ImageType::Sliced;
  edge.color = Rgba(palette::kUiBorder);
  edge.raycastTarget = false;
  cap.Add<ShowsWithKeys>();  // a finger on the screen has no use for a key's name
}

// Call it once the controls and their shortcuts are in place, since the walk sees only what exists
// at that moment.
void AddKeyCaps(SceneObject& root) { AddKeyCapsBelow(root); }

// The rim and the glyph take no raycasts, so the disc alone receives the touch. No Button is
// added; the caller gives the object its behaviour.
SceneObject& TouchButton(SceneObject& parent, const std::string& name, int glyph, Vec2 anchor, Vec2 position,
                         float diameter, Vec4 fill) {
  SceneObject& o = Element(name, parent, anchor, anchor, position, {diameter, diameter});
  Image& disc = o.Add<Image>();
  disc.sprite = CircleSprite();
  disc.color = fill;
  SceneObject& rimObj = Fill("Rim", o);
  Image& rim = rimObj.Add<Image>();
  rim.sprite = RingSprite();
  rim.color = kTouchRim;
  rim.raycastTarget = false;
  Text& icon = AddGlyph(o, "Icon", glyph, {0.5f, 0.5f}, {0, 0}, diameter * 0.46f, {1, 1, 1, 0.92f});
  icon.raycastTarget = false;
  return o;
}

// The image is there to be touched and not seen, hence an alpha of 0.
Image& TouchArea(SceneObject& o) {
  Image& i = o.Add<Image>();
  i.color = {1, 1, 1, 0};
  i.touchArea = true;
  return i;
}

// An image already on the base or the knob is restyled rather than doubled, but the rim is a new
// child on each call, so call this once per stick. None of the images takes raycasts, so the
// stick's touches must land on some other graphic.
void StickLook(SceneObject& base, SceneObject& knob) {
  Image& b = base.Get<Image>() ? *base.Get<Image>() : base.Add<Image>();
  b.sprite = CircleSprite();
  b.color = {0.06f, 0.08f, 0.12f, 0.3f};
  b.raycastTarget = false;
  SceneObject& rimObj = Fill("Rim", base);
  Image& rim = rimObj.Add<Image>();
  rim.sprite = RingSprite();
  rim.color = kTouchRim;
  rim.raycastTarget = false;
  Image& k = knob.Get<Image>() ? *knob.Get<Image>() : knob.Add<Image>();
  k.sprite = KnobSprite();
  k.color = {1, 1, 1, 0.8f};
  k.raycastTarget = false;
}

SceneObject& MakeCanvas(const std::string& name, int sortOrder) {
  SceneObject& o = SceneObject::Create(name);
  o.Add<RectTransform>();
  Canvas& canvas = o.Add<Canvas>();
  canvas.sortOrder = sortOrder;
  // The sizes and positions used by the helpers here are in units of this 1920 by 1080 layout; the
  // match of 0.5 weighs width and height alike.
  canvas.referenceResolution = {1920, 1080};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.narrowestAspect = kNarrowestAspect;
  canvas.widestAspect = kWidestAspect;
  return o;
}

// With both anchors at one point, `size` is the element's size. With anchors apart it is added to
// the span between them, so the negative sizes passed in this code leave margins.
SceneObject& Element(const std::string& name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size, Vec2 pivot) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.Add<RectTransform>().Place(anchorMin, anchorMax, position, size, pivot);
  return o;
}

SceneObject& Fill(const std::string& name, SceneObject& parent, float inset) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.Add<RectTransform>().Stretch(inset);
  return o;
}

Image& Panel(SceneObject& object, std::optional<Vec4> color) {
  Image& i = object.Add<Image>();
  i.sprite = PanelSprite();
  // Slicing keeps the rounded corners in shape whatever the size of the object.
  i.type = ImageType::Sliced;
  // Panels are opaque by default: a stripe or a word behind a dialog must not show through it.
  i.color = color ? *color : Opaque(palette::kUiPanel);
  return i;
}

// Unlike the decorations, the veil leaves raycastTarget alone, so it can catch presses meant for
// what lies beneath it.
SceneObject& Veil(SceneObject& parent, const std::string& name) {
  SceneObject& o = Fill(name, parent);
  o.Add<Image>().color = {0.02f, 0.03f, 0.05f, 0.72f};
  return o;
}

SceneObject& OverPlayPanel(const std::string& name, SceneObject& parent, const std::string& veilName, GameKeys keys) {
  SceneObject& panel = Fill(name, parent);
  // The veil is made first, so cards added later lie over it. It is recorded on the screen so that
  // CardsOnShow can leave it out; cards should be direct children of the returned panel, as that
  // search goes no deeper.
  panel.Add<OverPlayScreen>().veil = Veil(panel, veilName);
  panel.Add<FreesCursor>();
  if (keys == GameKeys::Held) panel.Add<HoldsGameKeys>();
  return panel;
}

Text& Label(SceneObject& object, std::string text, float size, TextAnchor align, Vec4 color, FontFace face) {
  Text& t = object.Add<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = align;
  t.color = color;
  t.face = face;
  return t;
}

Text& AddLabel(SceneObject& parent, const std::string& name, std::string text, Vec2 anchorMin, Vec2 anchorMax,
               Vec2 position, Vec2 size, float fontSize, TextAnchor align, Vec2 pivot) {
  SceneObject& o = Element(name, parent, anchorMin, anchorMax, position, size, pivot);
  return Label(o, std::move(text), fontSize, align);
}

Ref<SceneObject> AdLabel(SceneObject& button) {
  // Anchor and pivot are both the top right corner, so the tag's own corner sits 12 units in from
  // the button's.
  SceneObject& tag = Element("AdLabel", button, {1, 1}, {1, 1}, {-12, -12}, {64, 36}, {1, 1});
  Panel(tag, Rgba(palette::kUiStar)).raycastTarget = false;
  Text& t = Label(tag, "AD", kCaptionSize * 0.8f, TextAnchor::MiddleCenter, Rgba(palette::kUiPanel), FontFace::Bold);
  t.raycastTarget = false;
  return tag;
}

SceneObject& TitledCard(SceneObject& parent, const std::string& name, const std::string& title, Vec2 size,
                        Vec2 offset) {
  SceneObject& card = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
  Panel(card);
  // Stretched along the card's top edge: it starts 40 units down and leaves 40 free at each side,
  // so a card 800 wide has a title 720 wide.
  AddLabel(card, "Title", title, {0, 1}, {1, 1}, {0, -40}, {-80, 80}, kTitleSize, TextAnchor::MiddleCenter, {0.5f, 1})
      .face = FontFace::Bold;
  return card;
}

Image& AddIcon(SceneObject& parent, const std::string& name, Icon icon, Vec2 anchor, Vec2 position, float size,
               Vec4 color) {
  SceneObject& o = Element(name, parent, anchor, anchor, position, {size, size});
  Image& i = o.Add<Image>();
  i.sprite = IconSprite(icon);
  i.preserveAspect = true;
  i.color = color;
  i.raycastTarget = false;
  return i;
}

// The text remains a raycast target unless the caller turns that off, as TouchButton does.
Text& AddGlyph(SceneObject& parent, const std::string& name, int codepoint, Vec2 anchor, Vec2 position, float size,
               Vec4 color) {
  SceneObject& o = Element(name, parent, anchor, anchor, position, {size * 1.2f, size * 1.2f});
  Text& t =
      Label(o, IconText(static_cast<char32_t>(codepoint)), size, TextAnchor::MiddleCenter, color, FontFace::Icons);
  // Lets a glyph wider than its box, which is 1.2 times the font size, run over the edge instead
  // of being wrapped.
  t.horizontalOverflow = HorizontalOverflow::Overflow;
  return t;
}

void OnClick(Button& b, std::function<void()> handler) { b.authoredClick.Add(nullptr, 0, std::move(handler)); }

// `icon` carries three meanings: below 0 there is none, below kFirstGlyph it is one of the kit's
// drawn icons, and from there on a code point of the icon font.
Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& label, ButtonStyle style,
                   Vec2 anchor, Vec2 position, Vec2 size, int icon) {
  SceneObject& o = Element(name, parent, anchor, anchor, position, size);
  Image& body = Panel(o);
  switch (style) {
    case ButtonStyle::Primary:
      body.color = Rgba(palette::kUiAccent);
      break;
    case ButtonStyle::Secondary:
      // The button's own fill, so the state tints reach what is seen: a rim drawn as a child would lie over the
      // fill and hide a disabled or pressed look.
      body.color = Rgba(palette::kUiBorder);
      break;
    case ButtonStyle::Danger:
      body.color = Rgba(palette::kUiNegative);
      break;
    case ButtonStyle::Icon:
      body.sprite = CircleSprite();
      // Panel has set the image to sliced, but the circle has no slice borders and must be drawn
      // whole.
      body.type = ImageType::Simple;
      body.color = Rgba(palette::kUiPanel);
      break;
  }
  Button& b = o.Add<Button>();
  b.colors = StateColors();
  b.targetGraphic = Ref<Graphic>(&body);
  float iconSize = size.y * 0.56f;
  if (icon >= 0) {
    // Alone, the icon is centred; beside a label it moves to the left end. On a 400 by 100 button
    // its centre is at -145, and it covers 27 to 83 units from the left edge.
    Vec2 at = style == ButtonStyle::Icon || label.empty() ? Vec2{0, 0} : Vec2{-size.x / 2 + size.y * 0.55f, 0};
    if (icon >= kFirstGlyph)
      AddGlyph(o, "Icon", icon, {0.5f, 0.5f}, at, iconSize);
    else
      AddIcon(o, "Icon", static_cast<Icon>(icon), {0.5f, 0.5f}, at, iconSize);
  }
  if (!label.empty()) {
    // Room for the icon on the left and 16 units on the right. On that same 400 by 100 button
    // `left` is 90: the label is 294 wide and shifted by 37, so it runs from 90 to 384, clear of
    // the icon.
    float left = icon >= 0 && style != ButtonStyle::Icon ? size.y * 0.9f : 16;
    SceneObject& l = Element("Label", o, {0, 0}, {1, 1}, {(left - 16) / 2, 0}, {-left - 16, 0});
    Text& t = Label(l, label, style == ButtonStyle::Icon ? kCaptionSize : kHeadingSize * 0.9f, TextAnchor::MiddleCenter,
                    Rgba(palette::kUiText), FontFace::Bold);
    // A long label shrinks to fit, down to the minimum, but a short one never grows past the
    // starting size.
    t.bestFit = true;
    t.bestFitMinSize = kCaptionSize * 0.8f;
    t.bestFitMaxSize = t.fontSize;
  }
  return b;
}

Toggle& MakeToggle(SceneObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
                   float width) {
  constexpr float kBox = 64;
  SceneObject& row = Element(name, parent, anchor, anchor, position, {width, kBox + 16});
  // The label stops 24 units short of the box: in a row 500 wide it covers 0 to 412 and the box
  // 436 to 500.
  AddLabel(row, "Label", label, {0, 0}, {1, 1}, {-(kBox + 24) / 2, 0}, {-(kBox + 24), 0}, kBodySize,
           TextAnchor::MiddleLeft);
  SceneObject& box = Element("Box", row, {1, 0.5f}, {1, 0.5f}, {0, 0}, {kBox, kBox}, {1, 0.5f});
  // In the border's tone: a switch that is off still shows as a box on the card, not as a dark patch.
  Image& boxImage = Panel(box, Rgba(palette::kUiBorder));
  SceneObject& on = Fill("On", box, 0);
  Image& onImage = Panel(on, Rgba(palette::kUiAccent));
  onImage.raycastTarget = false;
  AddIcon(on, "Check", Icon::Check, {0.5f, 0.5f}, {0, 0}, kBox * 0.7f);
  // The whole row takes the tap, so the label is a target too.
  Image& hit = row.Add<Image>();
  hit.color = {0, 0, 0, 0};
  Toggle& t = row.Add<Toggle>();
  t.colors = StateColors();
  // The state tints go to the visible box, as the row's own image is transparent and would show
  // none.
  t.targetGraphic = Ref<Graphic>(&boxImage);
  t.graphic = Ref<Graphic>(&onImage);
  return t;
}

Slider& MakeSlider(SceneObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
                   float width) {
  constexpr float kTrack = 18, kHandle = 52, kLabelHeight = 44;
  // The group takes the suffixed name, so that `name` itself belongs to the object carrying the
  // slider.
  SceneObject& group = Element(name + "Group", parent, anchor, anchor, position, {width, kLabelHeight + kHandle});
  AddLabel(group, "Label", label, {0, 1}, {1, 1}, {0, 0}, {0, kLabelHeight}, kBodySize, TextAnchor::MiddleLeft,
           {0.5f, 1});
  // The track is one handle narrower than the group, so that the handle stays inside it at both
  // ends: with a width of 500 the track runs from 26 to 474, and a 52-unit handle centred on
  // either end just reaches the group's edge.
  SceneObject& s = Element(name, group, {0, 0}, {1, 0}, {0, kHandle / 2}, {-kHandle, kTrack});
  Panel(s, Rgba(palette::kUiPanelLight));
  Slider& slider = s.Add<Slider>();
  SceneObject& fillArea = Fill("FillArea", s);
  SceneObject& fill = Element("Fill", fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Panel(fill, Rgba(palette::kUiAccent)).raycastTarget = false;
  // Like the fill's area, this one stretches over the whole track, so both parts are laid out
  // against the same width.
  SceneObject& area = Fill("HandleArea", s);
  SceneObject& handle = Element("Handle", area, {0, 0}, {0, 1}, {0, 0}, {kHandle, kHandle});
  Image& h = handle.Add<Image>();
  h.sprite = CircleSprite();
  h.color = Rgba(palette::kUiText);
  slider.fillRect = Ref<RectTransform>(fill.Get<RectTransform>());
  slider.handleRect = Ref<RectTransform>(handle.Get<RectTransform>());
  slider.targetGraphic = Ref<Graphic>(&h);
  slider.colors = StateColors();
  return slider;
}

// Returns the fill, not the background, as it is the part that shows the value. Its inset of 4
// leaves a rim of the background visible all round.
Image& MakeBar(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Vec4 fillColor) {
  SceneObject& back = Element(name, parent, anchor, anchor, position, size);
  Panel(back, Rgba(palette::kUiPanelLight)).raycastTarget = false;
  SceneObject& fill = Fill("Fill", back, 4);
  Image& f = fill.Add<Image>();
  f.color = fillColor;
  f.type = ImageType::Filled;
  f.fillMethod = FillMethod::Horizontal;
  f.raycastTarget = false;
  return f;
}

// A slider used only for display. `fill` must already have its RectTransform, since that is what
// the slider is given to drive.
Slider& Gauge(SceneObject& track, SceneObject& fill) {
  Slider& s = track.Add<Slider>();
  s.interactable = false;
  // A slider that cannot be used counts as disabled; with no transition its look does not change
  // for that.
  s.transition = Transition::None;
  s.fillRect = fill.Get<RectTransform>();
  return s;
}

SceneObject& MakeTopBar(SceneObject& canvas) {
  constexpr float kCounterWidth = 260, kGap = 20;
  SceneObject& bar = Element("TopBar", canvas, {1, 1}, {1, 1}, {-kMargin, -kMargin},
                             {kCounterWidth * 2 + kGap, kTopBarHeight}, {1, 1});
  // Makes one counter, `x` units from the bar's left end. The two fill the bar exactly: 0 to 260,
  // a gap of 20, then 280 to 540.
  auto counter = [&](const char* name, const char* textName, Icon icon, palette::Srgb tone, float x) {
    SceneObject& c = Element(name, bar, {0, 0.5f}, {0, 0.5f}, {x, 0}, {kCounterWidth, kTopBarHeight}, {0, 0.5f});
    Panel(c).raycastTarget = false;
    AddIcon(c, "Icon", icon, {0, 0.5f}, {kTopBarHeight / 2 + 4, 0}, kTopBarHeight * 0.62f, Rgba(tone));
    // The text starts beside the icon and ends 12 units short of the right edge. It reads "0"
    // until something writes to the object named by `textName`.
    Text& t = AddLabel(c, textName, "0", {0, 0}, {1, 1}, {kTopBarHeight / 2 - 8, 0}, {-kTopBarHeight - 8, 0},
                       kHeadingSize * 0.85f, TextAnchor::MiddleRight);
    t.face = FontFace::Bold;
    t.color = Rgba(tone);
  };
  counter("Money", "MoneyText", Icon::Coin, palette::kUiMoney, 0);
  counter("Gems", "GemsText", Icon::Gem, palette::kUiGem, kCounterWidth + kGap);
  return bar;
}

}  // namespace bay::theme
