#include "content/shop/wardrobe.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/mesh_builder.h"
#include "content/art/outfits.h"
#include "content/art/palette.h"
#include "content/art/textures.h"
#include "content/shop/dressing.h"
#include "content/templates/humanoid_rig.h"
#include "content/ui/theme.h"
#include "economy/loadout/stuff_helper.h"
#include "hud/menus/back_button.h"
#include "hud/menus/hides_touch_controls.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/menus/ui_menu.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "runtime/hub/game_manager.h"

namespace bay::content {
namespace {

using humanoid::Outfit;
using humanoid::Slot;
using namespace theme;

constexpr float kProud = 0.006f;       ///< How far a piece stands off what it covers (m).
constexpr Vec3 kFigureAt{0, -600, 0};  ///< The menu's figure stands far below everything.

SceneObject& Child(const std::string& name, SceneObject& parent) {
  return parent.IsTemplate() ? SceneObject::CreateTemplate(name, &parent) : SceneObject::Create(name, &parent);
}

/// Moves the piece out by `by` along its normals averaged over coinciding corners, so its flat faces stay joined.
MeshData Proud(MeshData piece, float by) {
  if (piece.normals.size() != piece.positions.size()) return piece;
  auto key = [](const Vec3& p) {
    auto q = [](float v) { return static_cast<int64_t>(std::lround(v * 10000.0f)); };
    return std::array<int64_t, 3>{q(p.x), q(p.y), q(p.z)};
  };
  std::map<std::array<int64_t, 3>, Vec3> sums;
  for (size_t i = 0; i < piece.positions.size(); ++i) sums[key(piece.positions[i])] += piece.normals[i];
  for (Vec3& p : piece.positions) p += Normalize(sums[key(p)]) * by;
  return piece;
}

/// One figure slot of the hero's outfit with `change` applied.
MeshData PieceOf(const std::string& name, Slot slot, const std::function<void(Outfit&)>& change, float proud = kProud) {
  Outfit look = outfits::All().front();
  look.name = "Wardrobe/" + name;
  change(look);
  return Proud(*dressing::PieceOf(look, slot), proud);
}

Vec3 HeadAt() { return Vec3(glm::inverse(humanoid::InverseBindMatrices()[humanoid::kHead])[3]); }
Vec3 ChestAt() { return Vec3(glm::inverse(humanoid::InverseBindMatrices()[humanoid::kChest])[3]); }

MeshData Mask(palette::Srgb color) {
  MeshBuilder b("Mask");
  b.BindBone(humanoid::kHead);
  b.SetColor(color);
  b.Box({HeadAt() + Vec3(0, 0.035f, 0.1f)}, {0.17f, 0.075f, 0.05f});
  return b.Build();
}

/// A strap through `points`, in the figure's space: a flat band from one point to the next.
void Strap(MeshBuilder& b, std::initializer_list<Vec3> points, float width, float thickness) {
  const Vec3* previous = nullptr;
  for (const Vec3& p : points) {
    if (previous) {
      const Vec3 d = p - *previous;
      b.Box({(*previous + p) * 0.5f, FromToRotation(kVec3Up, d)}, {width, Length(d) + thickness, thickness});
    }
    previous = &p;
  }
}

/// A backpack worn on both shoulders. Its front lies on the back, so a swimmer's pack rides on him at the
/// surface rather than on the water above him; its lower half bends with the spine as the torso does.
MeshData Backpack(palette::Srgb color) {
  constexpr float kBack = -0.112f;  // the hero's back, just inside its surface (m, along z)
  constexpr float kDepth = 0.1f;
  MeshBuilder b("Backpack");
  b.BindBlend(humanoid::kSpine, humanoid::kChest, ChestAt(), kVec3Up, 0.07f);
  b.SetColor(color);
  b.Box({Vec3(0, ChestAt().y + 0.02f, kBack - kDepth * 0.5f)}, {0.3f, 0.38f, kDepth});
  b.SetColor(palette::Shade(color, 0.75f));
  b.Box({Vec3(0, ChestAt().y - 0.06f, kBack - kDepth - 0.02f)}, {0.22f, 0.16f, 0.04f});
  // The shoulder straps: up from the pack, over the shoulders clear of a shirt worn over the jacket, and down the
  // chest.
  b.BindBone(humanoid::kChest);
  b.SetColor(palette::Shade(color, 0.6f));
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 0.095f;
    Strap(b,
          {{x, 1.36f, -0.13f}, {x, 1.46f, -0.118f}, {x, 1.505f, -0.06f}, {x, 1.51f, 0.04f}, {x, 1.45f, 0.115f},
           {x, 1.36f, 0.15f}, {x, 1.26f, 0.165f}},
          0.045f, 0.01f);
  }
  return b.Build();
}

/// A kind's pieces under `parent`, piece 0 empty, each worn in place of the shop's item in `standsFor`. Pieces given a
/// `covered` part also hide it: a tee hides the top under it, sleeves and all, and shorts the trousers, so the bare
/// arms and legs show as picked.
OutfitPieces Row(SceneObject& parent, const RigObjects& rig, const std::shared_ptr<Material>& material,
                 const char* kind, std::vector<MeshData> pieces, std::optional<SkinSlot> standsFor,
                 const Ref<BodyPartSkin>& covered = {}) {
  OutfitPieces row;
  pieces.insert(pieces.begin(), MeshData{});  // piece 0: nothing over the shop's clothes
  for (size_t i = 0; i < pieces.size(); ++i) {
    SceneObject& o = Child(std::string(kind) + std::to_string(i), parent);
    if (!pieces[i].indices.empty()) {
      SkinnedMeshRenderer& skin = o.Add<SkinnedMeshRenderer>();
      skin.mesh = Mesh::Create(std::move(pieces[i]));
      skin.SetMaterial(material);
      for (SceneObject* bone : rig.bones) skin.bones.push_back(bone);
      skin.bindPoses = humanoid::InverseBindMatrices();
      if (covered.Get()) o.Add<CoversBodyPart>().part = covered;
      if (standsFor) o.Add<OutfitPieceSlot>().slot = *standsFor;
    }
    o.SetActive(false);
    row.push_back(&o);
  }
  return row;
}

std::shared_ptr<AnimatorController> Idle() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "WardrobeFigure";
  c->Layer("Base").State("Idle", SharedHumanoidClip("Idle"));
  c->Layer("Base").Default("Idle");
  return c;
}

}  // namespace

