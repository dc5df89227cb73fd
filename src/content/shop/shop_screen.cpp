#include "content/shop/shop_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "combat/weapons/dialog_superpower_slot_helper.h"
#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_dialog_panel.h"
#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/mesh_builder.h"
#include "content/art/outfits.h"
#include "content/art/plain_model.h"
#include "content/player/hero_template.h"
#include "content/services/services_overlay.h"
#include "content/shop/dressing.h"
#include "content/scenes/scene_sound.h"
#include "content/shop/shop_catalogue.h"
#include "content/shop/shop_preview_room.h"
#include "content/shop/wardrobe.h"
#include "content/sound/sound_library.h"
#include "content/templates/humanoid_rig.h"
#include "content/ui/theme.h"
#include "content/weapons/weapon_templates.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/power_up_time_status.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/preview/preview_drag_pad.h"
#include "economy/preview/preview_manager.h"
#include "economy/shop/new_item_mark.h"
#include "economy/shop/sales_manager.h"
#include "economy/shop/shop_dialog_panel.h"
#include "economy/shop/shop_info_panels.h"
#include "economy/shop/shop_manager.h"
#include "economy/shop/shop_sounds.h"
#include "economy/shop/shop_sprites.h"
#include "hud/highlights/ui_color_shine.h"
#include "hud/menus/back_button.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_material.h"
#include "player/ik/limb_reach.h"
#include "player/stats/stat_icon_list.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/session/time_manager.h"

namespace bay::content {
namespace {

using namespace theme;
using textures::Icon;

constexpr float kListWidth = 640, kInfoWidth = 560;
constexpr float kTop = -kMargin - kTopBarHeight - 110;  ///< Below the header and the tabs.
/// The header's line: the close button, the title and the outfit button stand level with the wallet, and the round
/// close button ends above the tabs.
constexpr float kHeaderRow = -kMargin - kTopBarHeight / 2;
/// Two rows of cards fit whole in the shelves above the MREC, so the lower row is not cut through its price.
constexpr Vec2 kCardSize{280, 224};
constexpr float kMrecGap = 20;  ///< Between the MREC's top and the shelves' foot while it shows.
/// The slot dialogs stand on this line, above the MREC in the shop's lower left corner: centred, dialogs this wide
/// reach down under the ad.
constexpr float kDialogFoot = ServicesOverlayView::kShopMrecTop + kMrecGap;
// Only the daily bonus pays gems (no job or achievement does), so the texts send the player nowhere else for them.
constexpr const char* kNoGemsToExchange =
    "Not enough gems to exchange. Street fights and jobs pay money; the daily bonus pays gems.";
constexpr const char* kWhereGemsComeFrom = "The daily bonus pays gems: come back each day.";

/// The shelves end above the MREC while it stands in the shop's lower left corner, so no card hides under the ad;
/// without one they reach down to the margin.
class ShelvesClearOfMrec : public Component {
 public:
  void OnLateFrame() {
    const float foot = ServicesOverlayView::MrecOverShop() ? ServicesOverlayView::kShopMrecTop + kMrecGap : kMargin;
    RectTransform* r = Owner().Get<RectTransform>();
    if (r && r->OffsetMin().y != foot) r->SetOffsetMin({kMargin, foot});
  }
};

/// A thin bar along a shelf's right edge while its cards run on below (or above) what shows: the two rows in view
/// fill the shelf exactly, so without it nothing tells that more cards lie further down. Its length is the share of
/// the cards in view, its place where the view stands.
class ShelfScrollHint : public Component {
 public:
  static constexpr float kWidth = 6, kInset = 5, kShortest = 40;  ///< Clear of the cards' right edges.
  /// Cards hidden by less than this are only the grid's padding: the shelf shows all of them.
  static constexpr float kHiddenAtLeast = kCardSize.y / 2;
  Ref<ScrollRect> scroll;
  Ref<SceneObject> bar;

  void OnLateFrame() {
    ScrollRect* s = scroll.Get();
    SceneObject* b = bar.Get();
    RectTransform* content = s ? s->content.Get() : nullptr;
    RectTransform* view = s ? s->viewport.Get() : nullptr;
    if (!b || !content || !view) return;
    const float seen = view->LocalRect().Size().y, all = content->LocalRect().Size().y;
    const bool more = all > seen + kHiddenAtLeast;
    if (b->ActiveSelf() != more) b->SetActive(more);
    if (!more) return;
    const float length = std::max(kShortest, seen * seen / all);
    const Vec2 at{-kInset, (seen - length) * Clamp01(s->NormalizedPosition().y)};
    RectTransform* r = b->Get<RectTransform>();
    if (r && (r->AnchoredPosition() != at || r->SizeDelta().y != length))
      r->Place({1, 0}, {1, 0}, at, {kWidth, length}, {0.5f, 0});
  }
};

/// Words the lock over an item for what holds it: the level it asks while the player lacks it, else the VIP level
/// (a VIP pass asks no level the player has not got, and "Reach level 1" would read as already done).
class LockWording : public Component {
 public:
  Ref<Text> caption, level, vip;

  void OnLateFrame() {
    GameItem* item = ShopManager::SelectedShopItem();
    Text* c = caption.Get();
    Text* l = level.Get();
    Text* v = vip.Get();
    if (!item || !c || !l || !v) return;
    const bool levelShort = PlayerInfoManager::Level() < item->ShopVariables.playerLvl;
    c->text = levelShort ? "Reach level" : "Needs VIP";
    l->Owner().SetActive(levelShort);
    v->Owner().SetActive(!levelShort);
    v->text = std::to_string(item->ShopVariables.VipLvl);
  }
};

constexpr float kInfoHeight = 560;    ///< The facts panel's height where the screen has room for it.
constexpr float kBuyBarHeight = 190;  ///< The price over the buy button.
constexpr float kColumnGap = 16;      ///< Between the facts panel and the buy bar, and the bar and the banner.

/// Keeps the right-hand column whole on every screen shape. Where the buy bar would reach into the banner's band
/// (a narrow screen, 4:3) it stands on the band, since the ad draws over it; the facts panel keeps its height where
/// the screen has room and ends above the bar where it has not (a wide, short screen, 20:9).
class ShopColumnFit : public Component {
 public:
  Ref<SceneObject> info;  ///< The facts panel, hung from the top right corner.

