/*
 * Implements a hash map from string keys to Values whose bucket counts and iteration order follow
 * the standard library's, with entries stored in blocks instead of one allocation apiece. The
 * entries form one singly linked list in which those of a bucket stand together, and a bucket
 * points at the link before its first entry. Insertion looks the key up, lets the policy decide on
 * a rehash, then links the node; erasure mends the bucket links around the gap and puts the slot
 * on a free list. Blocks go back to the heap when the map is cleared, overwritten or destroyed,
 * after their entries' destructors have run.
 */
#include "engine/ValueMap.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace engine {

// A block of entries; the first block of a map whose size was known may hold its first bucket
// array too, after the entries.
//
// The first block of a map made by createReserved or createCopy shares one allocation with the
// map itself, after it. Such a block can still leave the map (a move takes the blocks along), so
// the allocation has two holders: the map object in it, and the map whose blocks include it. It
// is freed when both are done with it.
struct ValueMap::Chunk {
    Chunk(size_t slots, bool inBlock) : capacity(static_cast<uint32_t>(slots)), sharesMapAllocation(inBlock) {}

    // The next older block; the newest stands at the head of the map's list.
    Chunk* next = nullptr;
    uint32_t capacity;
    // Slots handed out so far. Erasing an entry does not lower it, since the slot goes to the
    // map's free list instead.
    uint32_t used = 0;
    Link** buckets = nullptr; // the bucket array kept in this block, or null
    bool sharesMapAllocation;
    // Counts only for a block that shares its map's allocation; dropChunk deletes other blocks
    // without looking at it.
    std::atomic<uint32_t> holders{2};

    Node* slot(size_t index) { return reinterpret_cast<Node*>(this + 1) + index; }

    static size_t bytes(size_t slots, size_t buckets) {
        // Slots begin right after the header, so its size must be a multiple of the node
        // alignment.
        static_assert(sizeof(Chunk) % alignof(Node) == 0);
        return sizeof(Chunk) + slots * sizeof(Node) + buckets * sizeof(Link*); // NOLINT(bugprone-sizeof-expression)
    }

    // Builds the header in memory the caller has sized with bytes(). Slots stay raw until a node
    // is constructed in them; only the bucket array is initialized, because a null bucket means an
    // empty one.
    static Chunk* make(void* memory, size_t slots, size_t buckets, bool inBlock) {
        auto* chunk = new (memory) Chunk(slots, inBlock);
        if (buckets) {
            chunk->buckets = reinterpret_cast<Link**>(chunk->slot(slots));
            std::fill_n(chunk->buckets, buckets, nullptr);
        }
        return chunk;
    }
    static Chunk* make(size_t slots, size_t buckets) {
        return make(::operator new(bytes(slots, buckets)), slots, buckets, false);
    }

    // One holder is done with the allocation of a block made with its map.
    void release() {
        // The two holders may finish on different threads. The one that takes the count from 1 to
        // 0 frees the memory, and acquire-release ordering makes the other's last writes visible
        // to it first.
        if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~Chunk();
            ::operator delete(reinterpret_cast<char*>(this) - sizeof(ValueMap));
        }
    }
};

// The nodes in the block must be destroyed already: dropping it frees the slots without running
// any destructor on them.
void ValueMap::dropChunk(Chunk* chunk) noexcept {
    if (chunk->sharesMapAllocation) {
        chunk->release();
    } else {
        chunk->~Chunk();
        ::operator delete(chunk);
    }
}

ValueMap* ValueMap::createReserved(size_t count) {
    static_assert(sizeof(ValueMap) % alignof(Chunk) == 0);
    // What reserve(count) makes of a new map.
    Policy p;
    // An empty map's reserve asks for at least the buckets of one entry, so a count of 0 still
    // gets a bucket array. _M_next_bkt also moves the resize threshold inside p, which is why p is
    // stored afterwards.
    size_t buckets = p._M_next_bkt(std::max(p._M_bkt_for_elements(1), p._M_bkt_for_elements(count)));
    void* memory = ::operator new(sizeof(ValueMap) + Chunk::bytes(count, buckets));
    auto* map = new (memory) ValueMap();
    map->_chunks = Chunk::make(map + 1, count, buckets, true);
    map->setPolicy(p);
    map->rehashTo(buckets, map->_chunks->buckets);
    return map;
}

