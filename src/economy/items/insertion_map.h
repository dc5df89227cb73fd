#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace bay {

/// A map that enumerates its entries in the order they were first added, as stored arrays, screens and
/// "first match" searches of the economy expect; a key keeps its place when its value changes.
template <class K, class V>
class InsertionMap {
 public:
  using Entry = std::pair<K, V>;

  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }
  auto begin() { return entries.begin(); }
  auto end() { return entries.end(); }
  const Entry& At(size_t index) const { return entries[index]; }

  bool Contains(const K& key) const { return index.contains(key); }
  V* Find(const K& key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second].second;
  }
  /// Adds the key at the end, or replaces its value in place.
  void Set(const K& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return;
    }
    index.emplace(key, entries.size());
    entries.emplace_back(key, std::move(value));
  }
  bool Remove(const K& key) {
    auto it = index.find(key);
    if (it == index.end()) return false;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
    return true;
  }
  void Clear() {
    entries.clear();
    index.clear();
  }
  std::vector<K> Keys() const {
    std::vector<K> keys;
    for (auto& [k, v] : entries) keys.push_back(k);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    for (auto& [k, v] : entries) values.push_back(v);
    return values;
  }

 private:
  std::vector<Entry> entries;
  std::map<K, size_t> index;
};

}  // namespace bay
