// The start-up road by input: splash, the first-run benchmark with its progress, the menu, play; the quality's
// caps in the city, the metro between two stations and the services' placeholders in play.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_driver.h"
#include "play/play_support.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "content/services/services_overlay.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "population/traffic/traffic_manager.h"
#include "platform/sdk/native_dialogs.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "platform/system/system_info.h"
#include "runtime/benchmark/performance_detecting.h"
#include "services/remote/quorv_remote_config.h"
#include "runtime/flow/load_scene_manager.h"
#include "runtime/flow/splash_image_fade_switcher.h"
#include "runtime/session/sync_stored_data.h"
#include "runtime/hub/game_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/background_music.h"
#include "platform/audio/audio_source.h"
#include "services/ads/ads_manager.h"
#include "services/offline/overlay_dialogs.h"

namespace bay {
namespace {

using play::ActiveScene;
// Here a text counts as shown once it is laid out, whether or not it takes a finger.
constexpr auto& Shows = play::OnScreen;
using play::TextOf;
using play::At;
using play::TapOrFail;

TEST(PlayRuntimeLaunch, FirstLaunchMeasuresTheDeviceOnceAndItsLevelSetsThePlay) {
  std::string profile = ::testing::TempDir() + "/play_launch_first-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);
  {
    GameDriver driver(At("Splash", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    auto* pictures = SceneObject::FindOfType<SplashImageFadeSwitcher>();
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->Switching()) << "the splash turns through its pictures";
    EXPECT_TRUE(Preferences::HasKey(SyncStoredData::VersionKeyHesh)) << "a fresh install keeps the layout's key";
    driver.Wait(2.5f);
    EXPECT_EQ(ActiveScene(), "Splash");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == PerformanceDetecting::kSceneName; }, 1.5f))
        << "a first launch goes to the benchmark";
    driver.Wait(2);
    std::string midway = TextOf("ProgressText");
    EXPECT_NE(midway, "0%");
    EXPECT_NE(midway, "100%") << "the bar runs while the tests do";
    EXPECT_TRUE(Shows("ProgressBar"));
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 20)) << "then the held-back menu";
    EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
    int level = QualityManager::QualityLevel();
    EXPECT_GE(level, QualityManager::LowQualityLevelIndex);
    EXPECT_LE(level, QualityManager::UltraQualityLevelIndex);

    driver.Step(2);
    // A first launch asks for consent and the profile before the menu.
    TapOrFail(driver, "I agree");
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("ConfirmAvatarButton"); }, 12));
    TapOrFail(driver, "ConfirmAvatarButton");
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 12));
    TapOrFail(driver, "SaveProfileButton");
    ASSERT_TRUE(driver.WaitUntil([] { return !Shows("SaveProfileButton"); }, 12));
    driver.Step(2);
    ASSERT_NE(BackgroundMusic::Instance(), nullptr);
    AudioSource* music = BackgroundMusic::Instance()->GetAudioSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying()) << "the menu has its music";
    const auto& clips = BackgroundMusic::Instance()->Clips;
    EXPECT_NE(std::find(clips.begin(), clips.end(), music->clip), clips.end()) << "a menu clip";
    TapOrFail(driver, "Play");
    const double tapped = Time::Now();
    driver.Step(2);
    SceneObject* cover = SceneObject::Find("LoadingPanel");
    EXPECT_TRUE(cover && cover->ActiveInHierarchy()) << "the loading bar runs";
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 8));
    EXPECT_NEAR(Time::Now() - tapped, 4.0, 0.5) << "after its 4 s";
    driver.Step(3);
    EXPECT_EQ(QualityManager::EngineQualityLevel(), level) << "the measured level draws the city";
    TrafficManager* traffic = TrafficManager::TryInstance();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->MaxCountVehicles, QualityManager::CountVehicles());
    EXPECT_EQ(traffic->MaxCountPedestrians, QualityManager::CountPedestrians());
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->Characters.Get(), &PlayerInteractionsManager::Instance()->Owner())
        << "the hub holds the hero";
    EXPECT_TRUE(AdsManager::Instance()) << "the splash's ads object lives on in play";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  {
    GameDriver driver(At("Splash", profile));
    ASSERT_TRUE(driver.Boot());
    bool benchmarked = false;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
          benchmarked |= ActiveScene() == PerformanceDetecting::kSceneName;
          return ActiveScene() == "Menu";
        },
        30));  // the splash's app-open ad answers on the wall clock, so the game time it takes varies
    EXPECT_FALSE(benchmarked) << "a later launch skips the benchmark";
    EXPECT_EQ(Preferences::GetInt(SplashManager::kLaunchKey, 0), 2);
    driver.Step(2);
    ASSERT_NE(BackgroundMusic::Instance(), nullptr) << "the menu of a later launch has its music too";
    AudioSource* music = BackgroundMusic::Instance()->GetAudioSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  std::filesystem::remove_all(profile);
}

