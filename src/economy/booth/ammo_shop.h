#pragma once
/// A weapon booth: weapons on racks that slide out towards the player while the game camera looks at the one on
/// offer. `ShowWeapon` is its driver: it puts the previous weapon back and pushes the chosen one out.

#include <string>
#include <vector>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_name_list.h"
#include "combat/weapons/weapon_types.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace bay {

class PlayerStoreProfile;

class AmmoShop : public Component {
 public:
  struct WeaponInSale {
    bay::WeaponNameList WeaponName{};
    bay::WeaponArchetype WeaponArchetype = bay::WeaponArchetype::Ranged;
    Ref<SceneObject> WeaponObject;
    Ref<SceneObject> BulletsObject;
    int Damage = 0;
    float AttackSpeed = 0;
    int Price = 0;
    int BulletPrice = 0;
  };

  std::vector<WeaponInSale> Weapons;
  int PushStrength = -1;  ///< Local x a pushed-out weapon slides to.
  float PushSpeed = 0.1f;  ///< Most it moves in one frame.
  int currentWeapIndex = -1;
  Modes::Type cameraMode = Modes::Type::LookAt;
  Ref<SceneObject> lastMovableObject;
  Ref<CameraMode> oldCameraMode;
  Ref<SceneObject> oldCameraTarget;
  Ref<PlayerStoreProfile> playerProfile;
  Ref<SceneObject> playerController;  ///< The customer at the counter: the booth's view leaves him out of the picture.
  Vec4 textColor{1, 1, 1, 1};

  void InitCamera();
  void DeInitCamera();
  Routine MoveWeapon(Ref<SceneObject> object, bool forward);
  void MoveWeaponImmediatly(SceneObject* object, bool forward);
  void DeInitShop();
  /// Offers weapon `index`: the last one slides back, this one out, and the camera looks at it.
  void ShowWeapon(int index);
  bool Active() const { return active; }

 private:
  bool active = false;
};

}  // namespace bay
