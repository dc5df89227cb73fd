#include "content/scenes/phone_panel.h"

#include <string>
#include <vector>

#include "combat/effects/delayed_disable_object.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/art/textures.h"
#include "content/layers.h"
#include "content/scenes/gameplay_world.h"
#include "content/shop/wardrobe.h"
#include "content/sound/sound_library.h"
#include "content/ui/theme.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/outfits/outfits.h"
#include "hud/menus/back_button.h"
#include "hud/menus/enable_panel_activation.h"
#include "hud/menus/hides_covered_controls.h"
#include "hud/menus/hides_while_swimming.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "runtime/hub/game_manager.h"
#include "runtime/scene_tools/scene_tools.h"

namespace bay::content {

namespace {

using namespace theme;
using Row = PhoneCallCheatsManager::SpawnVehicleType;

constexpr float kPhoneWidth = 560;
/// The phone runs from under the top bar, whose wallet and free-money button stay whole beside it, to the margin
/// above the bottom edge, as tall as the screen lets it be.
constexpr float kPhoneTopInset = kMargin + kTopBarHeight + 16, kPhoneBottomInset = kMargin;
constexpr float kBannerSeconds = 2.5f;
constexpr float kCodeRowHeight = 56;  ///< Ten rows end above the close button of a card over play.
/// The keypad screen from its top down: the number under the title, the keys, and the row of home, call and
/// delete at the bottom, where the other screens have their home button.
constexpr float kNumberTop = 105, kNumberHeight = 90;
constexpr float kBottomRowY = 70;
constexpr float kKeysTop = kNumberTop + kNumberHeight + 14;
constexpr float kKeysBottom = kBottomRowY + kSmallButtonSize / 2 + 14;
constexpr float kKeysWidth = 450;
constexpr Vec2 kKeyGap{20, 14};  ///< Between two keys, across and down.

constexpr int kGlyphDialpad = 0xe0bc, kGlyphContacts = 0xe0ba, kGlyphEmail = 0xe0be,
              kGlyphPhoto = 0xe410, kGlyphFace = 0xe87c, kGlyphTrain = 0xe570, kGlyphBackspace = 0xe14a,
              kGlyphCall = 0xe0b0, kGlyphClose = 0xe5cd;

/// A code that calls up a vehicle: the row it fills, what the player reads and what he dials.
struct CodeRow {
  Row row;
  const char* name;
  const char* code;
  SceneObject* vehicle;
};

SceneObject* CarNamed(const char* name) {
  for (SceneObject* car : CityCarTemplates())
    if (car && car->name == name) return car;
  return nullptr;
}

std::vector<CodeRow> Codes(const GameplayWorld& world) {
  const KindTemplates& k = world.vehicleKinds;
  return {
      {Row::Jeep, "Pickup", "5550103", CarNamed("Pickup")},
      {Row::PoliceCar, "Police Car", "5550105", CarNamed("PoliceCar")},
      {Row::Taxi, "Taxi", "5550110", CarNamed("Taxi")},
      {Row::Universal, "Saloon", "5550111", CarNamed("Saloon")},
      {Row::Motocrosser, "Motorbike", "5550117", k.motorbike},
      {Row::MisterSmall, "Hatchback", "5550121", CarNamed("Hatchback")},
      {Row::Tank, "Tank", "5550124", k.tank},
      {Row::Helicopter, "Helicopter", "5550125", k.helicopter},
      {Row::Bus, "Bus", "5550127", world.bus},
      {Row::Jetski, "Water Scooter", "5550128", k.waterScooter},
  };
}

/// The table of every row in order; rows of kinds the city has no vehicle for stay undiallable.
void FillCodeTable(GameManager& hub, const GameplayWorld& world, SceneObject& holder) {
  hub.cheatManager.assign(PhoneCallCheatsManager::kRowCount, {});
  for (int i = 0; i < PhoneCallCheatsManager::kRowCount; ++i)
    hub.cheatManager[static_cast<size_t>(i)].vehicleName = std::string(EnumName(static_cast<Row>(i)));
  for (const CodeRow& c : Codes(world)) {
    if (!c.vehicle) continue;
    auto& entry = hub.cheatManager[static_cast<size_t>(c.row)];
    entry.vehicleName = c.name;
    entry.firebaseEvent = std::string(c.name) + "_Generated";
    entry.vehicleCode = c.code;
    SceneObject& item = SceneObject::Create(std::string(c.name) + "Delivery", &holder);
    item.Add<GameItemVehicle>().VehiclePrefab = c.vehicle;
    entry.vehicleItemObject = &item;
  }
}

SceneObject& Screen(SceneObject& phone, const char* name, const char* title) {
  SceneObject& s = Fill(name, phone, 24);
  AddLabel(s, "Title", title, {0, 1}, {1, 1}, {0, -50}, {0, 70}, kHeadingSize).face = FontFace::Bold;
  s.SetActive(false);
  return s;
}

Button& HomeButton(SceneObject& screen, Ref<PhoneCallCheatsManager> phone) {
  Button& home = MakeButton(screen, "PhoneHome", "", ButtonStyle::Icon, {0.5f, 0}, {0, 70},
                            {kSmallButtonSize, kSmallButtonSize}, kGlyphHome);
  OnClick(home, phone, &PhoneCallCheatsManager::OpenMainPanel);
  return home;
}

/// The outfit app's clothes: a button under the accessories opens, over the app, one button per outfit kind, each
/// press putting the kind's next piece on the hero as the pause card's outfit buttons do, without pausing the street.
void ClothesButtons(SceneObject& outfit) {
  Button& open = MakeButton(outfit, "OutfitClothes", "Clothes", ButtonStyle::Primary, kCenter, {0, -240},
                            {420, kButtonHeight}, kGlyphOutfit);
  SceneObject& clothes = Fill("ClothesScreen", outfit, 0);
  Vec4 body = Rgba(palette::kUiPanel);
  body.w = 1;
  Panel(clothes, body);
  AddLabel(clothes, "Title", "Clothes", {0, 1}, {1, 1}, {0, -74}, {0, 70}, kHeadingSize).face = FontFace::Bold;
  TrainHandler& handler = clothes.Add<TrainHandler>();
  AddOutfitKindButtons(clothes, handler,
                       {.prefix = "PhoneNext", .anchor = kCenter, .top = 280, .size = {420, 72}, .step = 82});
  Button& back = MakeButton(clothes, "PhoneClothesBack", "Back", ButtonStyle::Primary, {0.5f, 0}, {0, 70},
                            {320, kButtonHeight}, static_cast<int>(Icon::Check));
  clothes.SetActive(false);
  Ref<SceneObject> screen(clothes);
  OnClick(open, [screen] {
    if (SceneObject* o = screen.Get()) o->SetActive(true);
  });
  OnClick(back, [screen] {
    if (SceneObject* o = screen.Get()) o->SetActive(false);
  });
}

/// An accessory on a bone, switched on by the outfit app.
SceneObject& Accessory(SceneObject& bone, const char* name, MeshBuilder& b) {
  SceneObject& o = SceneObject::Create(name, &bone);
  o.layer = layers::kCharacter;
  AddPlainModel(o, b.Build(), "Accessory");
  o.SetActive(false);
  return o;
}

void BuildAccessories(GameManager& hub, SceneObject& hero) {
  if (SceneObject* head = hero.FindDeep("head")) {
    const palette::Srgb colors[] = {palette::kPaintRed, palette::kChrome};
    for (int i = 0; i < 2; ++i) {
      MeshBuilder b("Helmet");
      b.SetColor(colors[i]);
      b.Sphere({{0, 0.1f, 0}, kQuatIdentity, Vec3(1, 0.85f, 1.1f)}, 0.15f, 12, 8);
      b.SetColor(palette::kCharcoal);
      b.Box({{0, 0.09f, 0.13f}}, {0.2f, 0.06f, 0.04f});
      hub.HeadHelmetCheatManager.emplace_back(&Accessory(*head, i ? "HelmetChrome" : "HelmetRed", b));
    }
  }
  const palette::Srgb bands[] = {palette::kGold, palette::kPaintSkyBlue, palette::kPaintGreen};
  for (const char* side : {".L", ".R"}) {
    SceneObject* forearm = hero.FindDeep(std::string("forearm") + side);
    if (!forearm) continue;
    auto& list = side[1] == 'L' ? hub.braceletLeftCheatManager : hub.braceletRightCheatManager;
    for (int i = 0; i < 3; ++i) {
      MeshBuilder b("Bracelet");
      b.SetColor(bands[i]);
      b.Cylinder({{0, -0.2f, 0}}, 0.05f, 0.05f, 0.05f, 10);
      list.emplace_back(&Accessory(*forearm, "Bracelet", b));
    }
  }
  // The phone in the right hand, where the weapon holder sits: the hub shows it in the weapon's place while the
  // phone is out. In the holder's frame +z runs along the fingers and +y faces the back of the hand.
  WeaponController* weapons = hero.Get<WeaponController>();
  SceneObject* holder = weapons ? weapons->weaponHolder.Get() : nullptr;
  if (holder && holder->transform.Parent()) {
    MeshBuilder b("HandPhone");
    b.SetColor(palette::kCharcoal);
    b.BevelBox({{0, -0.035f, 0.03f}}, {0.075f, 0.012f, 0.15f}, 0.006f);
    b.SetColor(palette::kPaintSkyBlue);
    b.Box({{0, -0.042f, 0.03f}}, {0.064f, 0.002f, 0.13f});
    SceneObject& phone = Accessory(holder->transform.Parent()->Owner(), "HandPhone", b);
    phone.transform.SetLocalPosition(holder->transform.LocalPosition());
    phone.transform.SetLocalRotation(holder->transform.LocalRotation());
    weapons->phone = phone;
  }
}

}  // namespace

void BuildPhone(SceneObject& canvas, SceneObject& gamePanel, GameManager& hub, const GameplayWorld& world) {
  Ref<GameManager> h(hub);
  SceneObject& deliveries = SceneObject::Create("PhoneDeliveries");
  FillCodeTable(hub, world, deliveries);
  if (world.hero) BuildAccessories(hub, *world.hero);

  Button& open = MakeButton(gamePanel, "PhoneButton", "", ButtonStyle::Icon, {0, 1},
                            {kMargin + kSmallButtonSize / 2, -kMargin - kSmallButtonSize * 1.5f - 24},
                            {kSmallButtonSize, kSmallButtonSize}, static_cast<int>(Icon::Phone));
  open.Owner().Add<KeyShortcut>(Key::N);  // P is the back key, which opens the pause
  // The phone stays in the pocket in the water, so its button goes while he swims.
  open.Owner().Add<HidesWhileSwimming>();
  OnClick(open, h, &GameManager::PhoneCallToggle);
  hub.phoneCallButtonOpen = open.Owner();

  // The phone stands at the right of the view, so the street stays in sight while dialling.
  // Over the touch controls, which it hides while it is out.
  SceneObject& phone = Element("PhonePanel", canvas, {1, 0}, {1, 1},
                               {-kMargin - 340, (kPhoneBottomInset - kPhoneTopInset) / 2},
                               {kPhoneWidth, -(kPhoneTopInset + kPhoneBottomInset)});
  Vec4 body = Rgba(palette::kUiPanel);
  body.w = 1;
  Panel(phone, body);
  // Its keys and apps take the mouse, as a card's buttons do: a cursor held for mouse-look would press at the
  // middle of the view and leave no way to put the phone away.
  phone.Add<FreesCursor>();
  // The buttons and the round map that it covers go while it is out, rims and key caps and all.
  HidesCoveredControls& covers = phone.Add<HidesCoveredControls>();
  if (SceneObject* map = gamePanel.FindDeep("MiniMapFrame")) covers.alsoHides.emplace_back(*map);
  auto& cheats = phone.Add<PhoneCallCheatsManager>();
  Ref<PhoneCallCheatsManager> c(cheats);
  cheats.callDialSound = sounds::Clip("Countdown");
  cheats.btnClickSound = sounds::Clip("UiClick");
  cheats.callEndSound = sounds::Clip("UiBack");
  // The pause control goes with the phone's own button while it is out, so that the back key puts the phone away
  // rather than pausing beside it.
  SceneObject* pause = gamePanel.FindChild("PauseButton");
  cheats.objsToOff = {open.Owner()};
  if (pause) cheats.objsToOff.emplace_back(*pause);
  cheats.Delivery.BlockingLayers = static_cast<int32_t>(layers::Mask(
      {layers::kDefault, layers::kSimpleStaticObject, layers::kDetail, layers::kSmallDynamic, layers::kBigDynamic,
       layers::kCharacter}));
  cheats.Delivery.GroundLayers = static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kTerrain}));
  auto press = [c](void (PhoneCallCheatsManager::*op)()) {
    return [c, op] {
      if (auto* p = c.Get()) (p->*op)();
    };
  };

  // Home: the apps and the close button.
  SceneObject& main = Screen(phone, "MainScreen", "Phone");
  struct App {
    const char* name;
    const char* label;
    int glyph;
    void (PhoneCallCheatsManager::*open)();
  };
  const App apps[] = {{"KeypadApp", "Keypad", kGlyphDialpad, &PhoneCallCheatsManager::OpenButtonsPanel},
                      {"ContactsApp", "Contacts", kGlyphContacts, &PhoneCallCheatsManager::OpenContactsPanel},
                      {"EmailApp", "Mail", kGlyphEmail, &PhoneCallCheatsManager::OpenEmailPanel},
                      {"GalleryApp", "Gallery", kGlyphPhoto, &PhoneCallCheatsManager::OpenGalleryPanel},
                      {"OutfitApp", "Outfit", kGlyphFace, &PhoneCallCheatsManager::OpenOutfitPanel},
                      {"TrainApp", "Train", kGlyphTrain, &PhoneCallCheatsManager::OpenTrainPanel}};
  for (int i = 0; i < 6; ++i) {
    Vec2 at{-130.0f + 260 * static_cast<float>(i % 2), 210.0f - 190 * static_cast<float>(i / 2)};
    // A tile: the app's picture over its name, so the name keeps the whole width.
    Button& b = MakeButton(main, apps[i].name, "", ButtonStyle::Secondary, kCenter, at, {230, 150}, apps[i].glyph);
    if (SceneObject* icon = b.Owner().FindChild("Icon"))
      if (RectTransform* r = icon->Get<RectTransform>()) r->SetAnchoredPosition({0, 22});
    AddLabel(b.Owner(), "Label", apps[i].label, {0, 0}, {1, 0}, {0, 30}, {-12, 44}, kBodySize).raycastTarget = false;
    OnClick(b, press(apps[i].open));
  }
  Button& close = MakeButton(main, "ClosePhone", "Put away", ButtonStyle::Primary, {0.5f, 0}, {0, 70},
                             {300, kButtonHeight}, kGlyphClose);
  OnClick(close, press(&PhoneCallCheatsManager::ClosePhonePanel));
  // N takes it out and puts it away; the back key puts it away too, as it leaves every other card.
  close.Owner().Add<KeyShortcut>(Key::N);
  close.Owner().Add<BackButton>();

  // The keypad.
  SceneObject& keypad = Screen(phone, "ButtonsScreen", "Keypad");
  SceneObject& field = Element("PhoneNumber", keypad, {0.5f, 1}, {0.5f, 1}, {0, -kNumberTop - kNumberHeight / 2},
                               {460, kNumberHeight});
  Panel(field, Rgba(palette::kUiPanelLight));
  InputField& input = field.Add<InputField>();
  input.interactable = false;  // typed on the keys below only
  input.characterLimit = 12;
  input.textComponent = AddLabel(field, "Digits", "", {0, 0}, {1, 1}, {0, 0}, {-30, 0}, kHeadingSize);
  // The keys share the room between the number and the bottom row, so on a short, wide screen they close up
  // rather than run over the number.
  SceneObject& pad = Element("Keys", keypad, {0.5f, 0}, {0.5f, 1}, {0, (kKeysBottom - kKeysTop) / 2},
                             {kKeysWidth, -(kKeysTop + kKeysBottom)});
  const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
  for (int i = 0; i < 12; ++i) {
    const float column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
    Button& k = MakeButton(pad, std::string("Key") + keys[i], keys[i], ButtonStyle::Secondary, kCenter, {0, 0},
                           {0, 0});
    if (RectTransform* r = k.Owner().Get<RectTransform>()) {
      r->SetAnchors({column / 3, 1 - (row + 1) / 4}, {(column + 1) / 3, 1 - row / 4});
      r->SetAnchoredPosition({0, 0});
      r->SetSizeDelta({-kKeyGap.x, -kKeyGap.y});
    }
    std::string digit = keys[i];
    OnClick(k, [c, digit] {
      if (auto* p = c.Get()) p->PressDigitButton(digit);
    });
  }
  Button& back = MakeButton(keypad, "DeleteDigit", "", ButtonStyle::Icon, {0.5f, 0}, {150, kBottomRowY},
                            {kSmallButtonSize, kSmallButtonSize}, kGlyphBackspace);
  OnClick(back, press(&PhoneCallCheatsManager::RemoveDigitButtonField));
  Button& call = MakeButton(keypad, "CallButton", "Call", ButtonStyle::Primary, {0.5f, 0}, {-28, kBottomRowY},
                            {200, kButtonHeight}, kGlyphCall);
  OnClick(call, press(&PhoneCallCheatsManager::CallButtonPerson));
  Button& keypadHome = MakeButton(keypad, "KeypadHome", "", ButtonStyle::Icon, {0.5f, 0}, {-200, kBottomRowY},
                                  {kSmallButtonSize, kSmallButtonSize}, kGlyphHome);
  OnClick(keypadHome, press(&PhoneCallCheatsManager::OpenMainPanel));

  // The call.
  SceneObject& calling = Screen(phone, "CallingScreen", "Calling…");
  Text& number = AddLabel(calling, "CallingNumber", "", kCenter, kCenter, {0, 80}, {480, 90}, kTitleSize);
  AddGlyph(calling, "CallIcon", kGlyphCall, kCenter, {0, -80}, 140, Rgba(palette::kUiPositive));

  // The other apps: a little of what a phone holds.
  SceneObject& contacts = Screen(phone, "ContactsScreen", "Contacts");
  AddLabel(contacts, "List", "Mum\nTony's Garage\nHarbour Office\nDr. Reyes\nPizza Bay", kCenter, kCenter, {0, 40},
           {460, 500}, kBodySize);
  HomeButton(contacts, c);
  SceneObject& email = Screen(phone, "EmailScreen", "Mail");
  AddLabel(email, "Message",
           "From: Tony's Garage\nYour car is ready. Lost the keys again? Dial us: every vehicle in town has its own "
           "number.",
           kCenter, kCenter, {0, 40}, {460, 500}, kBodySize);
  HomeButton(email, c);
  SceneObject& gallery = Screen(phone, "GalleryScreen", "Gallery");
  const palette::Srgb photos[] = {palette::kSky, palette::kSand, palette::kFacadeTerracotta, palette::kGrass};
  for (int i = 0; i < 4; ++i) {
    SceneObject& p = Element("Photo" + std::to_string(i), gallery, kCenter, kCenter,
                             {-115.0f + 230 * static_cast<float>(i % 2), 170.0f - 230 * static_cast<float>(i / 2)},
                             {210, 210});
    Panel(p, Rgba(photos[i]));
  }
  HomeButton(gallery, c);
  SceneObject& outfit = Screen(phone, "OutfitScreen", "Outfit");
  const std::pair<const char*, const char*> parts[] = {
      {"Head", "Helmet"}, {"LBracelet", "Left bracelet"}, {"RBracelet", "Right bracelet"}};
  for (int i = 0; i < 3; ++i) {
    Button& b = MakeButton(outfit, std::string("Outfit") + parts[i].first, parts[i].second, ButtonStyle::Secondary,
                           kCenter, {0, 180.0f - 140 * static_cast<float>(i)}, {420, kButtonHeight});
    std::string part = parts[i].first;
    OnClick(b, [c, part] {
      if (auto* p = c.Get()) p->ImplementBodyPart(part);
    });
  }
  HomeButton(outfit, c);
  ClothesButtons(outfit);
  SceneObject& train = Screen(phone, "TrainScreen", "Train");
  AddLabel(train, "Timetable", "The rail loop runs round the city day and night.\nStand by the track and hail it.",
           kCenter, kCenter, {0, 40}, {460, 500}, kBodySize);
  HomeButton(train, c);

  cheats.MainScreen = main;
  cheats.ButtonsScreen = keypad;
  cheats.CallingScreen = calling;
  cheats.ContactsScreen = contacts;
  cheats.EmailScreen = email;
  cheats.GalleryScreen = gallery;
  cheats.outfitScreen = outfit;
  cheats.trainScreen = train;
  cheats.ButtonInputField = input;
  cheats.callingText = number;
  phone.SetActive(false);
  hub.phoneCallPanel = phone;

  // The second accepted code on brings a word from the sponsor.
  SceneObject& notice = Element("PhoneAdNotice", phone, {0.5f, 0}, {0.5f, 0}, {0, 170}, {460, 50});
  Text& noticeText = Label(notice, "Deliveries brought to you by Tony's Garage", kCaptionSize, TextAnchor::MiddleCenter,
                           Rgba(palette::kUiTextMuted));
  cheats.adText = noticeText;
  notice.Add<TurnOffIn10sec>();
  notice.SetActive(false);

  // The banner of an accepted code, which goes by itself.
  SceneObject& banner = Element("CheatActivatedScreen", gamePanel, {0.5f, 1}, {0.5f, 1}, {0, -300}, {760, 100});
  Panel(banner, Rgba(palette::kUiPositive));
  Label(banner, "", kHeadingSize).face = FontFace::Bold;
  banner.Add<DelayedDisableObject>().Delay = kBannerSeconds;
  banner.SetActive(false);
  hub.CheatActivatedScreen = banner;

  // A number that is no code: the failed call, then the list of codes.
  SceneObject& wrong = Element("WrongCodePanel", canvas, kCenter, kCenter, {0, 0}, {700, 260});
  Panel(wrong, Rgba(palette::kUiNegative));
  Label(wrong, "Wrong number", kTitleSize).face = FontFace::Bold;
  wrong.SetActive(false);
  hub.wrongCodepanel = wrong;

  // As tall as a card over play may be, lifted clear of the banner.
  SceneObject& list = Element("CheatCodePanel", canvas, kCenter, kCenter, kHudCardOffset, {900, kHudCardHeight});
  Panel(list);
  AddLabel(list, "Title", "Delivery numbers", {0, 1}, {1, 1}, {0, -50}, {0, 80}, kTitleSize).face = FontFace::Bold;
  // One row per table entry, named and numbered by the hub when play starts; entries with no number stay hidden.
  SceneObject& codes = Element("CheatCodes", list, {0, 1}, {1, 1}, {0, -115}, {-140, 600}, {0.5f, 1});
  float y = 0;
  for (const auto& entry : hub.cheatManager) {
    SceneObject& row = Element("CheatRow", codes, {0, 1}, {1, 1}, {0, y}, {0, kCodeRowHeight}, {0.5f, 1});
    AddLabel(row, "VehicleName", "", {0, 0}, {0.6f, 1}, {0, 0}, {0, 0}, kBodySize, TextAnchor::MiddleLeft);
    AddLabel(row, "VehicleCode", "", {0.6f, 0}, {1, 1}, {0, 0}, {0, 0}, kBodySize, TextAnchor::MiddleRight)
        .color = Rgba(palette::kUiAccent);
    if (entry.vehicleCode.empty())
      row.SetActive(false);
    else
      y -= kCodeRowHeight;
  }
  hub.cheatCodes = codes;
  Button& listClose = MakeButton(list, "CloseCheatCodes", "Got it", ButtonStyle::Primary, {0.5f, 0}, {0, 75},
                                 {300, kButtonHeight}, static_cast<int>(Icon::Check));
  Ref<GameManager> hubRef(hub);
  OnClick(listClose, [hubRef] {
    if (GameManager* h = hubRef.Get()) h->CloaseCheatCodePanle();
  });
  EnablePanelActivation& shown = list.Add<EnablePanelActivation>();
  shown.enableEvent.Add(nullptr, 0, [hubRef] {
    if (GameManager* h = hubRef.Get()) h->OnCheatPanelOpened();
  });
  shown.disableEvent.Add(nullptr, 0, [hubRef] {
    if (GameManager* h = hubRef.Get()) h->OnCheatPanelClosed();
  });
  list.SetActive(false);
  hub.cheatPanel = list;
}

}  // namespace bay::content
