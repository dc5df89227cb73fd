#pragma once
/// A moving band of light over a UI image: the base gives the image a material of the effect's shader, the shine
/// feeds its three floats, and `ShineAnimation` moves the band along a curve on real time.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/curve.h"

namespace bay {

class Graphic;
struct UiShader;

class UISpriteColorBase : public Component {
 public:
  Ref<Graphic> uispriteRenderer;
  std::shared_ptr<const UiShader> m_Shader;

  virtual ~UISpriteColorBase() = default;
  virtual void Initialize() {}
  virtual void UpdateShader() = 0;

  void OnEnable();
  void OnFrame();
  void OnDisable();

 protected:
  /// The type's name, as the effect and its material are named after it.
  virtual std::string TypeName() const = 0;
};

class UIColorShine : public UISpriteColorBase {
 public:
  std::string m_LocationPropertyName = "_ShineLocation";
  std::string m_ShineWidthPropertyName = "_ShineWidth";
  std::string m_EmissionPropertyName = "_EmissionGain";
  float shinePositon = 0;
  float shineWidth = 0.01f;
  float shineEmission = 0.3f;

  void Initialize() override;
  void UpdateShader() override;

 protected:
  std::string TypeName() const override { return "UISpriteColorBase.UIColorShine"; }

 private:
  // The material's properties are looked up by name; these are the names taken at start.
  std::string locationId, widthId, emissionId;
};

class ShineAnimation : public Component {
 public:
  Curve animCurve;  ///< Band position by time; give it a looping wrap so it keeps running.
  float speed = 1;
  float t = 0;
  Ref<UIColorShine> shine;

  void OnEnable();
  void OnFrame();
};

}  // namespace bay
