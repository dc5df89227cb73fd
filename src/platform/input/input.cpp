/*
 * Turns SDL window events and injected events into per-frame key, mouse, touch and text state.
 * Both sources fill one queue, which OnInput drains once a frame: it clears last frame's edges,
 * applies the events in order, builds the touch list and then updates the cursor capture. Events
 * that would hide a short press are put in a deferred list and applied at the start of the next
 * frame. The components at the end take and give back counted claims on the current Input while
 * they are enabled, to free the cursor or hold back the game's keys.
 */
#include "platform/input/input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/system/application.h"

namespace bay {
namespace {

// The Input constructed last. The destructor clears it only if it still points at that object, so
// destroying an older one does not unset a newer one.
Input* current = nullptr;

// Maps physical key positions, not the characters of the user's layout. The ranges work by offset,
// so letters, digits 1 to 9, keypad 1 to 9 and F1 to F12 must each stay consecutive in Key. Zero
// is handled apart because SDL places it after 9.
Key FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_KP_0:
      return Key::Keypad0;
    case SDL_SCANCODE_KP_PERIOD:
      return Key::KeypadPeriod;
    case SDL_SCANCODE_KP_ENTER:
      return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS:
      return Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS:
      return Key::KeypadMinus;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    // The back button of Android devices arrives as this scancode and acts as Escape.
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_INSERT:
      return Key::Insert;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
      return Key::Minus;
    case SDL_SCANCODE_EQUALS:
      return Key::Equals;
    case SDL_SCANCODE_COMMA:
      return Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_SLASH:
      return Key::Slash;
    case SDL_SCANCODE_SEMICOLON:
      return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::Quote;
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
      return Key::Backslash;
    case SDL_SCANCODE_GRAVE:
      return Key::BackQuote;
    default:
      // The pump drops events for keys that map to None.
      return Key::None;
  }
}

MouseButton FromSdlButton(uint8_t b) {
  if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  return MouseButton::Left;
}

/// Window points to drawable pixels, flipped so that y grows upwards.
Vec2 WindowToScreen(SDL_Window* window, float x, float y, IVec2 screen) {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  // With a window of 800 by 600 points and a screen of 1600 by 1200 pixels, the point (100, 50)
  // becomes (200, 1100). If the window is unknown its size stays 0 and the scale is 1.
  float sx = w > 0 ? static_cast<float>(screen.x) / static_cast<float>(w) : 1.0f;
  float sy = h > 0 ? static_cast<float>(screen.y) / static_cast<float>(h) : 1.0f;
  return {x * sx, static_cast<float>(screen.y) - y * sy};
}

}  // namespace

Input::Input() { current = this; }

Input::~Input() {
  if (current == this) current = nullptr;
}

Input* Input::Current() { return current; }

// Queued events have no effect until the next OnInput, where they go through the same path as
// window events.
void Input::Inject(InputEvent event) { queue.push_back(std::move(event)); }

void Input::InjectKey(Key key, bool down) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.key = key;
  Inject(std::move(e));
}

void Input::InjectFinger(int64_t finger, InputEvent::Kind kind, Vec2 position) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = position;
  Inject(std::move(e));
}

void Input::InjectMouse(InputEvent::Kind kind, Vec2 position, MouseButton button) {
  InputEvent e;
  e.kind = kind;
  e.position = position;
  e.button = button;
  Inject(std::move(e));
}

void Input::InjectText(std::string text) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::move(text);
  Inject(std::move(e));
}

void Input::SetRawListener(RawListener listener, void* user) {
  rawListener = listener;
  rawUser = user;
}

// While GameKeysHeld() is true these three read false, but Apply goes on updating the arrays. A
// key still down when the hold ends therefore reads as held again.
bool Input::GetKey(Key key) const { return !GameKeysHeld() && held[Index(key)]; }
bool Input::GetKeyDown(Key key) const { return !GameKeysHeld() && pressed[Index(key)]; }
bool Input::GetKeyUp(Key key) const { return !GameKeysHeld() && released[Index(key)]; }

