#pragma once
/// The service objects as the scenes hold them: the persistent ads object of the splash and the gameplay scene's help
/// offers, ad break and rate popup.

namespace bay {

class SceneObject;
struct AdsSettings;

namespace services_content {

/// The shipped device-tier template: one entry for every system version and the three tier blocks.
AdsSettings ShippedAdsSettings();
/// The persistent ads object; only the first copy lives.
SceneObject& BuildAdsObject();
/// Help offers, the timed ad break with its panels and the rate popup with its five stars; with the HUD's play
/// panel, also the free-money button beside its wallet.
SceneObject& BuildGameplayServices(SceneObject* hudPanel = nullptr);
/// The menu's rate button, top right under the wallet; it opens the star dialog until the player has rated.
void BuildMenuRateButton(SceneObject& menuPanel);

}  // namespace services_content
}  // namespace bay
