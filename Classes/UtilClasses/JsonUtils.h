#pragma once

// JSON text, RapidJSON documents and the engine's values, both ways. Every number read becomes
// a DOUBLE, and a number beyond the double range makes the text unreadable; strings end at
// their first NUL; of repeated member names the first wins. Written text is compact, doubles as
// "%g" prints them, NaN and infinity as null. Static functions only; a failure shows only as an
// empty result.

#include <string>

#include <rapidjson/document.h>

#include "engine/Value.h"

class JsonUtils {
public:
    // Deeper text is rejected as if it did not parse (an error line, an empty result): the
    // engine's values copy, compare and free themselves recursively, so a deeper tree could
    // overflow the stack of whichever thread touches it later.
    static constexpr unsigned kMaxDepth = 512;

    // Reading. Relative paths go through the search paths.
    static engine::ValueMap getMapFromFilePath(const std::string& path);
    static engine::ValueVector getVectorFromFilePath(const std::string& path);
    static engine::ValueMap getMapFromJsonString(std::string json);
    static engine::ValueVector getVectorFromJsonString(std::string json);
    static void getMapFromDocument(const rapidjson::Document* document, engine::ValueMap* map);
    static void getVectorFromDocument(const rapidjson::Document* document, engine::ValueVector* vector);
    static void convertJsonToMap(const rapidjson::Value* json, engine::ValueMap* map);
    static void convertJsonToVector(const rapidjson::Value* json, engine::ValueVector* vector);
    static engine::Value getJsonObject(const rapidjson::Value* json);

    // Writing into a document: strings are copied with its allocator.
    static void getObjJson(rapidjson::Document* document, rapidjson::Value* json, const engine::Value* value);
    static void convertVectorToJson(rapidjson::Document* document, rapidjson::Value* json,
                                    const engine::ValueVector* vector);
    // Members are added, never looked up: what the target holds stays.
    static void convertMapToJson(rapidjson::Document* document, rapidjson::Value* json, const engine::ValueMap* map);
    static void getRapidValueFromMap(rapidjson::Document* document, rapidjson::Value* json,
                                     const engine::ValueMap* map);
    static void getRapidValueFromVector(rapidjson::Document* document, rapidjson::Value* json,
                                        const engine::ValueVector* vector);

    // Compact text.
    static std::string getStringFromDocument(const rapidjson::Document* document);
    static std::string getJsonStringFromMap(const engine::ValueMap* map);
    static std::string getJsonStringFromVector(const engine::ValueVector* vector);

    // Diff results of ValueUtils::getDiff, the older side first.
    static engine::ValueMap getDiffFromFile(const std::string& path1, const std::string& path2);
    static engine::ValueMap getDiffFromString(std::string json1, std::string json2);
    static engine::ValueMap getDiffFromDocument(const rapidjson::Document& document1,
                                                const rapidjson::Document& document2);

private:
    static std::string _readDecodedFile(const std::string& path);
    static std::string _write(const rapidjson::Value& root);
};