// Apply drops typed text while the focus is off. SDL is told only on a change and only if its
// video part is running, so the flag also works without a window.
void Input::SetTextFocus(bool on) {
  if (on == textFocus) return;
  textFocus = on;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

void Input::OnInput() {
  BeginFrame();
  if (pumpEvents)
    PumpWindowEvents();
  else
    TakeQuitOnly();
  std::vector<InputEvent> events;
  // Swapped into a local list first, so anything Apply or BuildTouches defers now waits for the
  // next frame. Deferred events go ahead of the queue because they happened earlier.
  events.swap(deferred);
  events.insert(events.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
  queue.clear();
  for (auto& e : events) Apply(e);
  // Needs all events applied, since it compares the mouse's final state with the presses and
  // releases of the frame.
  BuildTouches();
  UpdateCapture();
}

ControlScheme Input::Scheme() const {
  // Before any key, button or finger has been seen, the scheme is guessed from whether the game
  // uses mouse-look.
  if (schemeKnown) return scheme;
  return mouseLook ? ControlScheme::Keys : ControlScheme::Touch;
}

ControlScheme Input::CurrentScheme() {
  const Input* input = Current();
  return input ? input->Scheme() : ControlScheme::Keys;
}

void Input::BeginFrame() {
  // Only the one-frame edges are cleared; the held arrays carry over until a release arrives.
  pressed.fill(false);
  released.fill(false);
  repeated.fill(false);
  mousePressed.fill(false);
  mouseReleased.fill(false);
  mouseDelta = lookDelta = wheel = Vec2{0};
  mouseMovedThisFrame = false;
  typed.clear();
  backTaken = false;
  // Fingers that ended last frame leave now; the rest start the frame stationary.
  std::erase_if(fingers, [](const Finger& f) { return f.touch.phase == TouchPhase::Ended; });
  for (auto& f : fingers) {
    f.movedThisFrame = false;
    f.touch.deltaPosition = Vec2{0};
    f.touch.phase = TouchPhase::Stationary;
  }
  // The ended mouse finger was listed for one frame, so now a new press may start another.
  if (mouseFinger.phase == TouchPhase::Ended) mouseFingerDown = false;
}

// Gives the lowest id not in use: with 0 and 2 taken it returns 1. A finger that ended this frame
// keeps its id until the next BeginFrame.
int Input::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.touch.fingerId == id; });
    if (!used) return id;
  }
}

void Input::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyDown: {
      int i = Index(e.key);
      // Index 0 belongs to Key::None, which has no state to keep.
      if (i == 0) break;
      if (e.repeat) {
        // A repeat counts only for a key already known to be held, and it is not a new press.
        repeated[i] = held[i];
        break;
      }
      // A second down without an up in between is no new press. Down and up within one frame set
      // both pressed and released and leave the key not held.
      if (!held[i]) pressed[i] = true;
      held[i] = true;
      scheme = ControlScheme::Keys;
      schemeKnown = true;
      break;
    }
    case K::KeyUp: {
      int i = Index(e.key);
      if (i == 0) break;
      if (held[i]) released[i] = true;
      held[i] = false;
      break;
    }
    case K::FingerDown: {
      // A finger is known by its device id until it ends, so a second down for the same one is
      // ignored.
      if (std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.device == e.finger; })) break;
      Finger f;
      f.device = e.finger;
      f.touch.fingerId = FreeFingerId();
      f.touch.position = f.touch.rawPosition = e.position;
      f.touch.phase = TouchPhase::Began;
      fingers.push_back(f);
      scheme = ControlScheme::Touch;
      schemeKnown = true;
      break;
    }
    case K::FingerMove:
    case K::FingerUp: {
      auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.device == e.finger; });
      // Moves and lifts of a finger that was not seen landing are dropped.
      if (it == fingers.end()) break;
      if (it->touch.phase == TouchPhase::Began) {
        // A finger seen landing must be seen down, where it landed, for one frame before it moves or lifts: a stick
        // that sits down under the finger would otherwise sit where a quick push had already taken it, and not move.
        deferred.push_back(e);
        break;
      }
      // Adds up over the frame: moves from x = 0 to 3 and then to 5 give a delta of 5. A lift also
      // carries a position, so its last stretch is counted.
      it->touch.deltaPosition += e.position - it->touch.position;
      it->touch.position = e.position;
      if (e.kind == K::FingerUp) {
        it->touch.phase = TouchPhase::Ended;
      } else if (it->touch.phase != TouchPhase::Began) {
        it->touch.phase = TouchPhase::Moved;
      }
      break;
    }
    case K::MouseMove:
      mouseSeen = true;
      // An event without its own delta, such as one from InjectMouse, is measured against the last
      // known position. This must happen before that position is overwritten.
      if (e.delta != Vec2{0})
        mouseDelta += e.delta;
      else
        mouseDelta += e.position - mousePosition;
      // Only the window's relative mode reports how far a held cursor went; a position says nothing then.
      if (captureApplied) lookDelta += e.delta;
      // A captured cursor stays at the centre of the screen, where mouse-look aims.
      mousePosition = CursorCaptured() ? Vec2{screenSize} * 0.5f : e.position;
      mouseMovedThisFrame = true;
      break;
    case K::MouseDown:
    case K::MouseUp: {
      mouseSeen = true;
      // A click may come without a motion before it, so a new position counts as a move. A
      // captured cursor is left where it is.
      if (e.position != mousePosition && !CursorCaptured()) {
        mouseDelta += e.position - mousePosition;
        mousePosition = e.position;
        mouseMovedThisFrame = true;
      }
      int b = static_cast<int>(e.button);
      bool down = e.kind == K::MouseDown;
      // Remembered for BuildTouches, since the mouse may move on before the frame ends. It is
      // taken after the position above is updated.
      if (down && !mouseHeld[b] && b == 0) mouseDownPosition = mousePosition;
      if (down && !mouseHeld[b]) {
        mousePressed[b] = true;
        // A click counts as keyboard-and-mouse play only in games with mouse-look; elsewhere the
        // mouse stands in for a finger.
        scheme = mouseLook ? ControlScheme::Keys : ControlScheme::Touch;
        schemeKnown = true;
      }
      if (!down && mouseHeld[b]) mouseReleased[b] = true;
      mouseHeld[b] = down;
      break;
    }
    case K::Wheel:
      wheel += e.delta;
      break;
    case K::Text:
      if (textFocus) typed += e.text;
      break;
    case K::Quit:
      // Events may be applied when no engine exists, and then there is nothing to quit.
      if (Engine::Exists()) Engine::Current().RequestQuit();
      break;
    case K::Background:
    case K::Foreground:
      Application::SetPaused(e.kind == K::Background);
      break;
  }
}

