#pragma once

namespace bay {

/// A component on a pooled template's root that is told when its object is taken from and returned to the pools.
class IInitable {
 public:
  virtual ~IInitable() = default;
  /// The object was just taken and activated.
  virtual void Init() = 0;
  /// The object was just deactivated on its way back.
  virtual void DeInit() = 0;
};

}  // namespace bay
