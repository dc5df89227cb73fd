/*
 * Builds the tree of items the shop sells: a root object, a division below it for each category,
 * and that category's entries below the division. Tables of rows drive most of it: a row becomes
 * an object through `Item`, then gets its level and preview settings, often with a model put
 * together here from boxes, outfit pieces or a vehicle's meshes. An item names its icon by a
 * string, and where the picture is drawn here, the same string goes with it into `pictures`. Order
 * matters at the end, where packs look up their contents in the tree built so far.
 */
#include "content/shop/shop_catalogue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/weapons/weapon.h"
#include "content/art/mesh_builder.h"
#include "content/art/outfits.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/art/textures.h"
#include "content/player/hero_template.h"
#include "content/shop/dressing.h"
#include "content/weapons/weapon_templates.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "player/abilities/super_kick.h"
#include "player/motor/animation_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay::content {
namespace {

// Makes one entry as a child of `parent`, with the item component `T` on it. The name serves
// twice, as the scene object's name and as the one in the shop variables. What else `T` needs is
// set by the caller on the returned reference.
template <class T>
T& Item(SceneObject& parent, const std::string& name, int id, int price, const std::string& description,
        const std::string& icon) {
  T& item = SceneObject::Create(name, &parent).Add<T>();
  item.ID = id;
  item.ShopVariables.Name = name;
  item.ShopVariables.price = price;
  item.ShopVariables.Description = description;
  item.ShopVariables.ItemIcon = icon;
  return item;
}

/// A category: a division item whose children are its entries.
SceneObject& Division(SceneObject& root, const std::string& name, ItemsTypes type, int id, const std::string& icon) {
  // A division is itself an item, with price 0 and no description; `isDivision` marks it. The
  // owner object is returned rather than the component, since callers need it as the parent they
  // pass to `Item`.
  GameItem& d = Item<GameItem>(root, name, id, 0, "", icon);
  d.Type = type;
  d.ShopVariables.isDivision = true;
  return d.Owner();
}

struct WeaponRow {
  const char* name;
  int id, price, level;
  // May be null: the row still makes an item then, but one without a weapon or a preview model,
  // and with nothing after `weapon_` in its icon's name.
  SceneObject* weapon;
  PreviewAnimType pose;
  const char* description;
};

struct AmmoRow {
  const char* name;
  // `rounds` goes into `PerStackAmount`: 24 for the 9mm box, which is two magazines of the
  // pistol's twelve.
  int id, price, rounds;
  AmmoTypes type;
  const char* description;
  palette::Srgb band;  ///< The stripe on its box, one colour a kind.
};

using humanoid::Outfit;
using humanoid::Slot;

/// A garment: the hero's outfit with one piece changed, drawn by the renderer of that piece's slot.
struct GarmentRow {
  const char* name;
  int id, price, level;
  // Has to be listed in `dressing::kRendererSlots`, because `RendererOf` turns it into the skin
  // slot that the garment occupies.
  Slot slot;
  void (*change)(Outfit&);
  PreviewCameraPositions camera;
  PreviewAnimType pose;
  const char* description;
};

/// A hat or glasses: a model on the head's placeholder.
struct HeadRow {
  const char* name;
  int id, price, level;
  Slot slot;
  SkinSlot skinSlot;
  void (*change)(Outfit&);
  const char* description;
};

// Looks the figure's slot up in the dressing table; the first match wins. A slot missing there
// comes back as `Body` with no error, so a garment in an unlisted slot would claim the body's
// renderer.
SkinSlot RendererOf(Slot s) {
  for (const dressing::RendererSlot& r : dressing::kRendererSlots)
    if (r.figure == s) return r.skin;
  return SkinSlot::Body;
}

// Takes the first outfit of the list as the hero's and lets `change` edit a copy, so the shared
// list stays as it was. The `Shop/` prefix gives the variant a name of its own. The list must hold
// at least one outfit.
Outfit HeroWith(void (*change)(Outfit&), const char* name) {
  Outfit o = outfits::All().front();
  o.name = std::string("Shop/") + name;
  change(o);
  return o;
}

/// A disc in the power's colour with a white sign on it.
std::shared_ptr<ImageData> PowerPicture(textures::Icon icon, palette::Srgb color) {
  // Side of the square in pixels. The disc's radius is 0.46 of it, 73.6 here, which leaves a clear
  // margin of about 6 pixels on each side.
  const int size = 160;
  auto image = std::make_shared<ImageData>();
  image->width = image->height = size;
  image->pixels.assign(static_cast<size_t>(size * size * 4), 0);
  ImageData sign = textures::MakeIcon(icon, 96);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Offset of the pixel's centre from the middle of the picture. The added half makes the disc
      // symmetric: x = 0 gives -79.5 and x = 159 gives 79.5.
      float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
      // How much of the pixel the disc covers: 1 from a pixel inside the edge inwards, 0 outside,
      // and a fraction between, which smooths the outline. At a distance of 73.1 it is 0.5.
      float edge = std::clamp(size * 0.46f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      if (edge <= 0) continue;
      // The same test with a radius 6 pixels smaller. Where it yields 0, from 67.6 outwards, the
      // pixel belongs to the border and takes the darker shade.
      float rim = std::clamp(size * 0.46f - 6 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* p = &image->pixels[static_cast<size_t>((y * size + x) * 4)];
      palette::Srgb c = rim > 0 ? color : palette::Shade(color, 0.7f);
      float a = 0;
      // Position within the centred sign. If the sign is 96 pixels wide, it starts at (160 - 96) /
      // 2 = 32, so x = 32 reads its column 0. Beyond its bounds `a` stays 0 and the plain colour
      // shows.
      int sx = x - (size - sign.width) / 2, sy = y - (size - sign.height) / 2;
      if (sx >= 0 && sy >= 0 && sx < sign.width && sy < sign.height)
        a = sign.pixels[static_cast<size_t>((sy * sign.width + sx) * 4 + 3)] / 255.0f;
      // Blends towards white by the sign's alpha; the sign's own colour is not read. A channel at
      // 55 with `a` = 0.5 becomes 55 + 200 * 0.5 = 155.
      p[0] = static_cast<uint8_t>(c.r + (255 - c.r) * a);
      p[1] = static_cast<uint8_t>(c.g + (255 - c.g) * a);
      p[2] = static_cast<uint8_t>(c.b + (255 - c.b) * a);
      p[3] = static_cast<uint8_t>(255 * edge);
    }
  return image;
}

struct PowerRow {
  const char* name;
  int id, price, level;
  // Goes into `IsActive`. The row has no column for the item's class: the switch over the ids
  // further down chooses it.
  bool active;
  PreviewAnimType pose;
  textures::Icon icon;
  palette::Srgb color;
  const char* description;
};

/// A stand copy of a vehicle: only its drawn parts, at their places, so the shop room shows it without its rules.
SceneObject& ShowModelOf(const SceneObject& vehicle) {
  // Flattens the vehicle: a part becomes a direct child of the new root whatever its depth in the
  // original, so its whole placement relative to the vehicle has to be worked out and split into
  // position, rotation and scale.
  SceneObject& root = SceneObject::CreateTemplate(vehicle.name + "ShowModel");
  std::vector<MeshRenderer*> renderers;
  vehicle.GetAllInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* r : renderers) {
    if (!r->mesh || !r->Owner().ActiveSelf()) continue;
    SceneObject& part = SceneObject::CreateTemplate(r->Owner().name, &root);
    Mat4 m = dressing::PlacementIn(r->Owner(), vehicle);
    // The first three columns of the matrix are the part's axes, rotated and stretched, so their
    // lengths are the scale: a column (0, 2, 0) gives 2. Dividing each column by its length leaves
    // the rotation alone, which needs lengths other than zero.
    Vec3 scale(Length(Vec3(m[0])), Length(Vec3(m[1])), Length(Vec3(m[2])));
    part.transform.SetLocalPosition(Vec3(m[3]));
    part.transform.SetLocalRotation(glm::quat_cast(Mat4(Vec4(Vec3(m[0]) / scale.x, 0), Vec4(Vec3(m[1]) / scale.y, 0),
                                                        Vec4(Vec3(m[2]) / scale.z, 0), Vec4(0, 0, 0, 1))));
    part.transform.SetLocalScale(scale);
    MeshRenderer& copy = part.Add<MeshRenderer>();
    // The mesh and materials are shared with the vehicle's part, not duplicated, so a change made
    // to a material through the copy would show on the vehicle too.
    copy.mesh = r->mesh;
    copy.materials = r->materials;
  }
  // Stand it on its wheels: the lowest point of every part rests on the stand.
  float lowest = 1e9f;
  // Takes each vertex through the part's scale, then its rotation, then its offset, and keeps the
  // smallest height. Reading the vertices rather than a bounding box keeps the result exact for
  // rotated parts.
  for (int i = 0; i < root.ChildCount(); ++i) {
    const SceneObject& part = *root.Child(i);
    const MeshRenderer* r = part.Get<MeshRenderer>();
    for (const Vec3& p : r->mesh->Data().positions)
      lowest = std::min(lowest, part.transform.LocalPosition().y +
                                    (part.transform.LocalRotation() * (p * part.transform.LocalScale())).y);
  }
  // With no vertices `lowest` keeps its starting 1e9 and nothing moves. Otherwise the parts shift
  // together, so they stay in place relative to each other: a lowest point at -0.3 raises each of
  // them by 0.3.
  if (lowest < 1e8f)
    for (int i = 0; i < root.ChildCount(); ++i) {
      Transform& t = root.Child(i)->transform;
      t.SetLocalPosition(t.LocalPosition() - Vec3(0, lowest, 0));
    }
  return root;
}

/// What stands on the counter of the shop's room for an item that is neither worn nor held: a drawn model only.
SceneObject& CounterModel(const std::string& name, MeshData mesh) {
  SceneObject& root = SceneObject::CreateTemplate(name + "ShowModel");
  SceneObject& model = SceneObject::CreateTemplate("Model", &root);
  AddPlainModel(model, std::move(mesh), "ShopCounter");
  return root;
}

/// A box of rounds with their tips showing, as the fallen drop them but large enough to read on the counter.
MeshData RoundsBox(palette::Srgb band) {
  MeshBuilder b("RoundsBox");
  b.SetColor(palette::kOlive);
  b.Box({{0, 0.11f, 0}}, {0.44f, 0.22f, 0.28f});
  b.SetColor(band);
  // The box's front face lies at z = -0.14. The band's middle at -0.142 makes it stand just proud
  // of that face, so the two surfaces do not fight for the same depth.
  b.Box({{0, 0.12f, -0.142f}}, {0.44f, 0.06f, 0.005f});
  b.SetColor(palette::kGold);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 5; ++i)
      b.Cylinder({{-0.16f + 0.08f * static_cast<float>(i), 0.22f, -0.06f + 0.12f * static_cast<float>(row)}}, 0.022f,
                 0.012f, 0.08f, 8);
  return b.Build();
}

