#include "economy/menu_profile/profile.h"

#include <charconv>

#include <fmt/format.h>

#include "economy/menu_profile/player_profile.h"
#include "hud/menus/ui_menu.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "services/ads/ads_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

SceneObject* ChildOf(Button& b, int index) {
  Transform& t = b.Owner().transform;
  return index < t.ChildCount() ? &t.Children()[static_cast<size_t>(index)]->Owner() : nullptr;
}

/// Shows the first child of every button only on button `index`.
void MarkOnly(const std::vector<Ref<Button>>& buttons, int index) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (Button* b = buttons[i].Get())
      if (SceneObject* mark = ChildOf(*b, 0)) mark->SetActive(static_cast<int>(i) == index);
}

void ShowPlaceholder(InputField* field, const std::string& text) {
  if (!field) return;
  if (Text* p = field->placeholder.Get()) p->text = text;
}

}  // namespace

std::string Profile::PlayerName() { return Preferences::GetString("PlayerName", kDefaultName); }
std::string Profile::ShownName() {
  std::string typed = Preferences::GetString("PlayerName", "");
  if (!typed.empty()) return typed;
  return Preferences::GetString(PlayerProfile::NAME_KEY, PlayerProfile::kDefaultName);
}
void Profile::SetPlayerName(std::string_view name) { Preferences::SetString("PlayerName", name); }
int Profile::playerAge() { return Preferences::GetInt("playerAge", 0); }
void Profile::SetPlayerAge(int age) { Preferences::SetInt("playerAge", age); }
int Profile::SelectedCountry() { return Preferences::GetInt("SelectedCountry", 0); }
void Profile::SetSelectedCountry(int index) { Preferences::SetInt("SelectedCountry", index); }
int Profile::SelectedAvatar() { return Preferences::GetInt("SelectedAvatar", 0); }
void Profile::SetSelectedAvatar(int index) { Preferences::SetInt("SelectedAvatar", index); }

