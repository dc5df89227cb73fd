#pragma once
/// Keys, mouse, touches and typed text for one frame, read from the window's event queue or injected by a test
/// driver. Positions are screen pixels from the bottom-left corner; frame timing comes from the engine's frame.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace bay {

/// The keys the game knows, under its own numbering.
// clang-format off
enum class Key : uint16_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadEnter, KeypadPlus, KeypadMinus,
  Space, Enter, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
  Count,
  Back = Escape,  ///< The back key: Escape on a desktop, the system back button on a phone.
};
// clang-format on

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// What the player plays by: the keyboard with a mouse that looks round, or fingers on the screen.
enum class ControlScheme : uint8_t { Keys, Touch };

/// One finger on the screen this frame.
struct Touch {
  int fingerId = 0;  ///< Small and stable while the finger is down: the lowest free number when it landed.
  Vec2 position{0};  ///< Screen pixels from the bottom left.
  Vec2 deltaPosition{0};
  Vec2 rawPosition{0};  ///< Where it first landed.
  TouchPhase phase = TouchPhase::Began;
  bool fromMouse = false;  ///< The mouse acting as a finger.
};

/// A raw event as the test driver and playtests inject it: no window and no SDL needed.
struct InputEvent {
  enum class Kind : uint8_t {
    KeyDown,
    KeyUp,
    FingerDown,
    FingerMove,
    FingerUp,
    MouseMove,
    MouseDown,
    MouseUp,
    Wheel,
    Text,
    Quit,
    Background,  ///< The app went to the background (or its window was minimised): the game is paused.
    Foreground   ///< It came back.
  };
  Kind kind = Kind::KeyDown;
  Key key = Key::None;
  int64_t finger = 0;  ///< The device's own finger number (any value).
  MouseButton button = MouseButton::Left;
  Vec2 position{0};     ///< Screen pixels from the bottom left.
  Vec2 delta{0};        ///< Relative mouse motion or wheel steps.
  std::string text;     ///< UTF-8, for `Text`.
  bool repeat = false;  ///< `KeyDown` sent again by the keyboard while the key is held.
};

class Input : public EngineModule {
 public:
  Input();
  ~Input() override;
  void OnInput() override;

  /// The module of the running engine, or nullptr.
  static Input* Current();

  /// Reads the window's event queue each frame (default on; off for tests and the virtual clock driver).
  void SetPumpEvents(bool on) { pumpEvents = on; }
  void Inject(InputEvent event);
  void InjectKey(Key key, bool down);
  void InjectFinger(int64_t finger, InputEvent::Kind kind, Vec2 position);
  void InjectMouse(InputEvent::Kind kind, Vec2 position, MouseButton button = MouseButton::Left);
  void InjectText(std::string text);

  /// Key state for the game. While a text field has the keyboard, or a panel holds the game's keys, these read
  /// false; such a panel reads its own keys with the raw calls.
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  /// Key state regardless of text focus (text fields read their editing keys through these).
  bool RawKey(Key key) const { return held[Index(key)]; }
  bool RawKeyDown(Key key) const { return pressed[Index(key)]; }
  /// Pressed this frame or repeated by the keyboard while held (text editing keys).
  bool RawKeyRepeat(Key key) const { return pressed[Index(key)] || repeated[Index(key)]; }
  /// Text typed this frame, UTF-8.
  const std::string& TypedText() const { return typed; }

  Vec2 MousePosition() const { return mousePosition; }
  /// Motion this frame (px), also while the cursor is captured.
  Vec2 MouseDelta() const { return mouseDelta; }
  /// Relative motion this frame (px) that came while the cursor was held: what mouse-look turns by. Motion of a
  /// free cursor, made before the hold took effect, and the jumps of a cursor put back are not in it.
  Vec2 LookDelta() const { return lookDelta; }
  Vec2 MouseWheel() const { return wheel; }  ///< Steps this frame; +y away from the user.
  bool GetMouseButton(MouseButton b) const { return mouseHeld[static_cast<int>(b)]; }
  bool GetMouseButtonDown(MouseButton b) const { return mousePressed[static_cast<int>(b)]; }
  bool GetMouseButtonUp(MouseButton b) const { return mouseReleased[static_cast<int>(b)]; }
  bool MousePresent() const { return mouseSeen; }

  /// Real fingers, or the left mouse button as one finger while no real finger is down.
  const std::vector<Touch>& Touches() const { return touches; }
  int TouchCount() const { return static_cast<int>(touches.size()); }

  /// Relative mouse-look: hides and holds the cursor while the game wants it and no panel needs the cursor.
  void SetCursorCaptureWanted(bool on) { captureWanted = on; }
  bool CursorCaptureWanted() const { return mouseLook && (captureWanted || captureWants > 0); }
  bool CursorCaptured() const { return CursorCaptureWanted() && cursorNeeds == 0; }
  /// Off, the cursor is never held: the mouse stays a finger on the on-screen controls, as on a touch screen
  /// (default on: the mouse looks round in play).
  void SetMouseLook(bool on) { mouseLook = on; }
  bool MouseLook() const { return mouseLook; }
  /// The scheme of the player's last press: a key, or a mouse button while the mouse looks round, is the keys'; a
  /// finger, or a mouse button while the mouse is a finger, is touch's. Before any press, touch while the mouse is a
  /// finger, else the keys'. What the screen names (key caps, tips) follows it.
  ControlScheme Scheme() const;
  /// The scheme of the running engine's input; the keys' without one.
  static ControlScheme CurrentScheme();
  /// Controls that look with the mouse hold a want while they show.
  void AddCursorCaptureWant() { ++captureWants; }
  void RemoveCursorCaptureWant() { captureWants = captureWants > 0 ? captureWants - 1 : 0; }
  /// Panels that need clicks hold a claim while they show (see `FreesCursor`).
  void AddCursorNeed() { ++cursorNeeds; }
  void RemoveCursorNeed() { cursorNeeds = cursorNeeds > 0 ? cursorNeeds - 1 : 0; }