  void OnLateFrame() {
    RectTransform* bar = Owner().Get<RectTransform>();
    SceneObject* panel = Owner().Parent();
    SceneObject* facts = info.Get();
    if (!bar || !panel || !facts || !panel->Get<RectTransform>()) return;
    const Vec2 screen = panel->Get<RectTransform>()->Size();
    const float barLeft = screen.x - kMargin - kInfoWidth;
    const bool overBand = barLeft < screen.x / 2 + kBannerBand.x / 2 + kColumnGap;
    const float foot = overBand ? kBannerBand.y + kColumnGap : kMargin;
    if (bar->AnchoredPosition().y != foot) bar->SetAnchoredPosition({-kMargin, foot});
    const float room = screen.y + kTop - (foot + kBuyBarHeight + kColumnGap);
    const Vec2 size{kInfoWidth, std::min(kInfoHeight, room)};
    RectTransform* r = facts->Get<RectTransform>();
    if (r && r->SizeDelta() != size) r->SetSizeDelta(size);
  }
};

// --- Pictures ---

std::shared_ptr<const Sprite> PanelOf(palette::Srgb fill, palette::Srgb edge, const char* name) {
  auto image = std::make_shared<ImageData>(textures::RoundedPanel(64, 18, 4, fill, edge));
  return Sprite::FromImage(image, {22, 22, 22, 22}, 1, name);
}

/// An icon of the kit, white or painted in a colour of its own.
std::shared_ptr<const Sprite> IconOf(Icon icon, palette::Srgb tint = palette::Hex(0xFFFFFF)) {
  auto image = std::make_shared<ImageData>(textures::MakeIcon(icon, 128));
  for (size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
    image->pixels[i] = static_cast<uint8_t>(image->pixels[i] * tint.r / 255);
    image->pixels[i + 1] = static_cast<uint8_t>(image->pixels[i + 1] * tint.g / 255);
    image->pixels[i + 2] = static_cast<uint8_t>(image->pixels[i + 2] * tint.b / 255);
  }
  return Sprite::FromImage(image, {}, 1);
}

void RegisterSprites(const WeaponTemplates& weapons, const ShopCatalogue& catalogue) {
  auto map = std::make_shared<std::map<std::string, std::shared_ptr<const Sprite>>>();
  auto& m = *map;
  m["coin"] = IconOf(Icon::Coin, palette::kUiMoney);
  m["gem"] = IconOf(Icon::Gem, palette::kUiGem);
  m["ammo"] = IconOf(Icon::Ammo);
  m["cash"] = IconOf(Icon::Cash);
  m["vip"] = IconOf(Icon::Crown);
  // The robot itself rather than a car, which is the cars' own tab.
  m["robot"] = IconOf(Icon::Mech, palette::kPaintSilver);
  m["vip2"] = IconOf(Icon::Crown, palette::Hex(0xC9D3DE));
  m["vip3"] = IconOf(Icon::Crown, palette::kUiStar);
  m["lock"] = IconOf(Icon::Lock);
  m["equip"] = PanelOf(palette::kUiPositive, palette::Hex(0x86E2A8), "equip");
  m["unequip"] = PanelOf(palette::kUiPanelLight, palette::kUiBorder, "unequip");
  m["card_off"] = PanelOf(palette::kUiPanel, palette::kUiBorder, "card_off");
  m["card_on"] = PanelOf(palette::Hex(0x3A2A22, 240), palette::kUiAccent, "card_on");
  m["tab_off"] = PanelOf(palette::kUiPanel, palette::kUiBorder, "tab_off");
  m["tab_on"] = PanelOf(palette::kUiAccent, palette::Hex(0xFFA27A), "tab_on");
  m["sale_10"] = PanelOf(palette::Hex(0x2E9E5B), palette::Hex(0x2E9E5B), "sale_10");
  m["sale_20"] = PanelOf(palette::Hex(0xE09A1F), palette::Hex(0xE09A1F), "sale_20");
  m["sale_30"] = PanelOf(palette::kUiNegative, palette::kUiNegative, "sale_30");
  m["pack"] = IconOf(Icon::Cart, palette::kUiStar);
  m["star"] = IconOf(Icon::Star, palette::kUiStar);
  m["car"] = IconOf(Icon::Car);
  m["heart"] = IconOf(Icon::Heart, palette::kUiNegative);
  m["speed"] = IconOf(Icon::ArrowUp, palette::kUiStamina);
  for (const auto& [name, image] : catalogue.pictures) m[name] = Sprite::FromImage(image, {}, 1);
  // The tabs show a piece of what they hold.
  auto alias = [&m](const char* tab, const char* picture) {
    if (auto it = m.find(picture); it != m.end()) m[tab] = it->second;
  };
  alias("clothes_icon", "clothes_Hoodie");
  alias("hats_icon", "hat_Cap");
  for (SceneObject* w : weapons.All()) {
    const Weapon* weapon = w ? w->Get<Weapon>() : nullptr;
    if (weapon && weapon->image) m["weapon_" + w->name] = Sprite::FromImage(weapon->image, {}, 1);
  }
  shop_sprites::SetResolver([map](const std::string& name) -> std::shared_ptr<const Sprite> {
    auto it = map->find(name);
    return it == map->end() ? nullptr : it->second;
  });
}

// --- The screen ---

Text& Caption(SceneObject& parent, const char* name, std::string text, Vec2 aMin, Vec2 aMax, Vec2 at, Vec2 size,
              float fontSize, TextAnchor align = TextAnchor::MiddleLeft, Vec4 color = Rgba(palette::kUiText)) {
  Text& t = AddLabel(parent, name, std::move(text), aMin, aMax, at, size, fontSize, align);
  t.color = color;
  t.raycastTarget = false;
  return t;
}

Image& Picture(SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
  SceneObject& o = Element(name, parent, anchor, anchor, at, size);
  Image& i = o.Add<Image>();
  i.preserveAspect = true;
  i.raycastTarget = false;
  return i;
}

SceneObject& BlankCategory() {
  SceneObject& o = SceneObject::CreateTemplate("BlankCategory");
  o.Add<RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {196, 88});
  // The row narrows its tabs on a narrow screen (4:3) rather than run past the edge.
  LayoutElement& size = o.Add<LayoutElement>();
  size.minWidth = 150;
  size.preferredWidth = 196;
  Image& back = o.Add<Image>();
  back.type = ImageType::Sliced;
  back.sprite = shop_sprites::Get("tab_off");
  Button& b = o.Add<Button>();
  b.targetGraphic = Ref<Graphic>(&back);
  auto& cat = o.Add<ShopCategory>();
  cat.Back = back;
  cat.Icon = Picture(o, "Icon", {0, 0.5f}, {34, 0}, {44, 44});
  // One line high, so a long name shrinks rather than break.
  cat.NameText = Caption(o, "Name", "", {0, 0}, {1, 1}, {32, 0}, {-68, -44}, kBodySize * 0.8f);
  cat.NameText->face = FontFace::Bold;
  cat.NameText->bestFit = true;  // a narrowed tab takes its name a size smaller
  cat.NameText->bestFitMinSize = kCaptionSize * 0.75f;
  cat.NameText->bestFitMaxSize = kBodySize * 0.8f;
  Ref<ShopCategory> self(cat);
  OnClick(b, self, &ShopCategory::OnClick);
  return o;
}

SceneObject& BlankContainer() {
  SceneObject& o = SceneObject::CreateTemplate("BlankContainer");
  o.Add<RectTransform>().Stretch();
  ScrollRect& scroll = o.Add<ScrollRect>();
  scroll.horizontal = false;
  SceneObject& viewport = SceneObject::CreateTemplate("Viewport", &o);
  viewport.Add<RectTransform>().Stretch();
  viewport.Add<RectMask>();
  Image& hit = viewport.Add<Image>();
  hit.color = {0, 0, 0, 0};
  SceneObject& content = SceneObject::CreateTemplate("Content", &viewport);
  content.Add<RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  auto& grid = content.Add<GridLayoutGroup>();
  grid.cellSize = kCardSize;
  grid.cellSpacing = {20, 20};
  grid.constraint = GridConstraint::FixedColumnCount;
  grid.constraintCount = 2;
  grid.padding = {10, 10, 10, 10};
  content.Add<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  scroll.viewport = viewport.Get<RectTransform>();
  scroll.content = content.Get<RectTransform>();
  // Beside the cards rather than over them, and unmasked: it stands still while they scroll.
  SceneObject& bar = SceneObject::CreateTemplate("ScrollHint", &o);
  bar.Add<RectTransform>().Place({1, 0}, {1, 0}, {-ShelfScrollHint::kInset, 0},
                                 {ShelfScrollHint::kWidth, ShelfScrollHint::kShortest}, {0.5f, 0});
  Image& mark = bar.Add<Image>();
  mark.color = Rgba(palette::kUiTextMuted);
  mark.raycastTarget = false;
  bar.SetActive(false);
  ShelfScrollHint& hint = o.Add<ShelfScrollHint>();
  hint.scroll = scroll;
  hint.bar = bar;
  return o;
}

SceneObject& BlankElement() {
  SceneObject& o = SceneObject::CreateTemplate("BlankElement");
  o.Add<RectTransform>().Place({0, 1}, {0, 1}, {0, 0}, kCardSize);
  Image& back = o.Add<Image>();
  back.type = ImageType::Sliced;
  back.sprite = shop_sprites::Get("card_off");
  Button& b = o.Add<Button>();
  b.targetGraphic = Ref<Graphic>(&back);
  auto& entry = o.Add<ShopItem>();
  entry.Back = back;
  entry.Icon = Picture(o, "Icon", {0.5f, 1}, {0, -72}, {200, 104});
  entry.NameText =
      Caption(o, "Name", "", {0, 0}, {1, 0}, {0, 78}, {-24, 44}, kBodySize * 0.85f, TextAnchor::MiddleCenter);
  entry.NameText->bestFit = true;
  entry.NameText->bestFitMinSize = kCaptionSize * 0.8f;
  entry.NameText->bestFitMaxSize = kBodySize * 0.85f;
  entry.PriceIcon = Picture(o, "PriceIcon", {0.5f, 0}, {-56, 34}, {34, 34});
  entry.PriceText = Caption(o, "Price", "", {0.5f, 0}, {0.5f, 0}, {24, 34}, {130, 40}, kBodySize,
                            TextAnchor::MiddleLeft, Rgba(palette::kUiText));
  entry.PriceText->face = FontFace::Bold;
  SceneObject& badge = Element("Sale", o, kTopRight, kTopRight, {-12, -12}, {110, 46}, {1, 1});
  Image& badgeImage = badge.Add<Image>();
  badgeImage.type = ImageType::Sliced;
  badgeImage.raycastTarget = false;
  entry.SaleImage = badgeImage;
  entry.SaleText =
      Caption(badge, "SaleText", "", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kCaptionSize, TextAnchor::MiddleCenter);
  entry.SaleText->face = FontFace::Bold;
  badge.SetActive(false);
  // A card the player has never selected shines, with a "NEW" tag in its top-left corner.
  UIColorShine& shine = o.Add<UIColorShine>();
  shine.m_Shader = UiShaders::Find("UI/Shine");
  shine.shineWidth = 0.09f;
  shine.shineEmission = 0.35f;
  ShineAnimation& sweep = o.Add<ShineAnimation>();
  sweep.animCurve = Curve({{0, -0.3f, 0, 0}, {1.1f, 1.3f, 0, 0}, {2.6f, 1.3f, 0, 0}});
  sweep.animCurve.postWrap = WrapMode::Loop;
  SceneObject& tag = Element("NewTag", o, kTopLeft, kTopLeft, {12, -12}, {92, 40}, {0, 1});
  Panel(tag, Rgba(palette::kUiStar)).raycastTarget = false;
  Caption(tag, "NewText", "NEW", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kCaptionSize * 0.9f, TextAnchor::MiddleCenter,
          Rgba(palette::kUiPanel))
      .face = FontFace::Bold;
  NewItemMark& newMark = o.Add<NewItemMark>();
  newMark.entry = entry;
  newMark.mark = tag;
  newMark.shine = shine;
  Ref<ShopItem> self(entry);
  OnClick(b, self, &ShopItem::OnClick);
  return o;
}

/// The facts panel of one kind: the base texts, and what `extra` adds below them.
template <class T>
T& InfoPanel(SceneObject& parent, const char* name, ItemsTypes type) {
  SceneObject& o = Fill(name, parent);
  T& p = o.Add<T>();
  p.Type = type;
  p.ItemName = Caption(o, "ItemName", "", {0, 1}, {1, 1}, {0, -50}, {-60, 64}, kHeadingSize);
  p.ItemName->face = FontFace::Bold;
  Text& d = Caption(o, "Description", "", {0, 1}, {1, 1}, {0, -130}, {-60, 90}, kBodySize * 0.85f,
                    TextAnchor::UpperLeft, Rgba(palette::kUiTextMuted));
  d.horizontalOverflow = HorizontalOverflow::Wrap;
  p.Description = d;
  Caption(o, "LvlLabel", "Level", {0, 1}, {0, 1}, {110, -210}, {160, 40}, kCaptionSize, TextAnchor::MiddleLeft,
          Rgba(palette::kUiTextMuted));
  p.LvlRequirement = Caption(o, "LvlRequirement", "", {0, 1}, {0, 1}, {200, -210}, {60, 40}, kBodySize);
  Caption(o, "VipLabel", "VIP", {0, 1}, {0, 1}, {330, -210}, {100, 40}, kCaptionSize, TextAnchor::MiddleLeft,
          Rgba(palette::kUiTextMuted));
  p.VipRequirement = Caption(o, "VipRequirement", "", {0, 1}, {0, 1}, {400, -210}, {60, 40}, kBodySize);
  o.SetActive(false);
  return p;
}

/// A flat source of the screens' sound group, at the sound volume, on an object of its own.
AudioSource& ScreenSource(SceneObject& parent, const char* name) {
  AudioSource& source = SceneObject::Create(name, &parent).Add<AudioSource>();
  source.spatialBlend = 0;
  source.mixerGroup = kScreenSoundGroup;
  FollowSoundVolume(source);
  return source;
}

/// The clicks of the screen's buttons and the till of a purchase, beside the screen on the canvas.
void AddShopSounds(SceneObject& canvas, SceneObject& screen, ShopManager& shop) {
  SceneObject& o = SceneObject::Create("ShopSounds", &canvas);
  ShopSounds& sounds = o.Add<ShopSounds>();
  sounds.Shop = shop;
  sounds.Screen = screen;
  sounds.ClickSource = ScreenSource(o, "Click");
  sounds.PurchaseSource = ScreenSource(o, "Till");
  sounds.ClickClip = SharedClip("UiClick");
  sounds.PurchaseClip = SharedClip("Purchase");
}

Slider& StatBar(SceneObject& parent, const char* name, const char* label, float y, Vec4 color) {
  Caption(parent, (std::string(name) + "Label").c_str(), label, {0, 1}, {0, 1}, {130, y}, {200, 40}, kCaptionSize,
          TextAnchor::MiddleLeft, Rgba(palette::kUiTextMuted));
  SceneObject& track = Element(name, parent, {0, 1}, {0, 1}, {370, y}, {300, 18});
  Panel(track, Rgba(palette::kUiPanelLight)).raycastTarget = false;
  SceneObject& fill = Element("Fill", track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Panel(fill, color).raycastTarget = false;
  return Gauge(track, fill);
}

/// Why a bought boost has no Equip button, or that it is on; empty where the buttons say it all.
std::string BoostHint(const GameItemPowerUp& boost) {
  if (!ShopManager::BoughtAlredy(boost)) return "";
  if (boost.IsActive()) return "On: its time runs down while you play.";
  if (boost.CanBeEquiped()) return "";
  if (boost.RemainingDuration <= 0 && TimeManager::OnCoolDown(boost.cdStartTime, boost.Cooldawn))
    return "Recharging: it can go on again once the bar is full.";
  return "No room to change here: step out into the open, then come back and tap Equip.";
}

}  // namespace

ShopParts BuildShop(SceneObject& canvas, const WeaponTemplates& weapons, SceneObject* hero,
                    const std::vector<SceneObject*>& cars) {
  ShopParts parts;
  ShopCatalogue catalogue =
      BuildShopCatalogue({.weapons = weapons, .hero = hero, .cars = cars, .standIn = [](const char* outfit) {
                            return &StandInTemplate(outfit);
                          }});
  RegisterSprites(weapons, catalogue);
  // Where nothing is worn, the hero, his ragdoll (made later, it copies the hero's) and the dummy wear these.
  std::vector<Ref<GameItemClothes>> defaults(catalogue.defaults.begin(), catalogue.defaults.end());
  if (StuffHelper* heroLook = hero ? hero->Get<StuffHelper>() : nullptr) heroLook->DefaultClotheses = defaults;
  parts.weaponSlot = catalogue.weaponSlot;

  SceneObject& sales = SceneObject::Create("Sales");
  SalesManager& salesManager = sales.Add<SalesManager>();
  salesManager.SalesSprites = {"sale_10", "sale_20", "sale_30"};
  if (!StuffManager::Instance()) SceneObject::Create("Stuff").Add<StuffManager>();

  // The screen.
  SceneObject& panel = Fill("ShopPanel", canvas);
  panel.Add<FreesCursor>();  // its buttons take the mouse
  parts.panel = &panel;
  SceneObject& fade = Fill("Backdrop", panel);
  Image& fadeImage = fade.Add<Image>();
  fadeImage.color = {0.05f, 0.06f, 0.08f, 0};
  fadeImage.raycastTarget = false;
  // Under everything else on the screen, so the cards and buttons keep their taps and the open room takes the drag.
  SceneObject& turn = Fill("PreviewDragPad", panel);
  turn.Add<Image>().color = {0, 0, 0, 0};
  turn.Add<PreviewDragPad>();

  Button& close = MakeButton(panel, "CloseShopButton", "", ButtonStyle::Icon, kTopLeft,
                             {kMargin + kSmallButtonSize / 2, kHeaderRow},
                             {kSmallButtonSize, kSmallButtonSize}, static_cast<int>(Icon::Close));
  close.Owner().Add<BackButton>();
  close.Owner().Add<KeyShortcut>(Key::B);  // the key that opened the shop closes it
  parts.close = &close;
  Caption(panel, "ShopTitle", "SHOP", kTopLeft, kTopLeft, {kMargin + kSmallButtonSize + 130, kHeaderRow}, {260, 90},
          kTitleSize)
      .face = FontFace::Bold;
  // The shop's money counter takes the player to the money offers.
  if (SceneObject* money = MakeTopBar(panel).FindDeep("Money")) {
    money->Get<Image>()->raycastTarget = true;
    OnClick(money->Add<Button>(), [] {
      if (ShopManager* shop = ShopManager::Instance()) shop->JumpToMoneyCategory();
    });
  }
  Button& outfitButton =
      MakeButton(panel, "OutfitButton", "Outfit", ButtonStyle::Secondary, kTopLeft,
                 {kMargin + kSmallButtonSize + 430, kHeaderRow}, {260, 80}, static_cast<int>(Icon::Check));

  // Across the screen between the margins: the tabs keep their width where it fits and share it where it does not.
  SceneObject& tabs =
      Element("Categories", panel, {0, 1}, {1, 1}, {0, -kMargin - kTopBarHeight - 60}, {-2 * kMargin, 88});
  auto& row = tabs.Add<HorizontalLayoutGroup>();
  row.spacing = 8;
  row.childControlWidth = true;
  row.childControlHeight = false;
  row.childAlignment = TextAnchor::MiddleLeft;

  SceneObject& listPanel = Element("ItemList", panel, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 1});
  listPanel.Get<RectTransform>()->SetOffsetMin({kMargin, kMargin});
  listPanel.Get<RectTransform>()->SetOffsetMax({kMargin + kListWidth, kTop});
  Panel(listPanel, Rgba(palette::Hex(0x141A22, 240)));
  listPanel.Add<ShelvesClearOfMrec>();
  SceneObject& elements = Fill("Elements", listPanel, 10);

