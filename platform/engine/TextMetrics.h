#pragma once
// Text measuring helpers of the engine layer: UTF-8 decoding and the East Asian width classes
// that decide a character's advance in label metrics.

#include <string>
#include <string_view>

namespace engine {

// Code points of UTF-8 text. A byte that does not start a well-formed character (a stray
// continuation byte, a truncated or overlong sequence, a surrogate) gives U+FFFD and decoding
// goes on with the next byte.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

// True for characters of the East Asian Width classes W (wide) and F (full-width) of Unicode
// 15.0, including the unassigned code points those classes reserve (CJK blocks, planes 2 and 3).
bool isEastAsianWide(char32_t c);

} // namespace engine
