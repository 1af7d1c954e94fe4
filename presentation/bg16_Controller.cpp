/*
 * Start picks the part and Update adds each frame's turn to its angle; without children only the
 * angle advances.
 */
#include "presentation/bg16_Controller.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void bg16_Controller::Start() {
    const auto& children = GetObject()->children();
    visible = children.empty() ? nullptr : children.front();
}

void bg16_Controller::Update() {
    facing += SpinRate * engine::Time::DeltaTime();
    // Looked up every frame, since the reference may be null.
    if (engine::Object* part = visible.Get())
        part->transform().SetLocalRotation(engine::Transform::Euler({0.0f, facing, 0.0f}));
}
