#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <utility>

namespace engine {

class Object;
class Transform;

// Behaviour attached to a scene object. The world calls the hooks in the frame order:
//   OnCreate   at once when added
//   OnEnable   when it becomes enabled on an active object (also right after OnCreate)
//   Start      once, before its first Update
//   Update, LateUpdate (after all movement), OnGui (in the GUI pass): each frame while enabled and active;
//              one a class leaves empty is called once and then skipped (the base version says so)
//   OnDisable  when it stops being enabled or its object goes inactive or is removed
//   OnDestroy  when it is removed, at the end of the frame of Destroy
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object*    GetObject() const { return object_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return removed_; }

    template <class T> T* GetComponent() const;

    // Runs a routine owned by this component: it stops when the component is removed or its object
    // goes inactive. The routine runs at once up to its first wait.
    template <class R> void StartRoutine(R&& routine) { AdoptRoutine(this, std::forward<R>(routine)); }

    virtual void OnCreate()   {}
    virtual void OnEnable()   {}
    virtual void OnDisable()  {}
    virtual void Start()      {}
    virtual void Update()     { emptyHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { emptyHooks_ |= kLateUpdateHook; }
    virtual void OnGui()      { emptyHooks_ |= kGuiHook; }
    virtual void OnDestroy()  {}

private:
    friend class Object;
    friend class World;
    friend class ComponentRefBase;

    enum : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kGuiHook = 4 };

    Object*  object_     = nullptr;
    uint32_t slot_       = 0;
    uint32_t generation_ = 0;
    bool enabled_  = true;
    bool live_     = false;  // OnEnable delivered and no OnDisable since
    bool started_  = false;
    bool removed_  = false;  // Destroy called; leaves the world at the end of the frame
    uint8_t emptyHooks_ = 0;  // per-frame hooks this class leaves empty, learned at their first call
};

}  // namespace engine
