#pragma once
// The value map: a hash map from string keys to values, with the interface and the iteration
// order of std::unordered_map<std::string, Value> as this toolchain builds it (the system writes
// maps out in that order, and its tests see it). It differs only in where it keeps its entries:
// in a few blocks of its own rather than one allocation each, and without a stored hash.
//
// Like the standard map: iterators and references stay valid across insertions (a rehash
// invalidates iterators only), erasing invalidates only what it erases, and a moved-from map is
// empty. Reads through a const map never insert: a missing key gives NONE.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map> // for the standard map's rehash policy
#include <utility>

#include "engine/Value.h"

namespace engine {

class ValueMap {
    struct Link {
        Link* next;
    };
    struct Node : Link {
        template <class... Args> explicit Node(Args&&... args) : Link{nullptr}, value(std::forward<Args>(args)...) {}
        std::pair<const std::string, Value> value;
    };

public:
    using key_type = std::string;
    using mapped_type = Value;
    using value_type = std::pair<const std::string, Value>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using hasher = std::hash<std::string>;
    using key_equal = std::equal_to<std::string>;
    using reference = value_type&;
    using const_reference = const value_type&;
    using pointer = value_type*;
    using const_pointer = const value_type*;

    class const_iterator;
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ValueMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = value_type*;
        using reference = value_type&;

        iterator() = default;
        reference operator*() const { return _node->value; }
        pointer operator->() const { return &_node->value; }
        iterator& operator++() {
            _node = static_cast<Node*>(_node->next);
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a._node == b._node; }

    private:
        friend class ValueMap;
        friend class const_iterator;
        explicit iterator(Node* node) : _node(node) {}
        Node* _node = nullptr;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ValueMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        const_iterator(const iterator& it) : _node(it._node) {}
        reference operator*() const { return _node->value; }
        pointer operator->() const { return &_node->value; }
        const_iterator& operator++() {
            _node = static_cast<const Node*>(_node->next);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._node == b._node; }

    private:
        friend class ValueMap;
        explicit const_iterator(const Node* node) : _node(node) {}
        const Node* _node = nullptr;
    };

    ValueMap() noexcept = default;
    explicit ValueMap(size_type bucketCount);
    ValueMap(std::initializer_list<value_type> list, size_type bucketCount = 0);
    template <class InputIt> ValueMap(InputIt first, InputIt last, size_type bucketCount = 0) : ValueMap(bucketCount) {
        insert(first, last);
    }
    ValueMap(const ValueMap& other);
    ValueMap(ValueMap&& other) noexcept;
    ~ValueMap();

    ValueMap& operator=(const ValueMap& other);
    ValueMap& operator=(ValueMap&& other) noexcept;
    ValueMap& operator=(std::initializer_list<value_type> list);

    iterator begin() noexcept { return iterator(first()); }
    const_iterator begin() const noexcept { return const_iterator(first()); }
    const_iterator cbegin() const noexcept { return begin(); }
    iterator end() noexcept { return iterator(); }
    const_iterator end() const noexcept { return const_iterator(); }
    const_iterator cend() const noexcept { return end(); }

    bool empty() const noexcept { return _size == 0; }
    size_type size() const noexcept { return _size; }
    size_type max_size() const noexcept { return UINT32_MAX; }

    void clear() noexcept;

