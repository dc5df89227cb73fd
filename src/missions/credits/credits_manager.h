#pragma once
/// The credits: lines scroll up from a start point, fading out on the way to an end point, and start over after a
/// pause once the last one has appeared. The music in use is always credited: a section naming the background
/// clips and the radio's clips is appended to the authored lines.

#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class RectTransform;
class RadioManager;

class CreditsManager : public Component {
 public:
  static constexpr float WaitTimeAfterFinishedLines = 3;  ///< s after the last line before the first comes again.
  static constexpr float kFadedAlpha = 0.1f;               ///< A line this faint is gone.

  std::vector<std::string> CreditsLines;
  float ScrollSpeed = 1;  ///< Layout units a line rises each frame.
  Ref<RectTransform> TextSample;  ///< A line's template, with a text; its height spaces the lines.
  Ref<RectTransform> StartTextPosition;
  Ref<RectTransform> EndTextPosition;
  Ref<SceneObject> CreditsPanel;  ///< Parent of the lines.
  Ref<RadioManager> RadioManagerPrefub;  ///< Optional: its stations' clips are credited.

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnFrame();

  int CurrentLineIndex() const { return currentLineIndex; }
  size_t LinesShown() const { return initedTexts.size(); }

 private:
  void CreateLine(const std::string& text);
  void ClearLines();

  float textLifeTime = 1;
  Ref<RectTransform> lastInitedText;
  int currentLineIndex = 0;
  float waitTimer = 0;
  std::vector<std::pair<Ref<RectTransform>, double>> initedTexts;  ///< Lines on screen, with their creation time.
};

}  // namespace bay