/// Bundles of notes, more of them for the bigger offers.
MeshData CashStack(int bundles) {
  MeshBuilder b("CashStack");
  for (int i = 0; i < bundles; ++i) {
    // Bundles fill columns of three from the ground up: `i % 3` is the level and `i / 3` the
    // column. The integer division `(bundles - 1) / 3` is the number of columns less one, which
    // centres them: nine bundles stand at -0.2, 0 and 0.2, and two share a single column at 0.
    float y = 0.05f * static_cast<float>(i % 3), x = 0.2f * static_cast<float>(i / 3) - 0.1f * ((bundles - 1) / 3);
    b.SetColor(palette::kPaintGreen);
    b.Box({{x, y + 0.025f, 0}}, {0.18f, 0.05f, 0.34f});
    b.SetColor(palette::kGold);
    b.Box({{x, y + 0.026f, 0}}, {0.185f, 0.052f, 0.06f});
  }
  return b.Build();
}

/// A pass card standing on its edge in the colour of its level.
MeshData PassCard(palette::Srgb color) {
  MeshBuilder b("PassCard");
  b.SetColor(palette::Hex(0x222A35));
  b.Box({{0, 0.02f, 0}}, {0.3f, 0.04f, 0.12f});
  b.SetColor(color);
  b.Box({{0, 0.2f, 0}}, {0.34f, 0.22f, 0.02f});
  b.SetColor(palette::kPoliceWhite);
  b.Box({{0, 0.24f, -0.012f}}, {0.2f, 0.04f, 0.004f});
  return b.Build();
}