ValueMap* ValueMap::createCopy(const ValueMap& other) {
    // A bucket count of 1 is ambiguous: the map may own a one-bucket array or still point at the
    // shared empty bucket. Only in the second case does the copy get no array, and copyFrom then
    // receives null and makes the same test again.
    const bool buckets = other._bucketCount > 1 || other._buckets != &s_noBucket;
    const size_t bucketCount = buckets ? other._bucketCount : 0;
    // There is exactly one slot for each entry of other, so copyFrom fills this block and needs no
    // second one.
    void* memory = ::operator new(sizeof(ValueMap) + Chunk::bytes(other._size, bucketCount));
    auto* map = new (memory) ValueMap();
    map->_chunks = Chunk::make(map + 1, other._size, bucketCount, true);
    map->copyFrom(other, map->_chunks->buckets);
    return map;
}

void ValueMap::destroy(ValueMap* map) noexcept {
    // The block made with the map lies directly behind it, wherever the map's block list leads by
    // now.
    auto* own = reinterpret_cast<Chunk*>(map + 1);
    // Still among the map's blocks, the allocation has no other holder.
    bool held = false;
    for (Chunk* chunk = map->_chunks; chunk && !held; chunk = chunk->next) held = chunk == own;
    // The block is kept out of the release because the map object lives in the same memory and its
    // destructor has yet to run.
    map->release(held ? own : nullptr);
    map->~ValueMap();
    if (held) {
        own->~Chunk();
        ::operator delete(map);
    } else {
        // The block was moved to another map or dropped earlier. This gives up the map object's
        // share, and the memory goes now only if the other share is gone too.
        own->release();
    }
}

// The empty bucket of a map that has none yet; never written.
ValueMap::Link* ValueMap::s_noBucket = nullptr;

// ---- Construction ----

ValueMap::ValueMap(size_type bucketCount) {
    Policy p = policy();
    size_t count = p._M_next_bkt(bucketCount);
    setPolicy(p);
    // When the policy asks for no more than the one bucket a new map counts, the map stays on the
    // shared empty bucket and allocates nothing.
    if (count > _bucketCount) {
        _buckets = allocateBuckets(count);
        _bucketCount = static_cast<uint32_t>(count);
    }
}

ValueMap::ValueMap(std::initializer_list<value_type> list, size_type bucketCount) : ValueMap(bucketCount) {
    // Puts the whole list in one block. Repeated keys leave some of its slots unused.
    makeRoom(list.size(), 0);
    insert(list.begin(), list.end());
}

ValueMap::ValueMap(const ValueMap& other) { copyFrom(other); }

ValueMap::ValueMap(ValueMap&& other) noexcept { stealFrom(other); }

ValueMap::~ValueMap() { release(nullptr); }

// Frees everything but the block kept, leaving a map the destructor has nothing to do for.
void ValueMap::release(Chunk* kept) noexcept {
    for (Node* node = first(); node;) {
        Node* next = static_cast<Node*>(node->next);
        node->~Node();
        node = next;
    }
    _beforeBegin.next = nullptr;
    // Has to come before the blocks are dropped: freeBuckets searches them to learn whether the
    // array lies in one.
    freeBuckets();
    _buckets = &s_noBucket;
    for (Chunk* chunk = _chunks; chunk;) {
        Chunk* next = chunk->next;
        if (chunk != kept) dropChunk(chunk);
        chunk = next;
    }
    _chunks = nullptr;
    _free = nullptr;
}

ValueMap& ValueMap::operator=(const ValueMap& other) {
    if (this != &other) {
        // The copy is complete before this map changes, so a failed allocation leaves it as it
        // was. The old contents go when copy is destroyed.
        ValueMap copy(other);
        swap(copy);
    }
    return *this;
}

ValueMap& ValueMap::operator=(ValueMap&& other) noexcept {
    if (this != &other) {
        release(nullptr);
        stealFrom(other);
    }
    return *this;
}