TEST(PlayRuntimeLaunch, TheNameTypedOnTheFirstProfileShowsOnTheMenuCardAndTheBadgeAndAfterARestart) {
  GameDriver probe;  // only for a profile folder that outlives the first launch
  std::string profile = probe.ProfileDir();
  // Full-screen placeholders on the way are closed as a player closes them.
  auto closeAnyAd = [](GameDriver& driver, float within) {
    if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, within)) TapOrFail(driver, "Close");
    driver.Step(2);
  };
  {
    GameDriver driver(At("Splash", profile));
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);  // a device measured before
    closeAnyAd(driver, 12);
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
    driver.Step(2);
    TapOrFail(driver, "I agree");
    closeAnyAd(driver, 3);
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("ConfirmAvatarButton"); }, 12));
    // The avatar page shows no MREC and keeps no room for one: its card stands in the middle. The form's page
    // shows one in the top left corner, and its card stands clear of it.
    auto card = [](const char* name) { return SceneObject::Find(name, true)->Get<RectTransform>()->ScreenRect(); };
    const float middle = static_cast<float>(Ui::Current()->ScreenSize().x) / 2;
    driver.Step(2);
    ASSERT_FALSE(ServicesOverlayView::MrecOnShow());
    EXPECT_NEAR(card("AvatarCard").x + card("AvatarCard").width / 2, middle, 1) << "the avatar card is centred";
    TapOrFail(driver, "ConfirmAvatarButton");
    closeAnyAd(driver, 3);
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 12));
    driver.Step(2);
    if (std::optional<Rect> ad = ServicesOverlayView::MrecOnShow()) {
      Rect form = card("ProfileCard");
      EXPECT_GE(form.x, ad->x + ad->width) << "the form's card clears the MREC";
    } else {
      ADD_FAILURE() << "the form's page shows the MREC";
    }
    TapOrFail(driver, "NameField");
    driver.Step();
    Input::Current()->InjectText("Mara");
    driver.Step(2);
    TapOrFail(driver, "SaveProfileButton");
    closeAnyAd(driver, 3);
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("Play"); }, 12));
    driver.Step(2);
    EXPECT_EQ(TextOf("PlayerName"), "Mara") << "the card by the avatar";
    EXPECT_EQ(TextOf("BadgeName"), "Mara") << "the badge by the wallet, whose own form was never saved";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  GameDriver again(At("Splash", profile));
  ASSERT_TRUE(again.Boot());
  closeAnyAd(again, 12);
  ASSERT_TRUE(again.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
  again.Step(3);
  EXPECT_EQ(TextOf("PlayerName"), "Mara");
  EXPECT_EQ(TextOf("BadgeName"), "Mara");
}

