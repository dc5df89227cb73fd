#pragma once
/// The modal panel that lists what a completed mission or achievement paid, and keeps the game paused until closed.

#include <deque>
#include <string>

#include "missions/engine/universal_reward.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class Image;
class Text;

/// What one line of the panel shows.
class QwestCompleteLineContent : public Component {
 public:
  std::string TextSample;  ///< The line's text; empty on an image line.
  Vec4 TextColor{1, 1, 1, 1};
  std::string ImageSample;  ///< The picture of an image line.
  Ref<Text> Label;          ///< Where a text line shows; none on an image line.
  Ref<Image> Picture;       ///< Where an image line shows its picture; none on a text line.
};

class QwestCompletePanel : public Component, public IPooledParts {
 public:
  static constexpr Vec4 kWhite{1, 1, 1, 1};
  static constexpr Vec4 kGreen{0, 1, 0, 1};
  static constexpr Vec4 kRed{1, 0, 0, 1};
  static constexpr Vec4 kGold{1, 0.8f, 0.25f, 1};

  /// Throws "Qwest Complete Panel Not Find" when the scene has none.
  static QwestCompletePanel& Instance();

  float DeactivateDelay = 0;  ///< Not used.
  Ref<SceneObject> MissionCompletePanel;
  Ref<SceneObject> ContentContainer;
  Ref<SceneObject> LineWithTextSample;  ///< Pooled line templates.
  Ref<SceneObject> LineWithImageSample;
  static constexpr int kMostTextLines = 4;  ///< The mission's name, money, experience and a faction's respect.
  void ListPooledParts(std::vector<PooledPart>& parts) const override {
    parts.insert(parts.end(), {{LineWithTextSample.Get(), kMostTextLines}, {LineWithImageSample.Get()}});
  }
  std::string HeaderText;
  Ref<Text> HeaderLabel;  ///< Shows `HeaderText`.

  /// Lists what `reward` paid under `headerMessage`; a `subject` (what was earned) heads the list, in the header's
  /// colour, since the card covers whatever else names it. While a card shows, the next one waits for it to close.
  void ShowCompletedQwestInfo(const std::string& headerMessage, const UniversalReward& reward,
                              const std::string& subject = "");
  /// Bound to the close button.
  void HideQwestInfo();
  bool RewardShown() const { return rewardShow; }

  void OnCreate() { instance = this; }
  void OnDestroy();
  void OnFrame();

 private:
  void AddLine(SceneObject* sample, const std::string& text, const Vec4& color, const std::string& picture);
  void PauseIfRunning();
  static bool DialogPlays();

  /// A card that came while another showed.
  struct Card {
    std::string header;
    UniversalReward reward;
    std::string subject;
  };

  bool timeWasFreezed = false;
  bool rewardShow = false;
  std::deque<Card> waiting;
  static inline Ref<QwestCompletePanel> instance;
};

}  // namespace bay
