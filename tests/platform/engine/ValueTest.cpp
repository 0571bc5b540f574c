/*
 * Checks the variant type of the engine: conversions between scalar kinds, access to containers,
 * copying, moving and equality. Conversions are driven by a table with one row per input and its
 * expected results. The container tests rely on a common rule: reading the wrong kind, a missing
 * key or an index past the end gives an empty or NONE result instead of an error. The string test
 * sweeps lengths across the border between inline and separate storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;
using Type = Value::Type;

namespace {

ValueMap sampleMap() {
    ValueMap m;
    m["a"] = 1;
    return m;
}

// One input and what it converts to. There is no float column: asFloat is checked against asDouble
// narrowed to float.
struct ScalarCase {
    const char* name;
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

} // namespace

TEST(Value, ScalarConversionsTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Doubles are cut towards zero, so -2.75 gives -2, and are clamped to the range of int, so
    // 1e12 gives 2147483647; NaN gives 0. Strings convert by their leading number, so "12abc"
    // gives 12. As booleans "", "0" and "false" are false and other text such as "no" is true.
    // Containers convert to zero, false and an empty string.
    const ScalarCase cases[] = {
        {"none", Value(), 0, 0.0, false, ""},
        {"byte", Value(static_cast<unsigned char>(65)), 65, 65.0, true, "65"},
        {"int", Value(-42), -42, -42.0, true, "-42"},
        {"int zero", Value(0), 0, 0.0, false, "0"},
        {"float integral", Value(18.0f), 18, 18.0, true, "18"},
        {"float fraction", Value(0.1f), 0, static_cast<double>(0.1f), true, "0.1"},
        {"double integral", Value(18.0), 18, 18.0, true, "18"},
        {"double fraction", Value(2.75), 2, 2.75, true, "2.75"},
        {"double negative truncates", Value(-2.75), -2, -2.75, true, "-2.75"},
        {"double shortest", Value(0.1 + 0.2), 0, 0.1 + 0.2, true, "0.30000000000000004"},
        {"double huge clamps", Value(1e12), 2147483647, 1e12, true, "1000000000000"},
        {"double tiny clamps", Value(-1e12), -2147483647 - 1, -1e12, true, "-1000000000000"},
        {"double nan", Value(nan), 0, nan, true, "nan"},
        {"bool true", Value(true), 1, 1.0, true, "true"},
        {"bool false", Value(false), 0, 0.0, false, "false"},
        {"string number", Value("12abc"), 12, 12.0, true, "12abc"},
        {"string float", Value("3.5"), 3, 3.5, true, "3.5"},
        {"string empty", Value(""), 0, 0.0, false, ""},
        {"string zero", Value("0"), 0, 0.0, false, "0"},
        {"string false", Value("false"), 0, 0.0, false, "false"},
        {"string other", Value("no"), 0, 0.0, true, "no"},
        {"vector", Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
        {"map", Value(sampleMap()), 0, 0.0, false, ""},
        {"int map", Value(ValueMapIntKey{{1, Value(2)}}), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // NaN is unequal to itself, so it needs its own check instead of a comparison.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
            EXPECT_TRUE(std::isnan(c.value.asFloat()));
        } else {
            EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
            EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        }
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, ContainerAccessorsOnOtherKindsGiveEmptyContainers) {
    const Value values[] = {Value(),
                            Value(1),
                            Value(2.5),
                            Value(true),
                            Value("s"),
                            Value(ValueVector{Value(1)}),
                            Value(sampleMap()),
                            Value(ValueMapIntKey{{1, Value(1)}})};
    for (const Value& v : values) {
        SCOPED_TRACE(v.getDescription());
        // Passes when the value is of the matching kind; for the other kinds the accessor has to
        // give an empty container.
        EXPECT_TRUE(v.getType() == Type::VECTOR || v.asValueVector().empty());
        EXPECT_TRUE(v.getType() == Type::MAP || v.asValueMap().empty());
        EXPECT_TRUE(v.getType() == Type::INT_KEY_MAP || v.asIntKeyMap().empty());
    }
    // The mutable accessor on another kind leaves the value alone.
    Value s("text");
    // The entry goes into a map that is not part of s, so the string keeps its kind and its text.
    s.asValueMap()["x"] = 1;
    EXPECT_EQ(s.getType(), Type::STRING);
    EXPECT_EQ(s.asString(), "text");
    EXPECT_TRUE(Value(1).asValueMap().empty());

    Value m(sampleMap());
    m.asValueMap()["b"] = 2;
    EXPECT_EQ(m.asValueMap().size(), 2u);
}

TEST(Value, MissingKeysAndIndexesReadNoneWithoutInserting) {
    const ValueMap map = sampleMap();
    // The map is const, so this picks the reading form of the index operator, which inserts
    // nothing. On a mutable map the operator inserts, as sampleMap relies on.
    EXPECT_TRUE(map["missing"].isNull());
    EXPECT_TRUE(map.at("missing").isNull());
    EXPECT_EQ(map.size(), 1u);

    ValueMap mutableMap = sampleMap();
    // Unlike the index operator, at leaves a mutable map unchanged when the key is missing.
    EXPECT_TRUE(mutableMap.at("missing").isNull());
    EXPECT_EQ(mutableMap.size(), 1u);

    const ValueMapIntKey intMap{{1, Value(1)}};
    EXPECT_TRUE(intMap[7].isNull());
    EXPECT_TRUE(intMap.at(7).isNull());
    EXPECT_EQ(intMap.size(), 1u);

    ValueVector vec{Value(1)};
    // Gives NONE where std::vector would throw.
    EXPECT_TRUE(vec.at(5).isNull());
    EXPECT_EQ(vec.at(0).asInt(), 1);
    EXPECT_EQ(vec.size(), 1u);

    // Nested reads through missing levels stay safe.
    Value root(map);
    // Entry "a" is the integer 1, so its map reads as empty, "b" in it reads as NONE, the vector
    // of that is empty, and index 3 gives NONE again.
    EXPECT_TRUE(root.asValueMap().at("a").asValueMap().at("b").asValueVector().at(3).isNull());
}

TEST(Value, KindsAndDeepCopies) {
    ValueMap inner;
    inner["list"] = ValueVector{Value(1), Value("two")};
    Value a(inner);
    Value b = a;
    // The change is made two levels down, so a copy that shared its inner list would show three
    // elements in a as well.
    b.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_EQ(a.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(b.asValueMap().at("list").asValueVector().size(), 3u);

    Value moved = std::move(b);
    EXPECT_TRUE(b.isNull()); // NOLINT: moved-from values are NONE
    EXPECT_EQ(moved.getType(), Type::MAP);

    const std::pair<Value, Type> kinds[] = {
        {Value(), Type::NONE},          {Value(static_cast<unsigned char>(1)), Type::BYTE},
        {Value(1), Type::INTEGER},      {Value(1.0f), Type::FLOAT},
        {Value(1.0), Type::DOUBLE},     {Value(true), Type::BOOLEAN},
        {Value("1"), Type::STRING},     {Value(ValueVector{}), Type::VECTOR},
        {Value(ValueMap{}), Type::MAP}, {Value(ValueMapIntKey{}), Type::INT_KEY_MAP},
    };
    // Rows are in the order of the enumeration, so the counter pins the numeric value of each kind
    // from 0 to 9. A kind inserted in the middle or moved fails here.
    int number = 0;
    for (const auto& [value, type] : kinds) {
        EXPECT_EQ(value.getType(), type);
        EXPECT_EQ(static_cast<int>(type), number++);
    }
}

TEST(Value, EqualityIsDeepAndKindStrict) {
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_EQ(Value(), Value());
    const Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(nan, nan);
    // The two zeros differ in their bits, so equality has to compare numbers and not memory.
    EXPECT_EQ(Value(0.0), Value(-0.0));
    EXPECT_EQ(Value(ValueVector{Value(1), Value(2)}), Value(ValueVector{Value(1), Value(2)}));
    EXPECT_NE(Value(ValueVector{Value(1), Value(2)}), Value(ValueVector{Value(2), Value(1)}));
    ValueMap x = sampleMap(), y = sampleMap();
    EXPECT_EQ(Value(x), Value(y));
    // A key holding NONE still counts as an entry, so the maps differ.
    y["b"] = Value();
    EXPECT_NE(Value(x), Value(y));
}

// Short strings live inside the value and long ones apart: every length reads back whole,
// NUL bytes and all, through copies, moves and assignments, and converts as its text does.
TEST(Value, StringsOfEveryLengthKeepTheirBytes) {
    // The lengths 14 and 15 lie on either side of the inline limit; the others cover the empty
    // string, its neighbours and long text.
    for (size_t length : {0u, 1u, 13u, 14u, 15u, 16u, 100u, 5000u}) {
        std::string text;
        for (size_t n = 0; n < length; ++n) text += static_cast<char>('1' + n % 9);
        // Puts a NUL in the middle. For length 13 it lands at index 6, so the text still has 13
        // bytes but converts to 123456.
        if (length > 2) text[length / 2] = '\0';
        Value value(text);
        EXPECT_EQ(value.asString(), text) << length;
        EXPECT_EQ(value.asStringView(), text) << length;
        Value copy = value;
        Value moved = std::move(copy);
        EXPECT_EQ(moved, value) << length;
        EXPECT_TRUE(copy.isNull()); // NOLINT: moved-from values are NONE
        // Assigns to a moved-from value, then overwrites the source, so the copy must hold bytes
        // of its own.
        copy = moved;
        moved = Value(1);
        EXPECT_EQ(copy.asString(), text) << length;
        // The C conversions stop at the first NUL, as on the text.
        EXPECT_EQ(value.asInt(), std::atoi(text.c_str())) << length;
        EXPECT_EQ(value.asDouble(), std::atof(text.c_str())) << length;
        EXPECT_EQ(value.asBool(), length > 0) << length;
    }
    EXPECT_EQ(Value(std::string(" -12x")).asInt(), -12);
    EXPECT_EQ(Value("a long text of more than fourteen bytes").asStringView().size(), 39u);
    EXPECT_NE(Value("abcdefghijklmn"), Value("abcdefghijklmno")) << "the last short and the first long length";
    // The view works for strings alone; other kinds give an empty view, while asString would
    // convert the number to text.
    EXPECT_TRUE(Value(1).asStringView().empty()) << "no view of another kind";
}