ValueMap& ValueMap::operator=(std::initializer_list<value_type> list) {
    clear();
    // Never fewer buckets than now, as the standard map keeps a reservation.
    size_t wanted = policy()._M_bkt_for_elements(list.size());
    if (_bucketCount < wanted) rehash(wanted);
    makeRoom(list.size(), 0);
    insert(list.begin(), list.end());
    return *this;
}

// The same bucket count, state and order as other, built as the standard map copies.
void ValueMap::copyFrom(const ValueMap& other, Link** buckets) {
    _maxLoadFactor = other._maxLoadFactor;
    _nextResize = other._nextResize;
    _bucketCount = other._bucketCount;
    if (buckets) {
        _buckets = buckets;
    } else if (_bucketCount > 1 || other._buckets != &s_noBucket) {
        // With entries to copy, nodes and buckets share one block. An empty source still passes on
        // its bucket count, in an array allocated alone.
        if (other._size) {
            Link** inlineBuckets = makeRoom(other._size, _bucketCount);
            _buckets = inlineBuckets;
        } else {
            _buckets = allocateBuckets(_bucketCount);
        }
    }
    Link* previous = &_beforeBegin;
    for (const Node* from = other.first(); from; from = static_cast<const Node*>(from->next)) {
        Node* node = new (allocateNode()) Node(from->value);
        previous->next = node;
        size_t bucket = bucketOf(node);
        if (previous == &_beforeBegin) _beginBucket = static_cast<uint32_t>(bucket);
        // Source order keeps a bucket's entries together, so the first one met fixes the bucket's
        // link. For A and B in bucket 2 followed by C in bucket 0, bucket 2 gets &_beforeBegin and
        // bucket 0 gets B.
        if (!_buckets[bucket]) _buckets[bucket] = previous;
        previous = node;
        ++_size;
    }
}

// Overwrites this map's pointers without freeing anything, so its own storage must be released or
// not yet exist.
void ValueMap::stealFrom(ValueMap& other) noexcept {
    _beforeBegin.next = other._beforeBegin.next;
    _buckets = other._buckets;
    _chunks = other._chunks;
    _free = other._free;
    _maxLoadFactor = other._maxLoadFactor;
    _nextResize = other._nextResize;
    _bucketCount = other._bucketCount;
    _size = other._size;
    _beginBucket = other._beginBucket;
    // The first entry's bucket points at _beforeBegin, which is part of the map object and not of
    // the moved storage. Without this it would still point into other.
    if (first()) _buckets[_beginBucket] = &_beforeBegin;

    other._beforeBegin.next = nullptr;
    // Leaves other a usable empty map with one shared bucket; it keeps its load factor.
    other._buckets = &s_noBucket;
    other._chunks = nullptr;
    other._free = nullptr;
    other._nextResize = 0;
    other._bucketCount = 1;
    other._size = 0;
}

void ValueMap::swap(ValueMap& other) noexcept {
    std::swap(_beforeBegin.next, other._beforeBegin.next);
    std::swap(_buckets, other._buckets);
    std::swap(_chunks, other._chunks);
    std::swap(_free, other._free);
    std::swap(_maxLoadFactor, other._maxLoadFactor);
    std::swap(_nextResize, other._nextResize);
    std::swap(_bucketCount, other._bucketCount);
    std::swap(_size, other._size);
    std::swap(_beginBucket, other._beginBucket);
    // As in stealFrom, the first entry's bucket is the one link that holds a map object's address,
    // so it is redirected on both sides.
    if (first()) _buckets[_beginBucket] = &_beforeBegin;
    if (other.first()) other._buckets[other._beginBucket] = &other._beforeBegin;
}

// ---- The rehash policy, kept in 8 bytes ----

ValueMap::Policy ValueMap::policy() const noexcept {
    Policy p(_maxLoadFactor);
    // The largest 32-bit value stands for the largest size_t; setPolicy stores any threshold that
    // large or larger as this value.
    p._M_next_resize = _nextResize == UINT32_MAX ? SIZE_MAX : _nextResize;
    return p;
}

