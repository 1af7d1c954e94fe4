/*
 * Polls the screen size every frame and runs a stored callback when the size differs from the
 * recorded one or when the trigger flag is set. Create records the size at once, so a new sensor
 * stays quiet until something changes.
 */
#include "input/OrientationChangeSensor.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

OrientationChangeSensor* OrientationChangeSensor::Create(engine::Object* parent, std::function<void()> action) {
    engine::Object* object = engine::CreateObject(s_ObjectName);
    if (parent) object->SetParent(parent, false);
    auto* sensor   = object->AddComponent<OrientationChangeSensor>();
    sensor->action = std::move(action);
    sensor->RecordScreenSize();
    return sensor;
}

void OrientationChangeSensor::TriggerAll() {
    for (OrientationChangeSensor* sensor : engine::FindComponents<OrientationChangeSensor>()) sensor->trigger = true;
}

void OrientationChangeSensor::RecordScreenSize() {
    width  = engine::Platform::Get().ScreenWidth();
    height = engine::Platform::Get().ScreenHeight();
}

void OrientationChangeSensor::Update() {
    const engine::PlatformServices& screen = engine::Platform::Get();
    if (!trigger && screen.ScreenWidth() == width && screen.ScreenHeight() == height) return;
    // Cleared before the callback runs, so a TriggerAll made from inside it still brings another
    // run in the next frame.
    trigger = false;
    // The callback may replace the object this sensor lives on: keep it alive for the call.
    const std::function<void()> run = action;
    if (run) run();
    RecordScreenSize();
}
