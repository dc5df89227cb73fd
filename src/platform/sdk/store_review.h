#pragma once
/// The store's in-app review prompt, as the game calls it.

#include <functional>

namespace bay {

class StoreReview {
 public:
  virtual ~StoreReview() = default;
  /// Asks the store to show its prompt; `done(shown)` runs on the main thread. The store may decline to show it.
  virtual void RequestReview(std::function<void(bool shown)> done) = 0;
};

}  // namespace bay