OutfitSets AddOutfitPieces(SceneObject& model, const RigObjects& rig, std::shared_ptr<Material> material,
                           const StuffHelper& dressed) {
  using namespace palette;
  SceneObject& root = Child("Outfit", model);
  OutfitSets s;
  // In place of the top, on the bare figure, and under a vest the shop put on, which is worn over any top.
  auto tee = [](const char* name, palette::Srgb color) {
    return PieceOf(name, Slot::Top, [color](Outfit& o) {
      o.top = humanoid::TopStyle::TShirt;
      o.topColor = color;
    });
  };
  s.shirts =
      Row(root, rig, material, "Shirt",
          {tee("TeeWhite", kWhiteCotton), tee("TeeRed", kPaintRed), tee("TeeSky", kSky), tee("TeeBlack", kPaintBlack)},
          SkinSlot::Body, dressed.SlotRenderers.BodyRenderer);
  // Over the hair the shop's head renderer draws, so well clear of it.
  auto hat = [](const char* name, humanoid::HatStyle style, palette::Srgb color) {
    return PieceOf(
        name, Slot::Hat,
        [style, color](Outfit& o) {
          o.hat = style;
          o.hatColor = color;
        },
        0.02f);
  };
  s.cap =
      Row(root, rig, material, "Cap",
          {hat("CapOrange", humanoid::HatStyle::Cap, kHeroAccent), hat("CapNavy", humanoid::HatStyle::Cap, kPaintNavy),
           hat("BeanieGreen", humanoid::HatStyle::Beanie, kPaintGreen)},
          SkinSlot::Hat);
  auto shorts = [](const char* name, palette::Srgb color) {
    return PieceOf(name, Slot::Legs, [color](Outfit& o) {
      o.legs = humanoid::LegStyle::Shorts;
      o.legColor = color;
    });
  };
  s.shorts = Row(root, rig, material, "Shorts",
                 {shorts("ShortsDenim", kDenim), shorts("ShortsKhaki", kKhaki), shorts("ShortsRed", kPaintRed)},
                 SkinSlot::Thighs, dressed.SlotRenderers.ThighsRenderer);
  s.glasses = Row(root, rig, material, "Glasses",
                  {PieceOf(
                      "Glasses", Slot::Glasses, [](Outfit& o) { o.glasses = true; }, 0)},
                  SkinSlot::Glass);
  s.mask = Row(root, rig, material, "Mask", {Mask(kPaintBlack), Mask(kWhiteCotton)}, SkinSlot::Mask);
  auto hair = [](const char* name, humanoid::HairStyle style, palette::Srgb color, float proud) {
    return PieceOf(
        name, Slot::Hair,
        [style, color](Outfit& o) {
          o.hairStyle = style;
          o.hair = color;
        },
        proud);
  };
  s.hair = Row(root, rig, material, "Hair",
               {hair("HairLong", humanoid::HairStyle::Long, kHairBlack, kProud),
                hair("HairPonytail", humanoid::HairStyle::Ponytail, kHairBrown, kProud),
                hair("HairBlond", humanoid::HairStyle::Short, kHairBlond, 0.004f)},
               std::nullopt);
  s.bags = Row(root, rig, material, "Bag", {Backpack(kPaintNavy), Backpack(kHeroAccent)}, std::nullopt);
  return s;
}

