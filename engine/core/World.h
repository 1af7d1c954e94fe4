#pragma once

#include "engine/core/Object.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Scene id of the objects that survive scene loads.
constexpr int kSurvivorScene = 0;

// Owns every scene object and runs the component hooks. One world is current at a time (the engine's);
// the free functions below act on it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static void   SetCurrent(World* world);

    Object* CreateObject(const std::string& name);
    void Destroy(Object* object);        // takes effect at the end of the frame, with its children
    void Destroy(Component* component);  // likewise
    void MarkSurviveSceneLoad(Object* object);  // moves its root among the survivors

    // Active objects only, in creation order: a name ("Main Camera") or a path from a root ("Ship/Exhaust").
    Object* Find(const std::string& nameOrPath) const;
    std::vector<Object*> RootObjects(int sceneId) const;
    size_t ObjectCount() const { return objectCount_; }
    template <class T> T* FindComponent() const;                // first live one, active objects only
    template <class T> std::vector<T*> FindComponents() const;

    // The scene that new objects join; the scene manager switches it while building a scene.
    int  creationScene() const { return creationScene_; }
    void SetCreationScene(int sceneId) { creationScene_ = sceneId; }
    // Removes every object of a scene at once (hooks called), for scene loads and unloads.
    void DestroySceneNow(int sceneId);

    // Frame phases, called by the engine in this order.
    void StartPending();
    void Update();
    void LateUpdate();
    void Gui();
    // Called before each component's OnGui, so one screen's GUI colour, depth or transform does not
    // leak into the next component's pass.
    void SetGuiPrelude(void (*prelude)()) { guiPrelude_ = prelude; }
    void EndFrame();  // removes what was destroyed during the frame

    // Removes everything now, calling the hooks (engine shutdown, tests).
    void Clear();

    // Slot lookups behind ObjectRef and Ref<T>.
    Object*    ObjectAt(uint32_t slot, uint32_t generation) const;
    Component* ComponentAt(uint32_t slot, uint32_t generation) const;

private:
    friend class Object;
    friend class Component;

    struct ObjectSlot    { std::unique_ptr<Object> object; uint32_t generation = 0; };  // 0: empty
    struct ComponentSlot { Component* component = nullptr; uint32_t generation = 0; };

    void Register(Component* component);
    void Enable(Component* c);
    void Disable(Component* c);
    void RefreshLiveness(Object* object);  // after activation or enable changes in a subtree
    void RemoveNow(Object* object);
    void RemoveComponentNow(Component* component);
    void Compact();
    // Calls fn on each started, live component of a hook's list, and drops those whose class turned
    // out to leave the hook empty.
    template <class Fn> void RunHook(std::vector<Component*>& list, uint8_t hook, Fn&& fn);
    // Every list that holds components in the order added: all of them, and each hook's.
    std::array<std::vector<Component*>*, 4> ComponentLists() { return {&running_, &updaters_, &lateUpdaters_, &guiUsers_}; }

    std::vector<ObjectSlot>    objects_;
    std::vector<uint32_t>      freeObjectSlots_;
    std::vector<ComponentSlot> componentSlots_;
    std::vector<uint32_t>      freeComponentSlots_;
    std::vector<Component*>    running_;      // every component, in the order added
    // The same order, less the components known to leave that hook empty: a frame walks only these.
    std::vector<Component*>    updaters_;
    std::vector<Component*>    lateUpdaters_;
    std::vector<Component*>    guiUsers_;
    std::vector<Component*>    pendingStart_;
    std::vector<ObjectRef>     destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    // Removed objects and components are freed only after the lists above drop them.
    std::vector<std::unique_ptr<Object>>    graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    size_t objectCount_      = 0;
    size_t removedComponents_ = 0;
    int    creationScene_    = 1;
    void (*guiPrelude_)()    = nullptr;
};

template <class T>
T* World::FindComponent() const {
    for (Component* c : running_)
        if (!c->removed_ && c->object_->activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents() const {
    std::vector<T*> found;
    for (Component* c : running_)
        if (!c->removed_ && c->object_->activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    return found;
}

// The current world's operations, as game code calls them.
Object* CreateObject(const std::string& name);
void    Destroy(Object* object);
void    Destroy(Component* component);
void    MarkSurviveSceneLoad(Object* object);
Object* Find(const std::string& nameOrPath);
template <class T> T* FindComponent() { return World::Current()->FindComponent<T>(); }
template <class T> std::vector<T*> FindComponents() { return World::Current()->FindComponents<T>(); }

}  // namespace engine