/// A parcel tied with a band of its colour.
MeshData Parcel(palette::Srgb band) {
  MeshBuilder b("Parcel");
  b.SetColor(palette::Hex(0xB08656));
  b.Box({{0, 0.17f, 0}}, {0.5f, 0.34f, 0.4f});
  b.SetColor(band);
  // Both bands are 0.005 larger than the parcel in the directions they wrap, so they show on its
  // faces instead of lying in the same planes.
  b.Box({{0, 0.17f, 0}}, {0.08f, 0.345f, 0.405f});
  b.Box({{0, 0.17f, 0}}, {0.505f, 0.345f, 0.08f});
  return b.Build();
}

/// A stand figure of a character in its outfit, drawn only, as it stands in its bind pose: what a power-up that puts
/// that character in the hero's place shows in the shop's room.
SceneObject& FigureModel(const std::string& name, const humanoid::Outfit& look) {
  SceneObject& root = SceneObject::CreateTemplate(name + "ShowModel");
  auto piece = [&](humanoid::Slot slot) {
    // A slot the outfit leaves empty has no piece, or one without triangles; no object is made for
    // it.
    dressing::Piece p = dressing::PieceOf(look, slot);
    if (!p || p->indices.empty()) return;
    AddPlainModel(SceneObject::CreateTemplate(std::string(humanoid::SlotName(slot)), &root), *p, "StandFigure");
  };
  for (const dressing::RendererSlot& r : dressing::kRendererSlots) piece(r.figure);
  piece(humanoid::Slot::Hat);
  piece(humanoid::Slot::Glasses);
  return root;
}

/// A head-and-shoulders picture of a stand figure on a transparent square: the whole figure drawn large, then the
/// square over its head and chest cut out, so the face still reads on a small card.
std::shared_ptr<ImageData> PortraitOf(const SceneObject& figure) {
  constexpr int kSource = 480, kSize = 160;
  constexpr float kHeadroom = 0.04f;  ///< Of the square, left clear above the head.
  ImageData whole = dressing::PictureOfModel(figure, kSource);
  // Bounding box of the pixels that are not fully transparent, started inside out so that the
  // first one found sets all four edges. If there is none, `x1` stays at -1, below `x0`, and the
  // portrait is returned blank.
  int x0 = kSource, x1 = -1, y0 = kSource, y1 = -1;
  for (int y = 0; y < kSource; ++y)
    for (int x = 0; x < kSource; ++x)
      if (whole.pixels[static_cast<size_t>((y * kSource + x) * 4 + 3)] > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  auto portrait = std::make_shared<ImageData>();
  portrait->width = portrait->height = kSize;
  portrait->pixels.assign(static_cast<size_t>(kSize * kSize * 4), 0);
  if (x1 < x0) return portrait;
  // The shoulders are about as wide as a third of the height, and the square takes them with some air.
  const float side = std::max(static_cast<float>(x1 - x0 + 1) * 0.8f, static_cast<float>(y1 - y0 + 1) * 0.36f);
  const float left = (x0 + x1 + 1) / 2.0f - side / 2, top = static_cast<float>(y0) - side * kHeadroom;
  const float step = side / kSize;
  // Each pixel of the portrait averages the source pixels under it.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float sum[4] = {0, 0, 0, 0};
      int count = 0;
      // Walks the source in whole pixels over the area of one portrait pixel. A `step` of 1.5
      // takes two samples each way, four in total; a `step` below 1 still takes one. Samples
      // beyond the picture are counted before they are skipped, so they weigh as transparent.
      for (float sy = top + y * step; sy < top + (y + 1) * step; sy += 1)
        for (float sx = left + x * step; sx < left + (x + 1) * step; sx += 1) {
          int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
          ++count;
          if (ix < 0 || iy < 0 || ix >= kSource || iy >= kSource) continue;
          const uint8_t* p = &whole.pixels[static_cast<size_t>((iy * kSource + ix) * 4)];
          float a = p[3] / 255.0f;
          // Colour is weighted by alpha here and divided by the alpha sum below, so transparent
          // neighbours do not darken the outline. One opaque red sample and one clear one give
          // pure red at half alpha.
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      // Leaves the pixel at its transparent zeroes, and keeps the divisions below away from zero.
      if (count == 0 || sum[3] <= 0) continue;
      uint8_t* out = &portrait->pixels[static_cast<size_t>((y * kSize + x) * 4)];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::clamp(sum[c] / sum[3], 0.0f, 255.0f));
      out[3] = static_cast<uint8_t>(std::clamp(255 * sum[3] / static_cast<float>(count), 0.0f, 255.0f));
    }
  return portrait;
}

/// How much farther back than for a pistol the gun view stands for a weapon held in that pose (m): a long gun
/// reaches farther across the view, and a blade is swung above the head.
float GunViewFarther(PreviewAnimType pose) {
  // The result goes into `AdditionalCameraDistance`. Poses not listed get 0, which covers the
  // pistol pose that the SMG, revolver and laser gun share, and the idle pose of the fire eyes.
  switch (pose) {
    case PreviewAnimType::Rifle:
    case PreviewAnimType::Shotgun: return 1.3f;
    case PreviewAnimType::RPG:
    case PreviewAnimType::Minigun: return 2.3f;
    case PreviewAnimType::Melee:
    case PreviewAnimType::Knife:
    case PreviewAnimType::BaseBoll:
    case PreviewAnimType::AXE: return 1.9f;
    default: return 0;
  }
}

/// Where the cars stand, with the garage's view brought closer, since a figure is smaller than a car: the power-up's
/// character takes the dummy's place, which goes out of sight.
void InTheGarageBay(GameItem& item, SceneObject& model) {
  constexpr float kFigureCloser = 8;  ///< How much nearer than for a car the view stands (m).
  item.PreviewVariables.PreviewModel = &model;
  item.PreviewVariables.CameraPosition = PreviewCameraPositions::Garage;
  item.PreviewVariables.AdditionalCameraDistance = -kFigureCloser;
  item.PreviewVariables.ItemPosition = PreviewItemPositions::Garage;
  item.PreviewVariables.DummyPosition = PreviewDummyPositions::None;
}

