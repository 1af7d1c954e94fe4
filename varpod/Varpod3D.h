#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "varpod/Varpod.h"

#include <memory>
#include <string>

namespace engine { class Camera; }

// Objects of a 3D scene as buttons: the scene's one Varpod3DManager turns a press of the primary
// pointer button into a ray from its camera and tells every IVarpodTouchable component of the nearest
// object hit (colliders make objects hittable), in the order the object lists them. A press over a
// raycast target of a retained-UI canvas belongs to the canvas, in front: it touches nothing behind.

class IVarpodTouchable {
public:
    virtual ~IVarpodTouchable() = default;
    virtual void Touched() = 0;
};

class Varpod3DManager;

// The run's Varpod3DManager (a slot of the current context): its instance and flags.
struct Varpod3DState {
    static Varpod3DState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<Varpod3DState, Member>;

    Varpod3DManager* instance_ = nullptr;
};

class Varpod3DManager : public engine::Component {
public:
    static constexpr const char* s_ObjectName = "Varpod3DManager.Create();";

    engine::Ref<engine::Camera> cam;  // the scene's main camera when not set

    // The manager, made on an object of its own when there is none.
    static Varpod3DManager& Instance();
    static bool Exists() { return instance_ != nullptr; }

    void OnCreate() override;  // a second manager destroys itself
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr Varpod3DState::Field<&Varpod3DState::instance_> instance_{};
};

// Signals like a user-intent button when touched: vpUI (VPM.UserIntent when not set) gets ValueToSet,
// or the object's name when that is empty. Becoming active makes sure a manager exists.
class Varpod3DSensor : public engine::Component, public IVarpodTouchable {
public:
    std::shared_ptr<Varpod> vpUI;
    std::string             ValueToSet;

    void Touched() override;
    void OnEnable() override;
};
