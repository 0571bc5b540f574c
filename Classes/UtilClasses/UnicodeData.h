#pragma once

// Display width from the East Asian Width property: "H" and "Na" count one half-width unit,
// every other category (and a code point without one) two. The table is read once, from
// "ngword/json/EastAsianWidth.txt" in the Unicode data file's form: a code point or a range
// "first..last", ";", the category, a "#" comment.
//
// Characters are cut by their lead byte here: below 0x80 one byte, up to 0xDF two, up to 0xEF
// three, else four; the bytes after it are not checked.

#include <map>
#include <string>
#include <vector>

class UnicodeData {
public:
    UnicodeData();
    virtual ~UnicodeData();

    std::string getEastAsianWidthCategoryByCodePoint(unsigned codePoint) const;
    std::string getEastAsianWidthCategory(const std::string& text) const;
    int getNumberOfCharactersAsHalfWidthCharacter(const std::string& text) const;
    std::string wrapStringByDisplayLength(const std::string& text, int width) const;

    // The first character, decoded strictly; U+FFFD for an ill-formed or cut sequence, 0 for "".
    int convertUtf8ToCodePoint(const std::string& text) const;
    std::vector<std::string> splitChar(const std::string& text) const;
    // Every piece, empty ones and the one after the last delimiter included.
    std::vector<std::string> split(const std::string& text, char delimiter) const;
    static int getLengthOfMultiBytesString(const std::string& text);
    static bool isContainsMultiBytesCharacter(const std::string& text);
    // True when the whole text is one half-width katakana, with its voiced mark if it has one.
    bool isWeirdJapanChar(const std::string& text) const;

    void loadUnicodeDatas();

private:
    int _widthOf(const std::string& character) const;

    struct Range {
        int last;
        std::string category;
    };
    // By first code point.
    std::map<int, Range> _eastAsianWidths;
};