  // The facts on the right, the buy bar under them.
  SceneObject& info =
      Element("InfoPanel", panel, kTopRight, kTopRight, {-kMargin, kTop}, {kInfoWidth, kInfoHeight}, {1, 1});
  Panel(info);
  ShopInfoPanelManager& infoManager = info.Add<ShopInfoPanelManager>();
  infoManager.ReqNotSatisfiedColor = Rgba(palette::kUiNegative);
  ShopInfoPanel& basic = InfoPanel<ShopInfoPanel>(info, "DefaultInfo", ItemsTypes::None);
  ShopInfoPanelAmmo& ammoInfo = InfoPanel<ShopInfoPanelAmmo>(info, "AmmoInfo", ItemsTypes::PatronContainer);
  // The rounds' facts in the weapons' small type, row under row as theirs.
  ammoInfo.AmmoTypeText =
      Caption(ammoInfo.Owner(), "AmmoType", "", {0, 1}, {1, 1}, {0, -262}, {-60, 40}, kCaptionSize);
  ammoInfo.CurrAmmoAmountText =
      Caption(ammoInfo.Owner(), "Owned", "", {0, 1}, {1, 1}, {0, -298}, {-60, 40}, kCaptionSize);
  ShopInfoPanelWeapons& weaponInfo = InfoPanel<ShopInfoPanelWeapons>(info, "WeaponInfo", ItemsTypes::Weapon);
  SceneObject& wo = weaponInfo.Owner();
  weaponInfo.DamageSlider = StatBar(wo, "Damage", "Damage", -262, Rgba(palette::kUiNegative));
  weaponInfo.AttackSpeedSlider = StatBar(wo, "AttackSpeed", "Fire rate", -306, Rgba(palette::kUiStamina));
  weaponInfo.DefenceIgnorenceText =
      Caption(wo, "DefenceIgnorence", "", {0, 1}, {1, 1}, {0, -348}, {-60, 40}, kCaptionSize);
  weaponInfo.DamageTypeText = Caption(wo, "DamageType", "", {0, 1}, {1, 1}, {0, -384}, {-60, 40}, kCaptionSize);
  SceneObject& ammoBox = Element("AmmoBox", wo, {0, 1}, {1, 1}, {0, -440}, {-60, 64});
  Panel(ammoBox, Rgba(palette::kUiPanelLight));
  Button& ammoJump = ammoBox.Add<Button>();
  weaponInfo.AmmoTypeContainer = ammoBox;
  weaponInfo.AmmoTypeImage = Picture(ammoBox, "AmmoIcon", {0, 0.5f}, {44, 0}, {48, 48});
  weaponInfo.AmmoTypeText = Caption(ammoBox, "AmmoName", "", {0, 0}, {1, 1}, {40, 0}, {-120, 0}, kBodySize * 0.9f);
  Caption(ammoBox, "BuyAmmo", "Buy ammo >", {1, 0.5f}, {1, 0.5f}, {-100, 0}, {190, 50}, kCaptionSize,
          TextAnchor::MiddleRight, Rgba(palette::kUiAccent));
  Ref<ShopInfoPanelWeapons> weaponRef(weaponInfo);
  OnClick(ammoJump, weaponRef, &ShopInfoPanelWeapons::JumpToAmmoBuying);
  ShopInfoPanel& bonusInfo = InfoPanel<ShopInfoPanel>(info, "BonusInfo", ItemsTypes::Bonus);
  ShopInfoPanel& clothesInfo = InfoPanel<ShopInfoPanel>(info, "ClothesInfo", ItemsTypes::Clothes);
  ShopInfoPanel& hatInfo = InfoPanel<ShopInfoPanel>(info, "HatInfo", ItemsTypes::Accessory);
  ShopInfoPanel& powerInfo = InfoPanel<ShopInfoPanel>(info, "PowerInfo", ItemsTypes::Ability);
  // What the power needs before it works; the screen's refresh below words it for the power on show.
  Text& powerHint = Caption(powerInfo.Owner(), "PowerHint", "", {0, 1}, {1, 1}, {0, -290}, {-60, 88}, kCaptionSize,
                            TextAnchor::MiddleLeft, Rgba(palette::kUiAccent));
  ShopInfoPanel& packInfo = InfoPanel<ShopInfoPanel>(info, "PackInfo", ItemsTypes::Pack);
  ShopInfoPanelPowerUp& powerUpInfo = InfoPanel<ShopInfoPanelPowerUp>(info, "PowerUpInfo", ItemsTypes::PowerUp);
  powerUpInfo.RemainingTimeSlider =
      StatBar(powerUpInfo.Owner(), "TimeLeft", "Time left", -262, Rgba(palette::kUiPositive));
  powerUpInfo.RemainingCooldownSlider =
      StatBar(powerUpInfo.Owner(), "Cooldown", "Recharge", -306, Rgba(palette::kUiStamina));
  Text& boostHint = Caption(powerUpInfo.Owner(), "BoostHint", "", {0, 1}, {1, 1}, {0, -356}, {-60, 64}, kCaptionSize,
                            TextAnchor::MiddleLeft, Rgba(palette::kUiAccent));
  ShopInfoPanelVehicles& carInfo = InfoPanel<ShopInfoPanelVehicles>(info, "VehicleInfo", ItemsTypes::Vehicle);
  SceneObject& stats = Element("Stats", carInfo.Owner(), {0, 1}, {1, 1}, {0, -250}, {-60, 270}, {0.5f, 1});
  auto& statRows = stats.Add<VerticalLayoutGroup>();
  statRows.spacing = 8;
  statRows.childControlWidth = true;
  statRows.childControlHeight = false;
  carInfo.statViewHolder = stats;
  {
    SceneObject& row = SceneObject::CreateTemplate("StatRow");
    row.Add<RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {0, 52});
    auto& view = row.Add<StatViewVehicles>();
    view.icon = Picture(row, "StatIcon", {0, 0.5f}, {26, 0}, {40, 40});
    view.nameStat = Caption(row, "StatName", "", {0, 0.5f}, {0, 0.5f}, {170, 0}, {210, 44}, kCaptionSize);
    SceneObject& track = Element("Track", row, {0, 0.5f}, {0, 0.5f}, {360, 0}, {120, 16});
    Panel(track, Rgba(palette::kUiPanelLight)).raycastTarget = false;
    SceneObject& fillObject = Element("Fill", track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image& fillImage = Panel(fillObject, Rgba(palette::kUiAccent));
    fillImage.raycastTarget = false;
    fillImage.type = ImageType::Filled;
    view.fillImage = fillImage;
    view.value =
        // Right-aligned inside the row, past the end of the track.
        Caption(row, "StatValue", "", {1, 0.5f}, {1, 0.5f}, {0, 0}, {80, 44}, kCaptionSize, TextAnchor::MiddleRight);
    view.value->GetRectTransform().Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {80, 44}, {1, 0.5f});
    carInfo.statViewPrefab = &row;
    SceneObject& feature = SceneObject::CreateTemplate("FeatureRow");
    feature.Add<RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {0, 52});
    auto& line = feature.Add<AdditionalFeatureVehicles>();
    line.image = Picture(feature, "FeatureIcon", {0, 0.5f}, {26, 0}, {40, 40});
    line.description = Caption(feature, "FeatureText", "", {0, 0}, {1, 1}, {40, 0}, {-80, 0}, kCaptionSize);
    carInfo.additionalFeaturePrefab = &feature;
    auto icons = std::make_shared<StatIconList>();
    icons->m_Details = {{"speed", StatsList::DrivingMaxSpeed, "Top speed"},
                        {"car", StatsList::CarAcceleration, "Acceleration"},
                        {"heart", StatsList::CarHealth, "Armour"}};
    carInfo.statDefinitions = icons;
  }
  infoManager.DefaultInfoPanelPrefab = basic;
  infoManager.InfoPanelsPrefabs = {
      Ref<ShopInfoPanel>(ammoInfo),    Ref<ShopInfoPanel>(weaponInfo),  Ref<ShopInfoPanel>(bonusInfo),
      Ref<ShopInfoPanel>(clothesInfo), Ref<ShopInfoPanel>(hatInfo),     Ref<ShopInfoPanel>(powerInfo),
      Ref<ShopInfoPanel>(packInfo),    Ref<ShopInfoPanel>(powerUpInfo), Ref<ShopInfoPanel>(carInfo)};

  SceneObject& buyBar =
      Element("BuyBar", panel, {1, 0}, {1, 0}, {-kMargin, kMargin}, {kInfoWidth, kBuyBarHeight}, {1, 0});
  Panel(buyBar);
  buyBar.Add<ShopColumnFit>().info = info;
  SceneObject& buyPanel = Fill("BuyPanel", buyBar);
  Caption(buyPanel, "PriceLabel", "Price", {0, 1}, {0, 1}, {110, -40}, {160, 44}, kCaptionSize, TextAnchor::MiddleLeft,
          Rgba(palette::kUiTextMuted));
  Image& priceIcon = Picture(buyPanel, "PriceIcon", {0.5f, 1}, {-40, -40}, {46, 46});
  Text& price = Caption(buyPanel, "Price", "", {0.5f, 1}, {0.5f, 1}, {110, -40}, {240, 56}, kHeadingSize);
  price.face = FontFace::Bold;
  Button& buy = MakeButton(buyPanel, "BuyButton", "Buy", ButtonStyle::Primary, {0.5f, 0}, {0, 72}, {480, kButtonHeight},
                           static_cast<int>(Icon::Cart));
  Button& exchange = MakeButton(buyPanel, "GetMoneyButton", "Get money", ButtonStyle::Secondary, {0.5f, 0}, {0, 72},
                                {480, kButtonHeight}, static_cast<int>(Icon::Gem));
  Button& equip = MakeButton(buyBar, "EquipButton", "Equip", ButtonStyle::Primary, {0.5f, 0}, {0, 72},
                             {480, kButtonHeight}, static_cast<int>(Icon::Check));
  equip.Owner().Get<Image>()->type = ImageType::Sliced;
  SceneObject& owned = Element("OwnedNote", buyBar, {0.5f, 1}, {0.5f, 1}, {0, -40}, {480, 50});
  Caption(owned, "Text", "Owned", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kBodySize, TextAnchor::MiddleCenter,
          Rgba(palette::kUiPositive))
      .face = FontFace::Bold;

  // The lock over an item the player may not buy yet.
  SceneObject& blocked = Fill("BlockedItemPanel", buyBar);
  Panel(blocked, Opaque(palette::Hex(0x2A1E22)));
  AddIcon(blocked, "LockIcon", Icon::Lock, {0, 0.5f}, {90, 0}, 80, Rgba(palette::kUiNegative));
  Text& reach = Caption(blocked, "Reach", "Reach level", {0, 0.5f}, {0, 0.5f}, {330, 30}, {300, 60}, kHeadingSize);
  reach.face = FontFace::Bold;
  Text& lvl = Caption(blocked, "LvlText", "", {0, 0.5f}, {0, 0.5f}, {330, -34}, {300, 70}, kTitleSize,
                      TextAnchor::MiddleLeft, Rgba(palette::kUiStar));
  lvl.face = FontFace::Bold;
  Text& vipLvl = Caption(blocked, "VipLvlText", "", {0, 0.5f}, {0, 0.5f}, {330, -34}, {300, 70}, kTitleSize,
                         TextAnchor::MiddleLeft, Rgba(palette::kUiStar));
  vipLvl.face = FontFace::Bold;
  LockWording& wording = blocked.Add<LockWording>();
  wording.caption = reach;
  wording.level = lvl;
  wording.vip = vipLvl;
  // The VIP badge of the lock shows the VIP pass that lifts it, untinted so it reads as that pass's own card, and
  // opens it.
  Image& vip = Picture(blocked, "VIPImage", {1, 0.5f}, {-80, 0}, {90, 90});
  vip.raycastTarget = true;
  OnClick(vip.Owner().Add<Button>(), [] {
    if (ShopInfoPanelManager* info = ShopInfoPanelManager::Instance()) info->JumpToVIP();
  });
  blocked.SetActive(false);
  infoManager.BlockedItemPanel = blocked;
  infoManager.VIPImage = vip;
  infoManager.LvlText = lvl;

  // The dialogs: the backdrop, the weapon-slot dialog, the exchange and the gems notice.
  SceneObject& dialogs = Fill("DialogPanelPlaceholder", panel);
  Veil(dialogs, "DialogVeil");
  SceneObject& weaponDialog = Element("WeaponDialog", dialogs, {0.5f, 0}, {0.5f, 0}, {0, kDialogFoot + 520 / 2},
                                      {1360, 520});
  Panel(weaponDialog);
  Caption(weaponDialog, "Title", "Choose a slot", {0, 1}, {1, 1}, {0, -60}, {-80, 80}, kTitleSize * 0.8f,
          TextAnchor::MiddleCenter)
      .face = FontFace::Bold;
  // Five blank squares say nothing by themselves: the slots that can take the weapon are the bright ones.
  Caption(weaponDialog, "Hint", "Tap a bright slot: the weapon goes on your wheel there.", {0, 1}, {1, 1}, {0, -112},
          {-240, 36}, kCaptionSize, TextAnchor::MiddleCenter, Rgba(palette::kUiTextMuted));
  WeaponDialogPanel& weaponPanel = weaponDialog.Add<WeaponDialogPanel>();
  weaponPanel.DialogPanelTypes = {ItemsTypes::Weapon};
  // The hero's slots 1 to 5: one of each kind, then the spare slot that takes any gun once bought.
  const char* slotNames[] = {"Melee", "Sidearm", "Main", "Heavy", "Spare"};
  for (int i = 0; i < 5; ++i) {
    Button& slot = MakeButton(weaponDialog, std::string("Slot") + std::to_string(i + 1), "", ButtonStyle::Secondary,
                              kCenter, {-520.0f + 260 * i, -10}, {230, 230});
    auto& helper = slot.Owner().Add<DialogWeaponSlotHelper>();
    helper.DialogPanel = weaponPanel;
    helper.SlotIndex = i + 1;  // the hero's slot 0 holds his fists, which are never sold
    Caption(slot.Owner(), "SlotName", slotNames[i], {0, 0}, {1, 0}, {0, 30}, {0, 40}, kCaptionSize,
            TextAnchor::MiddleCenter, Rgba(palette::kUiTextMuted));
    auto& view = slot.Owner().Add<DialogSlotView>();
    view.Slot = helper;
    view.Button = slot;
    view.Icon = Picture(slot.Owner(), "Held", kCenter, {0, 20}, {170, 110});
    weaponPanel.DialogHelpers.push_back(helper);
    Ref<DialogSlotHelper> h(helper);
    OnClick(slot, h, &DialogSlotHelper::OnClick);
  }
  Button& dialogClose = MakeButton(weaponDialog, "CloseDialog", "", ButtonStyle::Icon, kTopRight, {-60, -60},
                                   {90, 90}, static_cast<int>(Icon::Close));
  dialogClose.Owner().Add<BackButton>();
  weaponDialog.SetActive(false);

  // The power slots: three active powers above, five passive ones below.
  SceneObject& powerDialog = Element("PowerDialog", dialogs, {0.5f, 0}, {0.5f, 0}, {0, kDialogFoot + 700 / 2},
                                      {1300, 700});
  Panel(powerDialog);
  Caption(powerDialog, "Title", "Choose a power slot", {0, 1}, {1, 1}, {0, -60}, {-80, 80}, kTitleSize * 0.8f,
          TextAnchor::MiddleCenter)
      .face = FontFace::Bold;
  // Which row a power goes in is not plain from its name: the slots that can take it are the bright ones.
  Caption(powerDialog, "Hint", "Tap a bright slot: the power works from there.", {0, 1}, {1, 1}, {0, -112},
          {-240, 36}, kCaptionSize, TextAnchor::MiddleCenter, Rgba(palette::kUiTextMuted));
  SuperPowerDialogPanel& powerPanel = powerDialog.Add<SuperPowerDialogPanel>();
  powerPanel.DialogPanelTypes = {ItemsTypes::Ability};
  auto powerSlot = [&](bool active, int index, Vec2 at) {
    std::string name = (active ? "ActiveSlot" : "PassiveSlot") + std::to_string(index + 1);
    Button& slot = MakeButton(powerDialog, name, "", ButtonStyle::Secondary, kCenter, at, {200, 200});
    auto& helper = slot.Owner().Add<DialogSuperpowerSlotHelper>();
    helper.DialogPanel = powerPanel;
    helper.SlotIndex = index;
    helper.Active = active;
    Caption(slot.Owner(), "SlotName", active ? "Active" : "Passive", {0, 0}, {1, 0}, {0, 26}, {0, 36},
            kCaptionSize * 0.9f, TextAnchor::MiddleCenter, Rgba(palette::kUiTextMuted));
    auto& view = slot.Owner().Add<DialogSlotView>();
    view.Slot = helper;
    view.Button = slot;
    view.Icon = Picture(slot.Owner(), "Held", kCenter, {0, 16}, {130, 130});
    powerPanel.DialogHelpers.push_back(helper);
    Ref<DialogSlotHelper> h(helper);
    OnClick(slot, h, &DialogSlotHelper::OnClick);
  };
  for (int i = 0; i < static_cast<int>(Loadout::kActiveSlots); ++i) powerSlot(true, i, {-230.0f + 230 * i, 110});
  for (int i = 0; i < static_cast<int>(Loadout::kPassiveSlots); ++i) powerSlot(false, i, {-460.0f + 230 * i, -170});
  Button& powerClose = MakeButton(powerDialog, "ClosePowerDialog", "", ButtonStyle::Icon, kTopRight, {-60, -60},
                                  {90, 90}, static_cast<int>(Icon::Close));
  powerClose.Owner().Add<BackButton>();
  powerDialog.SetActive(false);

  // What the hero wears now, slot by slot; opened by the "Outfit" button of the buy bar.
  SceneObject& outfitDialog = Element("OutfitDialog", dialogs, {0.5f, 0}, {0.5f, 0}, {0, kDialogFoot + 640 / 2},
                                      {1300, 640});
  Panel(outfitDialog);
  Caption(outfitDialog, "Title", "Wearing now", {0, 1}, {1, 1}, {0, -60}, {-80, 80}, kTitleSize * 0.8f,
          TextAnchor::MiddleCenter)
      .face = FontFace::Bold;
  SkinDialogPanel& outfitPanel = outfitDialog.Add<SkinDialogPanel>();
  const std::pair<const char*, SkinSlot> outfitSlots[] = {{"Hat", SkinSlot::Hat},      {"Glasses", SkinSlot::Glass},
                                                          {"Top", SkinSlot::Body},     {"Vest", SkinSlot::ExternalBody},
                                                          {"Gloves", SkinSlot::Hands}, {"Trousers", SkinSlot::Thighs},
                                                          {"Shoes", SkinSlot::Foots}};
  for (size_t i = 0; i < std::size(outfitSlots); ++i) {
    auto [label, skinSlot] = outfitSlots[i];
    Vec2 at{-450.0f + 225 * static_cast<float>(i % 5), i < 5 ? 90.0f : -170.0f};
    Button& slot =
        MakeButton(outfitDialog, std::string("Wear") + label, "", ButtonStyle::Secondary, kCenter, at, {190, 190});
    auto& helper = slot.Owner().Add<DialogSkinSlotHelper>();
    helper.DialogPanel = outfitPanel;
    helper.SlotType = skinSlot;
    Caption(slot.Owner(), "SlotName", label, {0, 0}, {1, 0}, {0, 24}, {0, 36}, kCaptionSize * 0.9f,
            TextAnchor::MiddleCenter, Rgba(palette::kUiTextMuted));
    auto& view = slot.Owner().Add<DialogSlotView>();
    view.Slot = helper;
    view.Button = slot;
    view.Icon = Picture(slot.Owner(), "Held", kCenter, {0, 14}, {120, 120});
    outfitPanel.DialogHelpers.push_back(helper);
  }
  Button& outfitClose = MakeButton(outfitDialog, "CloseOutfitDialog", "", ButtonStyle::Icon, kTopRight, {-60, -60},
                                   {90, 90}, static_cast<int>(Icon::Close));
  outfitClose.Owner().Add<BackButton>();
  outfitDialog.SetActive(false);

  SceneObject& exchangePanel = Element("ExchangePanel", dialogs, kCenter, kCenter, {0, 0}, {900, 440});
  Panel(exchangePanel);
  Text& needText = Caption(exchangePanel, "Need", "", {0, 1}, {1, 1}, {0, -80}, {-80, 100}, kHeadingSize * 0.9f,
                           TextAnchor::MiddleCenter);
  Text& dealText = Caption(exchangePanel, "Deal", "", {0, 1}, {1, 1}, {0, -180}, {-80, 70}, kBodySize,
                           TextAnchor::MiddleCenter, Rgba(palette::kUiGem));
  Button& doExchange = MakeButton(exchangePanel, "ExchangeButton", "Exchange", ButtonStyle::Primary, {0.5f, 0},
                                  {150, 90}, {360, kButtonHeight}, static_cast<int>(Icon::Gem));
  Button& noExchange = MakeButton(exchangePanel, "CancelExchange", "Cancel", ButtonStyle::Secondary, {0.5f, 0},
                                  {-250, 90}, {280, kButtonHeight});
  noExchange.Owner().Add<BackButton>();
  exchangePanel.SetActive(false);

  SceneObject& gemsPanel = Element("GemsPanel", dialogs, kCenter, kCenter, {0, 0}, {900, 400});
  Panel(gemsPanel);
  gemsPanel.Add<ShopDialogPanel>();
  // It also answers "Get money" with too few gems to exchange, so it says where money comes from as well.
  Text& gemsText = Caption(gemsPanel, "Text", kNoGemsToExchange, {0, 1}, {1, 1}, {0, -130}, {-100, 200},
                           kHeadingSize * 0.8f, TextAnchor::MiddleCenter);
  gemsText.horizontalOverflow = HorizontalOverflow::Wrap;
  Button& gemsOk = MakeButton(gemsPanel, "GemsOk", "OK", ButtonStyle::Primary, {0.5f, 0}, {0, 90}, {320, kButtonHeight},
                              static_cast<int>(Icon::Check));
  gemsOk.Owner().Add<BackButton>();
  gemsPanel.SetActive(false);
  dialogs.SetActive(false);

  // The rules.
  ShopPreviewRoom room = BuildShopPreviewRoom();
  SceneObject& shopObject = SceneObject::Create("Shop");
  shopObject.SetActive(false);
  ShopManager& shop = shopObject.Add<ShopManager>();
  parts.shop = &shop;
  shop.ShopIcons.Money = "coin";
  shop.ShopIcons.Gems = "gem";
  shop.ShopIcons.Equip = "equip";
  shop.ShopIcons.Unequip = "unequip";
  shop.ShopIcons.LockedSlotSprite = "lock";
  shop.ShopIcons.ShopButtonOff = "card_off";
  shop.ShopIcons.ShopItemOn = "card_on";
  shop.ShopIcons.ShopCategoryOn = "tab_on";
  shop.ShopIcons.ShopCategoryOff = "tab_off";
  shop.ShopIcons.AvailablePriceColor = Rgba(palette::kUiText);
  shop.ShopIcons.NotAvailablePriceColor = Rgba(palette::kUiNegative);
  ShopLinks& l = shop.Links;
  l.Categories = tabs;
  l.Elements = elements;
  l.InfoPanelManager = infoManager;
  l.PriceIcon = priceIcon;
  l.Price = price;
  l.BuyPanel = buyPanel;
  l.ExchangePanel = exchangePanel;
  l.EquipButton = equip.Owner();
  l.BuyButton = buy.Owner();
  l.OpenExchangePanelButton = exchange.Owner();
  l.DialogPanelPlaceholder = dialogs;
  l.DialogPanelPrefabs = {Ref<ShopDialogPanel>(weaponPanel), Ref<ShopDialogPanel>(powerPanel)};
  l.Background = fadeImage;
  shop.BuyGemsPanel = gemsPanel;
  shop.ExchangeItem = catalogue.exchange;
  shop.BlankCategory = BlankCategory();
  shop.BlankContainer = BlankContainer();
  shop.BlankElement = BlankElement();

  PreviewManager& preview = shopObject.Add<PreviewManager>();
  preview.ShopObject = room.root;
  preview.PreviewDummy = room.dummy;
  preview.PreviewCamera = room.camera;
  for (auto [p, o] : room.cams) preview.CamPositionsToTransforms.push_back({p, o});
  for (auto [p, o] : room.dummies) preview.DummyPositionsToTransforms.push_back({p, o});
  for (auto [p, o] : room.items) preview.ItemPositionsToTransforms.push_back({p, o});
  PreviewRotator& rotator = shopObject.Add<PreviewRotator>();
  // Dragging turns the dummy and whatever stands on the counter or the car spot.
  rotator.RotatableTransforms = {Ref<SceneObject>(room.dummy), Ref<SceneObject>(room.garageSpot),
                                 Ref<SceneObject>(room.counterTop)};
  // Left alone he stands still, facing the view as his spot turns him: an idle spin would show his back.
  rotator.normalRotationSpeed = 0;
  shopObject.SetActive(true);

  // The buttons' handlers.
  Ref<ShopManager> s(shop);
  OnClick(buy, [] { ShopManager::Buy(); });
  OnClick(equip, [] { ShopManager::Equip(); });
  OnClick(exchange, s, &ShopManager::OpenExchangePanel);
  Ref<Text> need(needText), deal(dealText), noGems(gemsText);
  Ref<SceneObject> dialogsRef(dialogs);
  // The exchange opens inside the dialog backdrop and shows the offer the shop worked out. When the gems fall short
  // for a money price, the gems dialog comes instead: it says first how much money is missing.
  OnClick(exchange, [s, need, deal, noGems, dialogsRef] {
    ShopManager* x = s.Get();
    if (!x) return;
    const GameItem* item = x->SelectedItem();
    // A price in gems is not exchanged for: the dialog says how many gems it still wants and where they come from.
    if (Text* t = noGems.Get(); item && t && x->BuyGemsPanel && x->BuyGemsPanel->ActiveSelf())
      t->text = item->ShopVariables.gemPrice
                    ? fmt::format("You need {} gems more. {}",
                                  std::max(ShopManager::ChargedPrice(*item) - PlayerInfoManager::Gems(), 0),
                                  kWhereGemsComeFrom)
                    : x->NeedMoneyText + ". " + kNoGemsToExchange;
    if (!x->Links.ExchangePanel || !x->Links.ExchangePanel->ActiveSelf()) return;
    if (SceneObject* d = dialogsRef.Get()) d->SetActive(true);
    if (need) need->text = x->NeedMoneyText;
    if (deal) deal->text = x->MoneyText + " money for " + x->GemText + " gems";
  });
  OnClick(doExchange, [s, dialogsRef] {
    ShopManager* x = s.Get();
    if (!x) return;
    x->Exchange();
    x->CloseExchangePanel();
    // The backdrop stays only under the gems dialog that a short exchange opens. The shop keeps pointing at the
    // last dialog after it closes, so what counts is whether that dialog is on show.
    ShopDialogPanel* shown = x->currDialogPanel.Get();
    if (SceneObject* d = dialogsRef.Get(); d && !(shown && shown->Owner().ActiveSelf())) d->SetActive(false);
  });
  OnClick(noExchange, [s, dialogsRef] {
    if (ShopManager* x = s.Get()) x->CloseExchangePanel();
    if (SceneObject* d = dialogsRef.Get()) d->SetActive(false);
  });
  OnClick(dialogClose, s, &ShopManager::CloseDialogPanel);
  OnClick(powerClose, s, &ShopManager::CloseDialogPanel);
  // Nothing in the rules opens the outfit dialog: its button shows it, refreshed, in the dialog backdrop.
  Ref<SkinDialogPanel> outfitRef(outfitPanel);
  OnClick(outfitButton, [s, outfitRef, dialogsRef] {
    ShopManager* x = s.Get();
    SkinDialogPanel* panel = outfitRef.Get();
    if (!x || !panel) return;
    if (SceneObject* d = dialogsRef.Get()) d->SetActive(true);
    x->currDialogPanel = panel;
    panel->Owner().SetActive(true);
    panel->UpdatePanel(nullptr);
  });
  OnClick(outfitClose, s, &ShopManager::CloseDialogPanel);
  OnClick(gemsOk, s, &ShopManager::CloseGemsPanel);
  // The equip button names what it will do; "Owned" shows for what is bought and needs no button.
  Ref<Text> equipLabel(equip.Owner().FindDeep("Label")->Get<Text>());
  // Short of the price, the button names the currency that is missing: an exchange makes up money only.
  Ref<Text> exchangeLabel(exchange.Owner().FindDeep("Label")->Get<Text>());
  Ref<SceneObject> ownedRef(owned);
  Ref<Text> powerHintRef(powerHint), boostHintRef(boostHint);
  shop.InfoUpdated.Add(nullptr, 0, [equipLabel, exchangeLabel, ownedRef, powerHintRef, boostHintRef] {
    GameItem* item = ShopManager::SelectedShopItem();
    if (!item) return;
    bool equipped = StuffManager::AlredyEquiped(*item);
    if (Text* t = equipLabel.Get()) t->text = equipped ? "Unequip" : "Equip";
    if (Text* t = exchangeLabel.Get()) t->text = item->ShopVariables.gemPrice ? "Get gems" : "Get money";
    bool bought = ShopManager::BoughtAlredy(*item);
    // A bought power does nothing until it sits in a slot, and buying does not put it there: the hint says so.
    if (Text* hint = powerHintRef.Get(); hint && item->Type == ItemsTypes::Ability) {
      // While a suit's character stands in for the hero, powers are neither put on nor taken off.
      hint->text = bought && !item->CanBeEquiped() ? "Powers cannot be changed while a suit or disguise is on."
                   : equipped                       ? "Working: it sits in one of your power slots."
                   : bought ? "Not working yet: tap Equip and choose a power slot for it."
                            : "Works only from a power slot: after buying, tap Equip and choose one.";
      hint->color = Rgba(equipped ? palette::kUiPositive : palette::kUiAccent);
    }
    if (Text* hint = boostHintRef.Get())
      if (auto* boost = dynamic_cast<const GameItemPowerUp*>(item)) hint->text = BoostHint(*boost);
    if (SceneObject* o = ownedRef.Get()) o->SetActive(bought && item->ShopVariables.MaxAmount == 1);
  });
  AddShopSounds(canvas, panel, shop);
  return parts;
}

