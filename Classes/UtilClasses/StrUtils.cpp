/*
 * Handles UTF-8 text byte by byte: counting, cutting, replacing, converting, and checking a name
 * the user typed. Characters are read in two ways: trim uses the strict sequenceLength, which
 * accepts only well-formed sequences, while counting and the emoji checks use isLeadByte, which
 * takes a lead byte with whatever continuation bytes follow. inputValidate leads the name checks;
 * it runs width, listed words, symbols, emoji ranges and blankness over one text and fills a map
 * of messages. checkEmojiByList is a separate route that compares packed UTF-8 bytes with a list
 * file.
 */
#include "StrUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "JsonUtils.h"
#include "Print.h"
#include "StrUtilsAndroid.h"
#include "UtilityAndroid.h"
#include "engine/Log.h"

namespace {

// Continuation bytes have the form 10xxxxxx, so the mask gives 0x80 for them alone. ASCII bytes
// count as lead bytes too.
bool isLeadByte(unsigned char c) { return (c & 0xC0) != 0x80; }

bool inRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The length of the well-formed UTF-8 sequence at p, or 1 when none starts there.
size_t sequenceLength(const unsigned char* p, size_t remaining) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    size_t length;
    // Four lead bytes narrow this range. E0 and F0 raise the lower end to keep out overlong forms;
    // ED lowers the upper end to keep out surrogates, and F4 to stop at U+10FFFF.
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    // C0 and C1 are left out on purpose: they could only begin overlong forms of ASCII characters.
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
    // The length is tested first, so p[1] and the bytes after it are read only when they lie
    // inside the text.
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
    // sequenceLength never returns 0, so the loop always moves on. A malformed byte becomes a
    // piece of its own: E3 81 at the end of a text gives two pieces.
    for (size_t pos = 0; pos < text.size();) {
        size_t length = sequenceLength(bytes + pos, text.size() - pos);
        out.push_back(text.substr(pos, length));
        pos += length;
    }
    return out;
}

// A character that is no hex digit gives 0, so callers cannot tell it from a real '0'.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The bytes packed big-endian; only the last four fit.
int packBytes(const std::string& text) {
    // Unsigned, so that shifting into the top bit is well defined. The bytes E3 81 82 give
    // 0xE38182; a four-byte character such as F0 9F 98 80 comes back as a negative int.
    uint32_t value = 0;
    for (size_t k = text.size() > 4 ? text.size() - 4 : 0; k < text.size(); ++k) {
        value = (value << 8) | static_cast<unsigned char>(text[k]);
    }
    return static_cast<int>(value);
}

// atoi without its undefined overflow: glibc's atoi is this same conversion.
int toInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// A pair cut short by the end of the text reads as 0, like a missing one.
int hexPair(const std::string& text, size_t pos) {
    // Parsing stops at the first character that is no hex digit: "1g" reads as 1, and "zz" fails
    // and reads as 0.
    if (pos + 2 > text.size()) return 0;
    std::istringstream in(text.substr(pos, 2));
    int value = 0;
    in >> std::hex >> value;
    return in.fail() ? 0 : value;
}

} // namespace

// ---- Characters and code points ----

int StrUtils::wordCount(const char* text) {
    // Counts characters, not words: "aあ" gives 2.
    if (!text) return 0;
    int count = 0;
    for (const char* p = text; *p; ++p) {
        if (isLeadByte(static_cast<unsigned char>(*p))) ++count;
    }
    return count;
}

// The byte length of the first count characters, found as the offset of the lead byte that follows
// them. "aあb" with count 2 gives 4, one byte plus three. A text with fewer characters gives its
// whole length.
int StrUtils::getStringCount(int count, const char* text) {
    if (!text) return 0;
    int characters = 0;
    int index = 0;
    for (; text[index]; ++index) {
        if (isLeadByte(static_cast<unsigned char>(text[index])) && ++characters > count) return index;
    }
    return index;
}

// Decodes only the first character. The result is 0 for null or empty text and 1 for a malformed
// sequence, which is also the value of U+0001. It is looser than sequenceLength: overlong forms,
// surrogates and the old five- and six-byte forms are decoded.
int StrUtils::UTF82Unicode(const char* text) {
    if (!text) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    unsigned char lead = p[0];
    // Covers ASCII and also a stray continuation byte, which is returned as its own value.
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
        // Each continuation byte adds six bits. E3 81 82 starts as 0x3, becomes 0xC1 and ends as
        // 0x3042.
        value = (value << 6) | (p[k] & 0x3F);
    }
    return value;
}

