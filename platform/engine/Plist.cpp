/*
 * A recursive-descent reader that turns property-list XML into a tree of Values.
 * readDictionaryFromFile loads the text and passes it to parseDictionary, which runs one Parser
 * over it and accepts only a map at the top. In the Parser, document deals with the wrapper and
 * value chooses by tag name, recursing through dict and array. They share the cursor _pos, which
 * only moves forward, and signal failure by returning false, with the message kept in _error.
 */
#include "engine/Plist.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextMetrics.h"

namespace engine {

namespace {

// Good for one run, as nothing resets the cursor or the error. It refers to the caller's text
// without copying it, so that text must outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& text) : _text(text) {}

    // The <plist> wrapper is optional: a bare <dict> is read too, and a closing </plist> is
    // required only when the opening one was there.
    bool document(Value& out) {
        skipMisc();
        bool wrapped = false;
        if (peek("<plist")) {
            if (!skipPast(">")) return fail("unterminated <plist>");
            // The cursor stands just after the ">", so the two characters before it tell
            // "<plist/>" from an opening tag, whatever attributes it has.
            wrapped = _text.compare(_pos - 2, 2, "/>") != 0;
            if (!wrapped) return fail("empty plist");
        }
        skipMisc();
        if (!value(out, 0)) return false;
        skipMisc();
        if (wrapped && !consume("</plist>")) return fail("missing </plist>");
        skipMisc();
        return _pos == _text.size() || fail("text after the plist");
    }

    const std::string& error() const { return _error; }

private:
    // Keeps the first message, which comes from the innermost failure, and always returns false so
    // that callers can return it directly.
    bool fail(const std::string& message) {
        if (_error.empty()) _error = message + " at byte " + std::to_string(_pos);
        return false;
    }

    // compare throws when _pos lies beyond the end. The cursor goes no further than the size,
    // where the rest is empty and matches nothing.
    bool peek(const char* s) const { return _text.compare(_pos, std::strlen(s), s) == 0; }
    bool consume(const char* s) {
        if (!peek(s)) return false;
        _pos += std::strlen(s);
        return true;
    }
    bool skipPast(const char* s) {
        size_t at = _text.find(s, _pos);
        if (at == std::string::npos) return false;
        _pos = at + std::strlen(s);
        return true;
    }
    void skipSpace() {
        while (_pos < _text.size() && std::strchr(" \t\r\n", _text[_pos])) ++_pos;
    }
    // Blanks, the XML declaration, the document type and comments.
    void skipMisc() {
        // "<!--" has to be tested before "<!", which it also starts with; otherwise a ">" inside a
        // comment would end it early. An unterminated construct moves the cursor to the end, so
        // the next read finds nothing left.
        for (;;) {
            skipSpace();
            if (peek("<?")) {
                if (!skipPast("?>")) _pos = _text.size();
            } else if (peek("<!--")) {
                if (!skipPast("-->")) _pos = _text.size();
            } else if (peek("<!")) {
                if (!skipPast(">")) _pos = _text.size();
            } else {
                return;
            }
        }
    }

    // "<name>" or "<name/>"; false when the next thing is no opening tag.
    bool openTag(std::string& name, bool& empty) {
        // "<dict/>" gives the name "dict" with empty set; attributes are cut off at the first
        // blank. The cursor stays put when there is no complete tag.
        if (_pos >= _text.size() || _text[_pos] != '<' || peek("</")) return false;
        size_t end = _text.find('>', _pos);
        if (end == std::string::npos) return false;
        std::string tag = _text.substr(_pos + 1, end - _pos - 1);
        empty = !tag.empty() && tag.back() == '/';
        if (empty) tag.pop_back();
        size_t space = tag.find_first_of(" \t\r\n");
        name = tag.substr(0, space);
        _pos = end + 1;
        return !name.empty();
    }

    // The text up to "</name>", decoded.
    bool text(const std::string& name, std::string& out) {
        // Ends at the first matching closing tag, so markup in between is kept as plain text. On
        // failure the cursor still stands at the start of the content, and the error names that
        // byte.
        std::string close = "</" + name + ">";
        size_t end = _text.find(close, _pos);
        if (end == std::string::npos) return fail("missing " + close);
        if (!decode(_text.substr(_pos, end - _pos), out)) return fail("bad character reference");
        _pos = end + close.size();
        return true;
    }

