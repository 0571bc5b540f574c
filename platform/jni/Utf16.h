#pragma once
// UTF-8 <-> UTF-16, the two encodings that meet on the JNI boundary. Strings cross as UTF-16
// (NewString / GetStringRegion), so NUL and characters outside the BMP need no special form.
// Ill-formed input never stops a conversion: each maximal ill-formed subpart of UTF-8, and each
// unpaired surrogate of UTF-16, becomes U+FFFD, and the caller learns how many there were.

#include <string>
#include <string_view>

namespace engine {

class Utf16 {
public:
    // Replaces `out`; returns the number of U+FFFD put in for ill-formed input. When
    // firstInvalid is given it receives the byte offset of the first one (npos if none).
    static size_t fromUtf8(std::string_view in, std::u16string& out, size_t* firstInvalid = nullptr);
    static size_t toUtf8(std::u16string_view in, std::string& out, size_t* firstInvalid = nullptr);
};

} // namespace engine