void BuildPowerUpStatus(SceneObject& underBars) {
  // Its column stands under the level badge and its bars, right of the second row of buttons, clear of the weapon
  // box and the map; it stacks the strip under the vehicle's health, as the robot suit folds into a car.
  SceneObject& strip = Element("PowerUpStatus", underBars, kTopLeft, kTopLeft, {0, 0}, {400, 150}, {0, 1});
  Image& back = Panel(strip, Rgba(palette::Hex(0x141A22, 200)));
  back.raycastTarget = false;
  SceneObject& content = Fill("Content", strip, 8);
  auto& row = content.Add<HorizontalLayoutGroup>();
  row.spacing = 8;
  row.childControlWidth = row.childControlHeight = false;
  row.childAlignment = TextAnchor::MiddleLeft;
  PowerUpTimeStatusPanel& panel = strip.Add<PowerUpTimeStatusPanel>();
  panel.ContentContainer = content;
  auto& fitter = strip.Add<AspectRatioFitter>();
  fitter.aspectMode = AspectMode::HeightControlsWidth;
  fitter.aspectRatio = 1.5f;
  auto& stripView = strip.Add<PowerUpTimeStatusPanelView>();
  stripView.Background = back;
  stripView.Fitter = fitter;

  // One item: the power-up's picture, its time left under it and a gauge that fills as the time runs out.
  SceneObject& item = SceneObject::CreateTemplate("PowerUpStatusItem");
  item.Add<RectTransform>().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {110, 134});
  // A tap on the item tells what the power-up does and how long it has left.
  Panel(item, Vec4(0));
  auto& status = item.Add<PowerUpTimeStatusItem>();
  status.ShowDescriptionOnClick = true;
  OnClick(item.Add<Button>(), Ref<PowerUpTimeStatusItem>(status), &PowerUpTimeStatusItem::ShowDescription);
  auto& view = item.Add<PowerUpTimeStatusView>();
  view.Icon = Picture(item, "Icon", {0.5f, 1}, {0, -40}, {72, 72});
  view.Timer = Caption(item, "Timer", "", {0, 0}, {1, 0}, {0, 36}, {0, 40}, kBodySize, TextAnchor::MiddleCenter);
  view.Timer->face = FontFace::Bold;
  SceneObject& gauge = Element("Gauge", item, {0.5f, 0}, {0.5f, 0}, {0, 9}, {90, 10});
  Panel(gauge, Rgba(palette::kUiPanelLight)).raycastTarget = false;
  SceneObject& fill = Element("Fill", gauge, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image& fillImage = Panel(fill, Rgba(palette::kUiAccent));
  fillImage.raycastTarget = false;
  fillImage.type = ImageType::Filled;
  view.Filler = fillImage;
  panel.StatusItemPrefab = status;
}

}  // namespace bay::content
