#include "varpod/Varpod3D.h"

#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/ui/EventSystem.h"
#include "varpod/VPBound.h"

#include <limits>

Varpod3DState& Varpod3DState::Get() { return engine::Context::Current().Get<Varpod3DState>(); }


namespace {
// The canvases are in front of the 3D scene: a press their event system hands to one of their
// raycast targets is theirs alone. The input's pointer is bottom-left origin, the canvases' top-left.
bool PressTakenByUI(glm::vec2 pointer) {
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Existing();
    if (!events || !events->isActiveAndEnabled()) return false;
    return events->IsPointerOverUI({pointer.x, static_cast<float>(engine::Platform::Get().ScreenHeight()) - pointer.y});
}
}  // namespace

Varpod3DManager& Varpod3DManager::Instance() {
    if (!instance_) engine::CreateObject(s_ObjectName)->AddComponent<Varpod3DManager>();
    return *instance_;
}

void Varpod3DManager::OnCreate() {
    if (instance_ && instance_ != this) {
        engine::Destroy(this);
        return;
    }
    instance_ = this;
    if (!cam) cam = engine::Camera::Main();
}

void Varpod3DManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void Varpod3DManager::Update() {
    if (instance_ != this || !engine::Input::GetMouseButtonDown(0)) return;
    // A manager made before the scene's camera takes the main camera at the first press.
    if (!cam) cam = engine::Camera::Main();
    const engine::Camera* camera = cam.Get();
    if (!camera) return;
    const glm::vec2 pointer = engine::Input::mousePosition();
    if (PressTakenByUI(pointer)) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f}),
                                  std::numeric_limits<float>::infinity(), &hit))
        return;
    engine::Deliver(hit.object, &IVarpodTouchable::Touched);
}

void Varpod3DSensor::Touched() { VPSignal(vpUI, ValueToSet, *GetObject()); }

void Varpod3DSensor::OnEnable() { Varpod3DManager::Instance(); }