// The buffer must have room for up to six bytes. No zero byte is written behind them, so the
// caller has to use the returned length; 0 means that nothing was written.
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
    // Fills from the last byte back, six bits at a time, until what is left fits beside the lead
    // bits. U+3042 gives 0x82, then 0x81, and the lead becomes 0xE0 | 0x3 = 0xE3.
    for (int k = length - 1; k > 0; --k) {
        buffer[k] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    buffer[0] = static_cast<char>(lead | codePoint);
    return length;
}

// length is the number of digits to read, not a limit: a shorter text is filled with zeros on the
// right, so "F" with length 2 gives 0xF0. Eight digits with the top bit set come back negative.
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
        // Only ASCII letters change. The bytes of multi-byte characters are all 0x80 or above, so
        // they cannot fall into this range.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// ---- Search, replace, cut ----

bool StrUtils::replace(std::string& subject, const std::string& search, const std::string& replacement) {
    // Only the first occurrence is replaced. An empty search text is found at position 0, so the
    // replacement is then put in front.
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
    // The search goes on in the untouched subject behind the last match, so inserted text is never
    // matched again: replacing "aa" with "a" in "aaaa" gives "aa".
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
    // Moves on by one byte, so overlapping matches count: "aa" in "aaa" with n = 2 is found at 1.
    // n counts from 1, and 0 acts like 1.
    for (unsigned found = 1; found < n && pos != std::string::npos; ++found) pos = text.find(search, pos + 1);
    return pos;
}

std::string StrUtils::parseNewLine(const std::string& text) {
    std::string out = text;
    // Only these exact lower-case spellings are converted.
    ReplaceStringInPlace(out, "<br />", "\n");
    ReplaceStringInPlace(out, "<br>", "\n");
    return out;
}

std::string StrUtils::trim(const std::string& text, const char* set) {
    // Compares whole characters, not bytes. With the ideographic space (E3 80 80) in the set, "あ"
    // (E3 81 82) keeps its first byte although the two share it. A null set trims nothing.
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
    // The pieces are views into text, so the distance between the pointers is a byte offset.
    size_t begin = static_cast<size_t>(textCharacters[first].data() - text.data());
    size_t end = static_cast<size_t>(textCharacters[last - 1].data() - text.data()) + textCharacters[last - 1].size();
    return text.substr(begin, end - begin);
}

std::vector<std::string> StrUtils::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    // Empty pieces between delimiters are kept, but a delimiter at the very end adds none: "a,,b,"
    // gives "a", "" and "b". An empty text gives no pieces.
    while (pos < text.size()) {
        size_t next = text.find(delimiter, pos);
        if (next == std::string::npos) next = text.size();
        pieces.push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return pieces;
}

