#pragma once
/// Short scripted sequences in the gameplay scene. A sequence is an ordered list of frames; each frame is a set of
/// steps that run together. A frame ends when all its steps have ended (or its main step, if it says so), and the
/// sequence goes on with the next; after the last it closes the cutscene panel and runs the caller's completion
/// callback. A frame that outlasts its time limit, or the player's death, stops the whole sequence by force and
/// runs the forced-stop callback instead.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class CutsceneManager;
class Image;
class MenuPanelManager;
class PlayerDieManager;

/// Base of every step.
class Cutscene : public Component {
 public:
  std::string Name;
  bool IsMainAction = false;
  bool IsPlaying = false;

  virtual ~Cutscene() = default;
  virtual void Init(CutsceneManager& manager) { mainManager = &manager; }
  virtual void StartScene() { IsPlaying = true; }
  /// `isCheck`: the step ended by itself and asks the manager to check its frame.
  virtual void EndScene(bool isCheck);

 protected:
  Ref<CutsceneManager> mainManager;
};

/// Fades the cutscene panel's image from `StartColor` towards `EndColor`; ends by itself after `TimeOut`.
class AnimatePanel : public Cutscene {
 public:
  Vec4 StartColor{0, 0, 0, 1};
  Vec4 EndColor{0, 0, 0, 0};
  Vec4 CurrentColor{0};
  float TimeOut = 1;  ///< s
  float Speed = 1;

  void StartScene() override;
  void EndScene(bool isCheck) override;
  void OnFrame();

 private:
  float timer = 0;
  Ref<Image> img;
};

/// The cutscene panel in place of the HUD, through the panel switcher.
class CutscenePanel : public Component {
 public:
  Ref<SceneObject> CutsceneAnimator;  ///< The cutscene panel; its image is the one fade steps colour.
  Ref<SceneObject> mainAnimator;      ///< The HUD panel.
  Ref<MenuPanelManager> MenuManager;
  /// The touch controls, which live on a canvas of their own under the HUD: hidden with the HUD.
  Ref<SceneObject> Controls;

  static CutscenePanel* Instance() { return instance.Get(); }
  void OnCreate() { instance = this; }
  void OnDestroy();
  void Open();
  void Close();

 private:
  static inline Ref<CutscenePanel> instance;
};

class CutsceneManager : public Component {
 public:
  using Callback = std::function<void()>;
  struct Frame {
    std::string Name;
    std::vector<Ref<Cutscene>> Scenes;
    float Time = 10;             ///< s of game time the frame may last.
    bool EndMainAction = false;  ///< The frame ends as soon as its main step ends.
  };

  std::vector<Frame> Scenes;
  bool ForcedStop = false;  ///< Kept with the authored data; the logic does not read it.

  void Init(Callback cb, Callback forcedCallback);
  bool Inited() const { return init; }
  int CurrentIndex() const { return sceneIndex; }
  void CheckFrame(Cutscene& scene);
  void StartMove();
  void StopFrame();
  void StopScene();
  void StopAllFrame();

  void OnFrame();
  void OnDestroy() { Unsubscribe(); }

 private:
  void Unsubscribe();
  void OnPlayerDied(float) { StopAllFrame(); }

  Callback callback, fCallback;
  int sceneIndex = 0;
  bool init = false;
  float timer = 0;
  Ref<PlayerDieManager> diedSource;
};

}  // namespace bay
