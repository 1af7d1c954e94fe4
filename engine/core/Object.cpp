/*
 * Keeps the object tree and passes its changes on to the world. Parent and child links are changed
 * together, and activeInHierarchy_ is a cached result that RefreshActive pushes down the subtree
 * after a change of flag or parent. The scene id is instead looked up at the root on each call.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Object::Object(World* world, std::string name) : world_(world), name_(std::move(name)), transform_(this) {}

Object::~Object() = default;

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

int Object::sceneId() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->sceneId_;
}

bool Object::survivesSceneLoad() const { return sceneId() == kSurvivorScene; }

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Goes top down, because each child needs its parent's new flag. A child whose own flag is off
// stays inactive under an active parent.
void Object::RefreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    world_->RefreshLiveness(this);
    for (Object* child : children_) child->RefreshActive(activeInHierarchy_);
}

void Object::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Below a root the own sceneId_ is not consulted and may be stale, so the root's id is copied
    // while the parent link still leads there.
    sceneId_ = parent_->sceneId();
    parent_ = nullptr;
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change; afterwards the same calls would go through the new parent.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    const glm::vec3 scale    = transform_.lossyScale();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    if (keepWorldPosition) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        // A flattened axis can't be divided out, so it counts as 1. Otherwise world scale 6 under
        // parent scale 2 gives local scale 3.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] == 0.0f) parentScale[i] = 1.0f;
        transform_.SetLocalScale(scale / parentScale);
    }
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::FindChild(const std::string& path) const {
    const Object* node = this;
    size_t begin = 0;
    // One name per pass: "Body/Exhaust" looks for "Body" from 0, then "Exhaust" from 5. The first
    // child with a matching name is taken, with no return to a later namesake.
    while (node && begin <= path.size()) {
        const size_t slash = path.find('/', begin);
        const std::string part = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        const Object* next = nullptr;
        for (Object* child : node->children_)
            if (child->name_ == part) { next = child; break; }
        node = next;
        if (slash == std::string::npos) break;
        begin = slash + 1;
    }
    return const_cast<Object*>(node == this ? nullptr : node);
}

Component* Object::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    world_->Register(c);
    c->OnCreate();
    // OnCreate may already have destroyed the component, and then there is nothing to enable.
    if (!c->removed_) world_->RefreshLiveness(this);
    return c;
}

}  // namespace engine
