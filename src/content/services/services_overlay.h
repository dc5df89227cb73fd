#pragma once
/// The look of the local services: a top canvas that draws the full-screen ad placeholder (a titled card with a
/// countdown and a close button), the banner and MREC placeholders, the ad-break notice, the device-style
/// dialogs with their buttons and the toast, following what the stand-ins and the facade report each frame.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/ui/rect.h"

namespace bay {

class SceneObject;
class Text;
class Button;
class Image;
class InputField;

class ServicesOverlayView : public Component {
 public:
  static constexpr int kSortOrder = 1000;  ///< Above every game canvas.
  static constexpr int kMaxDialogButtons = 3;

  Ref<SceneObject> fullScreen, banner, mrec, adBreak, dialog, toast;
  Ref<Text> fullScreenKind, fullScreenTitle, fullScreenNote, fullScreenPlacement, fullScreenCountdown;
  Ref<Text> dialogTitle, dialogMessage, toastText;
  Ref<InputField> dialogField;  ///< The text entry of a dialog that asks for text.
  Ref<Image> fullScreenProgress;  ///< Fills as the ad runs its course.
  std::vector<Ref<Button>> dialogButtons;
  std::vector<Ref<Text>> dialogLabels;

  /// Layout units (1080 high) from the screen's foot to the top of the MREC in the shop's lower left corner.
  static constexpr float kShopMrecTop = 310;
  /// Whether the MREC stands over the open shop now: the shelves end above it then.
  static bool MrecOverShop() { return mrecOverShop; }
  /// The MREC on show, in screen pixels; none while it is hidden.
  static std::optional<Rect> MrecOnShow();

  /// Keeps the overlay across scene loads.
  void OnCreate();
  void OnLateFrame();

 private:
  void ShowFullScreen();
  void ShowDialog();
  void ShowToast();
  /// Places the MREC where it covers no control of the screen under it.
  void PlaceMrec();
  int dialogShown = 0;  ///< The dialog count when the text entry was last cleared: each new dialog starts empty.
  static inline bool mrecOverShop = false;
  /// The overlay made last, so that a per-frame question about the MREC does not search the scene.
  static inline Ref<ServicesOverlayView> current;
};

/// Moves a HUD element down, under the MREC, while the MREC would cover it where it stands, and back once the MREC
/// goes or moves off it: the ad draws over every canvas, so what it covers cannot be read. Down, not sideways, because
/// the MREC comes up with a tip, an offer or a card, which is centred and would cover an element beside the ad; the
/// move stick under it is of no use meanwhile.
class StepsAsideForMrec : public Component {
 public:
  static constexpr float kGap = 16;  ///< Layout units between the MREC's foot and the element.
  void OnStart();
  void OnLateFrame();

 private:
  Vec2 home{0};  ///< The element's own anchored position.
  bool started = false;
};

/// Pushes a card aside, by its `pushed` offset from the middle, while the MREC is on show, and stands it in the
/// middle of the screen again once the MREC goes: a page that shows no ad keeps no room free for one.
class MakesRoomForMrec : public Component {
 public:
  Vec2 pushed{0};
  void OnLateFrame();
};

/// Keeps an element out of sight while the MREC covers any of it, as the menu's word mark behind a dialog: a
/// name cut in two by the ad reads worse than none. Its own canvas group does the hiding.
class HidesUnderMrec : public Component {
 public:
  void OnLateFrame();
};

/// Puts a line of the HUD's message feed out of sight while the MREC, a card over play or the danger warning would
/// cut its words, and shows it again once they go. The line stands where it is, and its lifetime stands still
/// while it is out of sight, so it is there to read once the cover goes, even under a warning that outlasts it.
/// Stepped aside instead, it would lie over the move stick, the only room left beside the MREC.
class HidesLineUnderCover : public Component {
 public:
  void OnLateFrame();
  void OnDisable();
};

/// Stands the message feed still while the MREC or a card over play covers the place where its lines come up, or
/// the danger warning stands in the way that the next line's words would rise through the feed's column (the
/// object it is on): the start position goes out of the hierarchy, so new lines wait in the feed's queue and come
/// up one by one once the cover goes. A short line clear of the warning comes up beside it. Hiding them as they
/// came up would let the lifetime of every line run out unseen beneath an MREC that stays up while play goes on.
/// The lines already up keep their time.
class FeedWaitsUnderCover : public Component {
 public:
  Ref<SceneObject> start;  ///< The feed's start position.
  Ref<Text> gauge;         ///< A line never shown, placed as lines come up, that measures the next line's words.

  void OnLateFrame();
  void OnDisable();
};

namespace services_content {
/// Builds the overlay canvas; it survives scene loads once woken.
SceneObject& BuildServicesOverlay();
}  // namespace services_content

}  // namespace bay
