/*
 * Builds a sound from a full resource path, noting the request with AUDIO but playing nothing. The
 * source is held by a Ref, so object() checks it before following it.
 */
#include "audio/onesound.h"

#include "audio/AUDIO.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

onesound::onesound(const std::string& path) {
    engine::Object* object = engine::CreateObject("onesound:" + path);
    engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
    ac = engine::Resources::Load<engine::AudioClip>(path);
    AUDIO::NoteRequest(path, ac != nullptr);
    source->clip = ac;
    azz = source;
}

engine::Object* onesound::object() const {
    engine::AudioSource* source = azz.Get();
    return source ? source->GetObject() : nullptr;
}
