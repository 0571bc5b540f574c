/*
 * Pins how JSON text, documents and files become engine Values, and how Values are written back as
 * compact text. Reading gives a whole result or an empty one: malformed text, a root of the wrong
 * kind, a number outside the double range or too deep a nesting leaves nothing half-converted.
 * Numbers come back as DOUBLE whatever they were written from, which is why many expected values
 * differ in kind from their source. The text tests need no engine set-up; the file tests add the
 * search paths in front of the same conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "EngineTest.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ValueUtils.h"
#include "Values.h"

using namespace bnetest::values;
using bnetest::writeFile;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

std::string dump(const Value& value) { return ValueUtils::getDumpString(value, 1); }

::testing::AssertionResult sameValue(const Value& got, const Value& want) {
    // An AssertionResult lets EXPECT_TRUE print both values on failure, where a bool would say no
    // more than "false".
    if (ValueUtils::isEqual(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << dump(got) << "want " << dump(want);
}

// The innermost pair is an empty container that counts as a level: nested("[", "]", 3) is
// "[[[]]]".
std::string nested(const std::string& open, const std::string& close, size_t depth) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()));
    for (size_t n = 0; n < depth; ++n) text += open;
    for (size_t n = 0; n < depth; ++n) text += close;
    return text;
}

// depth objects, one inside the other, with a number at the bottom.
std::string deepObject(size_t depth) {
    // deepObject(2) is {"a":{"a":1}}. The number at the bottom adds no level.
    std::string text;
    for (size_t n = 0; n < depth; ++n) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

// The value has to hold a map. The pointer leads into the value itself and is used just for the
// length of this call.
std::string write(const Value& value) { return JsonUtils::getJsonStringFromMap(&value.asValueMap()); }

// Adds nothing to the base; it exists so that the file tests get its package and writable folders.
class JsonUtilsFileTest : public bnetest::EngineTest {};

} // namespace

TEST(JsonUtilsTest, JsonKindsBecomeValueKinds) {
    ValueMap map = JsonUtils::getMapFromJsonString(
        R"({"id":5,"half":3.5,"neg":-1.5E-3,"big":12345678901234567890,"t":true,"f":false,"n":null,)"
        R"("s":"text","list":[null,1,"x",[]],"o":{"inner":{}}})");
    EXPECT_TRUE(sameValue(Value(map), M({{"id", d(5.0)},
                                         {"half", d(3.5)},
                                         {"neg", d(-1.5e-3)},
                                         {"big", d(12345678901234567890.0)},
                                         {"t", b(true)},
                                         {"f", b(false)},
                                         {"n", none()},
                                         {"s", s("text")},
                                         {"list", V({none(), d(1), s("x"), V({})})},
                                         {"o", M({{"inner", M({})}})}})));
    EXPECT_EQ(map["id"].getType(), Value::Type::DOUBLE) << "every number is a DOUBLE, 5 as well as 3.5";
    EXPECT_EQ(map["list"].asValueVector().size(), 4u) << "null keeps its place";

    ValueVector vector = JsonUtils::getVectorFromJsonString(R"([{"a":1},"b",2,true,null])");
    EXPECT_TRUE(sameValue(Value(vector), V({M({{"a", d(1)}}), s("b"), d(2), b(true), none()})));

    // getJsonObject takes a node from anywhere in a document, not just the root, and a null
    // pointer gives the NONE value.
    rapidjson::Document document;
    document.Parse(R"({"x":[1,{"y":"z"}]})");
    EXPECT_TRUE(sameValue(JsonUtils::getJsonObject(&document["x"]), V({d(1), M({{"y", s("z")}})})));
    EXPECT_TRUE(sameValue(JsonUtils::getJsonObject(&document["x"][1]["y"]), s("z")));
    EXPECT_TRUE(sameValue(JsonUtils::getJsonObject(nullptr), none()));
    // RapidJSON's own parse accepts 1.8e308 as infinity, so the conversion has to catch it. A bare
    // number then becomes NONE, while an array holding one becomes an empty array.
    document.Parse("[1.8e308,[1.8e308]]");
    EXPECT_TRUE(sameValue(JsonUtils::getJsonObject(&document[0]), none())) << "beyond the double range";
    EXPECT_TRUE(sameValue(JsonUtils::getJsonObject(&document[1]), V({}))) << "beyond the double range";
}

TEST(JsonUtilsTest, TextThatGivesEmptyResults) {
    struct Case {
        const char* name;
        // A string and not a pointer, because some rows hold a raw NUL. They give their length,
        // such as 11 for {"a":"b\0c"}; without it the text would end at the NUL.
        std::string text;
    };
    const Case cases[] = {
        {"a scalar root", "42"},
        {"a string root", "\"a\""},
        {"empty text", ""},
        {"only white space", " \n\t"},
        {"a lone opening brace", "{"},
        {"content after the root", "{}x"},
        {"a second root", "{}{}"},
        {"a truncated document", R"({"a":[1,2,{"b":"c)"},
        {"a trailing comma", R"({"a":1,})"},
        {"single quotes", "{'a':1}"},
        {"a bare word", "{\"a\":tru}"},
        {"a number beyond the double range", R"({"n":1e400})"},
        {"a negative number beyond the double range", R"({"n":-1e400})"},
        {"an exponent beyond a long", R"({"n":1e97693134000065134855111514})"},
        {"a number RapidJSON reads as infinity", R"({"n":1.8e308})"},
        {"the first number above the largest double", R"({"n":1.7976931348623159e308})"},
        {"a negative number RapidJSON reads as infinity", R"({"n":-1.8e308})"},
        {"an infinity deep inside", R"({"a":[1,{"b":[21.7976931348623157e308]}]})"},
        {"an unterminated string", R"({"a":"b)"},
        {"a raw NUL inside a string", std::string("{\"a\":\"b\0c\"}", 11)},
        {"a raw line feed inside a string", "{\"a\":\"b\nc\"}"},
        {"a bad escape", R"({"a":"\q"})"},
        {"a lone surrogate escape", R"({"a":"\ud800"})"},
        {"100000 opening brackets", std::string(100000, '[')},
        {"100000 levels, one bracket short", nested("[", "]", 100000).substr(1)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(JsonUtils::getMapFromJsonString(c.text).empty()) << c.name;
        // The bracket makes each text the start of an array, so "42" becomes "[42", which is never
        // closed. The last row turns into 100000 balanced levels instead and is refused for its
        // depth.
        EXPECT_TRUE(JsonUtils::getVectorFromJsonString("[" + c.text).empty()) << c.name;
    }
    EXPECT_TRUE(JsonUtils::getMapFromJsonString("[1]").empty()) << "an array where a map is asked for";
    EXPECT_TRUE(JsonUtils::getVectorFromJsonString("{\"a\":1}").empty()) << "an object where a vector is asked for";
    // Valid empty text gives the same result as broken text, so a caller cannot tell the two apart
    // from the returned container.
    EXPECT_TRUE(JsonUtils::getMapFromJsonString("{}").empty());
    EXPECT_TRUE(JsonUtils::getVectorFromJsonString("[]").empty());
}

TEST(JsonUtilsTest, HostileTextGivesDocumentedResults) {
    struct Case {
        const char* name;
        std::string text;
        Value expected;
    };
    // On the precision rows: 9007199254740993 is 2^53 + 1, midway between two doubles, and goes to
    // the even one, ...992. With .5 added it lies nearer to ...994 and goes there. A number too
    // small for a double becomes 0, unlike one too large, which voids the whole text.
    const Case cases[] = {
        {"a repeated name: the first wins", R"({"a":1,"a":2})", M({{"a", d(1)}})},
        {"a repeated name holding a container", R"({"a":[1],"a":{"b":2}})", M({{"a", V({d(1)})}})},
        {"a repeated name is not read, infinity and all", R"({"a":1,"a":1.8e308,"b":[2],"b":[-1.8e308]})",
         M({{"a", d(1)}, {"b", V({d(2)})}})},
        {"an escaped NUL ends the string", R"({"s":"ab\u0000cd"})", M({{"s", s("ab")}})},
        {"an escaped NUL ends the name", R"({"k\u0000x":1,"k\u0000y":2})", M({{"k", d(1)}})},
        {"invalid UTF-8 is kept byte for byte", "{\"s\":\"\xff\xfe\xc3\"}", M({{"s", s("\xff\xfe\xc3")}})},
        {"a long integer loses precision", R"({"n":9007199254740993})", M({{"n", d(9007199254740992.0)}})},
        {"a long fraction", R"({"n":0.1000000000000000055511151231257827})", M({{"n", d(0.1)}})},
        {"the largest double", R"({"n":1.7976931348623157e308})", M({{"n", d(std::numeric_limits<double>::max())}})},
        {"the largest double in 17 digits", R"({"n":1.7976931348623158e308})",
         M({{"n", d(std::numeric_limits<double>::max())}})},
        {"a 17-digit number to its nearest double", R"({"n":0.12345678901234567})", M({{"n", d(0.12345678901234567)}})},
        {"a 17-digit integer to its nearest double", R"({"n":9007199254740993.5})", M({{"n", d(9007199254740994.0)}})},
        {"the smallest denormal", R"({"n":4.9406564584124654e-324})",
         M({{"n", d(std::numeric_limits<double>::denorm_min())}})},
        {"a tiny number rounds to zero", R"({"n":1e-400})", M({{"n", d(0.0)}})},
        {"an exponent beyond a long rounds to zero", R"({"n":1e-97693134000065134855111514})", M({{"n", d(0.0)}})},
        {"a raw NUL after the root ends the text", std::string("{\"a\":1}\0junk", 12), M({{"a", d(1)}})},
        {"a byte order mark is not skipped", "\xef\xbb\xbf{}", M({})},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameValue(Value(JsonUtils::getMapFromJsonString(c.text)), c.expected)) << c.name;
    }
}

// Every number, short or long, with a fraction or an exponent, reads as its nearest double
// (glibc's strtod rounds correctly).
TEST(JsonUtilsTest, NumbersReadAsTheirNearestDouble) {
    // The fixed seed gives the same 3000 numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int n = 0; n < 3000; ++n) {
        std::string text = random() % 2 ? "-" : "";
        // 1 to 19 digits, thus also more than the 17 that are enough to identify a double;
        // rounding matters most there.
        int digits = 1 + static_cast<int>(random() % 19);
        std::string all;
        for (int i = 0; i < digits; ++i) all += static_cast<char>('0' + random() % 10);
        // JSON forbids a leading zero, so "0123" becomes "1123". A lone "0" is valid and stays.
        if (all.size() > 1 && all[0] == '0') all[0] = '1';
        // Runs from 0 to the number of digits. At either end the point is left out, since ".12"
        // and "12." are not JSON; with "1234" and 1 the text is "1.234".
        size_t point = random() % (all.size() + 1);
        if (point == 0 || point == all.size()) {
            text += all;
        } else {
            text += all.substr(0, point) + "." + all.substr(point);
        }
        // About one number in four gets an exponent, from -20 to 19.
        if (random() % 4 == 0) text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
        ValueMap map = JsonUtils::getMapFromJsonString("{\"n\":" + text + "}");
        // If the text had been refused, map["n"] would create a NONE entry here, so the kind is
        // checked before the number is.
        ASSERT_EQ(map["n"].getType(), Value::Type::DOUBLE) << text;
        // Compared exactly, with no tolerance: being one step off the nearest double is a failure.
        EXPECT_EQ(map["n"].asDouble(), std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(JsonUtilsTest, NestingIsBoundedWithoutRecursion) {
    const size_t limit = JsonUtils::kMaxDepth;
    // At the limit the value is whole, and the recursive dump, diff and writer manage it.
    ValueVector deepest = JsonUtils::getVectorFromJsonString(nested("[", "]", limit));
    ASSERT_EQ(deepest.size(), 1u);
    // Starts at 2 for the root and its one element. With "[[[]]]" the walk finds one non-empty
    // array, adds 1 and stops at the empty one, which gives 3.
    size_t depth = 2;
    for (const Value* v = &deepest[0]; !v->asValueVector().empty(); v = &v->asValueVector()[0]) ++depth;
    EXPECT_EQ(depth, limit);
    EXPECT_EQ(JsonUtils::getJsonStringFromVector(&deepest), nested("[", "]", limit));
    EXPECT_FALSE(ValueUtils::getDumpString(Value(deepest), 1).empty());
    // A value compared with itself leaves nothing on either side of the diff.
    EXPECT_TRUE(sameValue(Value(ValueUtils::getDiff(Value(deepest), Value(deepest))), Value(diff(none(), none()))));
    EXPECT_EQ(JsonUtils::getMapFromJsonString(deepObject(limit)).size(), 1u);

    // One level more, and 100000, are refused whole.
    EXPECT_TRUE(JsonUtils::getVectorFromJsonString(nested("[", "]", limit + 1)).empty());
    EXPECT_TRUE(JsonUtils::getMapFromJsonString(deepObject(limit + 1)).empty());
    EXPECT_TRUE(JsonUtils::getMapFromJsonString(deepObject(100000)).empty());
    EXPECT_TRUE(JsonUtils::getVectorFromJsonString(nested("[", "]", 100000)).empty());
    // The first member is readable on its own, so a converter that filled the map as it went would
    // leave "ok" behind when it met the deep part.
    std::string mixed = "{\"ok\":1,\"deep\":" + nested("[", "]", 100000) + "}";
    EXPECT_TRUE(JsonUtils::getMapFromJsonString(mixed).empty()) << "no half-converted map";

    rapidjson::Document document;
    // RapidJSON's default parser recurses once per level and could run out of stack at this depth;
    // the iterative flag keeps its state on the heap.
    document.Parse<rapidjson::kParseIterativeFlag>(nested("[", "]", 100000).c_str());
    ASSERT_FALSE(document.HasParseError());
    // The document itself is valid, so here the depth limit is applied by the conversion and not
    // by the parser.
    EXPECT_TRUE(sameValue(JsonUtils::getJsonObject(&document), V({}))) << "an empty result of the root's kind";
    // Writing a document does not recurse either.
    EXPECT_EQ(JsonUtils::getStringFromDocument(&document), nested("[", "]", 100000));
}

TEST(JsonUtilsTest, WritesCompactTextWithPercentGDoubles) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Value value;
        std::string expected;
    };
    // "%g" keeps six significant digits, so the double 1234567 is written as 1.23457e+06 and reads
    // back as 1234570. A number that needs all its digits has to be stored as an INTEGER. Kinds
    // that JSON lacks, NaN and the infinities are written as null, which keeps the text valid.
    const Case cases[] = {
        {"INTEGER 7", i(7), "7"},
        {"a negative INTEGER", i(-2147483647 - 1), "-2147483648"},
        {"DOUBLE 7.0", d(7.0), "7"},
        {"DOUBLE 1234567.0", d(1234567.0), "1.23457e+06"},
        {"DOUBLE 0.5", d(0.5), "0.5"},
        {"DOUBLE 100", d(100), "100"},
        {"DOUBLE 123456", d(123456), "123456"},
        {"DOUBLE 1e-5", d(1e-5), "1e-05"},
        {"DOUBLE 0.0001", d(0.0001), "0.0001"},
        {"DOUBLE pi", d(3.14159265), "3.14159"},
        {"DOUBLE negative zero", d(-0.0), "-0"},
        {"DOUBLE 1e300", d(1e300), "1e+300"},
        {"FLOAT 0.1 read as a double", f(0.1f), "0.1"},
        {"NaN", d(std::nan("")), "null"},
        {"infinity", d(inf), "null"},
        {"negative infinity", f(-std::numeric_limits<float>::infinity()), "null"},
        {"BOOLEAN", b(true), "true"},
        {"BYTE", byte(65), "null"},
        {"INT_KEY_MAP", IM({{1, i(1)}}), "null"},
        {"NONE", none(), "null"},
        {"empty STRING", s(""), "\"\""},
        {"line feed and slash", s("a\nb/c"), "\"a\\nb/c\""},
        {"quote and backslash", s("\"\\"), "\"\\\"\\\\\""},
        {"control characters", s(std::string("\b\t\f\r\x01\x1f\x7f", 7)), "\"\\b\\t\\f\\r\\u0001\\u001F\x7f\""},
        {"a NUL inside a string", s(std::string("a\0b", 3)), "\"a\\u0000b\""},
        {"Japanese as raw UTF-8", s("日本語"), "\"日本語\""},
        {"invalid UTF-8 unchanged", s("\xff"), "\"\xff\""},
        {"a vector", V({i(1), s("x"), V({}), M({}), none()}), "[1,\"x\",[],{},null]"},
    };
    for (const auto& c : cases) {
        // Each value is wrapped as the member "n", because the writer takes a map and not a single
        // value.
        EXPECT_EQ(write(M({{"n", c.value}})), "{\"n\":" + c.expected + "}") << c.name;
    }
    // Every double as "%g" prints it, whole numbers up to six digits included.
    for (double n : {0.0,           1.0,  -1.0, 9.0,      10.0,     99999.0,  999999.0,
                     -999999.0,     1e6,  -1e6, 999999.5, 999999.4, 123456.7, 4294967296.0,
                     -2147483649.0, 1e15, 0.25, -7.0,     65536.0,  100000.0, 1e5 + 1}) {
        // 32 bytes are ample: six digits with sign, point and exponent, as in "-1.23457e+308",
        // take 13 characters.
        char expected[32];
        std::snprintf(expected, sizeof expected, "%g", n);
        EXPECT_EQ(write(M({{"n", d(n)}})), std::string("{\"n\":") + expected + "}") << n;
    }
    ValueMap empty;
    EXPECT_EQ(JsonUtils::getJsonStringFromMap(&empty), "{}");
    ValueVector emptyVector;
    EXPECT_EQ(JsonUtils::getJsonStringFromVector(&emptyVector), "[]");
    // A null map is written as an empty object, so the text stays valid JSON.
    EXPECT_EQ(JsonUtils::getJsonStringFromMap(nullptr), "{}");

    // Members follow the map's order: either order of two is fine.
    std::string two = write(M({{"a", i(1)}, {"b", i(2)}}));
    EXPECT_TRUE(two == R"({"a":1,"b":2})" || two == R"({"b":2,"a":1})") << two;
}

TEST(JsonUtilsTest, WritingIntoADocument) {
    rapidjson::Document document;
    document.SetObject();
    document.AddMember("kept", 1, document.GetAllocator());
    ValueMap header = map({{"token", s("abc")}, {"n", i(3)}});
    // The first argument supplies the allocator and the second is the object to fill; here the
    // document is both.
    JsonUtils::getRapidValueFromMap(&document, &document, &header);
    // One member was there and two were added. "kept" is still an int, so existing members are not
    // rewritten.
    EXPECT_EQ(document.MemberCount(), 3u) << "members are added to what is there";
    EXPECT_TRUE(document["kept"].IsInt());

    rapidjson::Value list(rapidjson::kArrayType);
    ValueVector items = vec({M({{"action", s("top")}}), d(2.5)});
    JsonUtils::getRapidValueFromVector(&document, &list, &items);
    ASSERT_EQ(list.Size(), 2u);
    // AddMember moves the array into the document and leaves list null, so it has to be filled
    // before this line.
    document.AddMember("list", list, document.GetAllocator());
    // Strings are copies in the document's allocator: the source may go away.
    header.clear();
    items.clear();
    // Written out after the sources were cleared; strings that merely pointed into them would be
    // dangling by now. The ints 1 and 3 come back as doubles.
    ValueMap back = JsonUtils::getMapFromJsonString(JsonUtils::getStringFromDocument(&document));
    EXPECT_TRUE(sameValue(
        Value(back),
        M({{"kept", d(1)}, {"token", s("abc")}, {"n", d(3)}, {"list", V({M({{"action", s("top")}}), d(2.5)})}})));

    // A kind that JSON lacks leaves the target as the null it was made as.
    rapidjson::Value target;
    Value byteValue = byte(1);
    JsonUtils::getObjJson(&document, &target, &byteValue);
    EXPECT_TRUE(target.IsNull());
    // A target that is not yet an array or object becomes one.
    rapidjson::Value notArray;
    ValueVector one = vec({i(1)});
    JsonUtils::convertVectorToJson(&document, &notArray, &one);
    EXPECT_TRUE(notArray.IsArray());
}

TEST(JsonUtilsTest, DocumentsAndDiffs) {
    rapidjson::Document document;
    document.Parse("[1,2]");
    // Filled beforehand so that the test can see the output being cleared even when the root is of
    // the wrong kind.
    ValueMap stale = map({{"stale", i(1)}});
    JsonUtils::getMapFromDocument(&document, &stale);
    EXPECT_TRUE(stale.empty()) << "cleared, and an array root gives nothing";
    ValueVector vector = vec({i(9)});
    // The old 9 is gone afterwards: the result replaces the vector's content and is not appended
    // to it.
    JsonUtils::getVectorFromDocument(&document, &vector);
    EXPECT_TRUE(sameValue(Value(vector), V({d(1), d(2)})));
    stale = map({{"stale", i(1)}});
    // A null document clears the output too, so a caller never goes on with the previous content.
    JsonUtils::getMapFromDocument(nullptr, &stale);
    EXPECT_TRUE(stale.empty());

    // The first half of the diff holds what the second text has, the second half what the first
    // text had. In the arrays the shared 2 drops out, so [1,2] against [2,3] leaves [3] and [1].
    ValueMap result = JsonUtils::getDiffFromString(R"({"a":1,"b":{"c":[1,2]}})", R"({"a":2,"b":{"c":[2,3]}})");
    EXPECT_TRUE(sameValue(Value(result), Value(diff(M({{"a", d(2)}, {"b", M({{"c", V({d(3)})}})}}),
                                                    M({{"a", d(1)}, {"b", M({{"c", V({d(1)})}})}})))));
    // Unreadable text counts as an empty map, so comparing it with "{}" reports no difference and
    // no error.
    EXPECT_TRUE(sameValue(Value(JsonUtils::getDiffFromString("{}", "not json")), Value(diff(none(), none()))));

    rapidjson::Document older;
    rapidjson::Document newer;
    older.Parse(R"({"x":1})");
    newer.Parse(R"({"x":1,"y":null})");
    // A member that was added with the value null is still a difference; it is not treated as
    // absent.
    EXPECT_TRUE(sameValue(Value(JsonUtils::getDiffFromDocument(older, newer)), Value(diff(M({{"y", none()}}), M({})))));
}

TEST_F(JsonUtilsFileTest, FilesAreReadAlongTheSearchPaths) {
    // Each name exists in a different set of folders, so the value of "from" tells which one won:
    // writable before md and the package root, sdcard before md, and the package root when no
    // other has the file.
    writeFile(_package + "data/a.json", R"({"from":"package"})");
    writeFile(_package + "md/data/a.json", R"({"from":"md"})");
    writeFile(_package + "md/data/b.json", R"({"from":"md"})");
    writeFile(_package + "sdcard/data/b.json", R"({"from":"sdcard"})");
    writeFile(_writable + "data/a.json", R"({"from":"writable"})");
    writeFile(_package + "data/c.json", R"({"from":"package"})");
    writeFile(_package + "md/list.json", R"([1,"二"])");

    EXPECT_EQ(JsonUtils::getMapFromFilePath("data/a.json")["from"].asString(), "writable");
    EXPECT_EQ(JsonUtils::getMapFromFilePath("data/b.json")["from"].asString(), "sdcard");
    EXPECT_EQ(JsonUtils::getMapFromFilePath("data/c.json")["from"].asString(), "package");
    // A full path skips the search, so the md copy is read although the writable one would win by
    // name.
    EXPECT_EQ(JsonUtils::getMapFromFilePath(_package + "md/data/a.json")["from"].asString(), "md");
    EXPECT_TRUE(sameValue(Value(JsonUtils::getVectorFromFilePath("list.json")), V({d(1), s("二")})));

    EXPECT_TRUE(JsonUtils::getMapFromFilePath("list.json").empty()) << "an array read as a map";
    EXPECT_TRUE(JsonUtils::getVectorFromFilePath("data/a.json").empty()) << "an object read as a vector";
    EXPECT_TRUE(JsonUtils::getMapFromFilePath("missing.json").empty());
    EXPECT_TRUE(JsonUtils::getVectorFromFilePath("missing.json").empty());
    EXPECT_TRUE(JsonUtils::getMapFromFilePath("data").empty()) << "a folder";
    writeFile(_package + "empty.json", "");
    EXPECT_TRUE(JsonUtils::getMapFromFilePath("empty.json").empty());
    writeFile(_package + "broken.json", R"({"a":)");
    EXPECT_TRUE(JsonUtils::getMapFromFilePath("broken.json").empty());

    // The older file comes first. Both names go through the search paths, which is why the second
    // one yields the writable copy.
    ValueMap result = JsonUtils::getDiffFromFile("data/c.json", "data/a.json");
    EXPECT_TRUE(sameValue(Value(result), Value(diff(M({{"from", s("writable")}}), M({{"from", s("package")}})))));
}

TEST_F(JsonUtilsFileTest, FileBytesReachTheParserUnchanged) {
    // A document large enough to need more than one read, with multi-byte text throughout.
    ValueVector rows;
    // Kept apart from the source rows because the ids are written as INTEGER and read back as
    // DOUBLE.
    ValueVector expectedRows;
    for (int n = 0; n < 20000; ++n) {
        rows.push_back(M({{"id", i(n)}, {"name", s("名前" + std::to_string(n))}}));
        expectedRows.push_back(M({{"id", d(n)}, {"name", s("名前" + std::to_string(n))}}));
    }
    ValueMap source = map({{"rows", Value(rows)}});
    std::string text = JsonUtils::getJsonStringFromMap(&source);
    // Guards the premise that the file is large. The shortest row, {"id":0,"name":"名前0"}, takes 25
    // bytes in UTF-8, so 20000 rows with their commas pass 500000.
    ASSERT_GT(text.size(), 500000u);
    writeFile(_package + "md/master.json", text);

    EXPECT_TRUE(sameValue(Value(JsonUtils::getMapFromFilePath("master.json")), M({{"rows", Value(expectedRows)}})));
}

TEST(CommonUtilityDecodeTest, CopiesIntoABufferOfItsOwn) {
    // The zero in the middle shows that the length decides how much is copied and not a
    // terminator, and 0xff is no valid UTF-8.
    const unsigned char bytes[] = {'{', '}', 0, 0xff};
    unsigned char* out = nullptr;
    // Starts at a wrong value so that the check below proves decode() wrote the size.
    unsigned size = 99;
    ASSERT_TRUE(CommonUtility::decode(bytes, sizeof bytes, &out, &size));
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, bytes);
    EXPECT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(out, bytes, sizeof bytes), 0);
    // The caller owns the buffer and gives it back with std::free, so decode() has to allocate it
    // with malloc or a relative, not with new[].
    std::free(out);

    // A null input is accepted when the size is 0. Callers can free the result in the same way
    // whether or not there was data.
    ASSERT_TRUE(CommonUtility::decode(nullptr, 0, &out, &size));
    EXPECT_NE(out, nullptr) << "an empty input still gets a buffer to free";
    EXPECT_EQ(size, 0u);
    std::free(out);
}
