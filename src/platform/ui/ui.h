#pragma once
/// The UI module: lays out every canvas, turns fingers and the mouse into pointer events for the widgets under
/// them (each finger on its own), and draws the canvases over the 3D picture. It also answers the test
/// driver: which widget is visible by name or text, where it is, and whether a tap there would reach it.

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect.h"

namespace bay {

class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class LayoutGroup;
class Mask;
class RectTransform;
class Selectable;
class SceneObject;
class UiRenderer;

/// While its object shows, a key acts on the object's control as a tap would: pressed while held, clicked on
/// release. Hiding the control releases it.
class KeyShortcut : public Component {
 public:
  Key key = Key::None;
  /// The key still acts while a canvas group fades the control out of sight (default off): a panel drawn over the
  /// control puts it away from fingers, not from the keyboard.
  bool actsWhileFaded = false;
  explicit KeyShortcut(Key k = Key::None) : key(k) {}
};

struct WidgetInfo {
  SceneObject* object = nullptr;
  Rect screenRect{};  ///< Visible part, screen pixels.
  Vec2 center{0};
  bool interactable = false;
  bool reachable = false;  ///< A tap at the centre would land on it (nothing covers it).
};

class Ui : public EngineModule {
 public:
  Ui();
  ~Ui() override;
  void OnInput() override;
  void OnRender() override;

  static Ui* Current();

  /// Screen size in pixels. Unless set here, it follows the input module (the window's drawable size).
  void SetScreenSize(IVec2 size);
  IVec2 ScreenSize() const { return screen; }
  void SetDrawing(bool on) { drawing = on; }  ///< Default on; drawing needs a current GL context.
  float dragThreshold = 10;                   ///< Pixels a pointer moves before a drag begins.

  /// Lays out all canvases now (the module does it each frame before pointers and drawing).
  void UpdateLayout();
  /// Objects whose graphics take pointers at a point, topmost first.
  std::vector<SceneObject*> RaycastAll(Vec2 screenPoint);
  SceneObject* Raycast(Vec2 screenPoint);
  /// A visible widget by object name or by its text (markup ignored); interactable and reachable ones first.
  std::optional<WidgetInfo> FindWidget(std::string_view nameOrText);
  /// True when a tap at the point would land on `target` or inside it.
  bool WouldReach(SceneObject& target, Vec2 screenPoint);
  /// True when the object is active, on a canvas, not faded out and not clipped away.
  bool IsVisible(SceneObject& object);

  /// Hands each held pointer that `from` has taken to the control beneath it, where the finger came down: the press
  /// and the drag go on there as if the finger had come down on that control, with no click at its release. A
  /// see-through veil that passed the fingers to the controls beneath can then go without letting them go. Returns
  /// the objects that took a pointer.
  std::vector<SceneObject*> HandOverPointers(SceneObject& from);

  /// The object that holds the keyboard focus (a text field), if any.
  SceneObject* Selected() const;
  void SetSelected(SceneObject* object);

  /// Fills a draw list with all canvases (tests inspect it without a GL context).
  void BuildDrawList(UiDrawList& list);

 private:
  /// The components of an object that the UI reads, found in one pass.
  struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    Component* sizeFitter = nullptr;
    Component* aspectFitter = nullptr;
    Mask* mask = nullptr;
    Component* rectMask = nullptr;
    Selectable* selectable = nullptr;
    KeyShortcut* shortcut = nullptr;
    Component* shadow = nullptr;
    Canvas* canvas = nullptr;
    uint32_t firstGraphic = 0, graphicCount = 0;  ///< Range in `graphicPool`.
  };
  struct Node {
    SceneObject* object;
    ObjectId id;  ///< Handlers may destroy objects between the snapshot and its use.
    Parts parts;
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
    float scale;
    size_t end;   ///< Index after the node's last descendant drawn with it.
    int sortKey;  ///< Sort order of the canvas it draws with.
    int depth;
  };
  struct Pointer {
    int id = 0;
    Vec2 position{0}, pressPosition{0};
    int64_t pressFrame = 0;
    Ref<SceneObject> enter, press, drag;
    bool down = false, dragging = false, eligible = false;
    PointerEvent record;
  };
  struct KeyPress {
    Ref<SceneObject> target;
    Key key = Key::None;
    int64_t frame = 0;  ///< The frame it went down.
  };

  void CollectNodes();
  bool Live(const Node& n) const;
  std::vector<SceneObject*> HitsAt(Vec2 p) const;
  SceneObject* TopHit(Vec2 p) const;
  bool Shows(SceneObject& o) const;
  /// Shows, or is only faded out while its key acts faded: a key reaches it.
  bool KeyReaches(SceneObject& o) const;
  /// Drawn on screen, inside its clip, whatever the fades above it.
  bool Placed(const Node& n, SceneObject& o) const;
  bool Reaches(SceneObject& target, Vec2 p) const;
  void Visit(SceneObject& o, float alpha, bool blocks, bool clipped, Rect clip, float scale, bool layout, int sortKey,
             int depth);
  void SortNodes();
  void ProcessPointers();
  void ProcessKeys();
  void KeepPress(SceneObject& target, Key key, int64_t frame);
  void ClickKeptPresses();
  void Press(Pointer& p, Vec2 pos);
  void Move(Pointer& p, Vec2 pos, bool hover);
  void Release(Pointer& p, Vec2 pos);
  void ReleaseHidden(Pointer& p);
  void SetEnter(Pointer& p, SceneObject* hit);
  PointerEvent& MakeEvent(Pointer& p, SceneObject* hit) const;
  const Node* NodeOf(const SceneObject& o) const;

  IVec2 screen{1280, 720};
  bool screenFixed = false;
  bool drawing = true;
  Parts PartsOf(SceneObject& o);
  std::vector<Node> nodes;
  std::vector<Graphic*> graphicPool;
  std::map<int, Pointer> pointers;
  std::vector<KeyPress> keyPresses;
  std::vector<KeyPress> keptPresses;  ///< Caught by a panel that keeps them; clicked once the keys are free.
  bool keysWereFree = true;           ///< No panel held the keys at the last key pass.
  Ref<SceneObject> selected;
  UiDrawList drawList;
  std::unique_ptr<UiRenderer> renderer;
};

/// Host side: finds the nearest object from `from` upwards whose handlers take `kind`.
SceneObject* FindPointerTarget(SceneObject* from, uint32_t kind);
/// Host side: runs `call` on each handler of the object that takes `kind`.
void SendPointer(SceneObject* object, uint32_t kind, PointerEvent& e);

}  // namespace bay