std::string StrUtils::wrapStringByLength(const std::string& text, int length) {
    // A piece of no bytes would never move on: the text stays one piece.
    size_t step = length > 0 ? static_cast<size_t>(length) : std::max<size_t>(text.size(), 1);
    std::string out;
    size_t pos = 0;
    // The body runs at least once, so an empty text becomes a single newline. "abcde" with length
    // 2 becomes "ab", "cd" and "e", each followed by a newline. The length counts bytes.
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
    // True only when the whole text is ASCII digits: "12" passes, while "-1", "1a" and the empty
    // text do not.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Paths ----

std::string StrUtils::getFileName(const std::string& path) {
    size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string StrUtils::getFileNameFromPath(const std::string& path, bool withExtension) {
    size_t pos = path.rfind('/');
    // The backslash is tried only when there is no slash at all. For "a/b\c" this gives "b\c",
    // where getFileName gives "c".
    if (pos == std::string::npos) pos = path.rfind('\\');
    std::string name = pos == std::string::npos ? path : path.substr(pos + 1);
    if (!withExtension) {
        // Searched in the name alone, so a dot in a directory does no harm. Only the last
        // extension goes: "a.tar.gz" becomes "a.tar".
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
    }
    return name;
}

// ---- Colours ----

engine::Color4B StrUtils::getColorFromString(const std::string& text) {
    std::vector<std::string> pieces = split(text, ',');
    // Missing pieces stay 0, the alpha included, so "255,128,0" gives a fully transparent colour.
    // The casts below keep the low eight bits: 256 becomes 0.
    int values[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < 4 && k < pieces.size(); ++k) values[k] = toInt(pieces[k]);
    return engine::Color4B(static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                           static_cast<uint8_t>(values[2]), static_cast<uint8_t>(values[3]));
}

void StrUtils::convertRGB(const std::string& text, int* red, int* green, int* blue) {
    // "FF8000" gives 255, 128 and 0. The digits must begin at the first character. A null pointer
    // skips its component.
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

std::string StrUtils::formatString(std::string text, int groupSize, const std::string& separator) {
    // A group of no bytes has no meaning (and would divide by zero).
    if (groupSize < 1) return text;
    std::string out;
    size_t length = text.size();
    size_t group = static_cast<size_t>(groupSize);
    for (size_t i = 1; i <= length; ++i) {
        // A separator goes in where the bytes still to come, this one included, fill whole groups.
        // "1234567" in groups of 3 gets one at i = 2 (6 left) and i = 5 (3 left), giving
        // "1,234,567". The test for i = 1 keeps one from leading the text.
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
        // Each number is followed by a space, the last one too; stringToVectorInt reads this form
        // back.
        out += ' ';
    }
    return out;
}

std::vector<int> StrUtils::stringToVectorInt(const std::string& text) {
    std::vector<int> values;
    // Reading ends at the first thing that is no int, and the rest is dropped: "1 2 x 3" gives 1
    // and 2.
    std::istringstream in(text);
    int value;
    while (in >> value) values.push_back(value);
    return values;
}

// ---- URLs ----

std::string StrUtils::urlEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case, where each byte turns into a percent sign and two digits.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Taken as unsigned so that both halves index hex within 0 to 15; a negative char would
        // reach outside it. Multi-byte characters are encoded byte by byte: "あ" becomes %E3%81%82.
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

// ---- Name validation ----

namespace {

// inputValidate refuses a name equal to this text.
constexpr const char* kPlaceholder = "請輸入";

// The first character of each, in order: a lead byte and the continuation bytes behind it.
// Continuation bytes at the start belong to no character.
std::vector<std::string_view> leadCharacters(std::string_view text) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < text.size() && !isLeadByte(static_cast<unsigned char>(text[pos]))) ++pos;
    while (pos < text.size()) {
        // All continuation bytes that follow are taken, however many, so a malformed piece can be
        // longer than any valid sequence. characters() would cut it into single bytes instead.
        size_t end = pos + 1;
        while (end < text.size() && !isLeadByte(static_cast<unsigned char>(text[end]))) ++end;
        out.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

// The room a length message has: an 80-byte buffer and its zero byte.
constexpr int kMaxFieldWidth = 79;

// A caller's printf format is applied only when it takes exactly one int, so that a message
// with another conversion can never read arguments that are not there, and only with a field
// that fits the message, so that "%1000000000d" cannot make a gigabyte of padding.
bool takesOneInt(const std::string& format) {
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Steps past the percent sign. A doubled one prints a literal percent and is not counted
        // as a conversion.
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos) ++i;
        int width = 0;
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
            width = width * 10 + (format[i] - '0');
            // Tested after each digit, so width cannot pass 799 and a long run of digits cannot
            // overflow it.
            if (width > kMaxFieldWidth) return false;
        }
        // Precisions, length modifiers and '*' end here as well, so "%.2d" and "%ld" are refused.
        if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) return false;
        ++conversions;
    }
    return conversions == 1;
}

// The message as its 80-byte buffer held it: at most 79 bytes, cut before a character that
// would not fit whole.
std::string formatLimit(const std::string& format, int limit) {
    std::string message = takesOneInt(format) ? engine::format(format.c_str(), limit) : format;
    if (message.size() <= static_cast<size_t>(kMaxFieldWidth)) return message;
    // Starts at the first byte that has to go. If that is a continuation byte, its whole character
    // goes: with 27 three-byte characters, byte 79 is inside the last one, so the cut falls at 78
    // and 26 remain.
    size_t end = kMaxFieldWidth;
    while (end > 0 && !isLeadByte(static_cast<unsigned char>(message[end]))) --end;
    message.resize(end);
    return message;
}

std::string forbiddenMessage(const std::string& found) { return "有禁止使用的符號或文字\"" + found + "\"包含在裡面。"; }

