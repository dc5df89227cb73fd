#pragma once

#include <array>
#include <string_view>

namespace bay {

/// The two mission values of the profile, keyed by these member names.
enum class QwestProfileList { QwestStatus = 0, QwestArrow = 1 };

inline constexpr std::array<std::string_view, 2> kQwestProfileListNames{"QwestStatus", "QwestArrow"};

}  // namespace bay
