/*
 * Keeps objects and components in reusable slots checked by generation, and runs a component's
 * hooks from creation to removal. Register puts a new component on the hook lists and the pending
 * list; StartPending must start it before the Update, LateUpdate and Gui passes call it. Destroy
 * only queues handles, which EndFrame resolves and removes. Removal runs the hooks and empties the
 * slot but keeps the memory in a graveyard, because the lists still hold raw pointers; Compact
 * purges the lists, then frees.
 */
#include "engine/core/World.h"
#include "engine/context/Context.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Returns a reference so that the constructor, the destructor and SetCurrent can assign through
// it. The pointer lives in the current context, so changing context changes which world is
// current.
World*& CurrentWorld() {
    struct Slot {
        World* world = nullptr;
    };
    return Context::Current().Get<Slot>().world;
}

// Generations are unique in the process, not just per slot: a handle kept from an earlier world
// (a test's, say) can never name an object of a later one.
uint32_t NextGeneration() {
    static uint32_t next = 0;
    // After 4294967295 the increment wraps to 0, and the second one moves on to 1.
    if (++next == 0) ++next;  // 0 never names a live object
    return next;
}
}  // namespace

World::World() {
    for (auto* list : ComponentLists()) list->reserve(1024);
    pendingStart_.reserve(256);
    destroyQueue_.reserve(256);
    // The first world of a context makes itself current; a later one has to be chosen with
    // SetCurrent.
    if (!CurrentWorld()) CurrentWorld() = this;
}

