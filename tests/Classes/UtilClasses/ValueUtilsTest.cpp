/*
 * Pins down the helpers over the engine's Value variant: deep equality, membership, key presence,
 * kind names, differences and text dumps. Most tests are tables whose rows build their inputs with
 * short builder functions, and the loop after each table runs the rows and puts the row's name
 * into the failure message. The difference test judges its results with isEqual and prints them
 * with dump, so when several tests fail, equality is the one to look at first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UtilClasses/ValueUtils.h"
#include "Values.h"

using namespace bnetest::values;
using engine::Value;
using engine::ValueMap;

namespace {

// Level 1 puts the outermost closing bracket at column zero and its entries four spaces in.
std::string dump(const Value& value) { return ValueUtils::getDumpString(value, 1); }
std::string dump(const ValueMap& map) { return dump(Value(map)); }

// One pair with a single answer: the loop compares it in both orders, so a row can only state a
// symmetric result.
struct PairCase {
    const char* name;
    Value value1;
    Value value2;
    bool equal;
};

} // namespace

// Equality needs the same kind first, so numbers of one value but different kinds differ. After
// that vectors compare element by element in order, while maps compare by key, whatever order
// their entries were given in.
TEST(ValueUtilsTest, DeepEquality) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PairCase cases[] = {
        {"two NONE", none(), none(), true},
        {"INTEGER 1 and DOUBLE 1.0", i(1), d(1.0), false},
        {"INTEGER 1 and BOOLEAN true", i(1), b(true), false},
        {"STRING 1 and INTEGER 1", s("1"), i(1), false},
        {"FLOAT and DOUBLE of one number", f(0.5f), d(0.5), false},
        {"BYTE and INTEGER", byte(7), i(7), false},
        {"equal bytes", byte('a'), byte('a'), true},
        {"strings by case", s("abc"), s("ABC"), false},
        {"strings are not trimmed", s("a "), s("a"), false},
        {"FLOAT NaN with NaN", f(nan), f(nan), false},
        {"zero and negative zero", d(0.0), d(-0.0), true},
        {"two empty vectors", V({}), V({}), true},
        {"two empty maps", M({}), M({}), true},
        {"two empty int-keyed maps", IM({}), IM({}), true},
        {"empty vector and empty map", V({}), M({}), false},
        {"vectors in order", V({i(1), i(2)}), V({i(1), i(2)}), true},
        {"vectors out of order", V({i(1), i(2)}), V({i(2), i(1)}), false},
        {"vectors of other lengths", V({i(1)}), V({i(1), i(1)}), false},
        {"deep-equal maps", M({{"a", i(1)}, {"b", V({s("x"), M({{"c", b(false)}})})}}),
         M({{"b", V({s("x"), M({{"c", b(false)}})})}, {"a", i(1)}}), true},
        {"maps differing deep inside", M({{"b", V({M({{"c", b(false)}})})}}), M({{"b", V({M({{"c", b(true)}})})}}),
         false},
        {"maps with other keys", M({{"a", i(1)}}), M({{"b", i(1)}}), false},
        {"map with a key more", M({{"a", i(1)}}), M({{"a", i(1)}, {"b", i(2)}}), false},
        {"NONE under a key and a missing key", M({{"a", none()}}), M({}), false},
        {"int-keyed maps with other keys", IM({{1, s("x")}}), IM({{2, s("x")}}), false},
        {"equal int-keyed maps", IM({{1, s("x")}, {2, V({})}}), IM({{2, V({})}, {1, s("x")}}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueUtils::isEqual(c.value1, c.value2), c.equal) << c.name;
        // The swapped order catches a comparison that walks just one side's keys: {a: 1} against
        // {a: 1, b: 2} would pass from the left and fail from the right.
        EXPECT_EQ(ValueUtils::isEqual(c.value2, c.value1), c.equal) << c.name << " (swapped)";
    }
    // One object on both sides: a shortcut that compares addresses would call it equal, but NaN
    // must stay unequal to itself.
    Value nanValue = f(nan);
    EXPECT_FALSE(ValueUtils::isEqual(nanValue, nanValue));
}

TEST(ValueUtilsTest, MembershipAndKeyPresence) {
    engine::ValueVector vector = vec({i(1), d(2.0), M({{"k", V({s("x")})}})});
    EXPECT_TRUE(ValueUtils::isContainsValue(vector, d(2.0)));
    // Membership follows isEqual's rule on kinds: the vector holds DOUBLE 2.0, so INTEGER 2 is not
    // found.
    EXPECT_FALSE(ValueUtils::isContainsValue(vector, i(2)));
    EXPECT_TRUE(ValueUtils::isContainsValue(vector, M({{"k", V({s("x")})}})));
    EXPECT_FALSE(ValueUtils::isContainsValue(vector, M({{"k", V({s("y")})}})));
    // An empty vector contains nothing, not even NONE.
    EXPECT_FALSE(ValueUtils::isContainsValue({}, none()));

    // The qualified name is needed: the variable being declared is itself called map and hides the
    // builder from here on.
    ValueMap map = bnetest::values::map({{"present", none()}, {"n", i(0)}});
    // Presence is about the key alone, so a key that holds NONE still counts.
    EXPECT_TRUE(ValueUtils::isExistsKey(map, "present"));
    EXPECT_TRUE(ValueUtils::isExistsKey(map, "n", true));
    EXPECT_FALSE(ValueUtils::isExistsKey(map, "absent"));
    EXPECT_FALSE(ValueUtils::isExistsKey(map, "absent", true));
    EXPECT_EQ(map.size(), 2u) << "a test never inserts";

    engine::ValueMapIntKey intKeyed = intMap({{-3, none()}});
    EXPECT_TRUE(ValueUtils::isExistsKey(intKeyed, -3, true));
    EXPECT_FALSE(ValueUtils::isExistsKey(intKeyed, 3, true));
}

TEST(ValueUtilsTest, KindsByNumberAndName) {
    const char* names[] = {"NONE",    "BYTE",   "INTEGER", "FLOAT", "DOUBLE",
                           "BOOLEAN", "STRING", "VECTOR",  "MAP",   "INT_KEY_MAP"};
    // The names stand in the order of the kinds' numbers, 0 to 9, so a reordered or added kind has
    // to be followed in the list and in this bound.
    for (int kind = 0; kind < 10; ++kind) {
        EXPECT_EQ(ValueUtils::translateType(static_cast<Value::Type>(kind)), names[kind]);
    }
    // The numbers just outside both ends of the range give an empty name instead of reading past a
    // table.
    EXPECT_EQ(ValueUtils::translateType(static_cast<Value::Type>(10)), "");
    EXPECT_EQ(ValueUtils::translateType(static_cast<Value::Type>(-1)), "");

    EXPECT_TRUE(ValueUtils::checkType(d(1), Value::Type::DOUBLE));
    EXPECT_FALSE(ValueUtils::checkType(d(1), Value::Type::INTEGER));
    EXPECT_TRUE(ValueUtils::checkType(IM({}), Value::Type::INT_KEY_MAP));
    // A number that is no kind matches nothing, NONE included.
    EXPECT_FALSE(ValueUtils::checkType(none(), static_cast<Value::Type>(42)));
}

// A difference has a newer side and an older side, passed to diff in that order. Equal values give
// NONE on both, values of different kinds are given whole, and containers of one kind give
// containers holding just what differs.
TEST(ValueUtilsTest, Differences) {
    struct Case {
        const char* name;
        Value older;
        Value newer;
        ValueMap expected;
    };
    // In the row with a, b, c and d, a goes from 1 to 2, so the newer side gets a: 2 and c, the
    // older side a: 1 and b, and d drops out. A NONE in the older map is left out of the older
    // side, but a NONE under a new key is kept in the newer one. Vectors go by membership: [1, 2]
    // to [2, 3] gives [3] and [1], a mere reordering gives two empty vectors, and duplicates are
    // all listed.
    const Case cases[] = {
        {"equal scalars", i(3), i(3), diff(none(), none())},
        {"two empty maps", M({}), M({}), diff(none(), none())},
        {"two empty vectors", V({}), V({}), diff(none(), none())},
        {"equal nested maps", M({{"a", M({{"x", i(1)}})}}), M({{"a", M({{"x", i(1)}})}}), diff(none(), none())},
        {"INTEGER 1 to DOUBLE 1.0", i(1), d(1.0), diff(d(1.0), i(1))},
        {"NONE to a string", none(), s("s"), diff(s("s"), none())},
        {"a string to NONE", s("s"), none(), diff(none(), s("s"))},
        {"a map to a vector", M({{"a", i(1)}}), V({i(1)}), diff(V({i(1)}), M({{"a", i(1)}}))},
        {"NONE under k to an empty map", M({{"k", none()}}), M({}), diff(M({}), M({}))},
        {"an empty map to NONE under k", M({}), M({{"k", none()}}), diff(M({{"k", none()}}), M({}))},
        {"a changed, b removed, c added, d kept", M({{"a", i(1)}, {"b", s("gone")}, {"d", b(true)}}),
         M({{"a", i(2)}, {"c", V({})}, {"d", b(true)}}),
         diff(M({{"a", i(2)}, {"c", V({})}}), M({{"a", i(1)}, {"b", s("gone")}}))},
        {"NONE then a value under one key", M({{"k", none()}}), M({{"k", i(5)}}), diff(M({{"k", i(5)}}), M({}))},
        {"a nested map gains y", M({{"a", M({{"x", i(1)}})}}), M({{"a", M({{"x", i(1)}, {"y", i(2)}})}}),
         diff(M({{"a", M({{"y", i(2)}})}}), M({{"a", M({})}}))},
        {"a nested vector changes", M({{"v", V({i(1), i(2)})}}), M({{"v", V({i(2), i(3)})}}),
         diff(M({{"v", V({i(3)})}}), M({{"v", V({i(1)})}}))},
        {"vectors out of order", V({i(1), i(2)}), V({i(2), i(1)}), diff(V({}), V({}))},
        {"duplicates of a missing element", V({i(1), i(1), i(2)}), V({i(2)}), diff(V({}), V({i(1), i(1)}))},
        {"vectors by membership", V({s("a"), M({{"k", i(1)}})}), V({M({{"k", i(1)}}), s("b")}),
         diff(V({s("b")}), V({s("a")}))},
        {"int-keyed maps", IM({{1, s("a")}, {2, s("b")}}), IM({{2, s("c")}, {3, none()}}),
         diff(IM({{2, s("c")}, {3, none()}}), IM({{1, s("a")}, {2, s("b")}}))},
    };
    for (const auto& c : cases) {
        ValueMap result = ValueUtils::getDiff(c.older, c.newer);
        // Both sides are present even when nothing differs; they then hold NONE.
        EXPECT_EQ(result.size(), 2u) << c.name;
        EXPECT_TRUE(ValueUtils::isEqual(Value(result), Value(c.expected)))
            << c.name << "\n got " << dump(result) << " want " << dump(c.expected);
    }

    // The map form wraps its arguments.
    ValueMap older = map({{"a", i(1)}});
    ValueMap newer = map({{"a", i(1)}, {"b", i(2)}});
    EXPECT_TRUE(ValueUtils::isEqual(Value(ValueUtils::getDiff(older, newer)), Value(diff(M({{"b", i(2)}}), M({})))));
    // Two equal maps give two empty maps here, where getDiff on the same maps held in Values gives
    // two NONE.
    EXPECT_TRUE(ValueUtils::isEqual(Value(ValueUtils::getMapDiff(older, older)), Value(diff(M({}), M({})))))
        << "the container forms always give containers";
}

// A container's entries are indented by four spaces per level and its closing bracket by one level
// less: level 2 means 8 and 4. The opening text is never indented, since the caller has already
// placed it after a key or an indent.
TEST(ValueUtilsTest, DumpStrings) {
    struct Case {
        const char* name;
        Value value;
        // Unsigned, so level 0 has no level below it: its closing bracket stays at column zero, as
        // the rows at level 0 expect.
        unsigned level;
        std::string expected;
    };
    const Case cases[] = {
        {"NONE", none(), 1, "NONE,\n"},
        {"BYTE as a character", byte('x'), 1, "BYTE(x),\n"},
        {"INTEGER", i(-42), 1, "INTEGER(-42),\n"},
        {"FLOAT with six decimals", f(1.5f), 1, "FLOAT(1.500000),\n"},
        {"DOUBLE with six decimals", d(2.0 / 3.0), 2, "DOUBLE(0.666667),\n"},
        {"BOOLEAN", b(false), 1, "BOOLEAN(false),\n"},
        {"STRING unquoted and unescaped", s("a \"b\"\n"), 1, "STRING(a \"b\"\n),\n"},
        {"empty vector at level 1", V({}), 1, "VECTOR(0)(\n),\n"},
        {"empty vector at level 2", V({}), 2, "VECTOR(0)(\n    ),\n"},
        {"empty map at level 1", M({}), 1, "MAP(0){\n},\n"},
        {"empty map at level 2", M({}), 2, "MAP(0){\n    },\n"},
        {"empty int-keyed map at level 0", IM({}), 0, "INT_KEY_MAP(0){\n},\n"},
        {"vector at level 1", V({i(1), b(true)}), 1, "VECTOR(2)(\n    INTEGER(1),\n    BOOLEAN(true),\n),\n"},
        {"vector at level 2", V({i(1), V({s("x")})}), 2,
         "VECTOR(2)(\n"
         "        INTEGER(1),\n"
         "        VECTOR(1)(\n"
         "            STRING(x),\n"
         "        ),\n"
         "    ),\n"},
        {"nested map at level 1", M({{"outer", M({{"inner", i(1)}})}}), 1,
         "MAP(1){\n"
         "    \"outer\": MAP(1){\n"
         "        \"inner\": INTEGER(1),\n"
         "    },\n"
         "},\n"},
        {"nested map at level 2", M({{"outer", M({{"inner", i(1)}})}}), 2,
         "MAP(1){\n"
         "        \"outer\": MAP(1){\n"
         "            \"inner\": INTEGER(1),\n"
         "        },\n"
         "    },\n"},
        {"int-keyed map at level 1", IM({{-7, d(0.25)}}), 1, "INT_KEY_MAP(1){\n    \"-7\": DOUBLE(0.250000),\n},\n"},
        {"vector at level 0", V({V({})}), 0, "VECTOR(1)(\nVECTOR(0)(\n),\n),\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueUtils::getDumpString(c.value, c.level), c.expected) << c.name;

    // Two entries come in the map's own order.
    std::string got = dump(M({{"a", i(1)}, {"b", V({b(true)})}}));
    std::string entryA = "    \"a\": INTEGER(1),\n";
    std::string entryB = "    \"b\": VECTOR(1)(\n        BOOLEAN(true),\n    ),\n";
    // Either order is accepted, but each entry must be whole.
    EXPECT_TRUE(got == "MAP(2){\n" + entryA + entryB + "},\n" || got == "MAP(2){\n" + entryB + entryA + "},\n") << got;

    // The largest double still dumps whole.
    std::string largest = dump(d(std::numeric_limits<double>::max()));
    // The largest double has 309 digits before the point, and ".000000" adds 7 to the 10
    // characters of the frame: 326 in all. A dump through a short fixed buffer would be cut.
    EXPECT_EQ(largest.size(), std::string("DOUBLE(),\n").size() + 309 + 7);
    // The last ten characters are the point, six decimals, the bracket, the comma and the line
    // break.
    EXPECT_EQ(largest.substr(largest.size() - 10), ".000000),\n");
}