  /// A text field holding the keyboard: game key reads go quiet and typed text flows.
  void SetTextFocus(bool on);
  bool TextFocus() const { return textFocus; }
  /// Panels that appear over play hold back the game's keys while they show (see `HoldsGameKeys`).
  void AddKeyHold() { ++keyHolds; }
  void RemoveKeyHold() { keyHolds = keyHolds > 0 ? keyHolds - 1 : 0; }
  bool GameKeysHeld() const { return textFocus || keyHolds > 0; }
  /// A press of the back key acts once: the reader that acts on it takes it, and later readers of the same frame
  /// find it taken (a text field that Escape leaves, a dialog that it cancels, a card that it closes).
  void TakeBackPress() { backTaken = true; }
  bool BackPressTaken() const { return backTaken; }
  /// Holds that keep the shortcut presses they catch, for when no panel holds the keys any more; those made before
  /// real time `newUntil` are kept too (see `HoldsGameKeys::keepsCaughtPresses`).
  void AddPressKeeper(double newUntil);
  void RemovePressKeeper();
  bool KeepsPresses() const { return pressKeepers > 0; }
  bool KeepsNewPresses(double realNow) const { return pressKeepers > 0 && realNow < keepNewUntil; }

  /// Screen size in pixels; the window's drawable size when there is one.
  IVec2 ScreenSize() const { return screenSize; }
  void SetScreenSize(IVec2 size) { screenSize = size; }

  /// Platform side: a listener that sees every window event first (the debug windows); true consumes it.
  using RawListener = bool (*)(const void* nativeEvent, void* user);
  void SetRawListener(RawListener listener, void* user);

  static const char* KeyName(Key key);
  /// The key of a name as `KeyName` gives it (letters in either case), or `Key::None`.
  static Key KeyFromName(std::string_view name);

 private:
  static constexpr int kKeyCount = static_cast<int>(Key::Count);
  static int Index(Key k) { return static_cast<int>(k) < kKeyCount ? static_cast<int>(k) : 0; }
  struct Finger {
    int64_t device = 0;
    Touch touch;
    bool movedThisFrame = false;
    bool endPending = false;
  };
  void BeginFrame();
  void Apply(const InputEvent& e);
  void PumpWindowEvents();
  /// With the window's events left unread, still ends the game on the quit that a termination signal leaves among
  /// them, and drops the rest.
  void TakeQuitOnly();
  void BuildTouches();
  void UpdateCapture();
  int FreeFingerId() const;

  std::vector<InputEvent> queue;
  std::vector<InputEvent> deferred;  ///< Finger moves and lifts that came in the frame the finger landed.
  std::array<bool, kKeyCount> held{}, pressed{}, released{}, repeated{};
  std::array<bool, 3> mouseHeld{}, mousePressed{}, mouseReleased{};
  Vec2 mousePosition{0}, mouseDelta{0}, lookDelta{0}, wheel{0};
  bool mouseSeen = false;
  bool mouseMovedThisFrame = false;
  std::string typed;
  std::vector<Finger> fingers;
  std::vector<Touch> touches;
  Touch mouseFinger;
  Vec2 mouseDownPosition{0};  ///< Where the left button last went down (px).
  bool mouseFingerDown = false;
  bool mouseAsFinger = true;
  bool captureWanted = false;
  bool mouseLook = true;
  bool schemeKnown = false;  ///< A press has set `scheme`.
  ControlScheme scheme = ControlScheme::Keys;
  bool captureApplied = false;
  int cursorNeeds = 0;
  int captureWants = 0;
  int keyHolds = 0;
  int pressKeepers = 0;
  double keepNewUntil = 0;  ///< Real time (s).
  bool textFocus = false;
  bool backTaken = false;
  bool pumpEvents = true;
  IVec2 screenSize{1280, 720};
  RawListener rawListener = nullptr;
  void* rawUser = nullptr;
};

/// While enabled, frees a captured cursor: put it on panels that need clicks (menus, dialogs, breaks).
class FreesCursor : public Component {
 public:
  FreesCursor() = default;
  /// A copy holds no claim until it is enabled itself.
  FreesCursor(const FreesCursor& other) : Component(other) {}
  void OnEnable();
  void OnDisable();

 private:
  bool claimed = false;
};

/// While enabled, the game's key reads go quiet: put it on dialogs that appear over play. Key shortcuts of controls
/// inside the panel still act.
class HoldsGameKeys : public Component {
 public:
  HoldsGameKeys() = default;
  HoldsGameKeys(const HoldsGameKeys& other)
      : Component(other), keepsCaughtPresses(other.keepsCaughtPresses), keepNewFor(other.keepNewFor) {}
  void OnEnable();
  void OnDisable();
  /// Whether `o` lies inside a panel that holds the keys: an enabled holder on it or on an object above it.
  static bool Covers(const SceneObject& o);

  /// A panel that comes up unasked can land on a press the player began before he could see it. With this set, a
  /// shortcut press of a control outside the panel that was down when it came up, or that came within `keepNewFor`
  /// of it, is neither lost nor carried out under the panel: the control is clicked once no panel holds the keys.
  bool keepsCaughtPresses = false;
  float keepNewFor = 0;  ///< Real seconds after the panel comes up in which a new press is still kept (s).

 private:
  bool claimed = false;
  bool keeping = false;
};

}  // namespace bay