void ValueMap::setPolicy(const Policy& p) noexcept {
    // The load factor is not written back, as the policy calls made here change only the
    // threshold.
    _nextResize = p._M_next_resize >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(p._M_next_resize);
}

// ---- Lookup ----

ValueMap::Node* ValueMap::findInBucket(size_t bucket, const key_type& key) const {
    Link* previous = _buckets[bucket];
    if (!previous) return nullptr;
    for (auto* node = static_cast<Node*>(previous->next);; node = static_cast<Node*>(node->next)) {
        if (node->value.first == key) return node;
        if (!node->next || bucketOf(static_cast<Node*>(node->next)) != bucket) return nullptr;
    }
}

// hash is set when the key is missing, but a hit in a small map returns without computing it.
// Callers may use it only after a null result.
ValueMap::Node* ValueMap::lookUp(const key_type& key, size_t& hash) const {
    // A small map is searched along the list and its buckets are not read, which also covers a map
    // that has no bucket array yet.
    if (_size <= kLinearSearchMax) {
        for (Node* node = first(); node; node = static_cast<Node*>(node->next)) {
            if (node->value.first == key) return node;
        }
        hash = hashOf(key);
        return nullptr;
    }
    hash = hashOf(key);
    return findInBucket(hash % _bucketCount, key);
}

ValueMap::Node* ValueMap::findNode(const key_type& key) const {
    size_t hash;
    return lookUp(key, hash);
}

const Value& ValueMap::at(const key_type& key) const noexcept {
    const Node* node = findNode(key);
    return node ? node->value.second : Value::Null;
}

bool operator==(const ValueMap& a, const ValueMap& b) {
    // Keys are unique, so with equal sizes it is enough to find each entry of a in b. Order does
    // not matter.
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
        auto it = b.find(key);
        if (it == b.end() || !(value == it->second)) return false;
    }
    return true;
}

// ---- Insertion ----

std::pair<ValueMap::iterator, bool> ValueMap::insertNode(Node* node) {
    size_t hash;
    if (Node* found = lookUp(node->value.first, hash)) {
        releaseNode(node);
        return {iterator(found), false};
    }
    return {iterator(linkNew(node, hash, 1)), true};
}

// The key must be known to be absent. inserting is the number of entries the policy should allow
// for, which can exceed the one linked here.
ValueMap::Node* ValueMap::linkNew(Node* node, size_t hash, size_t inserting) {
    Policy p = policy();
    auto [grow, count] = p._M_need_rehash(_bucketCount, _size, inserting);
    // Stored even when nothing grows, since the check itself can move the threshold.
    setPolicy(p);
    if (grow) {
        rehashTo(count);
    } else if (_buckets == &s_noBucket) {
        // The shared empty bucket must not be written, so the first entry needs a real one even
        // without growth.
        _buckets = allocateBuckets(1);
    }
    // The bucket is worked out only now, because a rehash changes the count.
    linkAtBucketBegin(hash % _bucketCount, node);
    ++_size;
    return node;
}

// A new entry goes first in its bucket; into an empty bucket, first in the whole list.
void ValueMap::linkAtBucketBegin(size_t bucket, Node* node) {
    if (_buckets[bucket]) {
        node->next = _buckets[bucket]->next;
        _buckets[bucket]->next = node;
        return;
    }
    node->next = _beforeBegin.next;
    _beforeBegin.next = node;
    // The former first entry is now preceded by node, so its bucket must say so, and _beginBucket
    // still names that bucket until the last line. Adding a to bucket 3, b to bucket 5 and c to
    // bucket 3 gives the list b, c, a, with bucket 3 pointing at b.
    if (node->next) _buckets[_beginBucket] = node;
    _buckets[bucket] = &_beforeBegin;
    _beginBucket = static_cast<uint32_t>(bucket);
}

void ValueMap::rehash(size_type bucketCount) {
    Policy p = policy();
    // A request below what the present entries and one more need is raised to that, so rehash(0)
    // shrinks the array as far as the policy allows.
    size_t count = std::max(p._M_bkt_for_elements(_size + 1), bucketCount);
    count = p._M_next_bkt(count);
    if (count == _bucketCount) return; // the state stays as it was
    setPolicy(p);
    rehashTo(count);
}