void BuildWardrobe(SceneObject& canvas, SceneObject& mainPanel, UIMenu& menu) {
  // The figure: the hero as the shop dresses him by default, with the chooser's pieces, idling under a lamp.
  SceneObject& stage = SceneObject::Create("WardrobeStage");
  stage.transform.SetPosition(kFigureAt);
  SceneObject& lamp = SceneObject::Create("Lamp", &stage);
  lamp.transform.SetLocalPosition({0.6f, 2.6f, 1.8f});
  Light& light = lamp.Add<Light>();
  light.type = LightType::Point;
  light.range = 8;
  light.intensity = 2.4f;
  SceneObject& figure = SceneObject::Create("WardrobeFigure", &stage);
  figure.transform.SetLocalRotation(QuatFromEuler({0, -20, 0}));  // turned a little towards the buttons
  RigObjects rig = BuildRigObjects(figure);
  Animator& animator = figure.Add<Animator>();
  animator.avatar = humanoid::SharedSkeleton();
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  animator.SetController(Idle());
  auto material = Material::Create(Vec4(1), "Hero");
  StuffHelper& look = figure.Add<StuffHelper>();
  dressing::MakeDressable(figure, rig, material, look);
  OutfitSets sets = AddOutfitPieces(figure, rig, material, look);

  OutfitManager& chooser = stage.Add<OutfitManager>();
  chooser.prefs = {"", "Shirts", "Cap", "Shorts", "Glasses", "Mask", "Hair", "Bag"};
  chooser.currentOutPref.assign(OutfitManager::kKinds, 0);
  CopyOutfitPieces(chooser, sets);
  // One camera per kind, 0 the whole figure; the figure stands left of centre, clear of the buttons.
  const std::pair<Vec3, Vec3> views[OutfitManager::kKinds] = {
      {{-0.7f, 1.3f, 3.6f}, {0.15f, 0.95f, 0}},  {{-0.45f, 1.35f, 2.1f}, {0.2f, 1.15f, 0}},
      {{-0.3f, 1.75f, 1.0f}, {0.1f, 1.65f, 0}},  {{-0.4f, 0.9f, 1.6f}, {0.15f, 0.8f, 0}},
      {{-0.2f, 1.68f, 0.8f}, {0.08f, 1.62f, 0}}, {{-0.2f, 1.65f, 0.8f}, {0.08f, 1.6f, 0}},
      {{-0.3f, 1.75f, 1.0f}, {0.1f, 1.65f, 0}},  {{1.2f, 1.4f, -1.4f}, {0.1f, 1.15f, 0}}};
  for (int i = 0; i < OutfitManager::kKinds; ++i) {
    SceneObject& cam = SceneObject::Create("WardrobeCam" + std::to_string(i), &stage);
    cam.transform.SetLocalPosition(views[i].first);
    cam.transform.SetRotation(LookRotation(views[i].second - views[i].first));
    Camera& c = cam.Add<Camera>();
    c.fieldOfView = 40;
    c.nearClip = 0.05f;
    c.farClip = 30;
    c.clear = CameraClear::SolidColor;
    c.backgroundColor = Vec4(0.1f, 0.12f, 0.16f, 1);
    c.shadows = false;
    cam.SetActive(false);
    chooser.cams.push_back(&cam);
  }

  // The panel: the kinds down the right, the figure in the middle.
  SceneObject& panel = Fill("WardrobePanel", canvas);
  AddLabel(panel, "WardrobeTitle", "Wardrobe", {0, 1}, {0, 1}, {kMargin + 220, -kMargin - 50}, {440, 90}, kTitleSize)
      .face = FontFace::Bold;
  const char* kinds[] = {"Shirt", "Cap", "Shorts", "Glasses", "Mask", "Hair", "Bag"};
  Ref<OutfitManager> c(chooser);
  for (int i = 0; i < 7; ++i) {
    Button& b = MakeButton(panel, std::string("Wear") + kinds[i], kinds[i], ButtonStyle::Secondary, {1, 1},
                           {-kMargin - 170, -kMargin - 70 - 110.0f * i}, {320, 96});
    SceneObject& mark = Element("Highlight", b.Owner(), {0, 0}, {0, 1}, {0, 0}, {12, 0}, {0, 0.5f});
    Panel(mark, Rgba(palette::kUiAccent)).raycastTarget = false;
    mark.SetActive(false);
    chooser.allDressBtns.push_back(b);
    chooser.highlighters.push_back(&mark);
    int kind = i + 1;
    OnClick(b, [c, kind] {
      if (OutfitManager* x = c.Get()) x->SelectOutfit(kind);
    });
  }
  // The choosing column on the left, clear of the figure in the middle and of the banner along the bottom.
  constexpr float kColumnWidth = 340;
  SceneObject& arrows = Element("OutfitArrows", panel, {0, 0.5f}, {0, 0.5f}, {kMargin + 40, 40}, {kColumnWidth, 340},
                                {0, 0.5f});
  Button& previous =
      MakeButton(arrows, "PreviousPiece", "<", ButtonStyle::Secondary, {0.5f, 1}, {-110, -50}, {120, 100});
  Button& next = MakeButton(arrows, "NextPiece", ">", ButtonStyle::Secondary, {0.5f, 1}, {110, -50}, {120, 100});
  Button& select = MakeButton(arrows, "SelectPiece", "Select", ButtonStyle::Primary, {0.5f, 1}, {0, -170},
                              {kColumnWidth, 100}, static_cast<int>(textures::Icon::Check));
  Button& overview =
      MakeButton(arrows, "OutfitOverview", "Back", ButtonStyle::Secondary, {0.5f, 1}, {0, -290}, {kColumnWidth, 100});
  // The back key steps out of a kind, then out of the wardrobe: only the button on show takes it.
  overview.Owner().Add<BackButton>();
  arrows.SetActive(false);
  chooser.leftRightPanel = arrows;
  chooser.selectBtn = select;
  Button& done = MakeButton(panel, "WardrobeDone", "Done", ButtonStyle::Primary, {0, 0},
                            {kMargin + 40 + kColumnWidth / 2, kMargin + 50}, {kColumnWidth, 100},
                            static_cast<int>(textures::Icon::Check));
  chooser.nextBtn = done;
  done.Owner().Add<BackButton>();
  OnClick(previous, [c] {
    if (OutfitManager* x = c.Get()) x->ChangeOutfit(false);
  });
  OnClick(next, [c] {
    if (OutfitManager* x = c.Get()) x->ChangeOutfit(true);
  });
  OnClick(select, c, &OutfitManager::LoadOutfit);
  OnClick(overview, c, &OutfitManager::ExitOutSelection);
  panel.SetActive(false);

  // The menu's backdrop hides the figure; it steps aside while the wardrobe is open.
  // Under the levels button, in the lower row of the menu's right block.
  Button& open = MakeButton(mainPanel, "WardrobeButton", "Wardrobe", ButtonStyle::Secondary, {1, 0},
                            {-kMenuBlockRight - kMenuBlockButtonWidth * 1.5f - kMenuBlockGap, kMenuBlockLowerRow},
                            {kMenuBlockButtonWidth, kMenuBlockButtonHeight}, kGlyphOutfit);
  menu.customizationPanel = panel;
  Ref<UIMenu> m(menu);
  Ref<SceneObject> backdrop(canvas.FindDeep("Backdrop"));
  OnClick(open, [c, m, backdrop] {
    OutfitManager* x = c.Get();
    UIMenu* u = m.Get();
    if (!x || !u) return;
    if (SceneObject* b = backdrop.Get()) b->SetActive(false);
    u->OpenCustomisation();
    x->ExitOutSelection();
  });
  OnClick(done, [c, m, backdrop] {
    OutfitManager* x = c.Get();
    UIMenu* u = m.Get();
    if (!x || !u) return;
    x->ExitOutSelection();
    for (const Ref<SceneObject>& cam : x->cams)
      if (SceneObject* o = cam.Get()) o->SetActive(false);
    if (SceneObject* b = backdrop.Get()) b->SetActive(true);
    u->CloseCustomisation();
  });
}

