#pragma once
// Property lists in their XML form, as sprite-sheet frame lists come: dict, array, string,
// integer (INTEGER), real (DOUBLE), true and false (BOOLEAN); date and data are kept as their
// text. Entities and character references in texts are decoded. Malformed input, or nesting
// deeper than MAX_DEPTH, gives an empty map and a log line.

#include <string>

#include "engine/Value.h"

namespace engine {

class Plist {
public:
    static constexpr int MAX_DEPTH = 64;

    // The top dictionary; empty (and `error` set when given) when the text is no plist of one.
    static ValueMap parseDictionary(const std::string& xml, std::string* error = nullptr);
    // Through the engine's file utilities; empty (and a log line) when unreadable or malformed.
    static ValueMap readDictionaryFromFile(const std::string& path);
};

} // namespace engine
