#pragma once
/// Fades see-through obstacles between the camera and the hero to half opacity while the camera's probes keep hitting
/// them, and back once they stop. The alpha lives on the shared material, so every object using it fades together;
/// an object that fades alone (a person, whose outfit the crowd shares) fades in copies of its materials instead.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;
struct Material;

class TransparencyManager : public Component {
 public:
  static constexpr float fadeoutTimerMax = 0.1f;  ///< Seconds without a hit before the fade back.
  static constexpr float kLanded = 0.001f;        ///< Alpha this close to the original counts as back.

  float TransparencyMax = 0.5f;      ///< Alpha a hit object fades to.
  float TransparencyFadeOut = 0.2f;  ///< Smoothing time of the fade back (s).
  float TransparencyFadeIn = 0.1f;   ///< Smoothing time of the fade (s).

  void OnCreate();
  void OnFrame();
  void OnQuit();
  void OnDestroy() { OnQuit(); }
  static TransparencyManager& Instance();

  /// A probe met `obj` in this step. `alone`: it fades in copies of its materials, which its renderers wear until
  /// it is back, so that the others that share them stay as they are.
  void UpdateObject(SceneObject& obj, bool alone = false);
  static float GetAlpha(SceneObject& obj);
  static void SetAlpha(SceneObject& obj, float alpha);
  int Tracked() const { return static_cast<int>(objects.size()); }

 private:
  /// A renderer of an object fading alone, with the materials it wore before.
  struct Worn {
    Ref<Component> renderer;
    std::vector<std::shared_ptr<Material>> materials;
  };
  struct TransObject {
    Ref<SceneObject> object;
    std::shared_ptr<Material> material;
    std::vector<Worn> worn;                       ///< Filled only for an object that fades alone.
    std::vector<std::shared_ptr<Material>> copies;  ///< What its renderers wear meanwhile; the fade writes these.
    float originalAlpha = 1;
    bool fadeIn = true;
    float fadeoutTimer = 0;
    /// The fade's own smoothing velocity: shared between objects, one fading in and another back out each pulled
    /// the other's fade to a crawl, and a pole that the eye stood in stayed solid for seconds.
    float fadeVelocity = 0;
  };
  static float AlphaOf(TransObject& t);
  static void SetAlphaOf(TransObject& t, float alpha);
  /// Dresses every renderer under `obj` in copies of its materials for `t`.
  static void DressInCopies(SceneObject& obj, TransObject& t);
  /// Gives the renderers of an object fading alone their materials back.
  static void PutBack(TransObject& t);
  static inline Ref<TransparencyManager> instance;
  std::vector<TransObject> objects;
};

}  // namespace bay
