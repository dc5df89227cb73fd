#include "content/scenes/flow_screens.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/art/textures.h"
#include "content/ui/theme.h"
#include "hud/menus/back_button.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/settings/settings.h"
#include "hud/values/player_info_display.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"
#include "runtime/flow/splash_image_fade_switcher.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay::flow_screens {

using namespace theme;

namespace {

constexpr palette::Srgb kBackdropBand = palette::Hex(0x18202A);

/// The island's pictures, one for each mood.
const std::vector<std::shared_ptr<const Sprite>>& Postcards() {
  static const std::vector<std::shared_ptr<const Sprite>> all = [] {
    std::vector<std::shared_ptr<const Sprite>> made;
    for (auto [mood, name] : {std::pair{textures::Postcard::Dusk, "postcard_dusk"},
                              std::pair{textures::Postcard::Beach, "postcard_beach"},
                              std::pair{textures::Postcard::Night, "postcard_night"}})
      made.push_back(Sprite::FromImage(std::make_shared<ImageData>(textures::MakePostcard(mood)), {}, 1, name));
    return made;
  }();
  return all;
}

constexpr float kYesNoWordsTop = 36;      ///< The question's words start this far under the card's top.
constexpr float kYesNoWordsBottom = 188;  ///< They end this far over its bottom, as far over the buttons.
constexpr float kYesNoHeaderHeight = 70;

}  // namespace

void EnsurePlayerValues() {
  if (!PlayerInfoManager::Instance()) SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
  Settings::ApplyStored();
}

void PostcardBackground(SceneObject& parent) {
  SceneObject& picture = Fill("Picture", parent);
  Image& image = picture.Add<Image>();
  image.raycastTarget = false;
  SplashImageFadeSwitcher& switcher = picture.Add<SplashImageFadeSwitcher>();
  switcher.loadingImage = image;
  switcher.backgroundSprites = Postcards();
  SceneObject& shade = Fill("Shade", parent);
  Image& dark = shade.Add<Image>();
  dark.color = Vec4(0, 0, 0, 0.45f);
  dark.raycastTarget = false;
}

void Backdrop(SceneObject& canvas) {
  SceneObject& back = Fill("Backdrop", canvas);
  back.Add<Image>().color = Rgba(kBackdrop);
  SceneObject& band = Element("Band", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, -40}, {900, 2600});
  band.Add<Image>().color = Rgba(kBackdropBand);
  band.transform.SetLocalRotation(QuatFromEuler({0, 0, -24}));
  SceneObject& glow = Element("Accent", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {780, -40}, {26, 2600});
  glow.Add<Image>().color = Rgba(palette::kUiAccent);
  glow.transform.SetLocalRotation(QuatFromEuler({0, 0, -24}));
}

SceneObject& WordMark(SceneObject& parent, Vec2 anchor, Vec2 position, float size, Vec2 pivot) {
  SceneObject& mark = Element("WordMark", parent, anchor, anchor, position, {size * 6.2f, size * 1.5f}, pivot);
  Text& t = Label(mark, "BAYLINE", size, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  t.raycastTarget = false;
  SceneObject& line = Element("Underline", mark, {0.5f, 0}, {0.5f, 0}, {0, -size * 0.05f}, {size * 2.2f, size * 0.09f});
  Panel(line, Rgba(palette::kUiAccent)).raycastTarget = false;
  return mark;
}

void YesNoPanel(SceneObject& owner) {
  SceneObject& canvas = MakeCanvas("ModalCanvas", kModalSortOrder);
  (void)owner;
  UniversalYesNoPanel& panel = canvas.Add<UniversalYesNoPanel>();
  // The pointer is free for the answer, also over play. The question holds the keys: the screen under it stays in
  // place, and a shortcut of its HUD would open a screen beneath the question that outlives the answer.
  SceneObject& content = OverPlayPanel("YesNoContent", canvas, "Veil");
  SceneObject& dialog = Element("Dialog", content, kCenter, kCenter, {0, 0}, {940, 440});
  Panel(dialog);
  // The header and the message stand in a column over the buttons: a question without a header has its message in
  // the middle of the whole column rather than under an empty line.
  SceneObject& words = Element("Words", dialog, {0, 0}, {1, 1}, {0, (kYesNoWordsBottom - kYesNoWordsTop) / 2},
                               {-100, -(kYesNoWordsTop + kYesNoWordsBottom)});
  VerticalLayoutGroup& column = words.Add<VerticalLayoutGroup>();
  column.childForceExpandWidth = true;
  SceneObject& header = Element("Header", words, kCenter, kCenter, {0, 0}, {0, kYesNoHeaderHeight});
  LayoutElement& headerSize = header.Add<LayoutElement>();
  headerSize.minHeight = headerSize.preferredHeight = kYesNoHeaderHeight;
  headerSize.flexibleHeight = 0;
  Text& headerText = Label(header, "", kHeadingSize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  // Three lines fit between the header and the buttons.
  SceneObject& message = Element("Message", words, kCenter, kCenter, {0, 0}, {0, 0});
  message.Add<LayoutElement>().flexibleHeight = 1;
  Text& messageText = Label(message, "", kHeadingSize * 0.85f);
  Button& yes = MakeButton(dialog, "YesButton", "Yes", ButtonStyle::Primary, {0.5f, 0}, {170, 100},
                           {300, kButtonHeight}, static_cast<int>(Icon::Check));
  Button& no = MakeButton(dialog, "NoButton", "No", ButtonStyle::Secondary, {0.5f, 0}, {-170, 100},
                          {300, kButtonHeight}, static_cast<int>(Icon::Close));
  no.Owner().Add<BackButton>();  // the back key declines
  // At a keyboard Enter accepts, as the cap on the button says.
  yes.Owner().Add<KeyShortcut>(Key::Enter);
  KeyCap(yes.Owner(), "Enter");
  Ref<UniversalYesNoPanel> handle(panel);
  OnClick(yes, handle, &UniversalYesNoPanel::YesClick);
  OnClick(no, handle, &UniversalYesNoPanel::NoClick);
  panel.Content = content;
  panel.HeaderContent = header;
  panel.HeaderText = headerText;
  panel.MessageText = messageText;
  panel.YesButton = yes;
  content.SetActive(false);
}

SceneObject& LoadingCover(SceneObject& parent, const std::string& name, Image*& bar) {
  SceneObject& cover = Fill(name, parent);
  cover.Add<Image>().color = Rgba(kBackdrop);
  PostcardBackground(cover);
  WordMark(cover, kCenter, {0, 120}, kTitleSize * 1.3f, kCenter);
  AddLabel(cover, "Caption", "Loading the city…", kCenter, kCenter, {0, -30}, {900, 60}, kBodySize).color =
      Rgba(palette::kUiTextMuted);
  bar = &MakeBar(cover, "LoadingBar", kCenter, {0, -110}, {900, 34}, Rgba(palette::kUiAccent));
  bar->SetFillAmount(0);
  return cover;
}

void BindWallet(SceneObject& bar) {
  for (auto [value, name] :
       {std::pair{PlayerInfoType::Money, "MoneyText"}, std::pair{PlayerInfoType::Gems, "GemsText"}}) {
    SceneObject* t = bar.FindDeep(name);
    if (!t) continue;
    auto& d = t->Add<PlayerIntInfoDisplay>();
    d.InfoType = value;
    d.TextLink = t->Get<Text>();
  }
}

}  // namespace bay::flow_screens
