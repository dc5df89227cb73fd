#pragma once
/// Short timed disturbances laid over the camera pose after the mode wrote it: shakes, spring bounces, the recoil
/// kick and nod gestures. `EffectManager` keeps them on its object and runs the playing ones each frame.

#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace bay {

class SceneObject;

/// A damped spring; a mass of zero or below moves nothing rather than dividing by zero.
struct Spring {
  float mass = 0, distance = 0, springConstant = 0, damping = 0, acceleration = 0, velocity = 0, springForce = 0;
  void Setup(float m, float d, float springStrength, float damp);
  float Calculate(float timeStep);
  void AddForce(float force) { velocity += force; }
};

struct CameraEffects {
  enum class Type { Explosion = 0, Stomp = 1, Earthquake = 2, Yes = 3, No = 4, FireKick = 5, SprintShake = 6 };
};

class CameraEffect : public Component {
 public:
  enum class FadeState { FadeIn = 0, Full = 1, FadeOut = 2 };

  bool Loop = false;
  float Length = 1;      ///< Seconds of one run.
  float FadeIn = 0.5f;   ///< Seconds, clamped into [0, Length] at each start.
  float FadeOut = 0.5f;  ///< Seconds, clamped the same way.

  void OnStart();
  virtual void Init();
  virtual void OnPlay() {}
  virtual void OnStop() {}
  virtual void OnUpdate() {}

  void Play();
  void Stop();
  void Delete();
  /// One step of the time line; nothing moves in a frame without time (a paused game).
  void PostUpdate();
  bool Playing() const { return playing; }
  float Timeout() const { return timeout; }
  FadeState GetFadeState() const { return fadeState; }
  SceneObject* ViewCamera() const { return viewCamera.Get(); }

 protected:
  /// Faded value of x: eased in, full, eased out.
  float Faded(float x) const;
  Vec3 WorldAngles() const;
  void SetWorldAngles(const Vec3& a) const;

  float timeout = 0, timeoutNormalized = 0, fadeInNormalized = 0, fadeOutNormalized = 0;
  FadeState fadeState = FadeState::Full;
  Ref<SceneObject> viewCamera;
  bool playing = false;
};

class SprintShake : public CameraEffect {
 public:
  float Size = 1;
  float Speed = 10;
  void OnPlay() override { diff = kVec3Zero; }
  void OnUpdate() override;

 protected:
  void Shake(float shakeSize);
  Vec3 diff{0};
  float size = 0;
};

class Earthquake : public SprintShake {};

class ExplosionCFX : public SprintShake {
 public:
  float Mass = 0, Distance = 0, Strength = 0, Damping = 0;
  Vec3 position{0};  ///< Where the blast was.
  void OnPlay() override;
  void OnUpdate() override;

 private:
  Spring posSpring;
  Vec3 v0{0};
};

class Stomp : public CameraEffect {
 public:
  float Mass = 0, Distance = 0, Strength = 0, Damping = 0;
  void OnPlay() override { spring.Setup(Mass, Distance, Strength, Damping); }
  void OnUpdate() override;

 private:
  Spring spring;
};

class Fall : public CameraEffect {
 public:
  float Mass = 0, Distance = 0, Strength = 0, Damping = 0;
  float Force = 0;           ///< Push per frame.
  int ForceFrames = 0;       ///< Frames of pushing.
  float ImpactVelocity = 0;  ///< Landing speed (m/s); 10 or more allows the full 2 m dip.
  void Init() override;
  void OnPlay() override;
  void OnUpdate() override;

 private:
  Spring spring;
  float frameCounter = 0;
};

class Yes : public CameraEffect {
 public:
  float Angle = 1;  ///< Degrees.
  float Speed = 10;
  void OnPlay() override;
  void OnUpdate() override;

 protected:
  virtual bool Shake() const { return false; }
  float diff = 0, size = 0;
  Vec3 origPos{0}, currPos{0};
};

class No : public Yes {
 protected:
  bool Shake() const override { return true; }
};

/// The recoil of the player's own shot: the view tilts up by `KickAngle`, reached at `KickTime`, gone at `Length`.
class FireKick : public CameraEffect {
 public:
  float KickTime = 0;   ///< Seconds.
  float KickAngle = 0;  ///< Degrees.
  void OnPlay() override;
  void OnUpdate() override;
  float Kick() const { return -diff; }

 private:
  float diff = 0;
};

class EffectManager : public Component {
 public:
  void OnCreate();
  static EffectManager* Instance() { return instance.Get(); }
  /// The camera the effects move; the rig sets it.
  static void SetViewCamera(SceneObject* camera) { viewCamera = Ref<SceneObject>(camera); }
  static SceneObject* ViewCamera() { return viewCamera.Get(); }

  void Register(CameraEffect* effect);
  void Delete(CameraEffect* effect);
  void StopAll();
  /// The effect of class `T` itself on the manager's object, made and registered on first use. A class derived
  /// from `T` (a head shake is a kind of nod) is another effect and never stands in for it.
  template <class T>
  T& Create() {
    std::vector<T*> all;
    Owner().GetAll<T>(all);
    for (T* t : all)
      if (typeid(*t) == typeid(T)) return *t;
    T& t = Owner().Add<T>();
    Register(&t);
    t.Init();
    return t;
  }
  CameraEffect* Create(CameraEffects::Type type);
  void PostUpdate();
  const std::vector<Ref<CameraEffect>>& Effects() const { return effects; }

 private:
  static inline Ref<EffectManager> instance;
  static inline Ref<SceneObject> viewCamera;
  std::vector<Ref<CameraEffect>> effects;
};

}  // namespace bay