// With the avatar's interstitial switched on, the form comes after a loading card, on which a tap meant for the name
// field lands: the name field of a player who never typed a name already takes the keyboard when the form comes.
// The interstitial itself is kept away (as after the remove-ads offer), so that no tap on its close button takes the
// keyboard from the field before the typing.
TEST(PlayRuntimeLaunch, AfterTheAvatarsLoadingCardTheFirstFormTakesTypingAtOnce) {
  struct SwitchBack {
    bool saved = QuorvRemoteConfig::Inter_Avatar;
    ~SwitchBack() {
      QuorvRemoteConfig::Inter_Avatar = saved;
      RemoveAdsPanel::removeAds = false;
    }
  } switchBack;
  GameDriver driver(At("Splash"));
  ASSERT_TRUE(driver.Boot());
  RemoveAdsPanel::removeAds = true;  // after the launch, which puts it back
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  auto closeAnyAd = [&driver](float within) {
    if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, within)) TapOrFail(driver, "Close");
    driver.Step(2);
  };
  closeAnyAd(12);
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
  driver.Step(2);
  QuorvRemoteConfig::Inter_Avatar = true;
  TapOrFail(driver, "I agree");
  closeAnyAd(3);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("ConfirmAvatarButton"); }, 12));
  TapOrFail(driver, "ConfirmAvatarButton");
  driver.Wait(1);
  ASSERT_FALSE(Shows("SaveProfileButton")) << "the loading card comes first";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 12));
  closeAnyAd(3);
  Input::Current()->InjectText("Mara");
  driver.Step(2);
  EXPECT_EQ(Preferences::GetString("PlayerName", ""), "Mara") << "typed with no tap on the field";
  TapOrFail(driver, "SaveProfileButton");
  closeAnyAd(3);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("Play"); }, 12));
  EXPECT_FALSE(Input::Current()->TextFocus()) << "the keyboard is let go with the form";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayRuntimeLaunch, TheMenuSettingsRunTheDeviceTestAgainAndComeBackToTheMenu) {
  GameDriver driver(At("Game"));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);  // accepted on an earlier launch, so the menu asks nothing
  driver.Wait(1);
  TapOrFail(driver, "PauseButton");
  driver.Wait(0.3f);
  TapOrFail(driver, "HomeButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("PlayButton"); }, 20));
  TapOrFail(driver, "SettingsButton");
  driver.Wait(0.3f);
  QualityManager::SetQualityLevel(0);  // a level the test never picks
  TapOrFail(driver, "Test device");
  driver.Wait(0.3f);
  EXPECT_TRUE(Shows("DeviceTestCover")) << "a cover shows while the test loads";
  EXPECT_EQ(ActiveScene(), "Menu");
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == PerformanceDetecting::kSceneName; }, 5));
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 20)) << "back in the menu when it ends";
  driver.Step(2);
  EXPECT_TRUE(Shows("PlayButton")) << "the menu opens as before";
  EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
  EXPECT_GE(QualityManager::QualityLevel(), QualityManager::LowQualityLevelIndex)
      << "the measure picks the level again";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A second game started on a profile that another game has open tells the player that it saves nothing, and
// saves nothing.
TEST(PlayRuntimeLaunch, ASecondGameOnAnOpenProfileSaysItKeepsNothing) {
  std::string profile = ::testing::TempDir() + "/play_launch_twice-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);
  int release[2], opened[2];
  ASSERT_EQ(::pipe(release), 0);
  ASSERT_EQ(::pipe(opened), 0);
  pid_t first = ::fork();
  if (first == 0) {
    // The first game: holds the profile until told to quit.
    char c = 0;
    if (!Preferences::Open(profile) || ::write(opened[1], "o", 1) != 1 || ::read(release[0], &c, 1) != 1) ::_exit(2);
    Preferences::Close();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(opened[0], &c, 1), 1);
  {
    GameDriver driver(At("Splash", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    auto* dialogs = dynamic_cast<OverlayDialogs*>(SdkRegistry::Get<NativeDialogs>());
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NE(dialogs->CurrentToast(), nullptr);
    EXPECT_NE(dialogs->CurrentToast()->find("nothing played here will be saved"), std::string::npos);
    driver.Wait(8);  // the splash's launch count and the benchmark's verdict, kept in memory
  }
  ASSERT_EQ(::write(release[1], "q", 1), 1);
  int status = 0;
  ::waitpid(first, &status, 0);
  for (int* p : {release, opened}) ::close(p[0]), ::close(p[1]);
  ASSERT_TRUE(Preferences::Open(profile));
  EXPECT_FALSE(Preferences::HasKey("FirstTimeADCheck"));
  Preferences::Close();
  std::filesystem::remove_all(profile);
}

TEST(PlayRuntimeLaunch, ADeviceShortOfMemoryIsToldSoAndPlaysOnAnyway) {
  GameDriver driver(At(PerformanceDetecting::kSceneName));
  ASSERT_TRUE(driver.Boot());
  struct Memory {
    int was = SystemInfo::SystemMemoryMb();
    ~Memory() { SystemInfo::SetSystemMemoryMb(was); }
  } restore;
  SystemInfo::SetSystemMemoryMb(500);  // before the screen starts measuring
  driver.Step(3);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("Play anyway"); }, 2)) << "too little memory ends the test at once";
  EXPECT_NE(TextOf("Message").find("less memory"), std::string::npos) << TextOf("Message");
  EXPECT_FALSE(Shows("Tuning the graphics to your device…")) << "the progress's caption is not left under the card";
  play::ShotIfAsked(driver, "benchmark_memory");
  EXPECT_FALSE(PerformanceDetecting::PerformanceDetected());
  driver.Wait(2);
  EXPECT_EQ(ActiveScene(), PerformanceDetecting::kSceneName) << "the menu waits for the choice";
  TapOrFail(driver, "Play anyway");
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 5));
  EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayRuntimeLaunch, LowQualityCapsTrafficAtThreeAndThree) {
  GameDriver driver(At("Game"));
  ASSERT_TRUE(driver.Boot());
  QualityManager::ChangeQuality(QualityLvls::Low, true);
  driver.Step(2);
  TrafficManager* traffic = TrafficManager::TryInstance();
  ASSERT_NE(traffic, nullptr);
  EXPECT_EQ(traffic->MaxCountVehicles, 3);
  EXPECT_EQ(traffic->MaxCountPedestrians, 3);
  QualityManager::ChangeQuality(QualityLvls::High, true);
  driver.Step(12);
  EXPECT_EQ(traffic->MaxCountVehicles, 3) << "High keeps the stored counts";
  EXPECT_EQ(QualityManager::EngineQualityLevel(), QualityManager::HighQualityLevelIndex);
}

