#pragma once
/// HUD texts bound to one of the player's values (money, gems, level...) that redraw whenever it changes.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

class Image;
class Sprite;
class Slider;
class Text;

class PlayerInfoDisplayBase : public Component {
 public:
  int InfoValue = 0;  ///< The last value received.
  virtual ~PlayerInfoDisplayBase() = default;
  virtual PlayerInfoType GetInfoType() const = 0;
  virtual void Display() = 0;
  void OnChangeValue(int newValue) {
    InfoValue = newValue;
    Display();
  }

 protected:
  /// Registers with the value service and shows the current value. The listener holds only a weak handle, so a
  /// destroyed display is never called.
  template <class Self>
  void Bind(Self* self) {
    PlayerInfoManager* values = PlayerInfoManager::Instance();
    if (!values) return;
    Ref<Self> handle(self);
    values->AddOnValueChangedEvent(GetInfoType(), [handle](int v) {
      if (Self* d = handle.Get()) d->OnChangeValue(v);
    });
    OnChangeValue(values->GetInfoValue(GetInfoType()));
  }
};

class PlayerIntInfoDisplay : public PlayerInfoDisplayBase {
 public:
  PlayerInfoType InfoType = PlayerInfoType::Money;
  Ref<Text> TextLink;
  std::string BeforeText;
  bool grouped = true;  ///< Thousands apart with thin spaces, as the top bar shows them.

  PlayerInfoType GetInfoType() const override { return InfoType; }
  void Display() override;
  void OnStart() { Bind(this); }
};

/// The experience towards the next level: the slider's fill and "200 / 1210 XP". It redraws on a change of the
/// level too, as the threshold moves with it.
class PlayerExperienceDisplay : public PlayerInfoDisplayBase {
 public:
  Ref<Slider> SliderLink;
  Ref<Text> TextLink;

  PlayerInfoType GetInfoType() const override { return PlayerInfoType::Experience; }
  void Display() override;
  void OnStart();
};

/// The VIP level's picture: the icon of the shop's VIP item of that level, lit; at level 0 the image keeps the
/// picture and colour it was given.
class PlayerVipLevelDisplay : public PlayerInfoDisplayBase {
 public:
  Ref<Image> ImageLink;

  PlayerInfoType GetInfoType() const override { return PlayerInfoType::VipLvL; }
  void Display() override;
  void OnStart() { Bind(this); }

 private:
  bool sceneLookTaken = false;
  std::shared_ptr<const Sprite> sceneSprite;
  Vec4 sceneColor{1, 1, 1, 1};
};

/// Shown exactly while the player has upgrade points to spend. It listens from its creation, so it must start
/// active; hidden, it keeps listening.
class LevelUpedButton : public Component {
 public:
  void OnCreate();
  void Activator(int upgradePoints);
};

}  // namespace bay
