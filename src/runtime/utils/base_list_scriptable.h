#pragma once

#include <vector>

namespace bay {

/// A data asset holding an authored list; subclasses may hook its lifetime.
template <class T>
class BaseListScriptable {
 public:
  virtual ~BaseListScriptable() = default;
  const T& Item(int index) const { return m_Details.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(m_Details.size()); }

  virtual void OnEnabled() {}
  virtual void OnDisabled() {}

  std::vector<T> m_Details;
};

}  // namespace bay