TEST(PlayRuntimeLaunch, MetroRidesBetweenStationsFromTheHud) {
  GameDriver driver(At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  ASSERT_TRUE(MetroManager::InstanceExists());
  MetroManager& metro = MetroManager::Instance();
  ASSERT_GE(metro.Metros.size(), 2u) << "stations stand in the city";
  EXPECT_FALSE(Shows("MetroButton"));

  Metro& from = *metro.Metros[0].Get();
  Metro& to = *metro.Metros[1].Get();
  SceneObject& hero = PlayerInteractionsManager::Instance()->Owner();
  hero.transform.SetPosition(from.EnterPoint->transform.Position());
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -3.0f);  // one star
  driver.Step(3);
  ASSERT_TRUE(Shows("MetroButton")) << "reaching a station offers the way down";
  TapOrFail(driver, "MetroButton");
  // The hero walks down the stairs first.
  EXPECT_TRUE(driver.WaitUntil([] { return Shows("MetroMap"); }, 10));
  EXPECT_EQ(Time::Scale(), 0) << "the map pauses the game";
  EXPECT_EQ(FactionsManager::WantedStars(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police)), 0)
      << "one star is lost in the metro";

  auto tint = [](Metro& m) { return m.MetroMark->Get<Image>()->color; };
  EXPECT_EQ(tint(from), MetroPanel::kCurrentTint) << "this station in yellow";
  std::string mark = "MetroMark" + to.Owner().name.substr(5);
  TapOrFail(driver, mark);
  driver.Step(30);
  EXPECT_EQ(metro.TerminusMetro.Get(), &to);
  EXPECT_EQ(tint(from), MetroPanel::kCurrentTint) << "this station stays yellow";
  EXPECT_GT(tint(to).z, 0.4f) << "the chosen one pulses between white and green, never the current's yellow";
  EXPECT_NE(to.MetroMark->transform.LocalScale().x, 1.0f) << "the destination pulses while paused";
  driver.Step(20);  // near the pulse's peak
  SceneObject* nameObject = to.MetroMark->Parent()->FindChild("MetroName" + to.Owner().name.substr(5));
  ASSERT_NE(nameObject, nullptr) << "each mark has its name";
  const RectTransform& nameBox = *nameObject->Get<RectTransform>();
  const Rect swollen = to.MetroMark->Get<RectTransform>()->ScreenRect(), label = nameBox.ScreenRect();
  const float pixelsPerUnit = label.height / nameBox.LocalRect().height;
  const float glyphsHalf = nameObject->Get<Text>()->fontSize * 0.5f * pixelsPerUnit;
  EXPECT_GT(std::abs(label.Center().y - swollen.Center().y) - swollen.height * 0.5f, glyphsHalf)
      << "the name keeps its size and place under the swollen mark";
  TapOrFail(driver, mark);
  driver.Step(3);
  EXPECT_FALSE(Shows("MetroMap"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(metro.CurrentMetro.Get(), &to);
  // He comes up at the other station and takes a few steps out onto the pavement.
  EXPECT_TRUE(driver.WaitUntil([&] { return !metro.InMetro; }, 10));
  EXPECT_LT(Distance(hero.transform.Position(), to.EnterPoint->transform.Position()), 4.0f);
  driver.Wait(1);
  EXPECT_GT(hero.transform.Position().y, -0.5f) << "he stands in the street";
  // He walks on: more than 7 m from the station (its own place, not the exit he came up at) its button goes within
  // the 2 s check.
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("MetroButton"); }, 3)) << "at the station he came up at";
  const Vec3 station = to.Owner().transform.Position();
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil(
      [&] { return Distance(hero.transform.Position(), station) > MetroManager::DistanceToDisableButton + 1; }, 8));
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(driver.WaitUntil([] { return !Shows("MetroButton"); }, 2.5f)) << "walking away hides the way down";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
