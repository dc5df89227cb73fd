/*
 * Stores a player's name, age, gender and avatar in preferences and shows the name and avatar on a
 * menu badge. The picker marks a choice in memory and writes it on confirmation, then opens the
 * form; saving the form leads back to the main menu. Both steps either switch panels at once or,
 * when their remote flag is on, do so behind a black screen after a fake loading with an
 * interstitial requested. The badge holds no copy of the profile but reads the preferences again
 * on each update, so values must be written before it is refreshed.
 */
#include "economy/menu_profile/player_profile.h"

#include <fmt/format.h>

#include "hud/menus/ui_menu.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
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

MenuProfileManager* Badge() { return SceneObject::FindOfType<MenuProfileManager>(true); }

/// Runs `done` after the menu's fake loading, or at once when the scene has no menu.
void AfterFakeLoading(std::function<void()> done, float seconds) {
  // With a menu, `done` is handed over to it; without one, `done` has already run when this
  // returns. Callers must therefore finish their own setup before calling.
  if (UIMenu* m = UIMenu::instance())
    m->ShowFakeLoading(std::move(done), seconds);
  else
    done();
}

/// The badge's name: its own once saved; before that the name typed on the first-run profile, so the menu never
/// shows two names for one player; the placeholder only when neither was given.
std::string BadgeName() {
  if (Preferences::HasKey(PlayerProfile::NAME_KEY))
    return Preferences::GetString(PlayerProfile::NAME_KEY, PlayerProfile::kDefaultName);
  std::string firstRun = Preferences::GetString("PlayerName", "");
  return firstRun.empty() ? PlayerProfile::kDefaultName : firstRun;
}

/// The form's age: its own once saved, else the one given on the first-run profile, else the default.
std::string FormAge() {
  if (Preferences::HasKey(PlayerProfile::AGE_KEY))
    return Preferences::GetString(PlayerProfile::AGE_KEY, PlayerProfile::kDefaultAge);
  int firstRun = Preferences::GetInt("playerAge", 0);
  // Zero or a negative number counts as no age given, so 0 yields the default and 25 yields "25".
  return firstRun > 0 ? std::to_string(firstRun) : PlayerProfile::kDefaultAge;
}

void ShowMainMenu() {
  if (UIMenu* m = UIMenu::instance()) m->SetMenuPanelActive(true);
}

}  // namespace

// --- The form ---

void PlayerProfile::OnStart() {
  LoadProfile();
  if (InputField* age = ageInput.Get()) age->contentType = ContentType::IntegerNumber;
  AdsManager::ShowMrec("mrec");
}

void PlayerProfile::LoadProfile() {
  if (InputField* f = nameInput.Get()) f->SetTextWithoutNotify(BadgeName());
  if (InputField* f = ageInput.Get()) f->SetTextWithoutNotify(FormAge());
  genderIndex = Preferences::GetInt(GENDER_KEY, 0);
  // A stored gender beyond the names (a damaged value) reads as the first.
  if (genderIndex < 0 || genderIndex >= static_cast<int>(genders.size())) genderIndex = 0;
  ShowGender();
}

void PlayerProfile::ShowGender() {
  // The check also covers an empty `genders` list, where index 0 is out of range and the label
  // keeps its text.
  if (Text* t = genderText.Get(); t && genderIndex >= 0 && genderIndex < static_cast<int>(genders.size()))
    t->text = genders[static_cast<size_t>(genderIndex)];
}

void PlayerProfile::NextGender() {
  if (genders.empty()) return;
  // The remainder wraps the end to the start: with two names, index 1 gives (1 + 1) % 2 = 0.
  genderIndex = (genderIndex + 1) % static_cast<int>(genders.size());
  ShowGender();
}

void PlayerProfile::PreviousGender() {
  if (genders.empty()) return;
  // Stepping back from 0 goes to the last name, so with two names 0 becomes 1.
  genderIndex = genderIndex - 1 < 0 ? static_cast<int>(genders.size()) - 1 : genderIndex - 1;
  ShowGender();
}

void PlayerProfile::SaveProfile() {
  std::string name = nameInput ? nameInput->GetText() : "";
  std::string age = ageInput ? ageInput->GetText() : "";
  // An empty field is stored as the default. From then on the key exists, so `BadgeName` and
  // `FormAge` no longer fall back on the first-run values.
  if (name.empty()) name = kDefaultName;
  if (age.empty()) age = kDefaultAge;
  Preferences::SetString(NAME_KEY, name);
  Preferences::SetString(AGE_KEY, age);
  Preferences::SetInt(GENDER_KEY, genderIndex);
  Preferences::Save();
  std::string gender =
      genderIndex >= 0 && genderIndex < static_cast<int>(genders.size()) ? genders[static_cast<size_t>(genderIndex)]
                                                                          : "";
  Log::Info("Profile Saved: {}, Age: {}, Gender: {}", name, age, gender);
  // The menu's card shows this name while the first profile has none of its own.
  if (UIMenu* m = UIMenu::instance()) m->UpdateProfile();
  if (MenuProfileManager* badge = Badge()) {
    badge->Owner().SetActive(true);
    badge->UpdateProfileUI();
  }
  if (QuorvRemoteConfig::Intr_profile) {
    // The black screen goes up before `AfterFakeLoading`, because without a menu the callback
    // hides it at once; in the reverse order it would stay up.
    SetShown(blackscrene, true);
    // The callback may run later, so it holds a `Ref` and does nothing if the form is gone by
    // then.
    Ref<PlayerProfile> self(*this);
    AfterFakeLoading(
        [self] {
          PlayerProfile* p = self.Get();
          if (!p) return;
          SetShown(p->profilerpanel, false);
          SetShown(p->blackscrene, false);
          ShowMainMenu();
        },
        kFakeLoadingSeconds);
    AdsManager::ShowInterstitilAd("Intr_profile", true);
    return;
  }
  AdsManager::HideMrec();
  SetShown(profilerpanel, false);
  ShowMainMenu();
  if (MenuProfileManager* badge = Badge()) badge->UpdateProfileUI();
}