// Rebuilds the list that the game reads. Real fingers come first, and the mouse is added as finger
// 0 only if that is switched on and no real finger is down.
void Input::BuildTouches() {
  touches.clear();
  for (auto& f : fingers) touches.push_back(f.touch);
  if (!mouseAsFinger || !fingers.empty()) {
    if (mouseFingerDown && mouseFinger.phase != TouchPhase::Ended) {
      // A real finger took over: the mouse finger ends so that nothing stays pressed by it.
      mouseFinger.phase = TouchPhase::Ended;
      mouseFinger.deltaPosition = Vec2{0};
      touches.push_back(mouseFinger);
    } else {
      mouseFingerDown = false;
    }
    return;
  }
  bool left = mouseHeld[0], down = mousePressed[0], up = mouseReleased[0];
  // Testing the held state as well as the press lets a button that was down all along start a
  // finger once the real ones have gone.
  if (!mouseFingerDown && (down || left)) {
    mouseFingerDown = true;
    mouseFinger = Touch{};
    mouseFinger.fingerId = 0;
    mouseFinger.fromMouse = true;
    // The mouse finger lands where the button went down; a motion later in the same frame is its first move.
    mouseFinger.position = mouseFinger.rawPosition = down ? mouseDownPosition : mousePosition;
    mouseFinger.phase = TouchPhase::Began;
    touches.push_back(mouseFinger);
    if (up) {
      // Pressed and released within one frame: the release waits a frame so the press is seen held.
      mouseReleased[0] = false;
      // The button is put back to held, and the deferred MouseUp releases it next frame. The press
      // is thus seen as Began in one frame and Ended in the next.
      mouseHeld[0] = true;
      InputEvent lift;
      lift.kind = InputEvent::Kind::MouseUp;
      lift.position = mousePosition;
      deferred.push_back(lift);
    }
    return;
  }
  if (!mouseFingerDown) return;
  // Measured from the finger's own last position, not from the mouse delta, so a motion after the
  // landing is kept for this frame.
  mouseFinger.deltaPosition = mousePosition - mouseFinger.position;
  mouseFinger.position = mousePosition;
  if (up || !left)
    mouseFinger.phase = TouchPhase::Ended;
  else
    mouseFinger.phase =
        mouseMovedThisFrame || mouseFinger.deltaPosition != Vec2{0} ? TouchPhase::Moved : TouchPhase::Stationary;
  touches.push_back(mouseFinger);
}

