/*
 * Drives the main menu scene by switching panels and calling the ad and analytics services. On
 * start it returns if consent is stored, or else puts up the policy panel; agreeing stores the
 * consent and leads to the profile panel, directly or behind a timed loading cover. Other handlers
 * pass panel changes to the panel manager and ask for interstitials where a remote flag allows.
 * Callbacks that run later hold a Ref to the menu and check it, since the menu may be gone by
 * then.
 */
#include "hud/menus/ui_menu.h"

#include <fmt/format.h>

#include "economy/menu_profile/profile.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/flow/m_application.h"
#include "services/ads/ads_manager.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

namespace {

// An unset reference is passed over, so a scene may leave out panels or labels.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void Interstitial(bool flag, const char* placement) {
  if (flag) AdsManager::ShowInterstitilAd(placement, true);
}

}  // namespace

// The first menu created stays registered; a later one does not replace it, and OnDestroy clears
// the entry just for the menu that holds it.
void UIMenu::OnCreate() {
  if (!registered) registered = this;
  ShowAdLabels();
  UpdateProfile();
}

void UIMenu::OnDestroy() {
  if (registered.Get() == this) registered = nullptr;
}

bool UIMenu::PolicyAccepted() { return Preferences::GetInt(POLICY_ACCEPTED_KEY, 0) == 1; }

// Labels read the remote flags that also gate interstitials, such as Inter_setting here and in
// settingsButton; a flag changed in one place alone would make the label announce the wrong thing.
void UIMenu::ShowAdLabels() {
  using R = QuorvRemoteConfig;
  SetShown(policyadText, R::Intr_policy);
  SetShown(AvataradText, R::Inter_Avatar);
  SetShown(profileadText, R::Intr_profile);
  SetShown(settingadText, R::Inter_setting);
  SetShown(playadText, R::Inter_ply_btn);
  SetShown(outfitadText, R::Intr_chr_Cus_slct);
  SetShown(outfirText1, R::Intr_chr_Cus_slct);
}

void UIMenu::OnStart() {
  // Both settings are global, so a pause or a mute left from an earlier scene would otherwise
  // carry into the menu.
  Time::SetScale(1);
  AudioListener::SetVolume(1);
  if (PolicyAccepted()) return;
  RunConsentFlow();
}

void UIMenu::RunConsentFlow() {
  SetShown(policyPanel, true);
  SetShown(loadingscrene, false);
  SetShown(profilePnel, false);
  // The main panel waits behind the consent without the remove-ads offer: a player who has only just arrived has met
  // no ad to be rid of. The offer comes up with the menu after the first profile when an interstitial was asked for
  // on saving it, and after the player card's form is saved; the menu's no-video button brings it at any time.
  SetShown(mainpanel, false);
  AdsManager::ShowMrec("Privacy_mrec");
  AdsManager::ShowBanner();
}

void UIMenu::policyIAgree() {
  // Consent is saved before anything else, so quitting during the loading cover does not bring the
  // question back.
  Preferences::SetInt(POLICY_ACCEPTED_KEY, 1);
  Preferences::Save();
  if (QuorvRemoteConfig::Intr_policy) {
    SetShown(blackscrene, true);
    Ref<UIMenu> self(*this);
    // The cover starts first and the interstitial is requested while it runs; the profile step
    // waits for the callback, five seconds later.
    ShowFakeLoading(
        [self] {
          UIMenu* m = self.Get();
          if (!m) return;
          SetShown(m->policyPanel, false);
          SetShown(m->blackscrene, false);
          SetShown(m->profilePnel, true);
          AdsManager::HideMrec();
        },
        kPolicyLoadingSeconds);
    AdsManager::ShowInterstitilAd("Intr_policy", true);
  } else {
    AdsManager::HideMrec();
    SetShown(policyPanel, false);
    SetShown(profilePnel, true);
  }
}

void UIMenu::UpdateProfile() {
  if (Image* image = avatarImage.Get(); image && !avatars.empty()) {
    int index = Profile::SelectedAvatar();
    // A stored index beyond the pictures (a profile of an older build, a damaged value) shows the first one.
    if (index < 0 || index >= static_cast<int>(avatars.size())) index = 0;
    image->sprite = avatars[static_cast<size_t>(index)];
  }
  if (Text* name = playerNameText.Get()) name->text = Profile::ShownName();
}

void UIMenu::SetMenuPanelActive(bool active) {
  SetShown(mainpanel, active);
  SetShown(removeadPanel, true);
}

void UIMenu::ShowFakeLoading(std::function<void()> onComplete, float time) {
  AdsManager::ShowMrec("Mrec");
  SetShown(loadingscrene, true);
  Ref<UIMenu> self(*this);
  Ref<Image> bar = loadingFill;
  if (Image* b = bar.Get()) b->SetFillAmount(0);
  // The tween runs in real time, so the bar fills even at time scale 0. onComplete is called
  // whether or not self still resolves, so a callback that touches the menu must hold and check
  // its own Ref, as policyIAgree does.
  Tween::Float(0, 1, time,
               [bar](float f) {
                 if (Image* b = bar.Get()) b->SetFillAmount(f);
               })
      .SetRealTime(true)
      .SetOwner(*this)
      .OnComplete([self, onComplete = std::move(onComplete)] {
        if (UIMenu* m = self.Get()) SetShown(m->loadingscrene, false);
        // Hidden before onComplete runs, so an MREC the callback asks for is not taken down again.
        AdsManager::HideMrec();
        if (onComplete) onComplete();
      });
}

