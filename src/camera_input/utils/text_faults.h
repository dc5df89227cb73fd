#pragma once
/// The warnings about one outside text (a camera parameter file, a touch layout): the first few are told in full,
/// the rest only counted and summed up in one line once the reading ends, so a damaged text of thousands of entries
/// leaves a log a person can read rather than a flood.

#include <string>
#include <utility>

#include "platform/core/log.h"

namespace bay {

class TextFaults {
 public:
  static constexpr int kToldInFull = 8;  ///< Warnings told word for word; the rest are counted.

  explicit TextFaults(std::string source) : source(std::move(source)) {}
  TextFaults(const TextFaults&) = delete;
  TextFaults& operator=(const TextFaults&) = delete;
  ~TextFaults() {
    if (untold > 0) Log::Warning("{}: {} more faults of the same text are not told", source, untold);
  }

  template <class... Args>
  void Warn(fmt::format_string<Args...> f, Args&&... args) {
    if (told >= kToldInFull) {
      ++untold;
      return;
    }
    ++told;
    Log::Warning("{}: {}", source, fmt::format(f, std::forward<Args>(args)...));
  }

 private:
  std::string source;  ///< What the text is, as each line names it.
  int told = 0, untold = 0;
};

}  // namespace bay