    // "a &lt; &#65;" becomes "a < A". A bare "&" or an unknown entity fails the whole text.
    static bool decode(const std::string& raw, std::string& out) {
        out.clear();
        out.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            size_t semi = raw.find(';', i);
            if (semi == std::string::npos) return false;
            std::string entity = raw.substr(i + 1, semi - i - 1);
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else if (entity.size() > 1 && entity[0] == '#') {
                char* end = nullptr;
                unsigned long cp = entity[1] == 'x' ? std::strtoul(entity.c_str() + 2, &end, 16)
                                                    : std::strtoul(entity.c_str() + 1, &end, 10);
                // *end rejects characters after the digits, as in "#12z"; "#x" without digits
                // reads as 0 and is rejected too. Surrogates are refused because they are no
                // characters of their own and have no valid UTF-8 form.
                if (!end || *end || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
                const auto c = static_cast<char32_t>(cp);
                out += encodeUtf8({&c, 1});
            } else {
                return false;
            }
            // Lands on the semicolon; the loop's ++i then steps past it.
            i = semi;
        }
        return true;
    }

    bool value(Value& out, int depth) {
        // The top value has depth 0 and each dict or array adds one, so depth 64 still passes and
        // 65 fails. This bounds the recursion, and with it the stack that a deeply nested file can
        // use.
        if (depth > Plist::MAX_DEPTH) return fail("nested too deeply");
        std::string name;
        bool empty = false;
        if (!openTag(name, empty)) return fail("expected a value");
        // The comma expression stores the empty container and yields true. The same form serves
        // the array below.
        if (name == "dict") return empty ? (out = ValueMap(), true) : dict(out, depth);
        if (name == "array") return empty ? (out = ValueVector(), true) : array(out, depth);
        if (name == "true" || name == "false") {
            if (!empty && !consume(("</" + name + ">").c_str())) return fail("bad <" + name + ">");
            out = Value(name == "true");
            return true;
        }
        std::string content;
        // An empty element such as <string/> skips this and keeps the content "", which makes an
        // empty string, or 0 for a number.
        if (!empty && !text(name, content)) return false;
        if (name == "string" || name == "date" || name == "data") {
            out = Value(std::move(content));
        } else if (name == "integer") {
            long long v = std::strtoll(content.c_str(), nullptr, 10);
            // A value outside the int range is kept as a double instead of being cut: 3000000000
            // becomes 3000000000.0.
            out = v >= INT32_MIN && v <= INT32_MAX ? Value(static_cast<int>(v)) : Value(static_cast<double>(v));
        } else if (name == "real") {
            out = Value(std::strtod(content.c_str(), nullptr));
        } else {
            return fail("unknown element <" + name + ">");
        }
        return true;
    }

    bool dict(Value& out, int depth) {
        // Filled locally and moved to out only at </dict>, so a failure halfway leaves out as it
        // was. array does the same.
        ValueMap map;
        for (;;) {
            skipMisc();
            if (consume("</dict>")) break;
            std::string name, key;
            bool empty = false;
            if (!openTag(name, empty) || name != "key") return fail("expected <key>");
            if (!empty && !text("key", key)) return false;
            skipMisc();
            Value item;
            if (!value(item, depth + 1)) return false;
            // With a duplicate key the later value wins.
            map[key] = std::move(item);
        }
        out = Value(std::move(map));
        return true;
    }

    bool array(Value& out, int depth) {
        ValueVector items;
        for (;;) {
            skipMisc();
            if (consume("</array>")) break;
            Value item;
            if (!value(item, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
        return true;
    }

    const std::string& _text;
    size_t _pos = 0;
    std::string _error;
};

} // namespace

ValueMap Plist::parseDictionary(const std::string& xml, std::string* error) {
    Parser parser(xml);
    Value root;
    bool ok = parser.document(root);
    if (ok && root.getType() != Value::Type::MAP) ok = false;
    // A failed parse has always set a message, so an empty one means that the text parsed but its
    // top value is something other than a dict.
    if (error) *error = ok ? "" : (parser.error().empty() ? "the top value is no dictionary" : parser.error());
    return ok ? std::move(root.asValueMap()) : ValueMap();
}

ValueMap Plist::readDictionaryFromFile(const std::string& path) {
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return {};
    std::string error;
    ValueMap map = parseDictionary(text, &error);
    // The error decides, not the map: a valid empty dictionary gives an empty map too, and is not
    // logged.
    if (!error.empty()) log("Plist: %s: %s", path.c_str(), error.c_str());
    return map;
}

} // namespace engine