void Input::UpdateCapture() {
  bool want = CursorCaptured();
  // SDL is called only when the wish changes. This runs after the events, so lookDelta starts to
  // count with the next frame's motion.
  if (want == captureApplied) return;
  captureApplied = want;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

// Used when window events are not pumped: it looks for a quit request and throws everything else
// away.
void Input::TakeQuitOnly() {
  // Reading the events costs a little every frame: twice a second is soon enough to quit.
  constexpr int64_t kEveryFrames = 30;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || Time::FrameCount() % kEveryFrames != 0) return;
  // Pumping gathers new events, peeking counts the quits without removing them, and the flush then
  // empties the queue so that it does not fill up. Flushing before the peek would lose the quit.
  SDL_PumpEvents();
  const bool quit = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (quit && Engine::Exists()) Engine::Current().RequestQuit();
}

void Input::PumpWindowEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // The size is read before the events because positions are scaled by it. If the drawable has no
  // size, the last known one is kept.
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (dw > 0 && dh > 0) screenSize = {dw, dh};
  }
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // The raw listener sees each event first; when it returns true the event is taken and goes no
    // further.
    if (rawListener && rawListener(&ev, rawUser)) continue;
    InputEvent e;
    using K = InputEvent::Kind;
    switch (ev.type) {
      case SDL_QUIT:
        e.kind = K::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
          e.kind = K::Quit;
        else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
          e.kind = K::Background;
        else if (ev.window.event == SDL_WINDOWEVENT_RESTORED)
          e.kind = K::Foreground;
        else
          continue;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        e.kind = K::Background;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        e.kind = K::Foreground;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.repeat && ev.type != SDL_KEYDOWN) continue;
        e.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
        e.repeat = ev.key.repeat != 0;
        e.key = FromScancode(ev.key.keysym.scancode);
        if (e.key == Key::None) continue;
        break;
      case SDL_TEXTINPUT:
        e.kind = K::Text;
        e.text = ev.text.text;
        break;
      case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. They are skipped here and for buttons, or
        // each finger would count a second time as a mouse.
        if (ev.motion.which == SDL_TOUCH_MOUSEID) continue;
        e.kind = K::MouseMove;
        e.position = WindowToScreen(SDL_GetWindowFromID(ev.motion.windowID), static_cast<float>(ev.motion.x),
                                    static_cast<float>(ev.motion.y), screenSize);
        // SDL's y grows downwards and the game's upwards, so the vertical part is negated.
        e.delta = {static_cast<float>(ev.motion.xrel), -static_cast<float>(ev.motion.yrel)};
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID) continue;
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
        e.button = FromSdlButton(ev.button.button);
        e.position = WindowToScreen(SDL_GetWindowFromID(ev.button.windowID), static_cast<float>(ev.button.x),
                                    static_cast<float>(ev.button.y), screenSize);
        break;
      case SDL_MOUSEWHEEL:
        e.kind = K::Wheel;
        e.delta = {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        e.kind = ev.type == SDL_FINGERDOWN ? K::FingerDown : ev.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
        e.finger = static_cast<int64_t>(ev.tfinger.fingerId);
        // SDL gives finger positions as fractions of the window with y from the top. On a screen
        // 1200 pixels high, a y of 0.25 becomes 900.
        e.position = {ev.tfinger.x * static_cast<float>(screenSize.x),
                      (1.0f - ev.tfinger.y) * static_cast<float>(screenSize.y)};
        break;
      default:
        continue;
    }
    queue.push_back(std::move(e));
  }
}