    std::pair<iterator, bool> insert(const value_type& value) { return emplace(value); }
    std::pair<iterator, bool> insert(value_type&& value) { return emplace(std::move(value)); }
    template <class P, class = std::enable_if_t<std::is_constructible_v<value_type, P&&>>>
    std::pair<iterator, bool> insert(P&& value) {
        return emplace(std::forward<P>(value));
    }
    iterator insert(const_iterator, const value_type& value) { return emplace(value).first; }
    iterator insert(const_iterator, value_type&& value) { return emplace(std::move(value)).first; }
    template <class P, class = std::enable_if_t<std::is_constructible_v<value_type, P&&>>>
    iterator insert(const_iterator, P&& value) {
        return emplace(std::forward<P>(value)).first;
    }
    template <class InputIt> void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) emplace(*first);
    }
    void insert(std::initializer_list<value_type> list) { insert(list.begin(), list.end()); }

    template <class M> std::pair<iterator, bool> insert_or_assign(const key_type& key, M&& mapped) {
        auto result = try_emplace(key, std::forward<M>(mapped));
        if (!result.second) result.first->second = std::forward<M>(mapped);
        return result;
    }
    template <class M> std::pair<iterator, bool> insert_or_assign(key_type&& key, M&& mapped) {
        auto result = try_emplace(std::move(key), std::forward<M>(mapped));
        if (!result.second) result.first->second = std::forward<M>(mapped);
        return result;
    }
    template <class M> iterator insert_or_assign(const_iterator, const key_type& key, M&& mapped) {
        return insert_or_assign(key, std::forward<M>(mapped)).first;
    }
    template <class M> iterator insert_or_assign(const_iterator, key_type&& key, M&& mapped) {
        return insert_or_assign(std::move(key), std::forward<M>(mapped)).first;
    }

    // As the standard map: the entry is made first, then dropped if its key is there already.
    template <class... Args> std::pair<iterator, bool> emplace(Args&&... args) {
        Node* node = new (allocateNode()) Node(std::forward<Args>(args)...);
        return insertNode(node);
    }
    template <class... Args> iterator emplace_hint(const_iterator, Args&&... args) {
        return emplace(std::forward<Args>(args)...).first;
    }
    template <class... Args> std::pair<iterator, bool> try_emplace(const key_type& key, Args&&... args) {
        return tryEmplace(key, key, std::forward<Args>(args)...);
    }
    template <class... Args> std::pair<iterator, bool> try_emplace(key_type&& key, Args&&... args) {
        return tryEmplace(key, std::move(key), std::forward<Args>(args)...);
    }
    template <class... Args> iterator try_emplace(const_iterator, const key_type& key, Args&&... args) {
        return try_emplace(key, std::forward<Args>(args)...).first;
    }
    template <class... Args> iterator try_emplace(const_iterator, key_type&& key, Args&&... args) {
        return try_emplace(std::move(key), std::forward<Args>(args)...).first;
    }

    iterator erase(const_iterator position);
    iterator erase(iterator position) { return erase(const_iterator(position)); }
    iterator erase(const_iterator first, const_iterator last);
    size_type erase(const key_type& key);

    void swap(ValueMap& other) noexcept;

    // A map on the heap with its first entries in the same allocation: one with room for count
    // entries, as reserve(count) leaves a new map, or a copy of other. Only destroy frees them.
    static ValueMap* createReserved(size_t count);
    static ValueMap* createCopy(const ValueMap& other);
    static void destroy(ValueMap* map) noexcept;

    // What reserve(count) and then try_emplace of each entry in order make of an empty map, with
    // no lookup through the map: keys[i] with values[i] (moved from), the first of repeated keys
    // kept; kept[i] tells whether entry i was.
    void emplaceReserved(const std::string_view* keys, Value* values, size_t count, bool* kept);

    Value& operator[](const key_type& key) { return try_emplace(key).first->second; }
    Value& operator[](key_type&& key) { return try_emplace(std::move(key)).first->second; }
    // Reads never insert: a missing key gives NONE.
    const Value& operator[](const key_type& key) const noexcept { return at(key); }
    const Value& at(const key_type& key) const noexcept;

    iterator find(const key_type& key) { return iterator(findNode(key)); }
    const_iterator find(const key_type& key) const { return const_iterator(findNode(key)); }
    size_type count(const key_type& key) const { return findNode(key) ? 1 : 0; }
    bool contains(const key_type& key) const { return findNode(key) != nullptr; }
    std::pair<iterator, iterator> equal_range(const key_type& key) {
        iterator it = find(key);
        return {it, it == end() ? it : std::next(it)};
    }
    std::pair<const_iterator, const_iterator> equal_range(const key_type& key) const {
        const_iterator it = find(key);
        return {it, it == end() ? it : std::next(it)};
    }

    size_type bucket_count() const noexcept { return _bucketCount; }
    float load_factor() const noexcept { return static_cast<float>(_size) / static_cast<float>(_bucketCount); }
    float max_load_factor() const noexcept { return _maxLoadFactor; }
    void max_load_factor(float factor) {
        _maxLoadFactor = factor;
        _nextResize = 0;
    }
    void rehash(size_type bucketCount);
    void reserve(size_type count);

    hasher hash_function() const { return hasher(); }
    key_equal key_eq() const { return key_equal(); }

    friend bool operator==(const ValueMap& a, const ValueMap& b);

