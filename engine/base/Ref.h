#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace tw {

// Intrusive reference count. Objects start with one reference owned by their creator;
// `autorelease` hands that reference to the pool, which drops it after the current frame.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

  protected:
    Ref() = default;

  private:
    unsigned int _referenceCount = 1;
};

// The deferred-release pool, drained once at the end of every frame.
class AutoreleasePool {
  public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    void clear(); // releases every object added since the last clear (objects added meanwhile too)
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

  private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

// Two-phase factory helper: allocate without throwing, run init(args...), autorelease on
// success, delete and return null on failure.
template <class T, class... Args> T* createObject(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace tw
