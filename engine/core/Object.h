#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// A scene object: a name, an active flag, a place in the hierarchy, a transform and components.
// Objects are made by the world (CreateObject) and removed by Destroy at the end of the frame.
class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int  layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform&       transform()       { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    Object* root();
    const std::vector<Object*>& children() const { return children_; }
    void SetParent(Object* parent, bool keepWorldPosition = true);
    // A direct child by name, or a descendant by a slash-separated path ("Body/Exhaust"); inactive
    // objects count. Null when there is none.
    Object* FindChild(const std::string& path) const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren() const;  // self first, then descendants depth first
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsDestroyed() const { return destroyed_; }  // Destroy called; still present until the frame ends
    int  sceneId() const;                             // the scene of the root object
    bool survivesSceneLoad() const;
    ObjectRef ref() const { return ObjectRef(this); }

private:
    friend class World;
    friend class ObjectRef;
    Object(World* world, std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void DetachFromParent();

    World*      world_;
    std::string name_;
    Transform   transform_;
    Object*     parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t slot_       = 0;
    uint32_t generation_ = 0;
    int  sceneId_ = 0;
    int  layer_   = 0;
    bool activeSelf_        = true;
    bool activeInHierarchy_ = true;
    bool destroyed_         = false;
};

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* Object::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (Object* child : children_)
        if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return object_ ? object_->GetComponent<T>() : nullptr; }

}  // namespace engine
