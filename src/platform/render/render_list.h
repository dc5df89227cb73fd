#pragma once
/// The enabled components of one drawing type, kept by their enable and disable callbacks for the renderer to walk.

#include <vector>

namespace bay {

/// A component's place in its list; a copy (instantiation) starts outside any list.
struct RenderListSlot {
  int index = -1;
  RenderListSlot() = default;
  RenderListSlot(const RenderListSlot&) {}
  RenderListSlot& operator=(const RenderListSlot&) { return *this; }
};

template <class T>
class RenderList {
 public:
  static void Add(T& item) {
    if (item.listSlot.index >= 0) return;
    item.listSlot.index = static_cast<int>(items.size());
    items.push_back(&item);
  }
  static void Remove(T& item) {
    int i = item.listSlot.index;
    if (i < 0) return;
    T* last = items.back();
    items[static_cast<size_t>(i)] = last;
    last->listSlot.index = i;
    items.pop_back();
    item.listSlot.index = -1;
  }
  static const std::vector<T*>& Items() { return items; }

 private:
  static inline std::vector<T*> items;
};

}  // namespace bay
