/*
 * Hands out object ids from a process-wide slot table and turns them back into pointers. An id is
 * first reserved, then bound to an object, and finally released, which makes its slot available
 * again under a new generation. Copying an object goes through the active remap scope, so that a
 * copy can take an id reserved for it in advance.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <deque>
#include <functional>

namespace bay {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is none
  return slots;
}
std::deque<uint32_t>& FreeSlots() {
  static std::deque<uint32_t> free;
  return free;
}
/// Slots freed before the last rewind, lowest last: they are handed out as a fresh table would grow.
std::vector<uint32_t>& SpareSlots() {
  static std::vector<uint32_t> spare;
  return spare;
}
size_t liveCount = 0;
thread_local const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* activeRemap = nullptr;
}  // namespace

ObjectId ObjectRegistry::Reserve() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t slot;
  auto& spare = SpareSlots();
  if (!free.empty()) {
    // Reuse the oldest freed slot first: keeps ids stable across identical runs.
    slot = free.back();
    free.pop_back();
  } else if (!spare.empty()) {
    slot = spare.back();
    spare.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  // The slot holds no object until Bind, so the id already exists but resolves to null.
  return {slot, slots[slot].generation};
}

void ObjectRegistry::Bind(ObjectId id, Object* object) {
  auto& slots = Slots();
  if (id.slot == 0 || id.slot >= slots.size() || slots[id.slot].generation != id.generation) return;
  // Only a change from empty to bound counts, so binding the same slot twice does not inflate the
  // live count.
  if (!slots[id.slot].object && object) ++liveCount;
  slots[id.slot].object = object;
}

void ObjectRegistry::Release(ObjectId id) {
  auto& slots = Slots();
  if (id.slot == 0 || id.slot >= slots.size() || slots[id.slot].generation != id.generation) return;
  if (slots[id.slot].object) --liveCount;
  slots[id.slot].object = nullptr;
  // Ids handed out earlier now fail the generation check: after slot 5, generation 1 is released,
  // only generation 2 resolves there.
  ++slots[id.slot].generation;
  FreeSlots().push_front(id.slot);
}

void ObjectRegistry::Rewind() {
  auto& free = FreeSlots();
  auto& spare = SpareSlots();
  spare.insert(spare.end(), free.begin(), free.end());
  free.clear();
  // Reserve takes from the back, so descending order yields the lowest slot first: 7, 5, 3 hands
  // out 3.
  std::sort(spare.begin(), spare.end(), std::greater<>());
}

Object* ObjectRegistry::Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
  const Slot& s = slots[id.slot];
  if (s.generation != id.generation) return nullptr;
  return s.object;
}

size_t ObjectRegistry::LiveCount() { return liveCount; }

Object::Object() : id(ObjectRegistry::Reserve()) { ObjectRegistry::Bind(id, this); }

Object::Object(const Object& other) : id(RemapScope::ClaimFor(other.id)) { ObjectRegistry::Bind(id, this); }

Object::~Object() {
  // The check keeps an object from releasing a slot that is no longer bound to it.
  if (ObjectRegistry::Resolve(id) == this) ObjectRegistry::Release(id);
}

// Each scope remembers the map it replaces, so scopes nest and must end in reverse order.
RemapScope::RemapScope(const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* map) : previous(activeRemap) {
  activeRemap = map;
}

RemapScope::~RemapScope() { activeRemap = previous; }

ObjectId RemapScope::Map(ObjectId id) {
  if (!activeRemap) return id;
  auto it = activeRemap->find(id);
  // An id outside the map is returned unchanged, so references leaving the copied tree keep their
  // target.
  return it == activeRemap->end() ? id : it->second;
}

ObjectId RemapScope::ClaimFor(ObjectId original) {
  if (activeRemap) {
    auto it = activeRemap->find(original);
    if (it != activeRemap->end()) return it->second;
  }
  return ObjectRegistry::Reserve();
}

}  // namespace bay
