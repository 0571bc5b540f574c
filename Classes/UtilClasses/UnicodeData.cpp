/*
 * Measures, cuts and wraps UTF-8 text by display width. The constructor fills a table of code
 * point ranges from a file; a width query cuts the text with splitChar, decodes a character with
 * convertUtf8ToCodePoint and looks its category up in that table. The ranges in the table never
 * overlap, which is what lets a lookup examine a single entry. Without the file the table stays
 * empty and each character counts as two units.
 */
#include "UnicodeData.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Print.h"
#include "engine/FileUtils.h"

namespace {

const char* const kEastAsianWidthFile = "ngword/json/EastAsianWidth.txt";
const int kReplacementCharacter = 0xFFFD;

size_t characterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

bool inRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The half-width forms of the full-width katakana U+30A1 to U+30F6, in that order.
const char* const kHalfWidthKatakana[] = {
    "ｧ",  "ｱ",  "ｨ", "ｲ",  "ｩ",  "ｳ",  "ｪ",  "ｴ",  "ｫ",  "ｵ",  // ァ to オ
    "ｶ",  "ｶﾞ", "ｷ", "ｷﾞ", "ｸ",  "ｸﾞ", "ｹ",  "ｹﾞ", "ｺ",  "ｺﾞ", // カ to ゴ
    "ｻ",  "ｻﾞ", "ｼ", "ｼﾞ", "ｽ",  "ｽﾞ", "ｾ",  "ｾﾞ", "ｿ",  "ｿﾞ", // サ to ゾ
    "ﾀ",  "ﾀﾞ", "ﾁ", "ﾁﾞ", "ｯ",  "ﾂ",  "ﾂﾞ", "ﾃ",  "ﾃﾞ", "ﾄ",  // タ to ト
    "ﾄﾞ", "ﾅ",  "ﾆ", "ﾇ",  "ﾈ",  "ﾉ",  "ﾊ",  "ﾊﾞ", "ﾊﾟ", "ﾋ",  // ド to ヒ
    "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ",  "ﾍﾞ", "ﾍﾟ", "ﾎ",  "ﾎﾞ", // ビ to ボ
    "ﾎﾟ", "ﾏ",  "ﾐ", "ﾑ",  "ﾒ",  "ﾓ",  "ｬ",  "ﾔ",  "ｭ",  "ﾕ",  // ポ to ユ
    "ｮ",  "ﾖ",  "ﾗ", "ﾘ",  "ﾙ",  "ﾚ",  "ﾛ",  "ﾜ",  "ﾜ",  "ｲ",  // ョ to ヰ
    "ｴ",  "ｦ",  "ﾝ", "ｳﾞ", "ｶ",  "ｹ",                          // ヱ to ヶ
};

} // namespace

UnicodeData::UnicodeData() { loadUnicodeDatas(); }

UnicodeData::~UnicodeData() = default;

std::string UnicodeData::getEastAsianWidthCategoryByCodePoint(unsigned codePoint) const {
    // The table's keys are int, so a larger value would turn negative in the cast below.
    if (codePoint > INT_MAX) return "N";
    // Finds the first range that starts after the code point; the one before it is the only
    // candidate. With 0x20..0x7E stored, 0x7E is inside, while 0x7F steps back to the same range,
    // lies past its last and gives "N".
    auto it = _eastAsianWidths.upper_bound(static_cast<int>(codePoint));
    if (it == _eastAsianWidths.begin()) return "N";
    --it;
    return static_cast<int>(codePoint) <= it->second.last ? it->second.category : "N";
}

std::string UnicodeData::getEastAsianWidthCategory(const std::string& text) const {
    // Only the first character is considered. An ill-formed one is looked up as U+FFFD, an empty
    // text as code point 0.
    return getEastAsianWidthCategoryByCodePoint(static_cast<unsigned>(convertUtf8ToCodePoint(text)));
}

int UnicodeData::_widthOf(const std::string& character) const {
    std::string category = getEastAsianWidthCategory(character);
    return category == "H" || category == "Na" ? 1 : 2;
}

int UnicodeData::getNumberOfCharactersAsHalfWidthCharacter(const std::string& text) const {
    int width = 0;
    for (const std::string& character : splitChar(text)) width += _widthOf(character);
    return width;
}

std::string UnicodeData::wrapStringByDisplayLength(const std::string& text, int width) const {
    std::string out;
    int lineWidth = 0;
    // With two-unit characters and a width of 4, "あいう" becomes "あい", a line break and "う". A line
    // that is exactly full gets its break only when another character follows.
    for (const std::string& character : splitChar(text)) {
        int w = _widthOf(character);
        // Even an empty line breaks first, so a character wider than the line stands alone.
        if (lineWidth + w > width) {
            out += '\n';
            lineWidth = 0;
        }
        out += character;
        lineWidth += w;
    }
    return out;
}

