#pragma once
/// A metro station's map mark: clickable on the map, recoloured while the metro map shows to mark the current, the
/// selected and the other stations.

#include <memory>

#include "hud/marks/mark_for_mini_map.h"

namespace bay {

class Metro;

class MetroMarkForMiniMap : public MarkForMiniMap {
 public:
  static constexpr float ColliderScaleRate = 2.0f;
  static constexpr Vec4 kSelectColor{0, 1, 0, 1};
  static constexpr Vec4 kCurrentColor{2, 235 / 255.0f, 4 / 255.0f, 2};
  static constexpr Vec4 kNormalColor{1, 1, 1, 1};

  Ref<Metro> MainMetro;

  /// The plain icon, then a thin box twice its size that the map's ray can hit, and the button that takes it.
  void DrawIcon() override;
  /// In the metro: the first click makes this station the terminus, the second rides there.
  void MarckOnClick() override;
  void Select();
  void SetCurrent();
  void DisableSelected();
  /// Back to the mark's own icon, scale and colour (the map key's, not the metro map's white).
  void SetNormalSprite(const std::shared_ptr<Texture>& sprite);
  void SetMetroSprite(const std::shared_ptr<Texture>& sprite);
  Vec4 IconColorNow() const;

 private:
  void SetIconColor(Vec4 color);
};

}  // namespace bay
