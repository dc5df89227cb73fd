#pragma once
/// Holds a screen mark of one type over its object for as long as the object is in the scene: a place the player
/// is sent to shows on the screen, or on its inner edge in the place's direction while it lies out of sight.

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace bay {

class MarkContainer;

class ScreenMarkWhileActive : public Component {
 public:
  std::string markType;  ///< A type of the screen marks' list.

  ScreenMarkWhileActive() = default;
  /// A copy keeps the type; it takes a mark of its own when it comes into the scene.
  ScreenMarkWhileActive(const ScreenMarkWhileActive& other);

  void OnEnable();
  void OnDisable();
  void OnDestroy();

  /// The mark held now, or none (out of the scene, or no screen marks to hold one).
  const MarkContainer* Mark() const { return mark.get(); }

 private:
  void Release();
  std::shared_ptr<MarkContainer> mark;
};

}  // namespace bay
