/*
 * Gives each camera mode, and the collision, its own `Config` subclass, which differs from its
 * siblings in two answers: a class name and a list of built-in parameter sets. The subclasses
 * declare no data members, so whatever state a configuration holds sits in `Config`. Both answers
 * are virtual, so code that works through a `Config` reference gets those of the actual class. The
 * list is returned by value, so a caller can change its copy without touching the class.
 */
#pragma once
/// The parameter-set classes of the camera modes and the camera collision, each with its built-in sets; a file
/// named after the class overrides them.

#include "camera_input/config/config.h"

namespace bay {

class ThirdPersonConfig : public Config {
 public:
  // The literal has to stay equal to the class name: the overriding file is named after the class,
  // so a rename must change the string and the file together.
  const char* ClassName() const override { return "ThirdPersonConfig"; }

 protected:
  // A vector of pairs keeps the sets in the order they are written and, unlike a map, neither
  // sorts them nor merges two entries with the same string.
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

// Derives from `Config` directly, not from `ThirdPersonConfig`, so a set changed there does not
// reach this class by inheritance.
class ThirdPersonConfigBIG : public Config {
 public:
  const char* ClassName() const override { return "ThirdPersonConfigBIG"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class CarConfig : public Config {
 public:
  const char* ClassName() const override { return "CarConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class FlyConfig : public Config {
 public:
  const char* ClassName() const override { return "FlyConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class CollisionConfig : public Config {
 public:
  const char* ClassName() const override { return "CollisionConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class DeadConfig : public Config {
 public:
  const char* ClassName() const override { return "DeadConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class LookAtConfig : public Config {
 public:
  const char* ClassName() const override { return "LookAtConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class DebugConfig : public Config {
 public:
  const char* ClassName() const override { return "DebugConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class EmptyConfig : public Config {
 public:
  const char* ClassName() const override { return "EmptyConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class FPSConfig : public Config {
 public:
  const char* ClassName() const override { return "FPSConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class OrbitConfig : public Config {
 public:
  const char* ClassName() const override { return "OrbitConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class RPGConfig : public Config {
 public:
  const char* ClassName() const override { return "RPGConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

class RTSConfig : public Config {
 public:
  const char* ClassName() const override { return "RTSConfig"; }

 protected:
  std::vector<std::pair<std::string, ParamSet>> BuildDefaults() const override;
};

}  // namespace bay
