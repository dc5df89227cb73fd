#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/profile/corsava_serializier.h"

namespace bay {

/// Reads a JSON array of plain records or values, as remote configuration values hold them.
class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> array;
  };

  /// Throws `JsonParseError` when the text is not JSON; an element that does not fit reads as an empty one.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    JsonValue wrapped = json::Parse("{ \"array\": " + std::string(json) + "}");
    Wrapper<T> wrapper;
    const JsonValue* array = wrapped.Find("array");
    if (!array || !array->IsArray()) return wrapper.array;
    for (const JsonValue& item : array->Items())
      wrapper.array.push_back(CorsavaSerializier::FromJson<T>(item).value_or(T{}));
    return wrapper.array;
  }
};

}  // namespace bay
