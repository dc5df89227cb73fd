#pragma once
/// HUD texts bound to one of the player's values (money, gems, level...) that redraw whenever it changes.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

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

}  // namespace bay
