#pragma once
/// Identity for everything a `Ref` can point at: scene objects and components. An id is a slot and a generation,
/// so a reference to a destroyed object reads as none even when its slot is reused.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace bay {

struct ObjectId {
  uint32_t slot = 0;  ///< 0 is none.
  uint32_t generation = 0;
  bool IsNone() const { return slot == 0; }
  bool operator==(const ObjectId&) const = default;
  auto operator<=>(const ObjectId&) const = default;
};

struct ObjectIdHash {
  size_t operator()(const ObjectId& id) const { return (static_cast<size_t>(id.slot) << 32) ^ id.generation; }
};

/// Thrown when code uses a reference that reads as none.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id; }
  bool IsDestroyed() const { return destroyed; }

 protected:
  friend class ObjectRegistry;
  friend class SceneObject;
  friend class Instantiator;
  ObjectId id;
  bool destroyed = false;
};

/// Process-wide table of live objects. Slots are reused in a fixed order so runs are reproducible.
class ObjectRegistry {
 public:
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static void Release(ObjectId id);
  /// After a game has shut down: the slots free now are handed out again lowest first, as a fresh process numbers
  /// its objects, so a later game in the same process orders its objects by id as a fresh one would. Generations
  /// go on counting, so an old reference never reads a new object.
  static void Rewind();
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();
};

/// While an instantiation copies a template, references inside the copied tree are redirected through this map.
class RemapScope {
 public:
  explicit RemapScope(const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* map);
  ~RemapScope();
  static ObjectId Map(ObjectId id);
  /// The id a freshly copy-constructed object takes: the one reserved for it, or a new one outside a copy.
  static ObjectId ClaimFor(ObjectId original);

 private:
  const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* previous;
};

}  // namespace bay