// --- The picker ---

void AvatarSelectionManager::OnCreate() {
  // Marks are collected here because `OnStart` already needs them to show the stored choice.
  selectedIndicators.clear();
  for (const Ref<SceneObject>& avatar : avatarParents) {
    SceneObject* mark = nullptr;
    if (SceneObject* a = avatar.Get())
      for (Transform* child : a->transform.Children())
        if (child->Owner().Name() == "SelectedAvatar") {
          mark = &child->Owner();
          break;
        }
    // An avatar without a mark still adds an empty entry, which keeps both lists aligned by index
    // for `ShowMark`.
    selectedIndicators.push_back(Ref<SceneObject>(mark));
  }
}

void AvatarSelectionManager::OnStart() {
  LoadSavedAvatar();
  if (selectedIndex == -1 && !avatarParents.empty()) SelectAvatar(0);
  AdsManager::ShowMrec("mrec");
}

void AvatarSelectionManager::ShowMark(int index) {
  for (size_t i = 0; i < selectedIndicators.size(); ++i)
    if (SceneObject* mark = selectedIndicators[i].Get()) mark->SetActive(static_cast<int>(i) == index);
}

void AvatarSelectionManager::LoadSavedAvatar() {
  selectedIndex = Preferences::HasKey(AVATAR_KEY) ? Preferences::GetInt(AVATAR_KEY, 0) : 0;
  // A stored avatar that is no longer offered reads as the first.
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(avatarParents.size())) selectedIndex = 0;
  ShowMark(selectedIndex);
}

void AvatarSelectionManager::SelectAvatar(int index) {
  double now = Time::Now();
  // Presses that follow too closely are dropped: with a delay of 0.1, one at 10.05 after one at
  // 10.00 is ignored, one at 10.20 passes.
  if (now - lastClickTime < clickDelay) return;
  lastClickTime = now;
  if (index < 0 || index >= static_cast<int>(avatarParents.size())) return;
  ShowMark(index);
  // The pick is only held here; `ConfirmAvatar` writes it to the preferences.
  selectedIndex = index;
}

void AvatarSelectionManager::ConfirmAvatar() {
  // -1 means nothing was loaded or picked yet, and the first avatar is stored instead.
  if (selectedIndex == -1) selectedIndex = 0;
  Preferences::SetInt(AVATAR_KEY, selectedIndex);
  Preferences::Save();
  Log::Info("Avatar confirmed: {}", selectedIndex);
  if (MenuProfileManager* badge = Badge()) badge->UpdateProfileUI();
  if (QuorvRemoteConfig::Inter_Avatar) {
    SetShown(blackscrene, true);
    Ref<AvatarSelectionManager> self(*this);
    AfterFakeLoading(
        [self] {
          AvatarSelectionManager* a = self.Get();
          if (!a) return;
          SetShown(a->avatarpanel, false);
          SetShown(a->blackscrene, false);
          SetShown(a->profilepanel, true);
        },
        kFakeLoadingSeconds);
    AdsManager::ShowInterstitilAd("Inter_Avatar", true);
    return;
  }
  AdsManager::HideMrec();
  SetShown(avatarpanel, false);
  SetShown(profilepanel, true);
}

void AvatarButton::OnPointerDown(PointerEvent&) {
  if (AvatarSelectionManager* m = manager.Get()) m->SelectAvatar(index);
}

// --- The badge ---

void MenuProfileManager::UpdateProfileUI() {
  if (Text* t = playerNameText.Get()) t->text = BadgeName();
  Image* display = avatarDisplayImage.Get();
  if (!display) return;
  // This key must stay the same string as the picker's `AVATAR_KEY`, which `ConfirmAvatar` writes.
  // With nothing stored, -1 fails the range check below and the default sprite is shown.
  int index = Preferences::GetInt(AVATAR_KEY, -1);
  AvatarSelectionManager* picker = avatarManager.Get();
  if (index >= 0 && picker && index < static_cast<int>(picker->avatarParents.size())) {
    SceneObject* avatar = picker->avatarParents[static_cast<size_t>(index)].Get();
    Image* image = avatar ? avatar->Get<Image>() : nullptr;
    // The picture is taken from the picker's own avatar object, so an entry that is gone or has no
    // image falls back to the default sprite.
    display->sprite = image ? image->sprite : defaultAvatarSprite;
    return;
  }
  display->sprite = defaultAvatarSprite;
}

}  // namespace bay
