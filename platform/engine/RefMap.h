/*
 * Keeps the reference counts of the values in step with an unordered_map of raw pointers. Whatever
 * removes a value takes it out of _data before releasing it, because a release can run a
 * destructor, and that may reach back into this map. Copies retain every value again, while moves
 * hand the references over uncounted.
 */
#pragma once
// A hash map to engine objects that holds one reference to each value: retained on insert,
// released on removal and destruction; inserting under an existing key releases the old value.

#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

template <class K, class V> class RefMap {
public:
    using map_type = std::unordered_map<K, V>;
    using iterator = typename map_type::iterator;
    using const_iterator = typename map_type::const_iterator;

    RefMap() = default;
    RefMap(const RefMap& other) : _data(other._data) { retainAll(); }
    // The references move along with the pointers. Clearing the source makes sure its destructor
    // releases nothing.
    RefMap(RefMap&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~RefMap() { clear(); }

    RefMap& operator=(const RefMap& other) {
        if (this != &other) {
            // The copy retains the new values first; the old ones are released when it goes out of
            // scope after the swap. A value present in both maps therefore never drops to 0.
            RefMap copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }
    RefMap& operator=(RefMap&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }

    // insert ignores null, so a null result means that the key is absent.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return _data.count(key) != 0; }
    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(_data.size());
        for (auto& kv : _data) out.push_back(kv.first);
        return out;
    }

    void insert(const K& key, V object) {
        if (!object) return;
        // Retaining before the old value is released matters when the same object is inserted
        // again under its key: its count goes 1, 2, 1 instead of reaching 0.
        object->retain();
        auto [it, inserted] = _data.try_emplace(key, object);
        if (!inserted) {
            V old = it->second;
            it->second = object;
            old->release();
        }
    }
    size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        V old = it->second;
        _data.erase(it);
        old->release();
        return 1;
    }
    iterator erase(const_iterator position) {
        // Read before the erase, which invalidates position.
        V old = position->second;
        auto next = _data.erase(position);
        old->release();
        return next;
    }
    void clear() {
        // The map is already empty when the first release runs, so a destructor that looks here
        // finds no half-released entries.
        map_type old;
        old.swap(_data);
        for (auto& kv : old) kv.second->release();
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const_iterator find(const K& key) const { return _data.find(key); }

private:
    void retainAll() {
        for (auto& kv : _data) kv.second->retain();
    }
    map_type _data;
};

} // namespace engine
