#pragma once
/// Every test fails on an error logged while it ran, unless it holds an `AllowLoggedErrors` for the errors it provokes.

namespace bay {

/// While one lives, errors logged by the running test do not fail it.
class AllowLoggedErrors {
 public:
  AllowLoggedErrors();
  ~AllowLoggedErrors();
  AllowLoggedErrors(const AllowLoggedErrors&) = delete;
  AllowLoggedErrors& operator=(const AllowLoggedErrors&) = delete;
};

}  // namespace bay