float AddOutfitKindButtons(SceneObject& parent, OutfitHandler& handler, const OutfitKindColumn& column) {
  const std::pair<const char*, void (OutfitHandler::*)()> kinds[] = {
      {"Shirt", &OutfitHandler::SelectShirt},  {"Cap", &OutfitHandler::SelectCap},
      {"Shorts", &OutfitHandler::SelectShort}, {"Glasses", &OutfitHandler::SelectGlasses},
      {"Mask", &OutfitHandler::SelectMask},    {"Hair", &OutfitHandler::SelectHair},
      {"Bag", &OutfitHandler::SelectBag}};
  Ref<OutfitHandler> h(handler);
  float y = column.top;
  for (auto [label, select] : kinds) {
    Button& b = MakeButton(parent, std::string(column.prefix) + label, label, ButtonStyle::Secondary, column.anchor,
                           {0, y}, column.size);
    SceneObject& mark = Element("Highlight", b.Owner(), {0, 0}, {0, 1}, {0, 0}, {12, 0}, {0, 0.5f});
    Panel(mark, Rgba(palette::kUiAccent)).raycastTarget = false;
    mark.SetActive(false);
    handler.highlighters.push_back(&mark);
    OnClick(b, [h, select] {
      if (OutfitHandler* x = h.Get()) (x->*select)();
    });
    y -= column.step;
  }
  return y;
}

