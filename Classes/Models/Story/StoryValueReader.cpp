/*
 * Reads single keys of one ticket-file object into fields that already hold their defaults. Each
 * rule first asks has(), then converts the value, and writes the field last, so a skipped value
 * cannot disturb the default.
 */
#include "StoryValueReader.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

bool StoryValueReader::has(const char* key) const { return ValueUtils::isExistsKey(_object, key); }

void StoryValueReader::ifPresent(const char* key, int& field) const {
    if (has(key)) field = at(key).asInt();
}

void StoryValueReader::ifPresent(const char* key, float& field) const {
    if (has(key)) field = at(key).asFloat();
}

void StoryValueReader::ifPresent(const char* key, bool& field) const {
    if (has(key)) field = at(key).asBool();
}

void StoryValueReader::ifPresent(const char* key, std::string& field) const {
    if (has(key)) field = at(key).asString();
}

// A 0 in the file counts as not given: a field that starts at -1 stays -1 for both 0 and a missing
// key.
void StoryValueReader::ifNonzero(const char* key, int& field) const {
    if (!has(key)) return;
    if (int value = at(key).asInt(); value != 0) field = value;
}

void StoryValueReader::ifNonzero(const char* key, float& field) const {
    if (!has(key)) return;
    if (float value = at(key).asFloat(); value != 0) field = value;
}

void StoryValueReader::ifNotEmpty(const char* key, std::string& field) const {
    if (!has(key)) return;
    if (std::string value = at(key).asString(); !value.empty()) field = std::move(value);
}

void StoryValueReader::picture(const char* key, const char* prefix, std::string& field) const {
    std::string name;
    // Read into a local first, so a refused name leaves the caller's field untouched.
    ifNotEmpty(key, name);
    if (name.empty()) return;
    if (!isSafePictureName(name)) {
        Print::error("%s / \"%s\" の画像名 %s は使えません", __PRETTY_FUNCTION__, key, name.c_str());
        return;
    }
    field = prefix + name;
}

bool StoryValueReader::isSafePictureName(const std::string& name) {
    // Either slash, as for the segments: a leading "\\" starts at the root where it is one.
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" passes
        // because its one segment merely contains the dots.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
