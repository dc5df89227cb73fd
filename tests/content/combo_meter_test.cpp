#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_driver.h"
#include "combat/combo/combo_manager.h"
#include "combat/weapons/weapon_name_list.h"
#include "content/scenes/scenes.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

// The kill-chain line names every weapon, power and vehicle on one readable line above its time bar: a long name
// never wraps onto a second line that runs into the bar.
TEST(ComboMeter, EveryNameItShowsFitsOnOneLineAboveTheBar) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  ComboManager* combos = ComboManager::Instance();
  ASSERT_TRUE(combos && combos->ComboMeterText);
  Text& line = *combos->ComboMeterText;
  std::vector<std::string> names;
  for (const auto& [value, name] : kWeaponNameListNames) names.emplace_back(name);
  for (const char* vehicle : {"Helicopter", "MechSpider", "Motorbike", "PoliceCar", "Hatchback", "Vehicle"})
    names.emplace_back(vehicle);
  for (const std::string& name : names) {
    combos->UpdateComboMeter(0, "", true);
    combos->UpdateComboMeter(12, name, false);
    driver.Step(1);
    ASSERT_EQ(line.text, "X12 COMBO with " + name);
    const Vec2 box = line.GetRectTransform().LocalRect().Size();
    const float size = line.DrawnSize();
    const TextLayout laid = line.Layout(line.horizontalOverflow == HorizontalOverflow::Wrap ? box.x : 0, size);
    EXPECT_EQ(laid.lineWidths.size(), 1u) << name;
    EXPECT_LE(laid.size.x, box.x + 0.5f) << name;
    EXPECT_LE(laid.size.y, box.y + 0.5f) << name;
    EXPECT_GE(size, 24) << name << ": too small to read at a glance";
  }
  combos->UpdateComboMeter(0, "", true);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
