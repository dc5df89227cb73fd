#pragma once
/// Shows a character value as a bar floating in the world above its entity, turned to the camera, with its percent
/// as a text ("38/100"): only while the value is neither full nor empty, so the untouched and the dead carry none.

#include <vector>

#include "platform/core/ref.h"
#include "player/stats/character_stat_display.h"

namespace bay {

class SceneObject;
class WorldText;

class WorldStatBar : public CharacterStatDisplay {
 public:
  Ref<SceneObject> CamTrf;          ///< The camera; none: the main camera, found at start.
  Ref<SceneObject> SpriteFrontTrf;  ///< Its horizontal scale is the fill.
  Ref<WorldText> TextMesh;          ///< The percent; none: the first world text among the children, found at start.
  float percentage = 0;
  std::vector<Ref<SceneObject>> Children;  ///< Shown and hidden together; none: the objects right under the bar.
  bool isSetActive = true;

  static constexpr const char* ofHundredString = "/100";

  void OnStart() override;
  void OnLateFrame();
  void UpdateDisplayValue() override;
  void OnChanged(float) override {}
  void SetStatBarActive(bool on);

 private:
  void FaceCamera();
};

}  // namespace bay
