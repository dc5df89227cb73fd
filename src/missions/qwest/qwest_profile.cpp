/*
 * Reads and writes the mission values through `BaseProfile`, keeping no copy here. Maps are stored
 * whole, so changing one entry means reading the map, editing it and storing it again.
 */
#include "missions/qwest/qwest_profile.h"

#include "runtime/profile/base_profile.h"

namespace bay {

namespace {
// The enum value is the index into the name array, so both must keep the same order.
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

namespace {
std::map<std::string, bool> Allowances() {
  return BaseProfile::ResolveValue<std::map<std::string, bool>>(KeyOf(QwestProfileList::QwestAllowance), {});
}
}  // namespace

bool QwestProfile::AllowancePaid(const std::string& key) {
  std::map<std::string, bool> paid = Allowances();
  auto it = paid.find(key);
  // A missing key and a stored false both read as unpaid.
  return it != paid.end() && it->second;
}

void QwestProfile::SetAllowancePaid(const std::string& key, bool paid) {
  std::map<std::string, bool> all = Allowances();
  if (paid ? all.contains(key) : !all.contains(key)) return;
  // Unpaid is recorded by removing the key, so settled purchases do not pile up in the profile.
  if (paid)
    all[key] = true;
  else
    all.erase(key);
  BaseProfile::StoreValue(all, KeyOf(QwestProfileList::QwestAllowance));
}

std::string QwestProfile::AllowanceKey(std::string_view qwestName, size_t taskIndex) {
  // Task 2 of a mission named "Taxi" gives "Taxi/2"; moving a task within its list changes its
  // key.
  return std::string(qwestName) + "/" + std::to_string(taskIndex);
}

}  // namespace bay