bool Profile::IsAvatarUnlocked(int index) { return GetBoolValue(fmt::format("AvatarUnlocked_{}", index), index == 0); }
void Profile::UnlockAvatar(int index) { SetBoolValue(fmt::format("AvatarUnlocked_{}", index), true); }
void Profile::SetBoolValue(std::string_view key, bool value) { Preferences::SetInt(key, value ? 1 : 0); }
bool Profile::GetBoolValue(std::string_view key, bool defaultValue) {
  return Preferences::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void Profile::OnEnable() {
  SetShown(avatarPanel, true);
  SetShown(profilePanel, false);
  // Until the player has typed one, the default shows as the grey hint: typing then starts a fresh name rather
  // than adding to "user name".
  std::string name = PlayerName();
  if (InputField* f = playerNameField.Get()) {
    f->SetTextWithoutNotify(Preferences::HasKey("PlayerName") ? name : "");
    ShowPlaceholder(f, name);
  }
  std::string age = std::to_string(playerAge());
  if (InputField* f = ageField.Get()) {
    f->SetTextWithoutNotify(Preferences::HasKey("playerAge") ? age : "");
    ShowPlaceholder(f, age);
  }
  SetCountry(SelectedCountry());
  UpdateAvatarUI();
  // A stored avatar that is gone or still locked (written by an older build) opens on the free one rather than
  // asking for a view the moment the panel opens.
  int avatar = SelectedAvatar();
  if (avatar < 0 || avatar >= static_cast<int>(avatarButtons.size()) || !IsAvatarUnlocked(avatar)) avatar = 0;
  SetAvatar(avatar);
  CacheButtons();
  skipAvatarAD = false;
}

void Profile::CacheButtons() {
  Ref<Profile> self(*this);
  for (size_t i = 0; i < flagButtons.size(); ++i) {
    Button* b = flagButtons[i].Get();
    if (!b) continue;
    if (Image* image = b->Owner().Get<Image>(); image && i < flags.size()) image->sprite = flags[i];
    b->onClick.Clear();
    int index = static_cast<int>(i);
    b->onClick.Add(this, 0, [self, index] {
      if (Profile* p = self.Get()) p->SetCountry(index);
    });
  }
  for (size_t i = 0; i < avatarButtons.size(); ++i) {
    Button* b = avatarButtons[i].Get();
    if (!b) continue;
    if (Image* image = b->Owner().Get<Image>(); image && i < avatars.size()) image->sprite = avatars[i];
    b->onClick.Clear();
    int index = static_cast<int>(i);
    b->onClick.Add(this, 0, [self, index] {
      if (Profile* p = self.Get()) p->SetAvatar(index);
    });
  }
}

void Profile::SetCountry(int index) {
  MarkOnly(flagButtons, index);
  SetSelectedCountry(index);
}

void Profile::UpdateAvatarUI() {
  for (size_t i = 0; i < avatarButtons.size(); ++i) {
    Button* b = avatarButtons[i].Get();
    if (!b || b->Owner().ChildCount() < 2) continue;
    if (SceneObject* lock = ChildOf(*b, 1)) lock->SetActive(!IsAvatarUnlocked(static_cast<int>(i)));
  }
}

void Profile::SetAvatar(int index) {
  if (!IsAvatarUnlocked(index)) {
    UnlockAvatarAd(index);
    return;
  }
  MarkOnly(avatarButtons, index);
  SetSelectedAvatar(index);
}

void Profile::UnlockAvatarAd(int index) {
  Ref<Profile> self(*this);
  AdsManager::ShowRewardedAd("Unclock_avatar", [self, index] {
    Profile* p = self.Get();
    if (!p) return;
    p->skipAvatarAD = true;
    UnlockAvatar(index);
    // A face paid for with a video is kept even if the game goes before the profile is saved.
    Preferences::Save();
    p->UpdateAvatarUI();
    p->SetAvatar(index);
    p->ShowForm();
  });
}

void Profile::ShowForm() {
  SetShown(avatarPanel, false);
  SetShown(profilePanel, true);
  AdsManager::ShowMrec("Profile");
  // A player who never typed a name finds the name field taking the keyboard: a tap made while the page was still
  // on its way (the loading card before it) is not needed before typing.
  if (!Preferences::HasKey("PlayerName"))
    if (InputField* f = playerNameField.Get(); f && f->Owner().ActiveInHierarchy()) f->ActivateInputField();
}

void Profile::OnInputChange(const std::string& name) {
  InputField* f = playerNameField.Get();
  ShowPlaceholder(f, f ? f->GetText() : name);
  SetPlayerName(f ? f->GetText() : name);
}

void Profile::OnAgeInputChange(const std::string& age) {
  InputField* f = ageField.Get();
  const std::string& text = f ? f->GetText() : age;
  ShowPlaceholder(f, text);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) SetPlayerAge(value);
}

void Profile::SaveAvatar() {
  if (!QuorvRemoteConfig::Inter_Avatar || skipAvatarAD) {
    ShowForm();
    return;
  }
  SetShown(blackscrene, true);
  Ref<Profile> self(*this);
  auto done = [self] {
    Profile* p = self.Get();
    if (!p) return;
    SetShown(p->blackscrene, false);
    p->ShowForm();
  };
  if (UIMenu* m = menu.Get())
    m->ShowFakeLoading(done, kFakeLoadingSeconds);
  else
    done();
  AdsManager::ShowInterstitilAd("Intr_avatar", true);
}

void Profile::SaveProfile() {
  Preferences::Save();
  UIMenu* m = menu.Get();
  if (m) m->UpdateProfile();
  // The badge falls back on this name until its own form is saved, and stays shown over this panel.
  if (MenuProfileManager* badge = SceneObject::FindOfType<MenuProfileManager>(true)) badge->UpdateProfileUI();
  if (!QuorvRemoteConfig::Intr_profile) {
    Owner().SetActive(false);
    if (m) SetShown(m->mainpanel, true);
    AdsManager::HideMrec();
    return;
  }
  SetShown(blackscrene, true);
  Ref<Profile> self(*this);
  Ref<UIMenu> menuRef = menu;
  auto done = [self, menuRef] {
    Profile* p = self.Get();
    if (!p) return;
    SetShown(p->blackscrene, false);
    p->Owner().SetActive(false);
    AdsManager::HideMrec();
    if (UIMenu* x = menuRef.Get()) x->SetMenuPanelActive(true);
  };
  if (m)
    m->ShowFakeLoading(done, kFakeLoadingSeconds);
  else
    done();
  AdsManager::ShowInterstitilAd("Intr_profile", true);
}

}  // namespace bay
