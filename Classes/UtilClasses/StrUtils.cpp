#include "StrUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "StrUtilsAndroid.h"

namespace {

bool isLeadByte(unsigned char c) { return (c & 0xC0) != 0x80; }

bool inRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The length of the well-formed UTF-8 sequence at p, or 1 when none starts there.
size_t sequenceLength(const unsigned char* p, size_t remaining) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (inRange(c, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(c, 0xE0, 0xEF)) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (inRange(c, 0xF0, 0xF4)) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    if (remaining < length || !inRange(p[1], low, high)) return 1;
    for (size_t k = 2; k < length; ++k) {
        if (!inRange(p[k], 0x80, 0xBF)) return 1;
    }
    return length;
}

// The text cut into characters, as views into it.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t pos = 0; pos < text.size();) {
        size_t length = sequenceLength(bytes + pos, text.size() - pos);
        out.push_back(text.substr(pos, length));
        pos += length;
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The bytes packed big-endian; only the last four fit.
int packBytes(const std::string& text) {
    uint32_t value = 0;
    for (size_t k = text.size() > 4 ? text.size() - 4 : 0; k < text.size(); ++k) {
        value = (value << 8) | static_cast<unsigned char>(text[k]);
    }
    return static_cast<int>(value);
}

// atoi without its undefined overflow: glibc's atoi is this same conversion.
int toInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

int hexPair(const std::string& text, size_t pos) {
    if (pos >= text.size()) return 0;
    std::istringstream in(text.substr(pos, 2));
    int value = 0;
    in >> std::hex >> value;
    return in.fail() ? 0 : value;
}

} // namespace

// ---- Characters and code points ----

int StrUtils::wordCount(const char* text) {
    if (!text) return 0;
    int count = 0;
    for (const char* p = text; *p; ++p) {
        if (isLeadByte(static_cast<unsigned char>(*p))) ++count;
    }
    return count;
}

int StrUtils::getStringCount(int count, const char* text) {
    if (!text) return 0;
    int characters = 0;
    int index = 0;
    for (; text[index]; ++index) {
        if (isLeadByte(static_cast<unsigned char>(text[index])) && ++characters > count) return index;
    }
    return index;
}

int StrUtils::UTF82Unicode(const char* text) {
    if (!text) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    unsigned char lead = p[0];
    if (lead < 0xC0) return lead;
    int length;
    int value;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
        length = 5;
        value = lead & 0x03;
    } else if ((lead & 0xFE) == 0xFC) {
        length = 6;
        value = lead & 0x01;
    } else {
        return 1;
    }
    // A terminator fails the test too, so nothing past the text is read.
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 1;
        value = (value << 6) | (p[k] & 0x3F);
    }
    return value;
}

int StrUtils::Unicode2UTF8(unsigned codePoint, char* buffer) {
    if (!buffer) return 0;
    int length;
    unsigned char lead;
    if (codePoint < 0x80) {
        buffer[0] = static_cast<char>(codePoint);
        return 1;
    } else if (codePoint < 0x800) {
        length = 2;
        lead = 0xC0;
    } else if (codePoint < 0x10000) {
        length = 3;
        lead = 0xE0;
    } else if (codePoint < 0x200000) {
        length = 4;
        lead = 0xF0;
    } else if (codePoint < 0x4000000) {
        length = 5;
        lead = 0xF8;
    } else if (codePoint < 0x80000000) {
        length = 6;
        lead = 0xFC;
    } else {
        return 0;
    }
    for (int k = length - 1; k > 0; --k) {
        buffer[k] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    buffer[0] = static_cast<char>(lead | codePoint);
    return length;
}

int StrUtils::HextoDec(const std::string& text, int length) {
    uint32_t value = 0;
    // Only the last eight digits fit; characters past the text's end count as 0.
    for (int index = length > 8 ? length - 8 : 0; index < length; ++index) {
        char c = static_cast<size_t>(index) < text.size() ? text[index] : '0';
        value = (value << 4) | static_cast<uint32_t>(hexDigit(c));
    }
    return static_cast<int>(value);
}

int StrUtils::characterToInt(const std::string& text) { return packBytes(text); }

int StrUtils::characterToInt2(const std::string& text) { return packBytes(text); }

std::string StrUtils::convertToLowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// ---- Search, replace, cut ----

bool StrUtils::replace(std::string& subject, const std::string& search, const std::string& replacement) {
    size_t pos = subject.find(search);
    if (pos == std::string::npos) return false;
    subject.replace(pos, search.size(), replacement);
    return true;
}

void StrUtils::ReplaceStringInPlace(std::string& subject, const std::string& search, const std::string& replacement) {
    // An empty search text would match forever without moving on.
    if (search.empty()) return;
    size_t pos = subject.find(search);
    if (pos == std::string::npos) return;
    // Built anew, so that many occurrences cost one pass rather than a tail shift each.
    std::string out;
    out.reserve(subject.size());
    size_t from = 0;
    for (; pos != std::string::npos; pos = subject.find(search, from)) {
        out.append(subject, from, pos - from);
        out += replacement;
        from = pos + search.size();
    }
    out.append(subject, from, std::string::npos);
    subject = std::move(out);
}

size_t StrUtils::strFind(const std::string& text, const std::string& search, unsigned n) {
    size_t pos = text.find(search);
    for (unsigned found = 1; found < n && pos != std::string::npos; ++found) pos = text.find(search, pos + 1);
    return pos;
}

std::string StrUtils::parseNewLine(const std::string& text) {
    std::string out = text;
    ReplaceStringInPlace(out, "<br />", "\n");
    ReplaceStringInPlace(out, "<br>", "\n");
    return out;
}

std::string StrUtils::trim(const std::string& text, const char* set) {
    std::vector<std::string_view> setCharacters = characters(set ? set : "");
    auto inSet = [&](std::string_view c) {
        return std::find(setCharacters.begin(), setCharacters.end(), c) != setCharacters.end();
    };
    std::vector<std::string_view> textCharacters = characters(text);
    size_t first = 0;
    size_t last = textCharacters.size();
    while (first < last && inSet(textCharacters[first])) ++first;
    while (last > first && inSet(textCharacters[last - 1])) --last;
    if (first == last) return "";
    size_t begin = static_cast<size_t>(textCharacters[first].data() - text.data());
    size_t end = static_cast<size_t>(textCharacters[last - 1].data() - text.data()) + textCharacters[last - 1].size();
    return text.substr(begin, end - begin);
}

std::vector<std::string> StrUtils::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = text.find(delimiter, pos);
        if (next == std::string::npos) next = text.size();
        pieces.push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return pieces;
}

