// A typed name through every check of the name validation, with the length message and the
// forbidden-word, symbol and emoji lists (data files of the download area) from the input too.

#include <climits>
#include <string>

#include "FuzzTarget.h"
#include "Sandbox.h"
#include "UtilClasses/StrUtils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::Value;

namespace {

// Index i means the same list here, in kDefaultLists and in written, so the three arrays must keep
// one order.
const char* const kListFiles[] = {"ngword/json/ng_words.json", "ngword/json/symbols.json",
                                  "ngword/json/emoji_ios6.json"};
const char* const kDefaultLists[] = {
    (R"({"commands":[{"ng_word":"badword","ng_word_id":1},{"ng_word":"禁止語","ng_word_id":2},)"
     R"({"ng_word":"","ng_word_id":3},{"ng_word":"admin","ng_word_id":4}]})"),
    R"({"commands":[{"symbols":"<","ng_word_id":11},{"symbols":"Ab","ng_word_id":12},{"symbols":"★★","ng_word_id":13}]})",
    R"({"commands":[{"utf8":"E29880"},{"utf8":"C2A9"},{"utf8":"e29c94"}]})",
};
// What each file last received, kept across inputs so that setList can skip rewriting unchanged
// content.
std::string written[3];

void setList(int which, const std::string& content) {
    if (written[which] == content) return;
    bnefuzz::writeFile(bnefuzz::Sandbox::get().package() + kListFiles[which], content);
    written[which] = content;
}

// Filling all three before the first input also leaves every entry of written non-empty, so a
// later empty list differs from it and does get written.
void setUp() {
    bnefuzz::Sandbox::get();
    for (int i = 0; i < 3; ++i) setList(i, kDefaultLists[i]);
}

// Tests lead and continuation bytes only: E3 80 80 passes as a three-byte sequence, E3 80 at the
// end fails the length test, and an overlong form such as C0 80 passes.
bool wellFormed(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// Accepts the ASCII space and the ideographic space U+3000, three bytes in UTF-8. Empty text
// counts as only spaces.
bool onlySpaces(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            i += 1;
        } else if (text.compare(i, 3, "\xE3\x80\x80") == 0) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// A whole character of the text: found in it, and not cut from a longer sequence.
bool isCharacterOf(const std::string& character, const std::string& text) {
    if (character.empty() || text.find(character) == std::string::npos) return false;
    return (static_cast<unsigned char>(character[0]) & 0xC0) != 0x80;
}

} // namespace

BNE_FUZZ_TARGET(name_validation, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const uint8_t flags = input.byte();
    const bool skipSymbols = flags & 1;
    const bool checkBlank = flags & 2;
    // The cast spreads the value over negative limits as well: 0xFFFF becomes -1.
    int limit = static_cast<int16_t>(input.upTo(0xFFFF));
    // Bit 8 matters only together with bit 4: 12 gives INT_MAX, 4 alone INT_MIN.
    if (flags & 4) limit = flags & 8 ? INT_MAX : INT_MIN;
    const std::string lengthMessage = input.bytes(64);
    // Bits 16, 32 and 64 take the lists from the input in turn. A clear bit reads no input bytes
    // and puts the default back, so no list carries over from an earlier input.
    for (int i = 0; i < 3; ++i) setList(i, flags & (16 << i) ? input.bytes(512) : kDefaultLists[i]);
    const std::string text = input.rest();

    engine::ValueMap errors;
    const bool failed = StrUtils::inputValidate(text, errors, limit, lengthMessage, skipSymbols, checkBlank);
    bool anyMessage = false;
    for (const char* key : {"Length", "NgWords", "Emoji", "EmptyName"}) {
        auto it = errors.find(key);
        FUZZ_CHECK(it != errors.end() && it->second.getType() == Value::Type::STRING);
        anyMessage |= !it->second.asString().empty();
    }
    if (anyMessage) FUZZ_CHECK(failed);

    const std::string length = errors["Length"].asString();
    // Held as long long and compared with 2LL * limit, so doubling INT_MAX or INT_MIN cannot
    // overflow. Each unit of limit allows two columns: limit 5 accepts width 10 without a message.
    const long long width = StrUtils::stringDisplayWidth(text);
    if (text == "請輸入") {
        FUZZ_CHECK(failed && length == "請輸入名字");
    } else if (width <= 2LL * limit) {
        FUZZ_CHECK(length.empty());
    } else {
        // The message as given, or formatted with a field of at most 79 characters.
        FUZZ_CHECK(length.size() <= lengthMessage.size() + 79);
    }

    const std::string forbidden = errors["NgWords"].asString();
    if (!forbidden.empty()) {
        const std::string prefix = "有禁止使用的符號或文字\"", suffix = "\"包含在裡面。";
        FUZZ_CHECK(forbidden.size() > prefix.size() + suffix.size() &&
                   forbidden.compare(0, prefix.size(), prefix) == 0);
        const std::string found = forbidden.substr(prefix.size(), forbidden.size() - prefix.size() - suffix.size());
        // A symbol may match with its case kept: "Ab" from the default list is in "xAb" but not in
        // the lower-cased "xab". With symbols skipped, only the lower-cased text counts.
        FUZZ_CHECK(StrUtils::convertToLowerCase(text).find(found) != std::string::npos ||
                   (!skipSymbols && text.find(found) != std::string::npos));
    }

    const std::string emoji = StrUtils::checkEmojiByRange(text);
    FUZZ_CHECK(errors["Emoji"].asString().empty() == emoji.empty());
    if (!emoji.empty()) FUZZ_CHECK(isCharacterOf(emoji, text) && StrUtils::isEmojiByRange(emoji.c_str()));
    const std::string listed = StrUtils::checkEmojiByList(text);
    if (!listed.empty()) FUZZ_CHECK(isCharacterOf(listed, text));

    // The two must agree on empty text too, which is well formed and blank.
    if (wellFormed(text)) FUZZ_CHECK(StrUtils::isBlankString(text) == onlySpaces(text));
    if (!checkBlank) FUZZ_CHECK(errors["EmptyName"].asString().empty());
}
