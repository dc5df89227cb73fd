#pragma once
/// The upgrade screen: tabs of stats, a button per stat that spends one upgrade point on its next level, and the
/// player-level requirement of each stat level.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "player/stats/stats_list.h"

namespace bay {

class Image;
class SceneObject;
class Slider;

/// The upgrade screen's tabs.
enum class PanelsList { None = -1, MeleeWeapon = 0, RangeWeapon = 1, Fly = 2, Personage = 3, Car = 4, Defence = 5, Special = 6 };

/// One tab: what shows while it is chosen and while it is not.
struct UpgradePanel {
  std::string name;
  PanelsList type = PanelsList::None;
  Ref<SceneObject> OnState;
  Ref<SceneObject> OffState;
};

class UpgradeElement;

class UpgradeManager : public Component {
 public:
  std::vector<UpgradePanel> Panels;
  /// The player level needed to buy a stat's next level, by the stat's current level; empty means no requirement.
  std::vector<int> LevelPerStatLevel;

  static UpgradeManager* Instance();

  void OnCreate();
  void OnDestroy();

  /// Spends one point on the element's stat when there are points, the level allows it and the stat is below 5.
  void Upgrade(UpgradeElement& element);
  void UpgradeStat(UpgradeElement& element) { Upgrade(element); }
  bool EnoughLevelForStatUping(const UpgradeElement& element) const;
  void SwitchBackground(PanelsList tab);

 private:
  static inline Ref<UpgradeManager> instance;
};

/// A stat's button on the upgrade screen, with a bar of the levels bought.
class UpgradeElement : public Component {
 public:
  static constexpr float kLockedAlpha = 0.3f;

  PanelsList panel = PanelsList::None;
  StatsList stat = StatsList::None;
  Ref<Image> ButtonImage;
  Ref<Slider> progressBar;

  void OnStart();
  void OnEnable() { UpdateButtonImage(); }

  void Upgrade();
  /// Opaque while the player's level allows the next level, faded otherwise (points are not looked at).
  void UpdateButtonImage();
  void SwitchButton();
};

/// Shows the level-up effect, unless the player sits in a vehicle; the effect object ends itself.
class OnLevelUpEffectEnabler : public Component {
 public:
  Ref<SceneObject> Effect;

  void OnCreate();
  void Activate();
};

}  // namespace bay