// The "commands" entries of a list file; false (logged) when the file gives none.
bool readCommands(const char* path, const char* invalidMessage, const char* function, engine::ValueVector& out) {
    engine::ValueMap map = JsonUtils::getMapFromFilePath(path);
    auto it = map.find("commands");
    if (map.empty() || it == map.end() || it->second.getType() != engine::Value::Type::VECTOR) {
        Print::log("%s / %s", function, invalidMessage);
        return false;
    }
    // The map is local and about to be destroyed, so the entries are moved out instead of copied.
    out = std::move(it->second.asValueVector());
    return true;
}

// The first entry text of the list that occurs in the text.
std::string findListed(const std::string& text, const char* path, const char* field, const char* invalidMessage,
                       const char* foundFormat, const char* function) {
    engine::ValueVector commands;
    if (!readCommands(path, invalidMessage, function, commands)) return "";
    // The order of the file decides, not the position in the text: the first listed entry found
    // anywhere in the text is returned.
    for (const engine::Value& command : commands) {
        const engine::ValueMap& entry = command.asValueMap();
        auto word = entry.find(field);
        if (word == entry.end()) continue;
        std::string listed = word->second.asString();
        // An empty entry occurs in every text: taken, it would end the search and hide the
        // entries after it.
        if (listed.empty() || text.find(listed) == std::string::npos) continue;
        auto id = entry.find("ng_word_id");
        // foundFormat must take a string, an int and a string, in this order. An entry without an
        // id is logged as 0.
        Print::log(foundFormat, function, id == entry.end() ? 0 : id->second.asInt(), listed.c_str());
        return listed;
    }
    return "";
}

bool inRanges(int c) {
    // The values come from UTF82Unicode, which does not refuse surrogates, so the last range can
    // match: ED A0 80 decodes to 0xD800.
    return (c >= 0x1D100 && c <= 0x1D1FF) || (c >= 0x1F000 && c <= 0x1F02F) || (c >= 0x1F0A0 && c <= 0x1F0FF) ||
           (c >= 0x1F170 && c <= 0x1F251) || (c >= 0x1F300 && c <= 0x1F8FF) || (c >= 0x2702 && c <= 0x27B0) ||
           (c >= 0xD800 && c <= 0xD8FF);
}

} // namespace

// Returns true when the text is refused. A failed check does not end the method, so several
// messages can be reported together. All four keys are written on each call, with an empty text
// where nothing was found.
bool StrUtils::inputValidate(const std::string& text, engine::ValueMap& errors, int limit,
                             const std::string& lengthMessage, bool skipSymbols, bool checkBlank) {
    bool failed = false;
    const int width = stringDisplayWidth(text);

    std::string length;
    // The limit counts double-width characters: a limit of 6 allows a width of 12. 2LL makes the
    // product 64-bit, so a large limit cannot overflow it.
    if (width > 2LL * limit) {
        length = formatLimit(lengthMessage, limit);
        failed = true;
    }

    // Lower-cased for the word list only, so ASCII letters in that list match only if they are
    // written in lower case. Symbols are looked for in the text as typed, and only when no word
    // was found, since both share the "NgWords" message.
    std::string forbidden = checkNGWords(convertToLowerCase(text));
    if (forbidden.empty() && !skipSymbols) forbidden = checkSymbol(text);
    if (!forbidden.empty()) failed = true;

    std::string emoji;
    if (!checkEmojiByRange(text).empty()) {
        emoji = "不可輸入表情符號。";
        failed = true;
    }

    std::string emptyName;
    // The two tests complement each other: isBlankString knows only the ASCII and ideographic
    // spaces, while a width of 0 catches other text that takes up no room.
    if (checkBlank && (isBlankString(text) || width == 0)) {
        emptyName = "輸入的名字不可為空白。";
        failed = true;
    }

    // Applies even when checkBlank is false. It comes after the width check, so its message
    // replaces one about the length.
    if (text == kPlaceholder) {
        length = "請輸入名字";
        failed = true;
    }

    errors["Length"] = engine::Value(length);
    errors["NgWords"] = engine::Value(forbidden.empty() ? "" : forbiddenMessage(forbidden));
    errors["Emoji"] = engine::Value(emoji);
    errors["EmptyName"] = engine::Value(emptyName);
    return failed;
}

int StrUtils::stringDisplayWidth(const std::string& text) { return UtilityAndroid::getStringLength(text); }

std::string StrUtils::checkNGWords(const std::string& text) {
    return findListed(text, "ngword/json/ng_words.json", "ng_word", "NG Word: JSON形式が不正",
                      "%s / NGワードを検索しちゃった：（%d）%s", __PRETTY_FUNCTION__);
}

