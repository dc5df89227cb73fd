#include "content/scenes/flow_scenes.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/scenes/flow_screens.h"
#include "content/services/services_objects.h"
#include "content/ui/theme.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/image.h"
#include "runtime/flow/load_scene_manager.h"
#include "runtime/session/sync_stored_data.h"

namespace bay {
namespace {

using namespace theme;
using namespace flow_screens;

/// The layout of the stored progress; a new value carries old progress over once at the next launch.
constexpr const char* kStoredDataVersion = "bayline-1";

constexpr float kSplashBarSeconds = 3;

}  // namespace

void BuildSplashScene(Scene&) {
  EnsurePlayerValues();
  // The services live from the splash on: the ads object keeps itself, its overlay and the main-thread queue.
  services_content::BuildAdsObject();
  SceneObject& flow = SceneObject::Create("SplashFlow");
  flow.Add<SplashManager>();
  flow.Add<LoadSceneManager>();
  // Progress stored under an older layout is carried over once, money and experience one for one.
  SyncStoredData& sync = flow.Add<SyncStoredData>();
  sync.work = true;
  sync.VersionKey = kStoredDataVersion;
  sync.MoneyExchangeRate = 1;
  sync.ExpExchangeRate = 1;
  SceneObject& canvas = MakeCanvas("SplashCanvas");
  Backdrop(canvas);
  PostcardBackground(canvas);
  WordMark(canvas, kCenter, {0, 60}, kDisplaySize * 1.4f, kCenter);
  AddLabel(canvas, "Tagline", "An island city that never sleeps", kCenter, kCenter, {0, -90}, {1200, 60},
           kHeadingSize * 0.8f)
      .color = Rgba(palette::kUiTextMuted);
  Image& bar = MakeBar(canvas, "SplashBar", {0.5f, 0}, {0, 120}, {640, 14}, Rgba(palette::kUiAccent));
  bar.SetFillAmount(0);
  Ref<Image> fill(bar);
  Tween::Float(0, 1, kSplashBarSeconds,
               [fill](float f) {
                 if (Image* i = fill.Get()) i->SetFillAmount(f);
               })
      .SetEase(Ease::InOutQuad)
      .SetOwner(bar);
}


}  // namespace bay
