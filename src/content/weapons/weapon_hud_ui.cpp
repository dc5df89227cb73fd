#include "content/weapons/weapon_hud_ui.h"

#include <cmath>
#include <fmt/format.h>

#include "camera_input/touch/touch_widgets.h"
#include "combat/controller/weapon_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "combat/weapons/weapon_wheel.h"
#include "content/ui/theme.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay::content {

namespace {

using theme::Rgba;

constexpr float kWheelRadius = 230;
constexpr float kSlotSize = 170;
constexpr Vec2 kFireButtonAt{-480, 150};  ///< Left of the jump and sprint buttons (from the bottom right).
constexpr float kFireButtonSize = 170;
constexpr Vec2 kWeaponButtonAt{-130, -190};  ///< Below the wallet (from the top right).
constexpr Vec2 kWeaponButtonSize{200, 130};

void Clicked(Button& b, std::function<void()> handler) { b.authoredClick.Add(nullptr, 0, std::move(handler)); }

/// A flat square ring: the frame a chosen slot wears.
std::shared_ptr<ImageData> SelectedFrame() {
  constexpr int n = 64, edge = 5;
  auto img = std::make_shared<ImageData>();
  img->width = img->height = n;
  img->pixels.assign(n * n * 4, 0);
  const palette::Srgb c = palette::kUiAccent;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (x < edge || y < edge || x >= n - edge || y >= n - edge) {
        uint8_t* p = &img->pixels[size_t(y * n + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
  return img;
}

SceneObject& BuildWheel(SceneObject& game, WeaponController& weapons) {
  SceneObject& wheel = theme::Fill("WeaponWheel", game);
  theme::Veil(wheel);
  wheel.Add<ChooseWeaponPanel>();
  SceneObject& ring = theme::Element("Slots", wheel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
  const auto frame = SelectedFrame();
  const size_t count = weapons.WeaponSet.Slots.size();
  for (size_t i = 0; i < count; ++i) {
    float a = static_cast<float>(i) / static_cast<float>(count) * 2 * kPi;
    Vec2 at{std::sin(a) * kWheelRadius, std::cos(a) * kWheelRadius};
    SceneObject& slot = theme::Element(fmt::format("WeaponSlot{}", i), ring, {0.5f, 0.5f}, {0.5f, 0.5f}, at,
                                       {kSlotSize, kSlotSize});
    Image& back = theme::Panel(slot, Rgba(palette::kUiPanelLight));
    slot.Add<Button>();
    SceneObject& frameObj = theme::Fill("Frame", slot);
    Image& frameImage = frameObj.Add<Image>();
    frameImage.raycastTarget = false;
    SceneObject& iconObj = theme::Fill("Icon", slot, 24);
    Image& icon = iconObj.Add<Image>();
    icon.raycastTarget = false;
    SceneObject& mark = theme::Fill("Empty", slot);
    theme::Label(mark, "Empty", theme::kBodySize * 0.7f, TextAnchor::MiddleCenter, Rgba(palette::kUiDisabled));
    auto& helper = slot.Add<UIWeaponHelper>();
    helper.RelatedSlotIndex = static_cast<int>(i);
    helper.ButtonIcon = &frameImage;
    helper.WeaponIcon = &icon;
    helper.WaterMark = &mark;
    helper.SelectedFrame = frame;
    (void)back;
  }
  Button& close = theme::MakeButton(wheel, "CloseWheel", "Close", theme::ButtonStyle::Secondary, {0.5f, 0.5f},
                                    {0, -kWheelRadius - 190}, {260, 90});
  close.Owner().Add<KeyShortcut>(Key::Escape);
  Ref<ChooseWeaponPanel> panel(wheel.Get<ChooseWeaponPanel>());
  Clicked(close, [panel] {
    if (ChooseWeaponPanel* p = panel.Get()) p->ClosePanel();
  });
  wheel.SetActive(false);
  return wheel;
}

}  // namespace

void BuildWeaponHud(SceneObject& characterPanel, SceneObject& game, WeaponController& weapons, WeaponManager* manager) {
  SceneObject& fire = theme::Element("Fire", characterPanel, {1, 0}, {1, 0}, kFireButtonAt,
                                     {kFireButtonSize, kFireButtonSize});
  Image& fireBack = fire.Add<Image>();
  fireBack.color = Vec4(0.75f, 0.2f, 0.15f, 0.6f);
  theme::Label(fire, "FIRE", theme::kBodySize);
  auto& fireButton = fire.Add<VirtualButton>("Fire");
  // With a gun in hand the same thumb aims and fires.
  fireButton.AlsoPressed = {"Aim"};
  fire.Add<KeyShortcut>(Key::X);

  SceneObject& current = theme::Element("WeaponButton", characterPanel, {1, 1}, {1, 1}, kWeaponButtonAt,
                                        kWeaponButtonSize);
  theme::Panel(current, Rgba(palette::kUiPanel));
  Button& open = current.Add<Button>();
  current.Add<KeyShortcut>(Key::Tab);
  SceneObject& iconObj = theme::Element("WeaponImage", current, {0, 0}, {1, 1}, {0, 14}, {-30, -44});
  Image& icon = iconObj.Add<Image>();
  icon.raycastTarget = false;
  Text& ammo = theme::AddLabel(current, "AmmoText", "", {0, 0}, {1, 0}, {0, 22}, {0, 40}, theme::kBodySize * 0.75f);
  ammo.raycastTarget = false;
  weapons.WeaponImage = &icon;
  weapons.AmmoText = &ammo;
  ammo.Owner().SetActive(false);

  SceneObject& wheel = BuildWheel(game, weapons);
  Ref<ChooseWeaponPanel> panel(wheel.Get<ChooseWeaponPanel>());
  Clicked(open, [panel] {
    if (ChooseWeaponPanel* p = panel.Get()) p->OpenPanel();
  });
  if (manager) manager->chooseWeaponPanel = &wheel;
}

}  // namespace bay::content