World::~World() {
    // Clear runs while this world may still be current, so OnDestroy hooks that call the free
    // functions still reach it.
    Clear();
    if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

World* World::Current() { return CurrentWorld(); }
void   World::SetCurrent(World* world) { CurrentWorld() = world; }

Object* World::CreateObject(const std::string& name) {
    uint32_t slot;
    if (!freeObjectSlots_.empty()) {
        slot = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    ObjectSlot& s = objects_[slot];
    ENGINE_ASSERT("core", s.generation == 0 && !s.object);  // a slot handed out is free
    s.generation = NextGeneration();
    // Plain new, because Object's constructor is private and open to World as a friend, but not to
    // std::make_unique.
    s.object.reset(new Object(this, name));
    s.object->slot_ = slot;
    s.object->generation_ = s.generation;
    s.object->sceneId_ = creationScene_;
    objectCount_++;
    return s.object.get();
}

// The component joins every hook list whether or not it overrides the hook; RunHook thins the
// lists later. Nothing but its enable hooks should be expected before StartPending sets started_,
// which RunHook requires.
void World::Register(Component* c) {
    uint32_t slot;
    if (!freeComponentSlots_.empty()) {
        slot = freeComponentSlots_.back();
        freeComponentSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(componentSlots_.size());
        componentSlots_.emplace_back();
    }
    componentSlots_[slot].component = c;
    componentSlots_[slot].generation = NextGeneration();
    c->slot_ = slot;
    c->generation_ = componentSlots_[slot].generation;
    for (auto* list : ComponentLists()) list->push_back(c);
    pendingStart_.push_back(c);
}

Object* World::ObjectAt(uint32_t slot, uint32_t generation) const {
    if (slot >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[slot];
    // A handle taken at generation 17 fails here once its slot is emptied (0) or reused (say 42),
    // so a stale handle gives null and not the slot's new occupant.
    if (s.generation != generation) return nullptr;
    // A handle that resolves names the object in its own slot, of its own generation.
    ENGINE_ASSERT("core", s.object && s.object->slot_ == slot && s.object->generation_ == generation);
    return s.object.get();
}

Component* World::ComponentAt(uint32_t slot, uint32_t generation) const {
    if (slot >= componentSlots_.size()) return nullptr;
    const ComponentSlot& s = componentSlots_[slot];
    if (s.generation != generation) return nullptr;
    ENGINE_ASSERT("core", s.component && s.component->slot_ == slot && s.component->generation_ == generation);
    return s.component;
}

void World::Enable(Component* c) {
    // The flag changes before the hook, here and in Disable, so a RefreshLiveness reached from
    // inside the hook sees the new state and does not call it again.
    c->live_ = true;
    c->OnEnable();
}

void World::Disable(Component* c) {
    c->live_ = false;
    c->OnDisable();
}

void World::RefreshLiveness(Object* object) {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        const bool shouldBeLive = c->enabled_ && !c->removed_ && object->activeInHierarchy_;
        if (shouldBeLive && !c->live_) Enable(c);
        else if (!shouldBeLive && c->live_) Disable(c);
    }
}

void World::Destroy(Object* object) {
    if (!object || object->destroyed_) return;
    object->destroyed_ = true;
    // A handle is queued, not a pointer: if the object goes earlier, with its parent or its scene,
    // EndFrame resolves the handle to null and skips it.
    destroyQueue_.push_back(ObjectRef(object));
}

void World::Destroy(Component* component) {
    if (!component || component->removed_) return;
    // removed_ is not set yet, so the same component may be queued twice; the first removal zeroes
    // its slot's generation and the second handle then resolves to null.
    componentDestroyQueue_.push_back(Ref<Component>(component));
}

void World::MarkSurviveSceneLoad(Object* object) {
    ENGINE_ASSERT("core", object != nullptr);
    if (!object) return;
    Object* root = object->root();
    // Changing the root is enough for the whole tree, since RootObjects, and so DestroySceneNow,
    // compares only the scene id of roots.
    root->sceneId_ = kSurvivorScene;
}

Object* World::Find(const std::string& nameOrPath) const {
    // The search starts at index 1 to pass over a leading slash. "/Ship/Exhaust" gives slash 5 and
    // begin 1, so first is "Ship" and the rest "Exhaust". "/Ship" has no further slash and is
    // treated as a plain name, matched at any depth.
    const size_t slash = nameOrPath.find('/', 1);
    const bool isPath = slash != std::string::npos;
    const size_t begin = (!nameOrPath.empty() && nameOrPath[0] == '/') ? 1 : 0;
    const std::string first = nameOrPath.substr(begin, isPath ? slash - begin : std::string::npos);
    for (const ObjectSlot& s : objects_) {
        Object* o = s.object.get();
        if (!o || !o->activeInHierarchy_ || o->name_ != first) continue;
        if (!isPath) return o;
        if (o->parent_) continue;  // a path starts at a root
        Object* found = o->FindChild(nameOrPath.substr(slash + 1));
        if (found && found->activeInHierarchy_) return found;
    }
    return nullptr;
}

std::vector<Object*> World::RootObjects(int sceneId) const {
    std::vector<Object*> roots;
    for (const ObjectSlot& s : objects_)
        if (s.object && !s.object->parent_ && s.object->sceneId_ == sceneId) roots.push_back(s.object.get());
    return roots;
}

template <class Fn>
void World::RunHook(std::vector<Component*>& list, uint8_t hook, Fn&& fn) {
    // Components added during the pass have not started, so the pass stops at the size it began with.
    // Indices, not iterators: a hook may add components and so grow the list. A removed component stays
    // readable until Compact, after every pass of the frame.
    const size_t n    = list.size();
    size_t       kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->live_) fn(c);
        // Survivors slide down in place; kept never passes i, so no unread entry is overwritten.
        // With A, B, C, D and B's hook empty, kept ends at 3 and only index 3 is erased, leaving
        // components appended from index 4 on.
        if (!(c->emptyHooks_ & hook)) list[kept++] = c;
    }
    if (kept < n) list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::StartPending() {
    // Start may add components; those start in this same pass, before any Update of theirs.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->removed_ || !c->live_) continue;
        c->started_ = true;
        // The entry is cleared before Start runs, as Start may grow the vector. Components that
        // are not live keep their entry and are tried again in the next pass: from A, inactive B
        // and C, only B remains.
        pendingStart_[i] = nullptr;
        c->Start();
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
}

// The list and the hook bit must belong together, because RunHook drops a component from the given
// list by that bit.
void World::Update()     { RunHook(updaters_, Component::kUpdateHook, [](Component* c) { c->Update(); }); }
void World::LateUpdate() { RunHook(lateUpdaters_, Component::kLateUpdateHook, [](Component* c) { c->LateUpdate(); }); }
void World::Gui() {
    RunHook(guiUsers_, Component::kGuiHook, [this](Component* c) {
        if (guiPrelude_) guiPrelude_();
        c->OnGui();
    });
}

void World::RemoveComponentNow(Component* c) {
    if (c->removed_ && !componentSlots_[c->slot_].component) return;
    // Set before the hooks, so GetComponent no longer finds the component and a further Destroy of
    // it is ignored. OnDisable comes before OnDestroy, and the slot is released after both, so
    // handles still resolve inside them.
    c->removed_ = true;
    if (c->live_) Disable(c);
    c->OnDestroy();
    ComponentSlot& s = componentSlots_[c->slot_];
    s.component = nullptr;
    s.generation = 0;
    freeComponentSlots_.push_back(c->slot_);
    removedComponents_++;
}

void World::RemoveNow(Object* object) {
    if (ObjectAt(object->slot_, object->generation_) != object) return;  // already gone
    object->destroyed_ = true;
    // Children first, so a parent's OnDestroy still sees a consistent world above it.
    while (!object->children_.empty()) RemoveNow(object->children_.back());
    // The size is read on each turn, so a component added by an OnDestroy hook is removed too.
    for (size_t i = 0; i < object->components_.size(); ++i) RemoveComponentNow(object->components_[i].get());
    object->DetachFromParent();
    ObjectSlot& s = objects_[object->slot_];
    // Ownership moves but the object stays in memory, so object->slot_ can still be read below,
    // and its components remain readable until Compact frees them with it.
    graveyard_.push_back(std::move(s.object));
    s.generation = 0;
    freeObjectSlots_.push_back(object->slot_);
    objectCount_--;
}

void World::DestroySceneNow(int sceneId) {
    // RootObjects returns a separate list, so removal can't disturb the loop. If one root's hook
    // has already removed another, RemoveNow finds it gone and returns.
    for (Object* root : RootObjects(sceneId)) RemoveNow(root);
    Compact();
}

void World::EndFrame() {
    // OnDestroy hooks may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<ObjectRef> objects;
        // The queue is swapped out because hooks may push to it during the loop. If A's OnDestroy
        // destroys B, B waits in destroyQueue_ for the next round.
        objects.swap(destroyQueue_);
        for (const ObjectRef& ref : objects)
            if (Object* o = ref.Get()) RemoveNow(o);
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& ref : components)
            if (Component* c = ref.Get()) {
                RemoveComponentNow(c);
                auto& list = c->object_->components_;
                // Looked up only after the hooks have run, since they may have changed the
                // object's component list.
                auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
                componentGraveyard_.push_back(std::move(*it));
                list.erase(it);
            }
        // Keep the queues' capacity for the next frame.
        if (destroyQueue_.empty()) { objects.clear(); destroyQueue_.swap(objects); }
        if (componentDestroyQueue_.empty()) { components.clear(); componentDestroyQueue_.swap(components); }
    }
    Compact();
}

