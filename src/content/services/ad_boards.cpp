#include "content/services/ad_boards.h"

#include <cmath>
#include <memory>

#include "camera_input/collision/view_probes.h"
#include "content/art/mesh_builder.h"
#include "content/art/textures.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/ui/theme.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "services/ads/native_ad_board.h"

namespace bay::services_content {

ImageData Poster(int size) {
  ImageData image = textures::Blank(size, size, palette::kUiAccent);
  ImageData star = textures::MakeIcon(textures::Icon::Star, size * 5 / 8);
  int off = (size - star.width) / 2;
  for (int y = 0; y < star.height; ++y)
    for (int x = 0; x < star.width; ++x) {
      const uint8_t* src = &star.pixels[static_cast<size_t>(y * star.width + x) * 4];
      uint8_t* dst = &image.pixels[static_cast<size_t>((y + off - size / 16) * size + x + off) * 4];
      float a = src[3] / 255.0f;
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(dst[c] * (1 - a) + 255 * a);
    }
  const palette::Srgb band = palette::kUiStar;
  for (int y = size * 13 / 16; y < size * 15 / 16; ++y)
    for (int x = size / 16; x < size * 15 / 16; ++x) {
      uint8_t* dst = &image.pixels[static_cast<size_t>(y * size + x) * 4];
      dst[0] = band.r;
      dst[1] = band.g;
      dst[2] = band.b;
    }
  return image;
}

namespace {

using theme::kCenter;

constexpr float kBoardSide = 3.2f;      ///< The square face (m).
constexpr float kBoardBottom = 2.8f;    ///< Above a walker's head (m).
constexpr float kPostSpread = 1.4f;     ///< Each post from the middle (m).
constexpr float kPostSide = 0.16f;      ///< A post's square section (m).
constexpr float kFrameDepth = 0.2f;     ///< The frame round the face, front to back (m).
constexpr Vec3 kBoardVolume{10, 3, 9};  ///< Before the face, where the player "sees" the board (m).

/// One face of the board: a textured quad just before the frame, seen from the board's forward side.
SceneObject& BoardFace(SceneObject& board, const char* name, ImageData image) {
  MeshBuilder b(name);
  b.SetUvScale(kBoardSide);
  float h = kBoardSide / 2, y = kBoardBottom + h, z = 0.12f;
  b.Quad({h, y + h, z}, {-h, y + h, z}, {-h, y - h, z}, {h, y - h, z});
  SceneObject& face = SceneObject::Create(name, &board);
  auto& r = face.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  auto m = Material::Create(Vec4(1), name);
  m->shading = Shading::Unlit;
  m->vertexColors = false;
  m->texture = Texture::Create(std::move(image));
  m->textureOffset = {0.5f, 0.5f - y / kBoardSide};
  r.SetMaterial(m);
  return face;
}

/// Watches the volume before the board's face: the player coming in lets the holder fetch, the player going out
/// starts the handler's re-arm; and shows the ad's big picture once the logo check lets it, else the blank space.
class AdBoardView : public Component {
 public:
  Ref<NativeAdHolder> holder;
  Ref<NativeAdExitHandler> exitHandler;
  Ref<CheckLogo> logo;
  Ref<SceneObject> blank, picture;

  void OnFrame() {
    bool in = HeroInside();
    if (in != heroInside) {
      heroInside = in;
      if (in && holder) holder->Fetch();
      if (!in && exitHandler) exitHandler->PlayerLeft();
    }
  }
  void OnLateFrame() {
    bool big = logo && logo->bigImgAlpha > 0.5f;
    if (picture && picture->ActiveSelf() != big) picture->SetActive(big);
    if (blank && blank->ActiveSelf() == big) blank->SetActive(!big);
  }