void BuildOutfitButtons(SceneObject& canvas, SceneObject& pauseCard, SceneObject& pausePanel, SceneObject& hero,
                        GameManager& hub, MenuPanelManager& panels) {
  if (PlayerDressManager* dress = hero.Get<PlayerDressManager>()) CopyOutfitPieces(hub, *dress);
  // The buttons down the right, clear of the hero in the middle of the view.
  SceneObject& panel = Fill("OutfitPanel", canvas);
  // The hero shows with no veil over the view, so the controls go while the buttons are up, and the mouse that
  // looks round in play is let go to press them.
  panel.Add<HidesTouchControls>();
  panel.Add<FreesCursor>();
  SceneObject& column = Element("OutfitButtons", panel, {1, 0.5f}, {1, 0.5f}, {-kMargin - 190, 0}, {380, 960});
  Panel(column);
  OutfitHandler& handler = panel.Add<OutfitHandler>();
  const float y = AddOutfitKindButtons(column, handler, {.prefix = "Next", .anchor = {0.5f, 0.5f}, .top = 400,
                                                        .size = {320, 96}, .step = 110});
  Button& back = MakeButton(column, "OutfitBack", "Back", ButtonStyle::Primary, {0.5f, 0.5f}, {0, y - 10}, {320, 96},
                            static_cast<int>(textures::Icon::Check));
  back.Owner().Add<BackButton>();
  panel.SetActive(false);

  // The last of the pause card's column, on its step and with an icon like the others.
  Button& open = MakeButton(pauseCard, "PauseOutfitButton", "Outfit", ButtonStyle::Secondary, {0.5f, 0.5f}, {0, -320},
                            {520, kButtonHeight}, kGlyphOutfit);
  Ref<MenuPanelManager> p(panels);
  Ref<SceneObject> panelRef(panel), pauseRef(pausePanel);
  OnClick(open, [p, panelRef] {
    if (MenuPanelManager* m = p.Get()) m->OpenPanel(panelRef.Get());
  });
  OnClick(back, [p, pauseRef] {
    if (MenuPanelManager* m = p.Get()) m->OpenPanel(pauseRef.Get());
  });
}

}  // namespace bay::content