private:
    using Policy = std::__detail::_Prime_rehash_policy;
    struct Chunk;

    // The standard map looks through a map this small in order instead of hashing.
    static constexpr size_t kLinearSearchMax = 20;

    Node* first() const noexcept { return static_cast<Node*>(_beforeBegin.next); }
    static size_t hashOf(const std::string& key) noexcept { return hasher()(key); }
    size_t bucketOf(const Node* node) const noexcept { return hashOf(node->value.first) % _bucketCount; }

    Policy policy() const noexcept;
    void setPolicy(const Policy& policy) noexcept;

    Node* findNode(const key_type& key) const;
    Node* findInBucket(size_t bucket, const key_type& key) const;
    Link* previousInBucket(size_t bucket, const Node* node) const;

    template <class K, class... Args> std::pair<iterator, bool> tryEmplace(const key_type& key, K&& k, Args&&... args) {
        size_t hash;
        if (Node* found = lookUp(key, hash)) return {iterator(found), false};
        Node* node = new (allocateNode()) Node(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(k)),
                                               std::forward_as_tuple(std::forward<Args>(args)...));
        return {iterator(linkNew(node, hash, 1)), true};
    }
    // The entry with key, or null with the key's hash for linking a new one.
    Node* lookUp(const key_type& key, size_t& hash) const;
    std::pair<iterator, bool> insertNode(Node* node);
    Node* linkNew(Node* node, size_t hash, size_t inserting);
    void linkAtBucketBegin(size_t bucket, Node* node);
    void unlinkBucketBegin(size_t bucket, Link* next, size_t nextBucket);
    iterator unlink(size_t bucket, Link* previous, Node* node);
    void rehashTo(size_t count, Link** fresh = nullptr);

    // Entry storage.
    void* allocateNode();
    void releaseNode(Node* node) noexcept;
    void release(Chunk* kept) noexcept;
    Link** makeRoom(size_t nodes, size_t buckets);
    Link** allocateBuckets(size_t count);
    void freeBuckets() noexcept;
    void copyFrom(const ValueMap& other, Link** buckets = nullptr);
    static void dropChunk(Chunk* chunk) noexcept;
    void stealFrom(ValueMap& other) noexcept;

    static Link* s_noBucket;

    Link _beforeBegin{nullptr};
    Link** _buckets = &s_noBucket; // _bucketCount before-links, or the shared empty bucket
    Chunk* _chunks = nullptr;      // the newest first
    Link* _free = nullptr;         // erased entries' slots
    float _maxLoadFactor = 1.0f;
    uint32_t _nextResize = 0; // as the policy's, UINT32_MAX for "never"
    uint32_t _bucketCount = 1;
    uint32_t _size = 0;
    uint32_t _beginBucket = 0; // the bucket of the first entry
};

inline bool operator!=(const ValueMap& a, const ValueMap& b) { return !(a == b); }
inline void swap(ValueMap& a, ValueMap& b) noexcept { a.swap(b); }

template <class Predicate> ValueMap::size_type erase_if(ValueMap& map, Predicate predicate) {
    ValueMap::size_type before = map.size();
    for (auto it = map.begin(); it != map.end();) {
        if (predicate(*it)) {
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    return before - map.size();
}

} // namespace engine