// The names follow the order of Key, so a new key needs its name at the same place. The assertion
// checks the number of entries but not their order.
const char* Input::KeyName(Key key) {
  static const char* const kNames[] = {"None",
                                       "A",
                                       "B",
                                       "C",
                                       "D",
                                       "E",
                                       "F",
                                       "G",
                                       "H",
                                       "I",
                                       "J",
                                       "K",
                                       "L",
                                       "M",
                                       "N",
                                       "O",
                                       "P",
                                       "Q",
                                       "R",
                                       "S",
                                       "T",
                                       "U",
                                       "V",
                                       "W",
                                       "X",
                                       "Y",
                                       "Z",
                                       "0",
                                       "1",
                                       "2",
                                       "3",
                                       "4",
                                       "5",
                                       "6",
                                       "7",
                                       "8",
                                       "9",
                                       "Keypad0",
                                       "Keypad1",
                                       "Keypad2",
                                       "Keypad3",
                                       "Keypad4",
                                       "Keypad5",
                                       "Keypad6",
                                       "Keypad7",
                                       "Keypad8",
                                       "Keypad9",
                                       "KeypadPeriod",
                                       "KeypadEnter",
                                       "KeypadPlus",
                                       "KeypadMinus",
                                       "Space",
                                       "Enter",
                                       "Escape",
                                       "Backspace",
                                       "Tab",
                                       "Delete",
                                       "Insert",
                                       "Home",
                                       "End",
                                       "PageUp",
                                       "PageDown",
                                       "Left",
                                       "Right",
                                       "Up",
                                       "Down",
                                       "LeftShift",
                                       "RightShift",
                                       "LeftControl",
                                       "RightControl",
                                       "LeftAlt",
                                       "RightAlt",
                                       "F1",
                                       "F2",
                                       "F3",
                                       "F4",
                                       "F5",
                                       "F6",
                                       "F7",
                                       "F8",
                                       "F9",
                                       "F10",
                                       "F11",
                                       "F12",
                                       "Minus",
                                       "Equals",
                                       "Comma",
                                       "Period",
                                       "Slash",
                                       "Semicolon",
                                       "Quote",
                                       "LeftBracket",
                                       "RightBracket",
                                       "Backslash",
                                       "BackQuote"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Key::Count));
  int i = Index(key);
  return kNames[i];
}

// Compares without regard to case, so "escape" finds Key::Escape. The search starts at 1, so both
// "None" and an unknown name give Key::None.
Key Input::KeyFromName(std::string_view name) {
  for (int i = 1; i < kKeyCount; ++i) {
    std::string_view known = KeyName(static_cast<Key>(i));
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < known.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(known[k])) == std::tolower(static_cast<unsigned char>(name[k]));
    if (same) return static_cast<Key>(i);
  }
  return Key::None;
}

// The claimed flag pairs each need with one removal. If no Input exists at this moment nothing is
// claimed, and OnDisable then removes nothing.
void FreesCursor::OnEnable() {
  if (Input* in = Input::Current(); in && !claimed) {
    in->AddCursorNeed();
    claimed = true;
  }
}

void FreesCursor::OnDisable() {
  if (Input* in = Input::Current(); in && claimed) in->RemoveCursorNeed();
  // Cleared even if the Input has gone, since its count went with it and the next enabling must
  // claim afresh.
  claimed = false;
}

void Input::AddPressKeeper(double newUntil) {
  ++pressKeepers;
  // With several keepers the latest time wins. One that leaves does not shorten it; the time is
  // reset when the last one goes.
  keepNewUntil = std::max(keepNewUntil, newUntil);
}

void Input::RemovePressKeeper() {
  // Stops at zero, so a removal too many cannot make the count negative.
  pressKeepers = pressKeepers > 0 ? pressKeepers - 1 : 0;
  if (pressKeepers == 0) keepNewUntil = 0;
}

// Checks the object itself and then each parent up to the root. A component that is disabled or
// inactive does not count.
bool HoldsGameKeys::Covers(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (auto* h = p->Get<HoldsGameKeys>(); h && h->IsActiveAndEnabled()) return true;
  return false;
}

void HoldsGameKeys::OnEnable() {
  Input* in = Input::Current();
  if (!in) return;
  // The key hold and the press keeper are claimed and tracked apart, so enabling twice adds
  // neither of them again.
  if (!claimed) {
    in->AddKeyHold();
    claimed = true;
  }
  if (keepsCaughtPresses && !keeping) {
    // Uses real time, so the limit also runs out while game time stands still.
    in->AddPressKeeper(Time::RealNow() + keepNewFor);
    keeping = true;
  }
}

void HoldsGameKeys::OnDisable() {
  if (Input* in = Input::Current()) {
    // Gives back only what OnEnable took, which keeps the counts right for other components that
    // still hold the keys.
    if (claimed) in->RemoveKeyHold();
    if (keeping) in->RemovePressKeeper();
  }
  claimed = keeping = false;
}

}  // namespace bay
