#pragma once

#include <cstdint>

namespace engine {

class Object;
class Component;

// A weak handle to a scene object. The world owns every object; code that keeps an object beyond the
// current call holds an ObjectRef, which reports null once the object has been removed (at the end of
// the frame in which it was destroyed). Slots are reused, so each carries a generation.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const Object* object);  // implicit: a raw pointer converts to a handle

    Object* Get() const;
    Object* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }

private:
    uint32_t index_      = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

// The same for a component: null once the component or its object has been removed.
class ComponentRefBase {
public:
    ComponentRefBase() = default;
    explicit ComponentRefBase(const Component* component);
    Component* GetBase() const;
    bool operator==(const ComponentRefBase& o) const { return index_ == o.index_ && generation_ == o.generation_; }

private:
    uint32_t index_      = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref : public ComponentRefBase {
public:
    Ref() = default;
    Ref(const T* component) : ComponentRefBase(component) {}  // implicit, like ObjectRef

    T* Get() const { return static_cast<T*>(GetBase()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return GetBase() != nullptr; }
};

}  // namespace engine
