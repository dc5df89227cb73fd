#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace bay {

/// UTF-8 helpers: texts are UTF-8 and dialogs step through whole characters.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t codepoint);
/// The number of characters in a UTF-8 text, and its first `count` characters.
size_t Utf8Length(std::string_view text);
std::string Utf8Prefix(std::string_view text, size_t count);

}  // namespace bay
