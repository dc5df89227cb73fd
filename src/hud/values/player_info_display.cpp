#include "hud/values/player_info_display.h"

#include "platform/ui/text.h"

namespace bay {

namespace {
std::string Grouped(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}
}  // namespace

void PlayerIntInfoDisplay::Display() {
  if (Text* t = TextLink.Get()) t->text = BeforeText + (grouped ? Grouped(InfoValue) : std::to_string(InfoValue));
}

}  // namespace bay