void ValueMap::reserve(size_type count) {
    Policy p = policy();
    size_t buckets = std::max(p._M_bkt_for_elements(_size + 1), p._M_bkt_for_elements(count));
    buckets = p._M_next_bkt(buckets);
    // Also true when the array would shrink, as after reserve(0) on a sparsely filled map.
    const bool grow = buckets != _bucketCount;
    Link** inlineBuckets = nullptr;
    // Slots are made ready even if the bucket count stays. The bucket array joins them only in a
    // map without blocks; otherwise rehashTo allocates it separately.
    if (count > _size) inlineBuckets = makeRoom(count - _size, grow && !_chunks ? buckets : 0);
    if (!grow) return;
    setPolicy(p);
    rehashTo(buckets, inlineBuckets);
}

// The entries relinked into count buckets, in the standard map's order.
void ValueMap::rehashTo(size_t count, Link** fresh) {
    // Allocated before any link changes, so a failure here leaves the map intact.
    if (!fresh) fresh = allocateBuckets(count);
    Node* node = first();
    _beforeBegin.next = nullptr;
    size_t beginBucket = 0;
    while (node) {
        auto* next = static_cast<Node*>(node->next);
        size_t bucket = hashOf(node->value.first) % count;
        if (!fresh[bucket]) {
            node->next = _beforeBegin.next;
            _beforeBegin.next = node;
            fresh[bucket] = &_beforeBegin;
            // The bucket that was first now follows this node. For the first node handled there is
            // no next, so the initial beginBucket of 0 is not used.
            if (node->next) fresh[beginBucket] = node;
            beginBucket = bucket;
        } else {
            node->next = fresh[bucket]->next;
            fresh[bucket]->next = node;
        }
        node = next;
    }
    // Must run while _buckets still names the old array. One that lies in a block is left there
    // until the block goes.
    freeBuckets();
    _buckets = fresh;
    _bucketCount = static_cast<uint32_t>(count);
    _beginBucket = static_cast<uint32_t>(beginBucket);
}

// kept[i] tells whether entry i went in. For keys x, y, x it ends as true, true, false: the first
// x wins and two slots are used.
void ValueMap::emplaceReserved(const std::string_view* keys, Value* values, size_t count, bool* kept) {
    // Fresh from createReserved(count), the map is already as reserve(count) would leave it.
    const bool fresh = empty() && !_free && _chunks && !_chunks->next && _chunks->used == 0 &&
                       _chunks->capacity == count && _chunks->sharesMapAllocation;
    if (!fresh) reserve(count);
    // The fast path needs all its nodes in consecutive slots of one block, as slotBuckets is
    // indexed by slot. Earlier entries, recycled slots or too little room would break that, so
    // such maps insert one by one.
    if (!empty() || _free || !_chunks || _chunks->capacity - _chunks->used < count) {
        for (size_t i = 0; i < count; ++i) kept[i] = try_emplace(std::string(keys[i]), std::move(values[i])).second;
        return;
    }
    // The entries take the reserved slots in order; each one's bucket is kept aside for the
    // bucket walks, so no key is hashed twice.
    Node* const firstSlot = _chunks->slot(_chunks->used);
    thread_local std::vector<uint32_t> slotBuckets;
    // Values from earlier calls may remain, but an element is read only for a node placed during
    // this call, after it was written.
    slotBuckets.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The standard guarantees equal hashes for a string and a string_view of the same
        // characters, so no string is built for a key that may turn out repeated.
        size_t bucket = std::hash<std::string_view>()(keys[i]) % _bucketCount;
        bool repeated = false;
        if (Link* previous = _buckets[bucket]) {
            for (auto* node = static_cast<Node*>(previous->next); node && !repeated;
                 node = static_cast<Node*>(node->next)) {
                // A different bucket number marks the end of this bucket's run.
                if (slotBuckets[static_cast<size_t>(node - firstSlot)] != bucket) break;
                repeated = node->value.first == keys[i];
            }
        }
        kept[i] = !repeated;
        if (repeated) continue;
        void* slot = allocateNode();
        slotBuckets[static_cast<size_t>(static_cast<Node*>(slot) - firstSlot)] = static_cast<uint32_t>(bucket);
        Node* node = new (slot)
            Node(std::piecewise_construct, std::forward_as_tuple(keys[i]), std::forward_as_tuple(std::move(values[i])));
        // No growth check is needed, since the buckets were already sized for count entries.
        linkAtBucketBegin(bucket, node);
        ++_size;
    }
}