// Sets the model and the places of camera, item and dummy, replacing what the item held there, and
// leaves the animation alone. The money entries rely on this, because `bonus` gives them a
// wardrobe view first.
void OnTheCounter(GameItem& item, SceneObject& model) {
  item.PreviewVariables.PreviewModel = &model;
  item.PreviewVariables.CameraPosition = PreviewCameraPositions::Counter;
  item.PreviewVariables.ItemPosition = PreviewItemPositions::Counter;
  item.PreviewVariables.DummyPosition = PreviewDummyPositions::None;
}

}  // namespace

// Copes with incomplete inputs: a null weapon, car or hero, or an unset `standIn`, leaves out what
// depends on it and the rest is still built. The returned catalogue refers to objects in the tree
// below `ShopItems`, so it is of use while that root lives.
ShopCatalogue BuildShopCatalogue(const CatalogueInputs& in) {
  using namespace item_ids;
  const WeaponTemplates& w = in.weapons;
  ShopCatalogue out;
  SceneObject& root = SceneObject::Create("ShopItems");
  out.root = &root;

  SceneObject& weapons = Division(root, "Weapons", ItemsTypes::Weapon, 1100, "weapon_Pistol");
  // The pistol is priced within the first day's bonus: a new player who opens the shop at once can take a gun.
  const WeaponRow weaponRows[] = {
      {"Knife", kKnife, 250, 1, w.knife, PreviewAnimType::Knife, "Quick and quiet. A chain of kills sharpens it."},
      {"Baseball Bat", kBat, 150, 1, w.bat, PreviewAnimType::BaseBoll, "A solid swing that settles arguments."},
      {"Pistol", kPistol, 250, 1, w.pistol, PreviewAnimType::Pistol, "Twelve rounds, quick to draw, easy to aim."},
      {"Shotgun", kShotgun, 900, 2, w.shotgun, PreviewAnimType::Shotgun, "A wide spread that clears a doorway."},
      {"Assault Rifle", kRifle, 1500, 3, w.rifle, PreviewAnimType::Rifle, "Fast, accurate fire at long range."},
      {"Rocket Launcher", kLauncher, 3000, 5, w.launcher, PreviewAnimType::RPG, "One shot turns a car to scrap."},
      {"Gas Launcher", kGasLauncher, 2200, 4, w.gasLauncher, PreviewAnimType::RPG,
       "Lobs shells that leave a poison cloud behind."},
      {"SMG", kSmg, 700, 2, w.smg, PreviewAnimType::Pistol, "Sprays light rounds faster than you can count."},
      {"Revolver", kRevolver, 600, 2, w.revolver, PreviewAnimType::Pistol, "Six heavy rounds. Make each one count."},
      {"Laser Gun", kLaserGun, 2500, 4, w.laser, PreviewAnimType::Pistol,
       "Needs no rounds: every shot draws on your stamina."},
      {"Minigun", kMinigun, 4000, 5, w.minigun, PreviewAnimType::Minigun, "Spin up the barrels, then hold on tight."},
      {"Fire Eyes", kFireEyes, 5000, 6, w.fireEyes, PreviewAnimType::Idle,
       "Two scorching beams, straight from your eyes. No rounds needed."},
  };
  for (const WeaponRow& r : weaponRows) {
    auto& item = Item<GameItemWeapon>(weapons, r.name, r.id, r.price, r.description,
                                      std::string("weapon_") + (r.weapon ? r.weapon->name : ""));
    item.ShopVariables.playerLvl = r.level;
    if (r.weapon) {
      item.Weapon = r.weapon->Get<Weapon>();
      // The preview takes just the model child of the weapon, found by a naming rule: the
      // template's name followed by `Model`. Renaming one of the two objects without the other
      // breaks the match.
      item.PreviewVariables.PreviewModel = r.weapon->FindDeep(r.weapon->name + "Model");
    }
    item.PreviewVariables.CameraPosition = PreviewCameraPositions::Weaponry;
    item.PreviewVariables.AdditionalCameraDistance = GunViewFarther(r.pose);
    item.PreviewVariables.DummyPosition = PreviewDummyPositions::Weaponry;
    item.PreviewVariables.PreviewAnimation = r.pose;
  }

  // The spare weapon slot is not on the shelves: the weapon wheel and the slot dialog sell it. Owning it opens the
  // slot, which names it as the item to buy.
  auto& slot = Item<GameItemBonus>(weapons, "Spare Weapon Slot", kWeaponSlot, 30, "One more gun on the wheel.", "lock");
  slot.BonusType = BonusTypes::WeaponSlot;
  slot.ShopVariables.gemPrice = true;
  slot.ShopVariables.MaxAmount = 1;
  slot.ShopVariables.PerStackAmount = 1;
  slot.ShopVariables.HideInShop = true;
  out.weaponSlot = &slot;

  SceneObject& ammo = Division(root, "Ammo", ItemsTypes::PatronContainer, 1200, "ammo");
  const AmmoRow ammoRows[] = {
      {"9mm Rounds", kRounds9mm, 60, 24, AmmoTypes::mm9, "Two magazines for the pistol.", palette::kPaintOrange},
      {"5.56 Rounds", kRounds556, 120, 60, AmmoTypes::NATO556mm, "Two belts for the assault rifle.",
       palette::kPaintRed},
      {"12 Gauge Shells", kShells12, 90, 12, AmmoTypes::cal12, "A box of shells for the shotgun.",
       palette::kPaintSkyBlue},
      {"Rockets", kRockets, 250, 3, AmmoTypes::Rocket, "Three rockets for the launcher.", palette::kPaintSilver},
      {"Gas Shells", kGasShells, 200, 4, AmmoTypes::Grenade, "Four gas shells for the gas launcher.",
       palette::kPaintGreen},
      {".357 Rounds", kRounds357, 80, 12, AmmoTypes::Magnum357, "Two reloads for the revolver.", palette::kGold},
      {"7.62 Belt", kRounds762, 300, 300, AmmoTypes::mm762, "Two belts for the minigun.", palette::kPoliceBlue},
  };
  for (const AmmoRow& r : ammoRows) {
    auto& item = Item<GameItemAmmo>(ammo, r.name, r.id, r.price, r.description, "ammo");
    item.AmmoType = r.type;
    item.ShopVariables.MaxAmount = 0;
    item.ShopVariables.PerStackAmount = r.rounds;
    item.ShopVariables.InstantEquip = true;
    OnTheCounter(item, CounterModel(r.name, RoundsBox(r.band)));
  }

  SceneObject& money = Division(root, "Money", ItemsTypes::Bonus, 1300, "cash");
  // `gems` is passed on as the price, and `gemPrice` marks it as gems. `value` is an amount of
  // money for a money bonus and a level for a VIP pass. The wardrobe view set here lasts only for
  // the exchange entry, as the others go through `OnTheCounter`.
  auto bonus = [&](const char* name, int id, int gems, BonusTypes type, int value, const char* description,
                   const char* icon) -> GameItemBonus& {
    auto& b = Item<GameItemBonus>(money, name, id, gems, description, icon);
    b.BonusType = type;
    b.BonusValue = value;
    b.ShopVariables.gemPrice = true;
    b.ShopVariables.InstantEquip = true;
    b.ShopVariables.MaxAmount = type == BonusTypes::VIP ? 1 : 0;
    b.PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
    b.PreviewVariables.DummyPosition = PreviewDummyPositions::Weaponry;
    b.PreviewVariables.PreviewAnimation = PreviewAnimType::ShowOff;
    return b;
  };
  // Five gems buy 500, or 100 a gem; the case below gives 2500 for 20, or 125 a gem. The case's
  // description promises the best rate, so a new offer that beats 125 makes that text untrue.
  OnTheCounter(bonus("Roll of Cash", kCashSmall, 5, BonusTypes::Money, 500, "500 money for your wallet.", "cash"),
               CounterModel("Roll of Cash", CashStack(2)));
  OnTheCounter(bonus("Case of Cash", kCashLarge, 20, BonusTypes::Money, 2500, "2 500 money, the best rate.", "cash"),
               CounterModel("Case of Cash", CashStack(9)));
  OnTheCounter(bonus("VIP Pass", kVip1, 50, BonusTypes::VIP, 1, "VIP level 1: opens VIP offers.", "vip"),
               CounterModel("VIP Pass", PassCard(palette::kPaintSkyBlue)));
  // Each pass lifts the VIP level by one, from the level below; the HUD's crown takes the pass's colour.
  auto& silver = bonus("VIP Silver", kVip2, 150, BonusTypes::VIP, 2,
                       "VIP level 2: more money and experience from everything.", "vip2");
  // Silver asks for VIP level 1 and gold for level 2, each one less than the level it grants as
  // its bonus value.
  silver.ShopVariables.VipLvl = 1;
  OnTheCounter(silver, CounterModel("VIP Silver", PassCard(palette::kPaintSilver)));
  auto& gold = bonus("VIP Gold", kVip3, 400, BonusTypes::VIP, 3, "VIP level 3: the most money and experience.", "vip3");
  gold.ShopVariables.VipLvl = 2;
  OnTheCounter(gold, CounterModel("VIP Gold", PassCard(palette::kGold)));
  // A blank money bonus: price, value and description are empty, and it stays out of the shop.
  // `out.exchange` hands the entry to the caller directly.
  GameItemBonus& exchange = bonus("Exchange", kExchange, 0, BonusTypes::Money, 0, "", "cash");
  exchange.ShopVariables.HideInShop = true;
  out.exchange = &exchange;

  // --- Clothes: each a piece of the hero's own figure, changed in cut or colour ---
  SceneObject& clothes = Division(root, "Clothes", ItemsTypes::Clothes, 1410, "clothes_icon");
  const GarmentRow garments[] = {
      {"Leather Jacket", kLeatherJacket, 400, 1, Slot::Top, [](Outfit& o) { o.topColor = palette::kLeatherBlack; },
       PreviewCameraPositions::Wardrobe, PreviewAnimType::Body, "Black leather over the orange shirt."},
      {"Hoodie", kHoodie, 300, 1, Slot::Top,
       [](Outfit& o) {
         o.top = humanoid::TopStyle::Hoodie;
         o.topColor = palette::kPaintRed;
       },
       PreviewCameraPositions::Wardrobe, PreviewAnimType::Body, "A red hoodie for cold nights on the bay."},
      {"Track Top", kTrackTop, 250, 1, Slot::Top,
       [](Outfit& o) {
         o.top = humanoid::TopStyle::LongSleeve;
         o.topColor = palette::kPaintGreen;
       },
       PreviewCameraPositions::Wardrobe, PreviewAnimType::Body, "Light and green, made for running."},
      {"Padded Vest", kPaddedVest, 350, 2, Slot::Outer,
       [](Outfit& o) {
         o.outer = humanoid::OuterStyle::Vest;
         o.outerColor = palette::kPaintOrange;
       },
       PreviewCameraPositions::Wardrobe, PreviewAnimType::Body, "Worn over any top."},
      {"Tactical Vest", kTacticalVest, 900, 3, Slot::Outer,
       [](Outfit& o) {
         o.outer = humanoid::OuterStyle::Tactical;
         o.outerColor = palette::kArmyGreen;
       },
       PreviewCameraPositions::Wardrobe, PreviewAnimType::Body, "Pouches and straps over any top."},
      {"Cargo Trousers", kCargoTrousers, 250, 1, Slot::Legs, [](Outfit& o) { o.legColor = palette::kKhaki; },
       PreviewCameraPositions::WardrobeLegs, PreviewAnimType::Legs, "Khaki, with room in every pocket."},
      {"Shorts", kShorts, 150, 1, Slot::Legs,
       [](Outfit& o) {
         o.legs = humanoid::LegStyle::Shorts;
         o.legColor = palette::kPaintNavy;
       },
       PreviewCameraPositions::WardrobeLegs, PreviewAnimType::Legs, "For the beach by the harbour."},
      {"Boots", kBoots, 300, 2, Slot::Shoes,
       [](Outfit& o) {
         o.shoes = humanoid::ShoeStyle::Boots;
         o.shoeColor = palette::kLeather;
       },
       PreviewCameraPositions::WardrobeLegs, PreviewAnimType::Legs, "Heavy boots for rough landings."},
      {"Gloves", kGloves, 120, 1, Slot::Gloves,
       [](Outfit& o) {
         o.gloves = true;
         o.gloveColor = palette::kLeatherBlack;
       },
       PreviewCameraPositions::Wardrobe, PreviewAnimType::Hands, "Fingerless grip for the rope."},
  };
  // Dresses the hero with the row's one change, then keeps just the piece in the row's slot, so a
  // change to some other slot would not show. The picture is drawn from that same piece, which
  // means the change must leave the slot with a mesh.
  for (const GarmentRow& r : garments) {
    Outfit look = HeroWith(r.change, r.name);
    std::string icon = std::string("clothes_") + r.name;
    auto& item = Item<GameItemClothes>(clothes, r.name, r.id, r.price, r.description, icon);
    item.ShopVariables.playerLvl = r.level;
    item.SkinMesh = dressing::PieceOf(look, r.slot);
    item.OccupiedSlots = {RendererOf(r.slot)};
    item.PreviewVariables.CameraPosition = r.camera;
    item.PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
    item.PreviewVariables.PreviewAnimation = r.pose;
    out.pictures.push_back({icon, std::make_shared<ImageData>(dressing::PictureOf(*item.SkinMesh))});
  }
  // One hidden default per renderer slot, in the hero's own clothes; empty ones keep their renderer off.
  const Outfit& hero = outfits::All().front();
  // Ids are dealt out in order: the first slot of the table gets `kDefaultGarments`, the next one
  // more, and the sleeves and gaiters the two after the last. Adding to the table or reordering it
  // shifts them.
  int nextDefault = kDefaultGarments;
  auto addDefault = [&](SkinSlot slot, dressing::Piece piece, const char* name) {
    auto& d = Item<GameItemClothes>(clothes, name, nextDefault++, 0, "", "");
    d.ShopVariables.HideInShop = true;
    d.OccupiedSlots = {slot};
    // Has to come before the next line, which moves `piece` away.
    d.HideByDefault = piece->indices.empty();
    d.SkinMesh = std::move(piece);
    out.defaults.push_back(&d);
  };
  for (const dressing::RendererSlot& r : dressing::kRendererSlots)
    addDefault(r.skin, dressing::PieceOf(hero, r.figure),
               (std::string("Default") + std::string(humanoid::SlotName(r.figure))).c_str());
  // These two take no part of the hero's figure. The piece must be an empty mesh rather than null,
  // because `addDefault` looks at its indices.
  addDefault(SkinSlot::Forearms, dressing::NoPiece(), "DefaultSleeves");
  addDefault(SkinSlot::ExternalFoots, dressing::NoPiece(), "DefaultGaiters");

  SceneObject& hats = Division(root, "Hats", ItemsTypes::Accessory, 1450, "hats_icon");
  const HeadRow heads[] = {
      {"Cap", kCap, 100, 1, Slot::Hat, SkinSlot::Hat,
       [](Outfit& o) {
         o.hat = humanoid::HatStyle::Cap;
         o.hatColor = palette::kHeroAccent;
       },
       "An orange cap, peak to the front."},
      {"Beanie", kBeanie, 120, 1, Slot::Hat, SkinSlot::Hat,
       [](Outfit& o) {
         o.hat = humanoid::HatStyle::Beanie;
         o.hatColor = palette::kPaintPurple;
       },
       "A warm knitted beanie."},
      {"Bandana", kBandana, 150, 2, Slot::Hat, SkinSlot::Hat,
       [](Outfit& o) {
         o.hat = humanoid::HatStyle::Bandana;
         o.hatColor = palette::kPaintRed;
       },
       "Tied tight, ready for trouble."},
      {"Helmet", kHelmet, 600, 3, Slot::Hat, SkinSlot::Hat,
       [](Outfit& o) {
         o.hat = humanoid::HatStyle::Helmet;
         o.hatColor = palette::kArmyGreen;
       },
       "A hard shell for the battlefield."},
      {"Sunglasses", kSunglasses, 200, 1, Slot::Glasses, SkinSlot::Glass, [](Outfit& o) { o.glasses = true; },
       "Dark lenses for the bright bay."},
  };
  auto accessoryMaterial = Material::Create(Vec4(1), "Accessory");
  for (const HeadRow& r : heads) {
    Outfit look = HeroWith(r.change, r.name);
    std::string icon = std::string("hat_") + r.name;
    auto& item = Item<GameItemAccessory>(hats, r.name, r.id, r.price, r.description, icon);
    item.ShopVariables.playerLvl = r.level;
    item.OccupiedSlots = {r.skinSlot};
    SceneObject& model = SceneObject::CreateTemplate(std::string(r.name) + "Model");
    MeshRenderer& mr = model.Add<MeshRenderer>();
    // Hats and glasses are models of their own, not skin meshes: the prefab's mesh comes from
    // `HeadPieceOf`, the picture's from `PieceOf`. Both results are dereferenced, so a row's
    // change has to put something in its slot.
    mr.mesh = Mesh::Create(*dressing::HeadPieceOf(look, r.slot));
    mr.SetMaterial(accessoryMaterial);
    item.ModelPrefab = &model;
    item.PreviewVariables.CameraPosition = PreviewCameraPositions::WardrobeHead;
    item.PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
    item.PreviewVariables.PreviewAnimation = PreviewAnimType::ShowOff;
    out.pictures.push_back({icon, std::make_shared<ImageData>(dressing::PictureOf(*dressing::PieceOf(look, r.slot)))});
  }

  // --- The super powers: each works only from an ability slot; variants take slots of their own ---
  SceneObject& powers = Division(root, "Powers", ItemsTypes::Ability, 1500, "power_Flight");
  // The powers borrow the first fly button and the first rope button of the hero's controller.
  // Without a hero, or with those lists empty, the refs stay empty and the powers are made all the
  // same.
  AnimationController* motor = in.hero ? in.hero->Get<AnimationController>() : nullptr;
  Ref<SceneObject> flyButton = motor && !motor->FlyInputs.empty() ? motor->FlyInputs.front() : Ref<SceneObject>();
  Ref<SceneObject> ropeButton =
      motor && !motor->ShootRopeButtons.empty() ? motor->ShootRopeButtons.front() : Ref<SceneObject>();
  using textures::Icon;
  // By level, then price: the powers a new player can afford stand first on the shelf.
  const PowerRow powerRows[] = {
      {"Wall Climb", kWallClimb, 200, 1, false, PreviewAnimType::ClimbWalls, Icon::Climb, palette::kPaintGreen,
       "Jump at a wall to cling to it, then climb up and over the top."},
      {"Super Landing", kSuperLanding, 300, 1, false, PreviewAnimType::SuperLanding, Icon::ArrowUp, palette::kGold,
       "Land from any height on your feet."},
      {"Rope", kRope, 400, 1, true, PreviewAnimType::ShootRope, Icon::Rope, palette::kPaintPurple,
       "Shoot a rope to fly to a wall or pull things in."},
      {"Super Kick", kSuperKick, 500, 1, true, PreviewAnimType::SuperKick, Icon::Star, palette::kPaintRed,
       "Kick a car across the street."},
      {"Flight", kFlight, 800, 1, true, PreviewAnimType::IronFly, Icon::ArrowUp, palette::kPaintSkyBlue,
       "Take off from anywhere and cruise over the rooftops; come down low before you stop."},
      {"Crash-Proof Flight", kCrashProofFlight, 500, 2, false, PreviewAnimType::IronFly, Icon::Heart,
       palette::kPaintMint, "While flying, crashing into a wall cannot knock you down."},
      {"Rope in Flight", kRopeInFlight, 500, 2, false, PreviewAnimType::ShootRope, Icon::Rope, palette::kPaintNavy,
       "The rope also works while you fly."},
      {"Blast-Proof Flight", kBlastProofFlight, 600, 3, false, PreviewAnimType::IronFly, Icon::Heart,
       palette::kPaintOrange, "While flying, blasts cannot knock you out of the sky."},
      {"Landing Blast", kLandingBlast, 700, 3, false, PreviewAnimType::SuperLanding, Icon::Star, palette::kPaintOrange,
       "Your super landing knocks everyone around you down."},
  };
  for (const PowerRow& r : powerRows) {
    std::string icon = std::string("power_") + r.name;
    GameItemAbility* item = nullptr;
    // The id picks the item's class. A new power needs a case here, or it falls through to the
    // default and becomes a wall climb.
    switch (r.id) {
      case kFlight:
      case kBlastProofFlight:
      case kCrashProofFlight: {
        auto& fly = Item<GameItemFly>(powers, r.name, r.id, r.price, r.description, icon);
        fly.FlyButton = flyButton;
        // Comparing ids sets at most one of these two flags: plain flight gets neither, the
        // blast-proof one gets the first and the crash-proof one the second.
        fly.ExplosionInvulnerInFly = r.id == kBlastProofFlight;
        fly.CollisionInvulnerInFly = r.id == kCrashProofFlight;
        item = &fly;
        break;
      }
      case kRope:
      case kRopeInFlight: {
        auto& rope = Item<GameItemRope>(powers, r.name, r.id, r.price, r.description, icon);
        rope.ShotRopeButton = ropeButton;
        rope.UseInFly = r.id == kRopeInFlight;
        item = &rope;
        break;
      }
      case kSuperKick:
        // The kick shows its own button beside something it can kick.
        item = &Item<GameItemSuperKick>(powers, r.name, r.id, r.price, r.description, icon);
        break;
      case kSuperLanding:
      case kLandingBlast: {
        auto& landing = Item<GameItemSuperLanding>(powers, r.name, r.id, r.price, r.description, icon);
        landing.SuperLandingExplosion = r.id == kLandingBlast;
        item = &landing;
        break;
      }
      default:
        item = &Item<GameItemWallClimb>(powers, r.name, r.id, r.price, r.description, icon);
        break;
    }
    item->IsActive = r.active;
    item->ShopVariables.playerLvl = r.level;
    item->PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
    item->PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
    item->PreviewVariables.PreviewAnimation = r.pose;
    out.pictures.push_back({icon, PowerPicture(r.icon, r.color)});
  }

  // --- Cars for the garage: the one bought last waits there ---
  SceneObject& garage = Division(root, "Cars", ItemsTypes::Vehicle, 1600, "car_Saloon");
  // Three parallel tables indexed like `in.cars`, so the caller's order has to be saloon,
  // hatchback, pickup, van, taxi, police car. Index 4, for example, is the taxi at 4000 from level
  // 3.
  const int carPrices[] = {0, 1200, 2500, 3000, 4000, 8000};
  const int carLevels[] = {1, 1, 2, 2, 3, 5};
  const int carIds[] = {kGarageSaloon, kHatchback, kPickup, kVan, kTaxi, kPoliceCar};
  // Stops at the shorter of the two lists, so a car past the sixth is not sold. A null car is
  // skipped but keeps its place, and those after it hold on to their own ids and prices.
  for (size_t i = 0; i < in.cars.size() && i < std::size(carIds); ++i) {
    SceneObject* car = in.cars[i];
    if (!car) continue;
    std::string icon = "car_" + car->name;
    // May be null: the entry then goes by the object's name and shows 0 for speed and
    // acceleration.
    const DrivableVehicle* drive = car->GetInChildren<DrivableVehicle>(true);
    std::string name = drive ? drive->ShownName() : car->name;
    std::string description =
        i == 0 ? "Your own car, waiting in the garage." : "Bought cars wait in your garage, one at a time.";
    auto& item = Item<GameItemVehicle>(garage, name, carIds[i], carPrices[i], description, icon);
    item.ShopVariables.playerLvl = carLevels[i];
    item.VehiclePrefab = car;
    item.StatAttributes = {{StatsList::DrivingMaxSpeed, drive ? drive->MaxSpeed : 0},
                           {StatsList::CarAcceleration, drive ? drive->Acceleration : 0},
                           {StatsList::CarHealth, 0}};
    // Matched by the object's name and not by id, so these two lines depend on the templates being
    // called `PoliceCar` and `Taxi`.
    if (car->name == "PoliceCar") item.AdditionalFeatures = {{"vip", "Siren and lights on the roof"}};
    if (car->name == "Taxi") item.AdditionalFeatures = {{"cash", "A taxi sign on the roof"}};
    // The stand shows the stripped copy, while the item's prefab and the picture below use the car
    // itself.
    item.PreviewVariables.PreviewModel = &ShowModelOf(*car);
    item.PreviewVariables.CameraPosition = PreviewCameraPositions::Garage;
    item.PreviewVariables.DummyPosition = PreviewDummyPositions::None;
    item.PreviewVariables.ItemPosition = PreviewItemPositions::Garage;
    item.PreviewVariables.PreviewAnimation = PreviewAnimType::Idle;
    out.pictures.push_back({icon, std::make_shared<ImageData>(dressing::PictureOfModel(*car))});
  }

  // --- Power-ups: for a minute another character takes the hero's place, then a ten-minute recharge ---
  SceneObject& powerUps = Division(root, "Boosts", ItemsTypes::PowerUp, 1800, "robot");
  // The robot suit: for a while the hero is the transforming robot, a car at the press of a button.
  auto& suit = Item<GameItemPlayerChanger>(powerUps, "Robot Suit", kRobotSuit, 2000,
                                           "Be the robot for two minutes: TRANSFORM folds you into a car.", "robot");
  // Made whether or not `in.standIn` is set, since its character comes from a template function.
  // `Cooldawn` is not set here, unlike for the suits below.
  suit.NewPlayerPrefab = &RobotHeroTemplate();
  suit.Duration = 120;
  suit.ModelSizeVector = Vec3(2.2f, 2.4f, 4.8f);
  // Without an outfit named `Robot` the suit is still for sale, but no figure is set for its
  // preview.
  if (const Outfit* plating = outfits::Find("Robot")) InTheGarageBay(suit, FigureModel("Robot Suit", *plating));
  suit.PreviewVariables.PreviewAnimation = PreviewAnimType::Idle;
  if (in.standIn) {
    struct ChangerRow {
      const char* name;
      int id, price, level;
      const char* outfit;
      const char* description;
    };
    const ChangerRow changers[] = {
        {"Soldier Suit", kSoldierSuit, 700, 1, "Soldier", "For a minute a soldier takes your place."},
        {"Police Disguise", kPoliceDisguise, 900, 2, "PoliceOfficer",
         "For a minute you walk the streets as an officer."},
    };
    for (const ChangerRow& r : changers) {
      // A row whose character or outfit is missing makes no item at all: the first is the player
      // it swaps in, and the second is needed for the figure and the portrait.
      SceneObject* character = in.standIn(r.outfit);
      const Outfit* look = outfits::Find(r.outfit);
      if (!character || !look) continue;
      std::string icon = std::string("powerup_") + r.name;
      auto& item = Item<GameItemPlayerChanger>(powerUps, r.name, r.id, r.price, r.description, icon);
      item.ShopVariables.playerLvl = r.level;
      item.NewPlayerPrefab = character;
      item.Duration = 60;
      // In seconds, like the duration: 600 is the ten-minute recharge after 60 of use.
      item.Cooldawn = 600;
      SceneObject& figure = FigureModel(r.name, *look);
      InTheGarageBay(item, figure);
      item.PreviewVariables.PreviewAnimation = PreviewAnimType::ShowOff;
      // Its picture is the character it puts in the hero's place: a sign such as a gun, beside the seconds left on
      // the HUD, would read as a weapon and its rounds.
      out.pictures.push_back({icon, PortraitOf(figure)});
    }
  }

  // --- Packs: several items for one price ---
  SceneObject& packs = Division(root, "Packs", ItemsTypes::Pack, 1700, "pack");
  auto pack = [&](const char* name, int id, int price, int level, std::vector<int> ids, palette::Srgb band,
                  const char* description) {
    auto& p = Item<GameItemPack>(packs, name, id, price, description, "pack");
    p.ShopVariables.playerLvl = level;
    p.ShopVariables.InstantEquip = true;
    // For each id in turn, goes through the entries of each division and links the ones whose ID
    // matches; the divisions themselves sit a level higher and are not compared. The pack refers
    // to the shelf's own items, not to copies. An id with no match is left out without notice, and
    // one held by two entries would add both.
    for (int packed : ids)
      for (int c = 0; c < root.ChildCount(); ++c)
        for (int e = 0; e < root.Child(c)->ChildCount(); ++e)
          if (GameItem* g = root.Child(c)->Child(e)->Get<GameItem>(); g && g->ID == packed)
            p.PackedItems.push_back(Ref<GameItem>(g));
    OnTheCounter(p, CounterModel(name, Parcel(band)));
  };
  // Costs 400 against 250 + 60 + 100 = 410 for the parts. The pack's level is the highest that its
  // contents ask for, here 1.
  pack("Street Pack", kStreetPack, 400, 1, {kPistol, kRounds9mm, kCap}, palette::kPaintOrange,
       "A pistol, two magazines and a cap, for less than they cost apart.");
  // Costs 800 against 600 + 80 + 200 = 880 apart; level 2 is the revolver's.
  pack("Gunslinger Pack", kGunslingerPack, 800, 2, {kRevolver, kRounds357, kSunglasses}, palette::kGold,
       "A revolver, two reloads and dark glasses.");
  // Costs 2600 against 1500 + 120 + 900 + 600 = 3120 apart. The rifle, vest and helmet each ask
  // for level 3, and so does the pack.
  pack("Soldier Pack", kSoldierPack, 2600, 3, {kRifle, kRounds556, kTacticalVest, kHelmet}, palette::kArmyGreen,
       "An assault rifle, two belts, a tactical vest and a helmet.");

  // Added once the tree is complete, so the manager joins a root that already holds its divisions
  // and entries.
  root.Add<ItemsManager>();
  return out;
}

}  // namespace bay::content
