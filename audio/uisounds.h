#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class AudioClip;
}

// The three menu clips a menu scene assigns, played at their fixed volumes.
class uisounds : public engine::Component {
public:
    static constexpr float MoveCursorVolume = 0.2f;
    static constexpr float EndCursorVolume  = 0.075f;
    static constexpr float AcceptVolume     = 0.03f;

    std::shared_ptr<engine::AudioClip> ac_MoveCursor;
    std::shared_ptr<engine::AudioClip> ac_EndCursor;
    std::shared_ptr<engine::AudioClip> ac_Accept;

    void PlayMoveCursor() const;
    void PlayEndCursor() const;
    void PlayAccept() const;
};
