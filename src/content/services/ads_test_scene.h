#pragma once
/// The ads test scene: the services of the splash, the debug harness with its buttons and the house ads.

namespace bay::services_content {

/// Registers the scene "AdsTest" with the house ads, the stand-alone banner, the waiting panel and the harness.
void RegisterAdsTestScene();

}  // namespace bay::services_content
