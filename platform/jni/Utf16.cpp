/*
 * Converts between UTF-8 and UTF-16 by sizing the output for the worst case, writing through a raw
 * pointer and cutting the string to the length used. Both directions put U+FFFD in place of
 * ill-formed input, count the replacements and go on, so a result of 0 means the input was well
 * formed. Because of the raw pointer, the output must not be resized inside the loops.
 */
#include "jni/Utf16.h"

namespace engine {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Writes one to four bytes and returns the position after them; the caller provides the room.
// U+20AC becomes E2 82 AC. Surrogates are not refused here, so toUtf8 has to sort them out first.
char* putUtf8(char* p, char32_t c) {
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

} // namespace

size_t Utf16::fromUtf8(std::string_view in, std::u16string& out, size_t* firstInvalid) {
    // Never more units than bytes.
    out.resize(in.size());
    char16_t* o = out.data();
    size_t invalid = 0;
    if (firstInvalid) *firstInvalid = std::string::npos;
    // Counts each error but records only the first position. It writes one unit for at least one
    // byte consumed, which keeps the output within its size.
    auto bad = [&](size_t at) {
        if (invalid++ == 0 && firstInvalid) *firstInvalid = at;
        *o++ = kReplacement;
    };

    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            *o++ = b;
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (the first continuation), which is
        // where overlong forms, surrogates and code points past U+10FFFF are excluded.
        size_t length;
        unsigned char low = 0x80, high = 0xBF;
        char32_t c;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
            // For E0 80 80 the second byte is below A0, so E0 is replaced alone; each 80 then
            // fails as a lead byte, three replacements in all.
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            bad(i);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (size_t k = 1; k < length; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            unsigned char t = s[j];
            bool fits = k == 1 ? (t >= low && t <= high) : isContinuation(t);
            if (!fits) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC (hex).
            c = (c << 6) | (t & 0x3F);
        }
        // E2 82 41 gives one replacement for the first two bytes, and 41 is then read afresh as
        // "A". Since j is at least i + 1, the loop always advances.
        if (!ok) {
            // The maximal subpart [i, j) becomes one replacement; j starts the next sequence.
            bad(i);
            i = j;
            continue;
        }
        // U+1F600 less 10000 is F600 (hex); its upper ten bits 3D give D83D and its lower ten bits
        // 200 give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(c);
        }
        i = j;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return invalid;
}

size_t Utf16::toUtf8(std::u16string_view in, std::string& out, size_t* firstInvalid) {
    // At most three bytes a unit (a pair makes four from two).
    out.resize(in.size() * 3);
    char* o = out.data();
    size_t invalid = 0;
    if (firstInvalid) *firstInvalid = std::string::npos;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t u = in[i];
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
        } else if (u < 0xD800 || u > 0xDFFF) {
            o = putUtf8(o, u);
        } else if (u <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // The reverse of the split in fromUtf8: D83D DE00 gives 10000 + F400 + 200 = 1F600
            // (hex). The low half is then skipped.
            o = putUtf8(o, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(in[i + 1]) - 0xDC00));
            ++i;
        } else {
            // The position here counts UTF-16 units, not bytes.
            if (invalid++ == 0 && firstInvalid) *firstInvalid = i;
            o = putUtf8(o, kReplacement);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return invalid;
}

} // namespace engine
