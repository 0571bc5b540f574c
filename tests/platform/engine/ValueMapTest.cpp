/*
 * Holds the engine's value map to the behaviour of std::unordered_map, down to iteration order and
 * bucket count. A random driver applies the same operation to both maps and compares them after
 * each step, and a second test compares the ways of constructing them. The remaining tests cover
 * what the reference can't show: growth from an empty block, references that stay valid, and maps
 * that are moved out of the value holding them. The comparison helpers return assertion results,
 * so the calling test decides whether a difference ends it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;

namespace {

// The map the value map was before it kept its entries in blocks: its order must not change.
using Reference = std::unordered_map<std::string, Value>;

// Lists the entries in iteration order, so comparing two lists also compares the order. Values are
// read as integers, which is what these tests store.
template <class Map> std::vector<std::pair<std::string, int>> contents(const Map& map) {
    std::vector<std::pair<std::string, int>> out;
    out.reserve(map.size());
    for (const auto& [key, value] : map) out.emplace_back(key, value.asInt());
    return out;
}

::testing::AssertionResult same(const ValueMap& map, const Reference& reference) {
    // Bucket counts are compared before the contents because an equal order could still hide a
    // different growth policy, which would show up only after later inserts.
    if (map.size() != reference.size() || map.bucket_count() != reference.bucket_count())
        return ::testing::AssertionFailure() << "size " << map.size() << "/" << reference.size() << ", buckets "
                                             << map.bucket_count() << "/" << reference.bucket_count();
    if (contents(map) != contents(reference)) return ::testing::AssertionFailure() << "another order";
    return ::testing::AssertionSuccess();
}

// Short keys, keys past the short-string size, and enough of them to pass the size up to which
// lookups go through the list in order.
std::string keyFor(unsigned n) {
    // Multiples of three get the long form: 3 gives "a long key past the short size 3" and 4 gives
    // "k4". Different numbers never give the same key.
    return n % 3 ? "k" + std::to_string(n) : "a long key past the short size " + std::to_string(n);
}

// Two maps driven through the same steps.
struct Pair {
    ValueMap map;
    Reference reference;
};

// Applies one random operation to both maps. Random numbers are drawn once and used for both
// sides; drawing separately for each map would make them diverge for no fault of the map.
void step(Pair& p, std::mt19937& random, unsigned keys) {
    auto key = [&] { return keyFor(random() % keys); };
    int value = static_cast<int>(random() % 1000);
    switch (random() % 20) {
    case 0:
    case 1:
    case 2: {
        std::string k = key();
        p.map[k] = Value(value);
        p.reference[k] = Value(value);
        break;
    }
    case 3:
    case 4: {
        std::string k = key();
        EXPECT_EQ(p.map.emplace(k, Value(value)).second, p.reference.emplace(k, Value(value)).second);
        break;
    }
    case 5: {
        std::string k = key();
        // The value map is given a temporary key, so the overload taking an rvalue key is
        // exercised here, while the reference gets the named string.
        EXPECT_EQ(p.map.try_emplace(std::string(k), value).second, p.reference.try_emplace(k, value).second);
        break;
    }
    case 6: {
        std::string k = key();
        EXPECT_EQ(p.map.insert({k, Value(value)}).second, p.reference.insert({k, Value(value)}).second);
        break;
    }
    case 7:
    case 8:
    case 9: {
        std::string k = key();
        EXPECT_EQ(p.map.erase(k), p.reference.erase(k));
        break;
    }
    case 10: {
        // The nth entry, by iterator.
        if (p.map.empty()) break;
        size_t n = random() % p.map.size();
        auto it = std::next(p.map.begin(), static_cast<long>(n));
        auto rit = std::next(p.reference.begin(), static_cast<long>(n));
        auto after = p.map.erase(it);
        auto rafter = p.reference.erase(rit);
        // Both iterators must agree on being at the end before either is dereferenced.
        EXPECT_EQ(after == p.map.end(), rafter == p.reference.end());
        if (after != p.map.end()) {
            EXPECT_EQ(after->first, rafter->first);
        }
        break;
    }
    case 11: {
        // A run of entries.
        if (p.map.empty()) break;
        size_t from = random() % p.map.size();
        // The end lies between from and the size, both included, so the run may be empty or reach
        // the end. With 5 entries and from = 3, the remainder is 0 to 2 and to is 3, 4 or 5.
        size_t to = from + random() % (p.map.size() - from + 1);
        p.map.erase(std::next(p.map.cbegin(), static_cast<long>(from)),
                    std::next(p.map.cbegin(), static_cast<long>(to)));
        p.reference.erase(std::next(p.reference.cbegin(), static_cast<long>(from)),
                          std::next(p.reference.cbegin(), static_cast<long>(to)));
        break;
    }
    case 12: {
        // The request may be smaller than the current size as well as larger, so calls that shrink
        // or change nothing are covered too.
        size_t n = random() % (2 * keys);
        p.map.reserve(n);
        p.reference.reserve(n);
        break;
    }
    case 13: {
        size_t n = random() % (2 * keys);
        p.map.rehash(n);
        p.reference.rehash(n);
        break;
    }
    case 14: {
        ValueMap copy(p.map);
        Reference rcopy(p.reference);
        EXPECT_TRUE(same(copy, rcopy));
        // Writing to the copies and then comparing the originals shows that no storage is shared;
        // the changed copies are assigned back afterwards.
        std::string k = key();
        copy[k] = Value(value);
        rcopy[k] = Value(value);
        EXPECT_TRUE(same(p.map, p.reference)) << "a copy is a map of its own";
        p.map = copy;
        p.reference = rcopy;
        break;
    }
    case 15: {
        ValueMap moved(std::move(p.map));
        Reference rmoved(std::move(p.reference));
        EXPECT_TRUE(same(p.map, p.reference)) << "moved from";
        // Inserting into the moved-from maps shows that they are still usable, and gives the move
        // assignment below a non-empty target to replace.
        std::string k = key();
        p.map[k] = Value(value);
        p.reference[k] = Value(value);
        p.map = std::move(moved);
        p.reference = std::move(rmoved);
        break;
    }
    case 16: {
        std::string k1 = key(), k2 = key();
        // The two keys may be equal, in which case the first pair wins, as in the standard map.
        ValueMap other{{k1, Value(1)}, {k2, Value(2)}, {"x", Value(3)}};
        Reference rother{{k1, Value(1)}, {k2, Value(2)}, {"x", Value(3)}};
        EXPECT_TRUE(same(other, rother));
        p.map.swap(other);
        p.reference.swap(rother);
        EXPECT_TRUE(same(other, rother));
        // Half of the time the maps are swapped back; otherwise the run goes on with the small
        // maps and the large ones are destroyed here.
        if (random() % 2) {
            p.map.swap(other);
            p.reference.swap(rother);
        }
        break;
    }
    case 17:
        // The extra draw makes clearing rare, about one step in 160, so the maps have time to grow
        // in between.
        if (random() % 8 == 0) {
            p.map.clear();
            p.reference.clear();
        }
        break;
    case 18: {
        std::string k1 = key(), k2 = key();
        p.map = {{k1, Value(value)}, {k2, Value(value + 1)}};
        p.reference = {{k1, Value(value)}, {k2, Value(value + 1)}};
        break;
    }
    // Reached when the draw is 19: a pure lookup, for keys that may or may not be present.
    default: {
        std::string k = key();
        EXPECT_EQ(p.map.count(k), p.reference.count(k));
        auto it = p.map.find(k);
        auto rit = p.reference.find(k);
        // A failed assertion here leaves just this function; the caller goes on to compare the
        // maps.
        ASSERT_EQ(it == p.map.end(), rit == p.reference.end());
        if (it != p.map.end()) {
            EXPECT_EQ(it->second, rit->second);
        }
        break;
    }
    }
}

} // namespace

TEST(ValueMap, KeepsTheOrderAndBucketsOfTheStandardMapThroughEveryOperation) {
    // Four keys make duplicates and hits frequent, 300 let the map grow large. The key count is
    // also the seed, so a failing step can be repeated exactly.
    for (unsigned keys : {4u, 30u, 300u}) {
        std::mt19937 random(keys);
        Pair p;
        for (int n = 0; n < 6000; ++n) {
            step(p, random, keys);
            ASSERT_TRUE(same(p.map, p.reference)) << keys << " keys, step " << n;
        }
    }
}

TEST(ValueMap, BuiltAsTheStandardMapIsBuilt) {
    std::vector<std::pair<const std::string, Value>> entries;
    for (unsigned n = 0; n < 100; ++n) entries.emplace_back(keyFor(n), Value(static_cast<int>(n)));
    for (size_t count : {0u, 1u, 2u, 10u, 21u, 100u}) {
        auto last = entries.begin() + static_cast<long>(count);
        EXPECT_TRUE(same(ValueMap(entries.begin(), last), Reference(entries.begin(), last))) << count;
        // The same range with a request for 50 buckets, which is more than the small counts need
        // and fewer than 100 entries do.
        EXPECT_TRUE(same(ValueMap(entries.begin(), last, 50), Reference(entries.begin(), last, 50))) << count;
        ValueMap reserved;
        Reference rreserved;
        reserved.reserve(count);
        rreserved.reserve(count);
        for (auto it = entries.begin(); it != last; ++it) {
            reserved.try_emplace(it->first, it->second);
            rreserved.try_emplace(it->first, it->second);
        }
        EXPECT_TRUE(same(reserved, rreserved)) << count;
        EXPECT_TRUE(same(ValueMap(reserved), Reference(rreserved))) << count;
        // Clearing and inserting once more checks the bucket count and order of a map that has
        // already been filled.
        reserved.clear();
        rreserved.clear();
        reserved["again"] = Value(1);
        rreserved["again"] = Value(1);
        EXPECT_TRUE(same(reserved, rreserved)) << count;
    }
    EXPECT_TRUE(same(ValueMap(7), Reference(7)));
    EXPECT_TRUE(same(ValueMap{}, Reference{}));
}

// A value made of an empty map, or reserved for no entries, holds a block without slots; the
// first insertion still finds room.
TEST(ValueMap, AMapMadeForNoEntriesGrows) {
    // The braces matter: with parentheses this line would declare a function instead of a value.
    Value copied{ValueMap()};
    Value reserved = Value::reservedMap(0);
    for (Value* value : {&copied, &reserved}) {
        for (unsigned n = 0; n < 20; ++n) value->asValueMap()[keyFor(n)] = Value(static_cast<int>(n));
        EXPECT_EQ(value->asValueMap().size(), 20u);
        EXPECT_EQ(value->asValueMap().at(keyFor(19)).asInt(), 19);
        // The map is moved out after growing, and must accept another entry away from its value.
        ValueMap taken = std::move(value->asValueMap());
        taken["more"] = Value(1);
        EXPECT_EQ(taken.size(), 21u);
    }
}

TEST(ValueMap, ReferencesStayValidAsTheMapGrows) {
    ValueMap map;
    // Address of the value and of its key, taken while the map has a single entry. Everything
    // below must leave both in place, through growth, erasing and refilling.
    Value* first = &map["first"];
    const std::string* key = &map.begin()->first;
    *first = Value(1);
    for (int n = 0; n < 5000; ++n) map[keyFor(static_cast<unsigned>(n))] = Value(n);
    for (int n = 0; n < 5000; n += 2) map.erase(keyFor(static_cast<unsigned>(n)));
    for (int n = 0; n < 5000; ++n) map.try_emplace("again" + std::to_string(n), n);
    EXPECT_EQ(first, &map["first"]);
    EXPECT_EQ(*key, "first");
    EXPECT_EQ(first->asInt(), 1);
    // "first", the 2500 odd numbers that were not erased, and the 5000 keys of the last loop.
    EXPECT_EQ(map.size(), 1u + 2500u + 5000u);
}

// A value's map may share its allocation with its first entries; a map moved or swapped out of
// the value takes them along, and the two may end in either order, on either thread.
TEST(ValueMap, AMapTakenOutOfItsValueOutlivesOrPrecedesIt) {
    ValueMap source;
    for (unsigned n = 0; n < 40; ++n) source[keyFor(n)] = Value(static_cast<int>(n));
    const auto expected = contents(source);
    // The parity of order picks how the map is taken out: odd moves, even swaps. The pairs pick
    // which side ends first: the value in 0 and 1, the taken map in 2 and 3, and in 4 and 5 both
    // end at about the same time on two threads.
    for (int order = 0; order < 6; ++order) {
        Value value(source);
        ASSERT_EQ(contents(value.asValueMap()), expected);
        ValueMap taken;
        if (order % 2) {
            taken = std::move(value.asValueMap());
        } else {
            taken.swap(value.asValueMap());
        }
        // The value must still work as a map after its entries were taken, and the new entry must
        // not show up in the taken map.
        value.asValueMap()["left"] = Value(1);
        if (order < 2) {
            value = Value();
            EXPECT_EQ(contents(taken), expected);
        } else if (order < 4) {
            taken = ValueMap();
            EXPECT_EQ(value.asValueMap().size(), 1u);
        } else {
            // The thread owns the map but refers to expected, which nothing changes and which
            // outlives the join below.
            std::thread other([moved = std::move(taken), &expected]() mutable {
                EXPECT_EQ(contents(moved), expected);
                moved.clear();
            });
            value = Value();
            other.join();
        }
        // Back into a value and out again.
        Value again(ValueMap{});
        // NOLINTNEXTLINE(bugprone-use-after-move): a map moved from is empty and whole.
        again.asValueMap() = std::move(taken);
        Value copy = again;
        EXPECT_EQ(copy, again);
    }
    // A reserved map filled in place keeps what the reservation and the inserts would make.
    Value reserved = Value::reservedMap(3);
    ValueMap plain;
    plain.reserve(3);
    // Four entries against a reservation of three, so the last insert goes past what was reserved.
    for (const char* k : {"a", "b", "c", "d"}) {
        reserved.asValueMap()[k] = Value(1);
        plain[k] = Value(1);
    }
    EXPECT_EQ(contents(reserved.asValueMap()), contents(plain));
    EXPECT_EQ(reserved.asValueMap().bucket_count(), plain.bucket_count());
}