 private:
  bool HeroInside() const {
    PlayerManager* players = PlayerManager::Instance();
    Player* hero = players ? players->GetPlayer() : nullptr;
    if (!hero) return false;
    Vec3 local =
        Inverse(Owner().transform.Rotation()) * (hero->GetTransform().Position() - Owner().transform.Position());
    return std::fabs(local.x) <= kBoardVolume.x / 2 && local.y >= -1 && local.y <= kBoardVolume.y && local.z >= 0.5f &&
           local.z <= 0.5f + kBoardVolume.z;
  }
  bool heroInside = false;
};

/// A box of the board, at `at` in its frame, that only the camera's probes meet: they pass through it and fade the
/// whole board, its faces too.
void SeenThroughByTheViews(SceneObject& board, const Vec3& size, const Vec3& at) {
  SceneObject& shape = SceneObject::Create("ViewShape", &board);
  shape.layer = layers::kCameraOnly;
  TransparentCollision& seeThrough = shape.Add<TransparentCollision>();
  seeThrough.FadeTarget = board;
  seeThrough.FadesAlone = true;
  shape.Add<BoxCollider>(size, at);
}

/// A board on two posts facing `yaw`; the volume before its face fetches an ad as the player comes near. Built
/// switched off: the timed break's `SetAllImmersive` puts it up when the remote values allow.
SceneObject& AdBoard(const std::string& name, Vec2 at, float yaw) {
  SceneObject& board = SceneObject::Create(name);
  board.transform.SetPosition({at.x, 0, at.y});
  board.transform.SetRotation(QuatFromEuler({0, yaw, 0}));
  MeshBuilder frame(name);
  frame.SetColor(palette::kUiPanel);
  // The posts carry no colliders: the boards stand clear of the paths and stay out of the simulation. The views
  // see the posts and the frame alone, and fade the board while one stands between the eye and the hero: a post
  // an arm's length before the eye hid the hero behind it.
  const Vec3 post{kPostSide, kBoardBottom, kPostSide};
  const Vec3 panel{kBoardSide + 0.2f, kBoardSide + 0.2f, kFrameDepth};
  const Vec3 panelAt{0, kBoardBottom + kBoardSide / 2, 0};
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 postAt{side * kPostSpread, kBoardBottom / 2, 0};
    frame.Box({postAt}, post);
    SeenThroughByTheViews(board, post, postAt);
  }
  frame.Box({panelAt}, panel);
  SeenThroughByTheViews(board, panel, panelAt);
  auto& r = board.Add<MeshRenderer>();
  r.mesh = Mesh::Create(frame.Build());
  auto m = Material::Create(Vec4(1), name);
  r.SetMaterial(m);

  SceneObject& blank =
      BoardFace(board, "AdSpace", textures::RoundedPanel(128, 12, 6, palette::Hex(0xF4F4F6), palette::Hex(0xC9CED6)));
  SceneObject& picture = BoardFace(board, "BigPicture", Poster(256));
  picture.SetActive(false);

  // The ad's side of the board: the holder, its re-arm after the player left, and the logo check, which runs a wait
  // and so lives here, on an object that stays active, not on the picture that it hides.
  SceneObject& ad = SceneObject::Create("NativeAd", &board);
  NativeAdHolder& holder = ad.Add<NativeAdHolder>();
  NativeAdExitHandler& exitHandler = ad.Add<NativeAdExitHandler>();
  exitHandler.holder = holder;
  CheckLogo& logo = ad.Add<CheckLogo>();
  logo.nativeAdHolder = holder;
  AdBoardView& view = board.Add<AdBoardView>();
  view.holder = holder;
  view.exitHandler = exitHandler;
  view.logo = logo;
  view.blank = blank;
  view.picture = picture;
  board.SetActive(false);
  return board;
}


}  // namespace

/// Boards in the open places of the city, each facing the way people come: the park's stands on its diagonal path,
/// clear of the helicopter's pad in the middle of the lawn, and faces the corner where the path comes in. Each spot
/// is (x, yaw, z) from its place.
std::vector<Ref<SceneObject>> BuildAdBoards() {
  const CityPlan& plan = SharedCityPlan();
  std::vector<Ref<SceneObject>> boards;
  const std::pair<const char*, Vec3> spots[] = {{"Park", {12, 45, 12}}, {"Beach", {12, 0, 0}}};
  for (auto& [place, where] : spots)
    if (const Landmark* l = plan.FindLandmark(place))
      boards.push_back(AdBoard(std::string("AdBoard") + place, l->position + Vec2(where.x, where.z), where.y));
  return boards;
}

}  // namespace bay::services_content
