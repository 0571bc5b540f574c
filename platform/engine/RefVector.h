/*
 * Keeps a vector of raw pointers in step with the reference counts of its elements. Additions
 * retain before they store; erase, popBack and clear take the pointer out before they release it,
 * since a release can run a destructor that may use this vector again. Null is never added, and
 * positions out of range are tolerated rather than asserted.
 */
#pragma once
// A vector of engine objects that holds one reference to each element: retained on insert,
// released on removal and destruction; a copy retains every element again.

#include <algorithm>
#include <vector>

#include "engine/Ref.h"

namespace engine {

template <class T> class RefVector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : _data(other._data) { retainAll(); }
    // The references go along with the pointers, and the emptied source has nothing left to
    // release.
    RefVector(RefVector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~RefVector() { clear(); }

    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            // The copy retains the other's elements before the old ones are released, which
            // happens when it is destroyed after the swap. Elements in both vectors stay alive
            // throughout.
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            // Gives up this vector's own references before the other's are taken over without a
            // new retain.
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    void swap(RefVector& other) noexcept { _data.swap(other._data); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(size_t n) { _data.reserve(n); }

    // An index past the end gives null, and so do front and back when empty. As null is never
    // stored, it can only mean that there is no such element.
    T at(size_t index) const { return index < _data.size() ? _data[index] : nullptr; }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    // The position of the first occurrence, or -1; the search is linear and compares pointers.
    ptrdiff_t getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : it - _data.begin();
    }

    void pushBack(T object) {
        if (!object) return;
        object->retain();
        _data.push_back(object);
    }
    void insert(size_t index, T object) {
        if (!object) return;
        object->retain();
        // An index past the end appends: 9 in a vector of three inserts at 3.
        _data.insert(_data.begin() + std::min(index, _data.size()), object);
    }
    void replace(size_t index, T object) {
        if (!object || index >= _data.size()) return;
        // Retained first, so that replacing an element by itself cannot take its count to 0.
        object->retain();
        _data[index]->release();
        _data[index] = object;
    }
    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first (or every) occurrence.
    void eraseObject(T object, bool removeAll = false) {
        // erase returns the element after the removed one, so only the other branch advances. The
        // object is merely compared here, which still works once an earlier release has deleted
        // it.
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                it = erase(it);
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    iterator erase(iterator position) {
        // Fetched first, because the erase shifts the later elements down and position would then
        // show the next one.
        T object = *position;
        auto next = _data.erase(position);
        object->release();
        return next;
    }
    void erase(size_t index) {
        if (index < _data.size()) erase(_data.begin() + index);
    }
    void clear() {
        // Swapped out so that _data is empty before any destructor runs; the loop then walks a
        // vector that nobody else can change.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) object->release();
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        for (T object : _data) object->retain();
    }
    std::vector<T> _data;
};

} // namespace engine
