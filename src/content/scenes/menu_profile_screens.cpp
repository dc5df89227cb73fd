#include "content/scenes/menu_profile_screens.h"

#include <functional>
#include <utility>

#include <fmt/format.h>

#include "content/services/services_overlay.h"
#include "content/ui/portraits.h"
#include "content/ui/theme.h"
#include "economy/menu_profile/player_profile.h"
#include "economy/menu_profile/profile.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "hud/menus/back_button.h"
#include "hud/menus/ui_menu.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "services/ads/ads_manager.h"

namespace bay::content {
namespace {

using namespace theme;

constexpr int kGlyphNoVideo = 0xe04c;  ///< A film camera struck through.

/// The menu's button that brings the remove-ads offer back, shown while the offer is away and still open to take:
/// the offer comes up by itself only after the profile is saved, so without it a later launch never shows it.
class RemoveAdsOpener : public Component {
 public:
  Ref<SceneObject> button, panel;

  void OnLateFrame() {
    SceneObject* b = button.Get();
    SceneObject* p = panel.Get();
    if (!b || !p) return;
    const bool shown = !RemoveAdsPanel::removeAds && !p->ActiveSelf();
    if (b->ActiveSelf() != shown) b->SetActive(shown);
  }
};

Ref<Profile> profileRef;
Ref<PlayerProfile> formRef;
Ref<AvatarSelectionManager> pickerRef;

/// A card of the start-up road: pushed right like the other wide cards while the MREC shows in the top left corner,
/// in the middle while it does not.
SceneObject& Card(SceneObject& parent, const std::string& name, const std::string& title, Vec2 size) {
  SceneObject& card = TitledCard(parent, name, title, size, kWideCardOffset);
  card.Add<MakesRoomForMrec>().pushed = kWideCardOffset;
  return card;
}

/// The cross in a card's top-right corner, which the back key also presses: every profile screen can be left as it
/// stands, with what was already chosen kept.
Button& CloseCross(SceneObject& card, const std::string& name, std::function<void()> close) {
  Button& cross = MakeButton(card, name, "", ButtonStyle::Icon, {1, 1}, {-80, -80}, {96, 96},
                             static_cast<int>(Icon::Close));
  cross.Owner().Add<BackButton>();
  OnClick(cross, std::move(close));
  return cross;
}

/// A labelled text field; `name` names the field, its texts are "Text" and "Placeholder".
InputField& Field(SceneObject& parent, const std::string& name, const std::string& label, Vec2 at, float width,
                  const std::string& hint) {
  AddLabel(parent, name + "Label", label, kCenter, kCenter, {at.x - width / 2 - 110, at.y}, {200, 60}, kBodySize,
           TextAnchor::MiddleRight)
      .color = Rgba(palette::kUiTextMuted);
  SceneObject& field = Element(name, parent, kCenter, kCenter, at, {width, 92});
  Panel(field, Opaque(palette::kUiPanelLight));
  InputField& input = field.Add<InputField>();
  Text& typed = AddLabel(field, "Text", "", {0, 0}, {1, 1}, {0, 0}, {-48, 0}, kBodySize, TextAnchor::MiddleLeft);
  Text& placeholder =
      AddLabel(field, "Placeholder", hint, {0, 0}, {1, 1}, {0, 0}, {-48, 0}, kBodySize, TextAnchor::MiddleLeft);
  placeholder.color = Rgba(palette::kUiTextMuted);
  input.textComponent = typed;
  input.placeholder = placeholder;
  input.characterLimit = 16;
  return input;
}

/// A check badge in the top-right corner of a picture: the selection mark.
SceneObject& CheckMark(SceneObject& parent, const char* name, float size) {
  SceneObject& mark = Element(name, parent, {1, 1}, {1, 1}, {-size * 0.12f, -size * 0.12f}, {size * 0.38f, size * 0.38f});
  Image& disc = mark.Add<Image>();
  disc.sprite = CircleSprite();
  disc.color = Rgba(palette::kUiPositive);
  disc.raycastTarget = false;
  AddIcon(mark, "Check", Icon::Check, kCenter, {0, 0}, size * 0.26f).raycastTarget = false;
  return mark;
}

/// An avatar button: its own image is the portrait; child 0 the selection mark, child 1 the lock.
Button& AvatarTile(SceneObject& parent, int index, Vec2 at, float size) {
  SceneObject& tile = Element(fmt::format("Avatar{}", index), parent, kCenter, kCenter, at, {size, size});
  Image& image = tile.Add<Image>();
  image.preserveAspect = true;
  Button& b = tile.Add<Button>();
  CheckMark(tile, "Selected", size);
  SceneObject& lock = Fill("Lock", tile);
  Image& shade = lock.Add<Image>();
  shade.sprite = CircleSprite();
  shade.color = {0, 0, 0, 0.55f};
  shade.raycastTarget = false;
  AddIcon(lock, "LockIcon", Icon::Lock, kCenter, {0, 6}, size * 0.36f).raycastTarget = false;
  AddLabel(lock, "AdTag", "AD", {0.5f, 0}, {0.5f, 0}, {0, size * 0.16f}, {size * 0.5f, size * 0.2f}, kCaptionSize,
           TextAnchor::MiddleCenter)
      .color = Rgba(palette::kUiStar);
  return b;
}

}  // namespace

void BuildProfilePanel(SceneObject& canvas, UIMenu& menu) {
  std::vector<std::shared_ptr<const Sprite>> portraits = AvatarPortraits();
  menu.avatars = portraits;
  SceneObject& panel = Fill("ProfilePanel", canvas);
  panel.SetActive(false);
  Veil(panel, "ProfileVeil");

  // The first page: eight portraits, the first free and each other one unlocked by a video.
  SceneObject& avatarPage = Fill("AvatarPage", panel);
  SceneObject& avatarCard = Card(avatarPage, "AvatarCard", "Choose your avatar", {1180, 720});
  AddLabel(avatarCard, "Hint", "Locked faces open with a short video.", {0, 1}, {1, 1}, {0, -130}, {-80, 50},
           kCaptionSize, TextAnchor::MiddleCenter)
      .color = Rgba(palette::kUiTextMuted);
  std::vector<Ref<Button>> avatarButtons;
  for (int i = 0; i < static_cast<int>(portraits.size()); ++i) {
    Vec2 at{(i % 4 - 1.5f) * 210, i < 4 ? 100.0f : -110.0f};
    avatarButtons.push_back(Ref<Button>(&AvatarTile(avatarCard, i, at, 176)));
  }
  Button& confirm = MakeButton(avatarCard, "ConfirmAvatarButton", "Next", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                               {420, kButtonHeight}, static_cast<int>(Icon::Check));
  menu.AvataradText = AdLabel(confirm.Owner());

  // The second page: name, age and country.
  SceneObject& formPage = Fill("ProfileForm", panel);
  SceneObject& formCard = Card(formPage, "ProfileCard", "Your profile", {1180, 760});
  InputField& name = Field(formCard, "NameField", "Name", {110, 170}, 620, "");
  InputField& age = Field(formCard, "AgeField", "Age", {-140, 50}, 120, "");
  age.contentType = ContentType::IntegerNumber;
  age.characterLimit = 3;
  std::vector<std::shared_ptr<const Sprite>> flagPictures = CountryFlags();
  // The flags start where the fields do, under a label that lines up with theirs.
  constexpr float kFieldsLeft = -200, kFlagsRow = -80, kFlagGap = 16;
  constexpr Vec2 kFlag{96, 64};
  AddLabel(formCard, "CountryLabel", "Country", kCenter, kCenter, {kFieldsLeft - 110, kFlagsRow}, {200, 60}, kBodySize,
           TextAnchor::MiddleRight)
      .color = Rgba(palette::kUiTextMuted);
  std::vector<Ref<Button>> flagButtons;
  for (int i = 0; i < static_cast<int>(flagPictures.size()); ++i) {
    SceneObject& flag = Element(fmt::format("Flag{}", i), formCard, kCenter, kCenter,
                                {kFieldsLeft + kFlag.x / 2 + static_cast<float>(i) * (kFlag.x + kFlagGap), kFlagsRow},
                                kFlag);
    // The mark: a bar under the flag, as a child draws over its parent's own picture.
    SceneObject& mark = Element("Selected", flag, {0.5f, 0}, {0.5f, 0}, {0, -14}, {kFlag.x, 10});
    Panel(mark, Rgba(palette::kUiAccent)).raycastTarget = false;
    flag.Add<Image>();
    flagButtons.push_back(Ref<Button>(&flag.Add<Button>()));
  }
  Button& save = MakeButton(formCard, "SaveProfileButton", "Save", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                            {420, kButtonHeight}, static_cast<int>(Icon::Check));
  menu.profileadText = AdLabel(save.Owner());
  // Each choice is stored as it is made, so leaving keeps it: the menu shows it at once.
  Ref<UIMenu> menuRef(menu);
  Ref<SceneObject> panelRef(panel);
  auto leave = [menuRef, panelRef] {
    if (SceneObject* o = panelRef.Get()) o->SetActive(false);
    AdsManager::HideMrec();
    if (UIMenu* m = menuRef.Get()) {
      m->UpdateProfile();
      m->SetMenuPanelActive(true);
    }
    if (MenuProfileManager* badge = SceneObject::FindOfType<MenuProfileManager>(true)) badge->UpdateProfileUI();
  };
  CloseCross(avatarCard, "CloseAvatarPage", leave);
  CloseCross(formCard, "CloseProfileForm", leave);

  Profile& profile = panel.Add<Profile>();
  profile.menu = menu;
  profile.avatarPanel = avatarPage;
  profile.profilePanel = formPage;
  profile.playerNameField = name;
  profile.ageField = age;
  profile.avatars = portraits;
  profile.avatarButtons = avatarButtons;
  profile.flags = flagPictures;
  profile.flagButtons = flagButtons;
  profileRef = profile;
  Ref<Profile> p(profile);
  name.onValueChanged.Add(nullptr, 0, [p](std::string text) {
    if (Profile* x = p.Get()) x->OnInputChange(text);
  });
  age.onValueChanged.Add(nullptr, 0, [p](std::string text) {
    if (Profile* x = p.Get()) x->OnAgeInputChange(text);
  });
  OnClick(confirm, p, &Profile::SaveAvatar);
  OnClick(save, p, &Profile::SaveProfile);
  menu.profilePnel = panel;
}

void BuildPlayerProfileScreens(SceneObject& canvas, SceneObject& mainPanel, UIMenu& menu) {
  (void)menu;
  std::vector<std::shared_ptr<const Sprite>> portraits = AvatarPortraits();
  // The badge, in the top bar left of the wallet counters: the bottom edge is the banner's.
  SceneObject& badge = Element("PlayerBadge", mainPanel, {1, 1}, {1, 1}, {-kMargin - 562, -kMargin + 8}, {400, 110},
                               {1, 1});
  Panel(badge);
  Button& openPicker = badge.Add<Button>();
  SceneObject& avatar = Element("BadgeAvatar", badge, {0, 0.5f}, {0, 0.5f}, {20, 0}, {84, 84}, {0, 0.5f});
  Image& avatarImage = avatar.Add<Image>();
  avatarImage.raycastTarget = false;
  avatarImage.preserveAspect = true;
  Text& badgeName = AddLabel(badge, "BadgeName", "", {0, 0}, {1, 1}, {60, 14}, {-140, -40}, kBodySize,
                             TextAnchor::MiddleLeft);
  badgeName.face = FontFace::Bold;
  badgeName.raycastTarget = false;
  // What a tap on the badge does: the look picker, then the player's details.
  AddLabel(badge, "BadgeHint", "Change your look", {0, 0}, {1, 0}, {60, 26}, {-140, 36}, kCaptionSize,
           TextAnchor::MiddleLeft)
      .color = Rgba(palette::kUiTextMuted);

  // The picker.
  SceneObject& pickerPanel = Fill("AvatarPickerPanel", canvas);
  Veil(pickerPanel, "PickerVeil");
  SceneObject& pickerCard = Card(pickerPanel, "PickerCard", "Pick your look", {1180, 700});
  std::vector<Ref<SceneObject>> avatarObjects;
  std::vector<Image*> avatarImages;
  const int kPickable = 6;
  for (int i = 0; i < kPickable; ++i) {
    SceneObject& tile = Element(fmt::format("PickAvatar{}", i), pickerCard, kCenter, kCenter,
                                {(i % 3 - 1.0f) * 210, i < 3 ? 125.0f : -65.0f}, {164, 164});
    Image& image = tile.Add<Image>();
    image.sprite = portraits[static_cast<size_t>(i + 2) % portraits.size()];
    image.preserveAspect = true;
    CheckMark(tile, "SelectedAvatar", 164);
    avatarObjects.push_back(Ref<SceneObject>(tile));
  }
  Button& confirm = MakeButton(pickerCard, "ConfirmPickButton", "Confirm", ButtonStyle::Primary, {0.5f, 0}, {0, 80},
                               {420, kButtonHeight}, static_cast<int>(Icon::Check));
  // Leaving stores nothing: a pick counts only once confirmed.
  Ref<SceneObject> pickerRefObject(pickerPanel);
  CloseCross(pickerCard, "ClosePicker", [pickerRefObject] {
    if (SceneObject* o = pickerRefObject.Get()) o->SetActive(false);
    AdsManager::HideMrec();
  });
  pickerPanel.SetActive(false);

  // The form.
  SceneObject& formPanel = Fill("PlayerFormPanel", canvas);
  Veil(formPanel, "PlayerFormVeil");
  SceneObject& formCard = Card(formPanel, "PlayerFormCard", "Player details", {1180, 700});
  InputField& name = Field(formCard, "PlayerNameInput", "Name", {110, 150}, 620, "Your name");
  InputField& age = Field(formCard, "PlayerAgeInput", "Age", {-140, 30}, 120, "Age");
  age.characterLimit = 3;
  AddLabel(formCard, "GenderLabel", "Gender", kCenter, kCenter, {-420, -90}, {200, 60}, kBodySize,
           TextAnchor::MiddleRight)
      .color = Rgba(palette::kUiTextMuted);
  Button& previous = MakeButton(formCard, "PreviousGender", "", ButtonStyle::Icon, kCenter, {-250, -90}, {84, 84},
                                static_cast<int>(Icon::Play));
  previous.Owner().transform.SetLocalRotation(QuatFromEuler({0, 0, 180}));
  Text& gender = AddLabel(formCard, "GenderText", "", kCenter, kCenter, {-60, -90}, {280, 70}, kHeadingSize,
                          TextAnchor::MiddleCenter);
  gender.face = FontFace::Bold;
  Button& next = MakeButton(formCard, "NextGender", "", ButtonStyle::Icon, kCenter, {130, -90}, {84, 84},
                            static_cast<int>(Icon::Play));
  Button& save = MakeButton(formCard, "SavePlayerFormButton", "Save", ButtonStyle::Primary, {0.5f, 0}, {0, 80},
                            {420, kButtonHeight}, static_cast<int>(Icon::Check));
  // Leaving the details unsaved keeps the stored ones.
  Ref<SceneObject> formRefObject(formPanel);
  CloseCross(formCard, "ClosePlayerForm", [formRefObject] {
    if (SceneObject* o = formRefObject.Get()) o->SetActive(false);
    AdsManager::HideMrec();
  });
  formPanel.SetActive(false);

  // The rules: the picker's own object carries it, so it starts when first opened.
  AvatarSelectionManager& picker = pickerPanel.Add<AvatarSelectionManager>();
  picker.avatarParents = avatarObjects;
  picker.avatarpanel = pickerPanel;
  picker.profilepanel = formPanel;
  picker.OnCreate();  // the avatars were set after the component was made
  for (int i = 0; i < kPickable; ++i) {
    AvatarButton& b = avatarObjects[static_cast<size_t>(i)]->Add<AvatarButton>();
    b.index = i;
    b.manager = picker;
  }
  PlayerProfile& form = formPanel.Add<PlayerProfile>();
  form.nameInput = name;
  form.ageInput = age;
  form.genderText = gender;
  form.profilerpanel = formPanel;
  MenuProfileManager& badgeManager = badge.Add<MenuProfileManager>();
  badgeManager.playerNameText = badgeName;
  badgeManager.avatarDisplayImage = avatarImage;
  badgeManager.defaultAvatarSprite = IconSprite(Icon::Star);
  badgeManager.avatarManager = picker;
  badgeManager.UpdateProfileUI();
  formRef = form;
  pickerRef = picker;

  Ref<SceneObject> pickerObject(pickerPanel);
  OnClick(openPicker, [pickerObject] {
    if (SceneObject* o = pickerObject.Get()) o->SetActive(true);
  });
  Ref<AvatarSelectionManager> pk(picker);
  OnClick(confirm, pk, &AvatarSelectionManager::ConfirmAvatar);
  Ref<PlayerProfile> f(form);
  OnClick(previous, f, &PlayerProfile::PreviousGender);
  OnClick(next, f, &PlayerProfile::NextGender);
  OnClick(save, f, &PlayerProfile::SaveProfile);
}

void BuildRemoveAdsPanel(SceneObject& mainPanel, UIMenu& menu) {
  // Top centre under the player's badge: the one place clear of the menu's columns from 4:3 to 20:9.
  SceneObject& panel = Element("RemoveAdsPanel", mainPanel, {0.5f, 1}, {0.5f, 1}, {0, -170}, {520, 150}, {0.5f, 1});
  panel.SetActive(false);
  SceneObject& offer = Fill("RemoveAdsOffer", panel);
  Panel(offer, Opaque(palette::Hex(0x2A2233)));
  // The offer in plain words: the count on its button is of these videos.
  AddLabel(offer, "RemoveAdsTitle", "No video ads till you quit",
           {0, 1}, {1, 1}, {-30, -34}, {-100, 50}, kBodySize, TextAnchor::MiddleCenter)
      .face = FontFace::Bold;
  Button& watch = MakeButton(offer, "RemoveAdsButton", "Watch AD", ButtonStyle::Primary, {0.5f, 0}, {-36, 52},
                             {380, 76}, static_cast<int>(Icon::Play));
  Text& count = *watch.Owner().FindDeep("Label")->Get<Text>();
  Button& close = MakeButton(offer, "CloseRemoveAds", "", ButtonStyle::Icon, {1, 0.5f}, {-50, 0}, {76, 76},
                             static_cast<int>(Icon::Close));
  RemoveAdsPanel& rules = panel.Add<RemoveAdsPanel>();
  rules.removeAdsCountText = count;
  rules.removeAdsPanel = offer;
  menu.removeadPanel = panel;
  Ref<RemoveAdsPanel> r(rules);
  OnClick(watch, r, &RemoveAdsPanel::ShowRewardedForRemoveAds);
  OnClick(close, r, &RemoveAdsPanel::Close);
  // Left of the rating star, under the wallet.
  constexpr float kGap = 20;
  Button& open = MakeButton(mainPanel, "OpenRemoveAdsButton", "", ButtonStyle::Icon, {1, 1},
                            {-kMargin - kTopBarHeight * 1.5f - kGap, -kMargin - kTopBarHeight - kGap - kTopBarHeight / 2},
                            {kTopBarHeight, kTopBarHeight}, kGlyphNoVideo);
  Ref<UIMenu> m(menu);
  OnClick(open, [m] {
    if (UIMenu* x = m.Get()) x->openRemovead();
  });
  RemoveAdsOpener& opener = mainPanel.Add<RemoveAdsOpener>();
  opener.button = open.Owner();
  opener.panel = panel;
}

void SetProfileCovers(SceneObject& black) {
  if (Profile* p = profileRef.Get()) p->blackscrene = black;
  if (PlayerProfile* f = formRef.Get()) f->blackscrene = black;
  if (AvatarSelectionManager* a = pickerRef.Get()) a->blackscrene = black;
}

}  // namespace bay::content