std::string StrUtils::wrapStringByLength(std::string text, int length) {
    // A piece of no bytes would never move on: the text stays one piece.
    size_t step = length > 0 ? static_cast<size_t>(length) : std::max<size_t>(text.size(), 1);
    std::string out;
    size_t pos = 0;
    do {
        out.append(text, pos, step);
        out += '\n';
        pos += step;
    } while (pos < text.size());
    return out;
}

bool StrUtils::isInList(std::vector<std::string> list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool StrUtils::containsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Paths ----

std::string StrUtils::getFileName(const std::string& path) {
    size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string StrUtils::getFileNameFromPath(const std::string& path, bool withExtension) {
    size_t pos = path.rfind('/');
    if (pos == std::string::npos) pos = path.rfind('\\');
    std::string name = pos == std::string::npos ? path : path.substr(pos + 1);
    if (!withExtension) {
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
    }
    return name;
}

// ---- Colours ----

engine::Color4B StrUtils::getColorFromString(const std::string& text) {
    std::vector<std::string> pieces = split(text, ',');
    int values[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < 4 && k < pieces.size(); ++k) values[k] = toInt(pieces[k]);
    return engine::Color4B(static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                           static_cast<uint8_t>(values[2]), static_cast<uint8_t>(values[3]));
}

void StrUtils::convertRGB(std::string text, int* red, int* green, int* blue) {
    if (red) *red = hexPair(text, 0);
    if (green) *green = hexPair(text, 2);
    if (blue) *blue = hexPair(text, 4);
}

engine::Color3B StrUtils::convertToColor(const std::string& text) {
    int red = 0, green = 0, blue = 0;
    convertRGB(text, &red, &green, &blue);
    return engine::Color3B(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
}

// ---- Numbers and lists ----

std::string StrUtils::intToString(int value) { return std::to_string(value); }

std::string StrUtils::formatString(std::string text, int groupSize, std::string separator) {
    // A group of no bytes has no meaning (and would divide by zero).
    if (groupSize < 1) return text;
    std::string out;
    size_t length = text.size();
    size_t group = static_cast<size_t>(groupSize);
    for (size_t i = 1; i <= length; ++i) {
        if (i != 1 && (length - i + 1) % group == 0) out += separator;
        out += text[i - 1];
    }
    return out;
}

std::string StrUtils::commaSeperated(int value) { return formatString(std::to_string(value), 3, ","); }

std::string StrUtils::vectorIntToString(const std::vector<int>& values) {
    std::string out;
    for (int value : values) {
        out += std::to_string(value);
        out += ' ';
    }
    return out;
}

std::vector<int> StrUtils::stringToVectorInt(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    int value;
    while (in >> value) values.push_back(value);
    return values;
}

// ---- URLs ----

std::string StrUtils::urlEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string StrUtils::urlDecode(const std::string& text) { return StrUtilsAndroid::urlDecode(text); }
