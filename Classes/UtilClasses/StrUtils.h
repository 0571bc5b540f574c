#pragma once

// Small text chores on byte strings (UTF-8 by convention, never validated): counting and
// cutting by characters, search and replace, file names, colours written as text, numbers,
// integer lists, URL encoding. A character starts at every byte that is not 0x80 to 0xBF.
// Nothing here reports an error.

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Value.h"

class StrUtils {
public:
    // ---- Characters and code points ----
    static int wordCount(const char* text);
    // The bytes that the first count characters take.
    static int getStringCount(int count, const char* text);
    static int UTF82Unicode(const char* text);
    // Writes at most six bytes, no terminator; returns how many.
    static int Unicode2UTF8(unsigned codePoint, char* buffer);
    static int HextoDec(const std::string& text, int length);
    static int characterToInt(const std::string& text);
    static int characterToInt2(const std::string& text);
    static std::string convertToLowerCase(std::string text);

    // ---- Search, replace, cut ----
    static bool replace(std::string& subject, const std::string& search, const std::string& replacement);
    static void ReplaceStringInPlace(std::string& subject, const std::string& search, const std::string& replacement);
    // Occurrences may overlap; std::string::npos when there are fewer than n.
    static size_t strFind(const std::string& text, const std::string& search, unsigned n);
    static std::string parseNewLine(const std::string& text);
    static std::string trim(const std::string& text, const char* characters);
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static std::string wrapStringByLength(const std::string& text, int length);
    static bool isInList(std::vector<std::string> list, const std::string& text);
    static bool containsNumber(const std::string& text);

    // ---- Paths ----
    static std::string getFileName(const std::string& path);
    static std::string getFileNameFromPath(const std::string& path, bool withExtension);

    // ---- Colours ----
    // "r,g,b,a" in decimal; a missing value reads as 0.
    static engine::Color4B getColorFromString(const std::string& text);
    // "RRGGBB" in hexadecimal; a pair the text does not hold whole reads as 0.
    static void convertRGB(const std::string& text, int* red, int* green, int* blue);
    static engine::Color3B convertToColor(const std::string& text);

    // ---- Numbers and lists ----
    static std::string intToString(int value);
    static std::string formatString(std::string text, int groupSize, const std::string& separator);
    static std::string commaSeperated(int value);
    static std::string vectorIntToString(const std::vector<int>& values);
    static std::vector<int> stringToVectorInt(const std::string& text);

    // ---- URLs ----
    static std::string urlEncode(const std::string& text);
    // Decoded by the Java side (StrUtilsAndroid::urlDecode).
    static std::string urlDecode(const std::string& text);

    // ---- Name validation ----
    // The forbidden words and symbols ("ngword/json/ng_words.json", "ngword/json/symbols.json")
    // are read at every check; a missing or malformed list finds nothing (and logs it). An
    // empty entry forbids nothing.

    // Runs every check on a name and writes "Length", "NgWords", "Emoji" and "EmptyName" to
    // errors, each a message or "". True when a check failed. lengthMessage is formatted with
    // the limit when its only conversion is an int one ("%d"); otherwise it is used as it is.
    static bool inputValidate(const std::string& text, engine::ValueMap& errors, int limit,
                              const std::string& lengthMessage, bool skipSymbols, bool checkBlank);
    // Half-width units as the Java side counts them.
    static int stringDisplayWidth(const std::string& text);
    // The first forbidden word in the text, or "".
    static std::string checkNGWords(const std::string& text);
    // The first forbidden symbol text in the text, or "".
    static std::string checkSymbol(const std::string& text);
    // The first emoji of the text by code point (its bytes), or "".
    static std::string checkEmojiByRange(const std::string& text);
    // Whether the character at text (zero-terminated) is an emoji by code point.
    static bool isEmojiByRange(const char* text);
    // Emoji outside the code-point ranges, ascending.
    static const std::vector<int>& emojiUncatagory();
    // Empty, or only spaces and ideographic spaces.
    static bool isBlankString(const std::string& text);
    // The first emoji of the text by the list "ngword/json/emoji_ios6.json", or "".
    static std::string checkEmojiByList(const std::string& text);
    // Whether the character's bytes, packed big-endian, are in the list.
    static bool isEmoji_utf8(const std::string& character, const std::vector<unsigned>& list);
};
