// Story text with "<red>" mark-up into plain text and colours, read back by characters.

#include <regex>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "UtilClasses/ColoredString.h"
#include "UtilClasses/ColoredUTF8StringReader.h"
#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

using engine::Color3B;

namespace {

// The regular expression's own recursion grows with the text, so it checks short texts only.
constexpr size_t kRegexLimit = 256;

size_t leadBytes(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Every lead byte followed by as many continuation bytes as the reader's rule gives it.
bool wellFormed(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if ((lead & 0xC0) == 0x80) return false;
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead >= 0xF0 ? 4 : 3;
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The mark-up as "<red>(.*?)</red>" reads it.
void parseByRegex(const std::string& text, std::string& plain, std::vector<Color3B>& colors) {
    static const std::regex span("<red>(.*?)</red>");
    auto add = [&](const std::string& piece, const Color3B& color) {
        plain += piece;
        colors.insert(colors.end(), leadBytes(piece), color);
    };
    std::string rest = text;
    for (std::sregex_iterator it(text.begin(), text.end(), span), end; it != end; ++it) {
        add(it->prefix().str(), Color3B::BLACK);
        add((*it)[1].str(), Color3B::RED);
        rest = it->suffix().str();
    }
    add(rest, Color3B::BLACK);
}

} // namespace

BNE_FUZZ_TARGET(colored_string, nullptr) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string text(reinterpret_cast<const char*>(data), size);
    ColoredString* colored = ColoredString::parseMarkedUpString(text);
    FUZZ_CHECK(colored != nullptr);
    const std::string plain = colored->getRawString();
    const std::vector<Color3B> colors = colored->getColors();

    // Only whole tags, in pairs, leave the text; every character keeps one colour.
    FUZZ_CHECK(plain.size() <= text.size() && (text.size() - plain.size()) % 11 == 0);
    FUZZ_CHECK(colors.size() == leadBytes(plain));
    for (const Color3B& color : colors) FUZZ_CHECK(color == Color3B::BLACK || color == Color3B::RED);
    if (text.size() <= kRegexLimit) {
        std::string expectedPlain;
        std::vector<Color3B> expectedColors;
        parseByRegex(text, expectedPlain, expectedColors);
        FUZZ_CHECK(plain == expectedPlain);
        FUZZ_CHECK(colors == expectedColors);
    }

    // The reader hands the text back whole, each character in its colour.
    ColoredUTF8StringReader* reader = ColoredUTF8StringReader::createWithColoredString(colored);
    FUZZ_CHECK(reader != nullptr);
    std::string readBack;
    size_t index = 0;
    for (auto next = reader->nextChar(); !next.empty(); next = reader->nextChar(), ++index) {
        FUZZ_CHECK(next.character.size() <= 4);
        if (index < colors.size()) FUZZ_CHECK(next.color == colors[index]);
        readBack += next.character;
    }
    FUZZ_CHECK(readBack == plain);
    if (wellFormed(plain)) FUZZ_CHECK(index == colors.size());
    FUZZ_CHECK(reader->nextChar().empty());

    engine::AutoreleasePool::getInstance()->clear();
}
