#include "missions/qwest/qwest_profile.h"

#include "runtime/profile/base_profile.h"

namespace bay {

namespace {
std::string_view KeyOf(QwestProfileList value) { return kQwestProfileListNames[static_cast<size_t>(value)]; }
}  // namespace

std::map<std::string, bool> QwestProfile::QwestStatus() {
  return BaseProfile::ResolveValue<std::map<std::string, bool>>(KeyOf(QwestProfileList::QwestStatus), {});
}

void QwestProfile::SetQwestStatus(const std::map<std::string, bool>& status) {
  BaseProfile::StoreValue(status, KeyOf(QwestProfileList::QwestStatus));
}

bool QwestProfile::QwestArrow() { return BaseProfile::ResolveValue<bool>(KeyOf(QwestProfileList::QwestArrow), true); }

void QwestProfile::SetQwestArrow(bool on) { BaseProfile::StoreValue(on, KeyOf(QwestProfileList::QwestArrow)); }

}  // namespace bay