void World::Compact() {
    if (removedComponents_ == 0 && graveyard_.empty() && componentGraveyard_.empty()) return;
    if (removedComponents_ > 0) {
        // Reads removed_ through the raw pointer, so the lists must be purged before the
        // graveyards are cleared. Null entries are pending components that have already been
        // started.
        auto gone = [](Component* c) { return c && c->removed_; };
        for (auto* list : ComponentLists())
            list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
        removedComponents_ = 0;
    }
    graveyard_.clear();
    componentGraveyard_.clear();
}

void World::Clear() {
    // Index loop, repeated: OnDestroy hooks may create objects.
    for (int pass = 0; pass < 8 && objectCount_ > 0; ++pass)
        for (size_t i = 0; i < objects_.size(); ++i)
            if (Object* o = objects_[i].object.get(); o && !o->parent_) RemoveNow(o);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    Compact();
}

// These need a current world. The two Destroy functions test their argument first, so a null is
// ignored even without one.
Object* CreateObject(const std::string& name) { return World::Current()->CreateObject(name); }
void    Destroy(Object* object) { if (object) World::Current()->Destroy(object); }
void    Destroy(Component* component) { if (component) World::Current()->Destroy(component); }
void    MarkSurviveSceneLoad(Object* object) { World::Current()->MarkSurviveSceneLoad(object); }
Object* Find(const std::string& nameOrPath) { return World::Current()->Find(nameOrPath); }

}  // namespace engine
