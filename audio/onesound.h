#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

// One cached sound: a clip and the source that plays it. Either may be absent; a source whose object
// has been removed reads null and is replaced at the next play.
class onesound {
public:
    std::shared_ptr<engine::AudioClip> ac;
    engine::Ref<engine::AudioSource>   azz;

    onesound() = default;
    // A source of its own on a new object "onesound:" + path, given the clip loaded from that path
    // (none when the resource is missing).
    explicit onesound(const std::string& path);

    engine::Object* object() const;  // the source's object, null when there is none
};