int UnicodeData::convertUtf8ToCodePoint(const std::string& text) const {
    if (text.empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char lead = p[0];
    if (lead < 0x80) return lead;
    size_t length;
    int value;
    // Narrowed below for four lead bytes. After E0 and F0 a smaller second byte would be an
    // overlong form, after ED a larger one would be a surrogate, and after F4 a larger one would
    // exceed U+10FFFF.
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
        value = lead & 0x1F;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Covers stray continuation bytes, C0 and C1, which could only start overlong forms, and
        // F5 upwards.
        return kReplacementCharacter;
    }
    // The size is tested first, so p[1] and the later bytes exist when they are read.
    if (text.size() < length || !inRange(p[1], low, high)) return kReplacementCharacter;
    for (size_t k = 1; k < length; ++k) {
        // The second byte has already passed its own, possibly narrower, range.
        if (k > 1 && !inRange(p[k], 0x80, 0xBF)) return kReplacementCharacter;
        // Each continuation byte adds six bits: for "あ" (E3 81 82) value goes 3, then 193, then
        // 12354, which is U+3042.
        value = (value << 6) | (p[k] & 0x3F);
    }
    return value;
}

std::vector<std::string> UnicodeData::splitChar(const std::string& text) const {
    std::vector<std::string> characters;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = characterLength(static_cast<unsigned char>(text[pos]));
        // substr clamps at the end, so a cut last character yields the bytes that are left, and
        // joining the pieces gives the text back.
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

std::vector<std::string> UnicodeData::split(const std::string& text, char delimiter) const {
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (size_t next; (next = text.find(delimiter, pos)) != std::string::npos; pos = next + 1) {
        pieces.push_back(text.substr(pos, next - pos));
    }
    // Runs even for an empty text, so the result has at least one piece and index 0 is valid.
    // "a;;b" gives "a", "" and "b".
    pieces.push_back(text.substr(pos));
    return pieces;
}

int UnicodeData::getLengthOfMultiBytesString(const std::string& text) {
    int count = 0;
    for (size_t pos = 0; pos < text.size(); pos += characterLength(static_cast<unsigned char>(text[pos]))) ++count;
    return count;
}

bool UnicodeData::isContainsMultiBytesCharacter(const std::string& text) {
    // The two numbers agree when each step was one byte long.
    return static_cast<size_t>(getLengthOfMultiBytesString(text)) != text.size();
}

bool UnicodeData::isWeirdJapanChar(const std::string& text) const {
    return std::find(std::begin(kHalfWidthKatakana), std::end(kHalfWidthKatakana), text) !=
           std::end(kHalfWidthKatakana);
}

void UnicodeData::loadUnicodeDatas() {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kEastAsianWidthFile);
    Print::log("%s / ファイルのパス: %s", __PRETTY_FUNCTION__, path.c_str());
    std::ifstream in(path);
    if (path.empty() || !in) {
        Print::log("%s / File do not exist.", __PRETTY_FUNCTION__);
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Data lines carry a comment after the data; comment lines start with one.
        size_t hash = line.find('#');
        // Lines without a "#" are skipped as well, blank ones included.
        if (hash == 0 || hash == std::string::npos) continue;
        std::vector<std::string> pieces = split(line, ';');
        if (pieces.size() < 2) continue;
        // Numbers in base 16 up to the first other character; a range is "first..last".
        const char* start = pieces[0].c_str();
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good line.
        errno = 0;
        long first = std::strtol(start, &end, 16);
        if (end == start || errno == ERANGE || first < 0 || first > INT_MAX) continue;
        long last = first;
        // "0021..0023;Na # x" gives first 33, stops at the dots and reads last as 35. A single
        // code point keeps last equal to first.
        if (end[0] == '.' && end[1] == '.') {
            const char* lastStart = end + 2;
            last = std::strtol(lastStart, &end, 16);
            if (end == lastStart || errno == ERANGE || last < first || last > INT_MAX) continue;
        }
        // The first line of a code point wins: a line that overlaps an earlier one is left out.
        auto next = _eastAsianWidths.lower_bound(static_cast<int>(first));
        // next starts at or after first, so it overlaps if it starts by last. The range before it
        // starts earlier and overlaps if it reaches first. As stored ranges are disjoint, these
        // two neighbours are enough to check.
        if (next != _eastAsianWidths.end() && next->first <= last) continue;
        if (next != _eastAsianWidths.begin() && std::prev(next)->second.last >= first) continue;
        // next is the exact insertion point, which spares a second search. The category ends at
        // the first space, so "Na # x" is stored as "Na".
        _eastAsianWidths.emplace_hint(next, static_cast<int>(first),
                                      Range{static_cast<int>(last), split(pieces[1], ' ')[0]});
    }
}