// ---- Erasure ----

ValueMap::Link* ValueMap::previousInBucket(size_t bucket, const Node* node) const {
    Link* previous = _buckets[bucket];
    while (previous->next != node) previous = previous->next;
    return previous;
}

// next is the entry after the removed ones. If it is in the same bucket, the bucket keeps its
// link; otherwise next's bucket inherits that link before this one is set to null.
void ValueMap::unlinkBucketBegin(size_t bucket, Link* next, size_t nextBucket) {
    if (next && nextBucket == bucket) return;
    // The bucket is empty now.
    if (next) _buckets[nextBucket] = _buckets[bucket];
    if (_buckets[bucket] == &_beforeBegin) _beforeBegin.next = next;
    _buckets[bucket] = nullptr;
}

ValueMap::iterator ValueMap::unlink(size_t bucket, Link* previous, Node* node) {
    auto* next = static_cast<Node*>(node->next);
    if (previous == _buckets[bucket]) {
        size_t nextBucket = next ? bucketOf(next) : 0;
        unlinkBucketBegin(bucket, next, nextBucket);
        if (previous == &_beforeBegin && next) _beginBucket = static_cast<uint32_t>(nextBucket);
    } else if (next) {
        size_t nextBucket = bucketOf(next);
        // node was the last of its bucket, so the following bucket pointed at it. With X and Y in
        // bucket 1 and Z in bucket 2, erasing Y changes bucket 2 from Y to X.
        if (nextBucket != bucket) _buckets[nextBucket] = previous;
    }
    previous->next = next;
    // Comes after the last use of node, whose memory becomes a free-list link.
    releaseNode(node);
    --_size;
    return iterator(next);
}

ValueMap::iterator ValueMap::erase(const_iterator position) {
    Node* node = const_cast<Node*>(position._node);
    size_t bucket = bucketOf(node);
    return unlink(bucket, previousInBucket(bucket, node), node);
}

ValueMap::size_type ValueMap::erase(const key_type& key) {
    Link* previous = &_beforeBegin;
    Node* node;
    size_t bucket;
    // A small map is walked from the start, and the bucket is worked out only once the key is
    // found.
    if (_size <= kLinearSearchMax) {
        for (node = first(); node && node->value.first != key; node = static_cast<Node*>(node->next)) previous = node;
        if (!node) return 0;
        bucket = bucketOf(node);
    } else {
        bucket = hashOf(key) % _bucketCount;
        previous = _buckets[bucket];
        if (!previous) return 0;
        for (node = static_cast<Node*>(previous->next);; previous = node, node = static_cast<Node*>(node->next)) {
            if (node->value.first == key) break;
            if (!node->next || bucketOf(static_cast<Node*>(node->next)) != bucket) return 0;
        }
    }
    // key is not read from here on, so it may refer to the key of the entry being erased.
    unlink(bucket, previous, node);
    return 1;
}

// to must be reachable from from, or be the end. The inner loop removes one bucket's run of
// entries, and the outer one moves on to the next bucket.
ValueMap::iterator ValueMap::erase(const_iterator from, const_iterator to) {
    Node* node = const_cast<Node*>(from._node);
    Node* last = const_cast<Node*>(to._node);
    if (node == last) return iterator(node);
    size_t bucket = bucketOf(node);
    Link* previous = previousInBucket(bucket, node);
    // False when entries before the range stay in this bucket, which then must not be emptied.
    // Later buckets are entered at their start.
    bool bucketBegin = _buckets[bucket]->next == node;
    size_t nodeBucket = bucket;
    for (;;) {
        do {
            Node* gone = node;
            node = static_cast<Node*>(node->next);
            releaseNode(gone);
            --_size;
            if (!node) break;
            nodeBucket = bucketOf(node);
        } while (node != last && nodeBucket == bucket);
        if (bucketBegin) unlinkBucketBegin(bucket, node, nodeBucket);
        if (node == last) break;
        bucketBegin = true;
        bucket = nodeBucket;
    }
    // The bucket of the first survivor may still point at an erased node. With A1 and A2 in bucket
    // 1, B in 2 and C in 3, erasing from A2 up to C leaves bucket 3 on A2 until this sets it to
    // A1.
    if (node && (nodeBucket != bucket || bucketBegin)) _buckets[nodeBucket] = previous;
    previous->next = node;
    if (previous == &_beforeBegin && node) _beginBucket = static_cast<uint32_t>(nodeBucket);
    return iterator(node);
}

