#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tw {

// A list that holds one reference on each element while it is in the list.
// T is a pointer to a Ref-derived type.
template <class T> class Vector {
  public:
    Vector() = default;
    Vector(const Vector& o) : _data(o._data) {
        for (T e : _data)
            e->retain();
    }
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            for (T e : o._data)
                e->retain();
            clear();
            _data = o._data;
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            clear();
            _data = std::move(o._data);
            o._data.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    void pushBack(T e) {
        e->retain();
        _data.push_back(e);
    }
    void insert(size_t index, T e) {
        e->retain();
        _data.insert(_data.begin() + index, e);
    }
    void popBack() {
        T e = _data.back();
        _data.pop_back();
        e->release();
    }
    // Removes the first occurrence; the element may be destroyed if this was its last owner.
    void eraseObject(T e) {
        auto it = std::find(_data.begin(), _data.end(), e);
        if (it != _data.end()) {
            _data.erase(it);
            e->release();
        }
    }
    void erase(size_t index) {
        T e = _data[index];
        _data.erase(_data.begin() + index);
        e->release();
    }
    // Erases [from, end).
    void eraseFrom(size_t from) {
        while (_data.size() > from)
            popBack();
    }
    void clear() {
        std::vector<T> old;
        old.swap(_data);
        for (T e : old)
            e->release();
    }
    T at(size_t i) const { return _data.at(i); }
    T operator[](size_t i) const { return _data[i]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    bool contains(T e) const { return std::find(_data.begin(), _data.end(), e) != _data.end(); }
    long getIndex(T e) const {
        auto it = std::find(_data.begin(), _data.end(), e);
        return it == _data.end() ? -1 : long(it - _data.begin());
    }
    typename std::vector<T>::const_iterator begin() const { return _data.begin(); }
    typename std::vector<T>::const_iterator end() const { return _data.end(); }
    const std::vector<T>& raw() const { return _data; }

  private:
    std::vector<T> _data;
};

} // namespace tw
