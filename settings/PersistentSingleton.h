#pragma once

#include "engine/context/Context.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// The one instance of a component that lives on its own object across scene loads, made on first use.
// The handle is the run's (a slot of the current context); it may outlive the engine that made it (a
// test restarts its engine), so it is checked by type before use rather than trusted.
template <class T>
class PersistentSingleton {
public:
    static T& Get(const char* objectName) {
        engine::Ref<engine::Component>& handle_ = Handle();
        auto* found = dynamic_cast<T*>(handle_.GetBase());
        if (found && !found->IsDestroyed()) return *found;
        engine::Object* object = engine::CreateObject(objectName);
        engine::MarkSurviveSceneLoad(object);
        found   = object->AddComponent<T>();
        handle_ = engine::Ref<engine::Component>(found);
        return *found;
    }

    // Removes the instance, so the next use makes a fresh one.
    static void Forget() {
        engine::Ref<engine::Component>& handle_ = Handle();
        if (auto* found = dynamic_cast<T*>(handle_.GetBase())) engine::Destroy(found->GetObject());
        handle_ = {};
    }

private:
    static engine::Ref<engine::Component>& Handle() {
        struct Slot {
            engine::Ref<engine::Component> handle;
        };
        return engine::Context::Current().Get<Slot>().handle;
    }
};