// The bucket count and growth threshold stay, so refilling to the same size needs no rehash.
void ValueMap::clear() noexcept {
    for (Node* node = first(); node;) {
        Node* next = static_cast<Node*>(node->next);
        node->~Node();
        node = next;
    }
    if (_buckets != &s_noBucket) std::fill_n(_buckets, _bucketCount, nullptr);
    _beforeBegin.next = nullptr;
    _size = 0;
    // The block that holds the buckets stays, emptied; the others go.
    Chunk* kept = nullptr;
    for (Chunk* chunk = _chunks; chunk;) {
        Chunk* next = chunk->next;
        if (chunk->buckets && chunk->buckets == _buckets) {
            kept = chunk;
        } else {
            dropChunk(chunk);
        }
        chunk = next;
    }
    if (kept) {
        kept->next = nullptr;
        // Makes the slots available again from the first one. Free-list links lie in dropped or
        // rewound blocks, which is why _free is reset as well.
        kept->used = 0;
    }
    _chunks = kept;
    _free = nullptr;
}

// ---- Storage ----

void* ValueMap::allocateNode() {
    if (_free) {
        Link* slot = _free;
        _free = slot->next;
        return slot;
    }
    if (!_chunks || _chunks->used == _chunks->capacity) {
        // Twice the newest block, which may hold no slot at all (a map made for no entries).
        Chunk* chunk = Chunk::make(_chunks ? std::clamp<size_t>(size_t(_chunks->capacity) * 2, 4, 4096) : 4, 0);
        chunk->next = _chunks;
        _chunks = chunk;
    }
    return _chunks->slot(_chunks->used++);
}

void ValueMap::releaseNode(Node* node) noexcept {
    node->~Node();
    _free = new (static_cast<void*>(node)) Link{_free};
}

// Room for nodes more entries without another block; with buckets, a zeroed bucket array of
// that count in the new block, returned.
ValueMap::Link** ValueMap::makeRoom(size_t nodes, size_t buckets) {
    // Slots on the free list are not counted, only the untouched end of the newest block.
    size_t available = _chunks ? _chunks->capacity - _chunks->used : 0;
    if (available >= nodes && !buckets) return nullptr;
    // What is left of the newest block is used first.
    while (_chunks && _chunks->used < _chunks->capacity) {
        // allocateNode looks only at the newest block, so leftover slots would be lost behind a
        // new one. With 3 left and 10 wanted, the 3 go on the free list and the new block gets 7.
        _free = new (static_cast<void*>(_chunks->slot(_chunks->used++))) Link{_free};
    }
    Chunk* chunk = Chunk::make(nodes > available ? nodes - available : 0, buckets);
    chunk->next = _chunks;
    _chunks = chunk;
    return chunk->buckets;
}

ValueMap::Link** ValueMap::allocateBuckets(size_t count) {
    auto** buckets = new Link*[count];
    std::fill_n(buckets, count, nullptr);
    return buckets;
}

// Leaves _buckets dangling when it deletes, so the caller must assign it next. _chunks must still
// be complete, or an array inside a block would be passed to delete[].
void ValueMap::freeBuckets() noexcept {
    if (_buckets == &s_noBucket) return;
    for (Chunk* chunk = _chunks; chunk; chunk = chunk->next) {
        if (chunk->buckets == _buckets) return;
    }
    delete[] _buckets;
}

} // namespace engine