void UIMenu::BannerMrecForRateus(bool temp) {
  if (temp) AdsManager::HideMrec();
}

void UIMenu::InitMenu() {
  AdsManager::ShowBanner();
  AdsManager::HideMrec();
  AdsManager::ShowMrec("mrec_main_menu");
  if (RectTransform* r = menuUI.Get()) {
    r->SetAnchors({0, kMenuUiAnchorY}, {0, kMenuUiAnchorY});
    r->SetAnchoredPosition({kMenuUiX, kMenuUiY});
  }
}

void UIMenu::OpenCustomisation() {
  Interstitial(QuorvRemoteConfig::Inter_ply_btn, "Inter_ply_btn");
  SetShown(playerObj, true);
  if (MenuPanelManager* p = PanelManager.Get()) p->SwitchPanel(customizationPanel.Get());
}

void UIMenu::CloseCustomisation() {
  SetShown(playerObj, false);
  if (MenuPanelManager* p = PanelManager.Get()) p->SwitchPanel(menuPanel.Get());
}

void UIMenu::CustomisationNext(bool) {
  SetShown(playerObj, false);
  Interstitial(QuorvRemoteConfig::Intr_chr_Cus_slct, "Intr_chr_Cus_slct");
  AdsManager::ShowMrec("mrec_loading");
}

void UIMenu::SelectOutfit(int id) {
  // All cameras go off first, so at most one is left on; an id outside the list, such as 3 with
  // three cameras, leaves none.
  for (auto& cam : cams) SetShown(cam, false);
  if (id >= 0 && id < static_cast<int>(cams.size())) SetShown(cams[static_cast<size_t>(id)], true);
}

void UIMenu::PlayButton() {
  Interstitial(QuorvRemoteConfig::Inter_ply_btn, "Inter_ply_btn");
  AdsManager::SendFirebaseEevents("Play_Btn_Pressed");
  AdsManager::HideMrec();
  AdsManager::ShowBanner();
}

void UIMenu::StartNewGame() {
  UniversalYesNoPanel* q = UniversalYesNoPanel::Instance();
  if (!q) return;
  Ref<UIMenu> self(*this);
  q->DisplayOffer(
      "New Game", "Start a new game? All progress will be lost.",
      [self] {
        UIMenu* m = self.Get();
        if (!m) return;
        if (MenuPanelManager* p = m->PanelManager.Get()) {
          // Progress is cleared before onNewGameLoading runs, so the load it starts does not find
          // the old saves.
          p->ResetSaves();
          p->OpenPanel(m->LoadingPanel.Get());
        }
        SetShown(m->Background1, false);
        if (m->onNewGameLoading) m->onNewGameLoading();
      },
      nullptr, false);
}

void UIMenu::CloseApplication() {
  AdsManager::SendFirebaseEevents("Quit_Panel_Opened");
  AdsManager::ShowMrec("Quit_mrec");
  UniversalYesNoPanel* q = UniversalYesNoPanel::Instance();
  if (!q) return;
  Ref<UIMenu> self(*this);
  q->DisplayOffer("Are you sure you want to quit?", [self] {
    if (UIMenu* m = self.Get())
      if (MenuPanelManager* p = m->PanelManager.Get()) p->ExitApplication();
    AdsManager::SendFirebaseEevents("Quit_Yes_Pressed");
  });
}

// A toggle on the panel's own active flag: closing asks for the interstitial, opening shows just
// the MREC.
void UIMenu::settingsButton(SceneObject& gm) {
  if (gm.ActiveSelf()) {
    gm.SetActive(false);
    AdsManager::SendFirebaseEevents("Settings_Panel_Closed");
    Interstitial(QuorvRemoteConfig::Inter_setting, "Inter_setting");
    AdsManager::ShowBanner();
    AdsManager::HideMrec();
  } else {
    gm.SetActive(true);
    AdsManager::SendFirebaseEevents("Settings_Panel_Opened");
    AdsManager::ShowMrec("setting_mrec");
  }
}

void UIMenu::HandleEvents(const std::string& msg) { AdsManager::SendFirebaseEevents(msg); }

void UIMenu::OpenPrivacyLink() {
  AdsManager::SendFirebaseEevents("Open_Privacy_Link");
  if (!pplink.empty()) Application::OpenUrl(pplink);
}

void UIMenu::OpenMoreapps() {
  if (!moreGamesLink.empty()) Application::OpenUrl(moreGamesLink);
  AdsManager::SendFirebaseEevents("Open_MoreApps_Link");
}

void UIMenu::rateUsApp() {
  if (!storeAddress.empty())
    Application::OpenUrl(fmt::format("{}/store/apps/details?id={}", storeAddress, applicationId));
  AdsManager::SendFirebaseEevents("RateUs_App_Link");
}

void UIMenu::openprofilepanel() {
  AdsManager::ShowMrec("Privacy_mrec");
  SetShown(profilePnel, true);
}

void UIMenu::openRemovead() { SetShown(removeadPanel, true); }

// Consumes the Levels request: the state goes back to None, so the next entry to the menu opens as
// usual. A state other than Levels is left alone.
void MenuPreSetter::OnCreate() {
  Time::SetScale(1);
  if (MApplication::MenuState() != Constants::MenuState::Levels) return;
  // The member of the same name hides the class in this scope, hence the bay:: qualifier.
  if (bay::MenuPanelManager* p = MenuPanelManager.Get()) p->FirstOpen = LevelsPanel;
  MApplication::SetMenuState(Constants::MenuState::None);
}

}  // namespace bay