std::string StrUtils::checkSymbol(const std::string& text) {
    return findListed(text, "ngword/json/symbols.json", "symbols", "Symbols: JSON形式が不正",
                      "%s / 記号を検索した：（%d）%s", __PRETTY_FUNCTION__);
}

std::string StrUtils::checkEmojiByRange(const std::string& text) {
    for (std::string_view c : leadCharacters(text)) {
        // Decoded from a copy, so that the decoder stops at this character's end.
        std::string character(c);
        // Returns the first emoji character itself, not a flag; an empty result means there was
        // none.
        if (isEmojiByRange(character.c_str())) return character;
    }
    return "";
}

bool StrUtils::isEmojiByRange(const char* text) {
    if (!text) return false;
    const int c = UTF82Unicode(text);
    if (inRanges(c)) return true;
    const std::vector<int>& extra = emojiUncatagory();
    // A binary search works only on an ascending list, which emojiUncatagory provides.
    return std::binary_search(extra.begin(), extra.end(), c);
}

const std::vector<int>& StrUtils::emojiUncatagory() {
    // Built once, on the first call, and then shared by reference. The spans must stay in
    // ascending order without overlap, because the result is not sorted afterwards.
    static const std::vector<int> list = [] {
        // Single code points and closed ranges.
        const std::pair<int, int> spans[] = {
            {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122}, {0x2139, 0x2139},
            {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3},
            {0x25AA, 0x25AB}, {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x25FB, 0x25FE}, {0x2600, 0x2601}, {0x260E, 0x260E},
            {0x2611, 0x2611}, {0x2614, 0x2615}, {0x261D, 0x261D}, {0x263A, 0x263A}, {0x2648, 0x2653}, {0x2660, 0x2660},
            {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668}, {0x267B, 0x267B}, {0x267F, 0x267F}, {0x2693, 0x2693},
            {0x26A0, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
            {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2934, 0x2935},
            {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D},
            {0x3297, 0x3297}, {0x3299, 0x3299},
        };
        std::vector<int> codePoints;
        for (const auto& [first, last] : spans) {
            for (int c = first; c <= last; ++c) codePoints.push_back(c);
        }
        return codePoints;
    }();
    return list;
}

bool StrUtils::isBlankString(const std::string& text) {
    if (text.empty()) return true;
    size_t blanks = 0;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(text[i]))) ++characters;
        // The ideographic space matches only at its first byte, so it adds one blank for its one
        // character. The text is blank when both counts agree: a space and an ideographic space
        // give 2 and 2, while " a" gives 1 and 2.
        if (text[i] == ' ' || text.compare(i, 3, "\xE3\x80\x80") == 0) ++blanks;
    }
    return blanks == characters;
}

std::string StrUtils::checkEmojiByList(const std::string& text) {
    engine::ValueVector commands;
    if (!readCommands("ngword/json/emoji_ios6.json", "絵文字のJSON(iOS6)形式が不正", __PRETTY_FUNCTION__, commands)) {
        return "";
    }
    // Holds packed UTF-8 bytes, not code points, unlike the table that isEmojiByRange searches.
    std::vector<unsigned> list;
    list.reserve(commands.size());
    for (const engine::Value& command : commands) {
        const engine::ValueMap& entry = command.asValueMap();
        auto utf8 = entry.find("utf8");
        if (utf8 == entry.end()) continue;
        const std::string digits = utf8->second.asString();
        // The digits spell the character's bytes: "E29880" becomes 0xE29880, the same number
        // packBytes makes from the bytes E2 98 80.
        list.push_back(static_cast<unsigned>(HextoDec(digits, static_cast<int>(digits.size()))));
    }
    for (std::string_view c : leadCharacters(text)) {
        std::string character(c);
        // Every character from U+1F000 to U+1FFFF.
        if (character.compare(0, 2, "\xF0\x9F") == 0) return character;
        if (isEmoji_utf8(character, list)) return character;
    }
    return "";
}

bool StrUtils::isEmoji_utf8(const std::string& character, const std::vector<unsigned>& list) {
    // Cast to unsigned to match the list, since a four-byte character packs to a negative int.
    // Only the last four bytes of a longer piece take part in the comparison.
    const auto packed = static_cast<unsigned>(characterToInt2(character));
    return std::find(list.begin(), list.end(), packed) != list.end();
}
