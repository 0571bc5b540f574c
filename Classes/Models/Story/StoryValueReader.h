#pragma once

// The read rules of the story ticket file, over one of its objects. A rule that does not take
// the value leaves the field as it was, so a field's initial value is its default. Numbers may
// come as numeric strings, and a bool as a number (0 is false).

#include <string>

#include "engine/Value.h"

class StoryValueReader {
public:
    explicit StoryValueReader(const engine::ValueMap& object) : _object(object) {}

    bool has(const char* key) const;
    const engine::Value& at(const char* key) const { return _object.at(key); }

    // Taken whenever the key exists.
    void ifPresent(const char* key, int& field) const;
    void ifPresent(const char* key, float& field) const;
    void ifPresent(const char* key, bool& field) const;
    void ifPresent(const char* key, std::string& field) const;
    // Taken when the key exists and the value is not 0.
    void ifNonzero(const char* key, int& field) const;
    void ifNonzero(const char* key, float& field) const;
    // Taken when the key exists and the text is not empty.
    void ifNotEmpty(const char* key, std::string& field) const;
    // A picture named by the file: prefix + the text, when the text is not empty. The file comes
    // from a download, so a name that could leave the prefix's folder is refused (logged) and
    // the picture counts as missing.
    void picture(const char* key, const char* prefix, std::string& field) const;

    // Whether a relative picture name stays below the folder it is joined to: no leading "/" or
    // "\\" and no ".." segment (between "/" or "\\").
    static bool isSafePictureName(const std::string& name);

private:
    const engine::ValueMap& _object;
};
