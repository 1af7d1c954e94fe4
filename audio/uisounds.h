#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class AudioClip;
}

// The three menu clips of a menu scene, played at their fixed volumes. A new component holds the
// game's own menu clips; a scene may assign others.
class uisounds : public engine::Component {
public:
    static constexpr float MoveCursorVolume = 0.2f;
    static constexpr float EndCursorVolume  = 0.075f;
    static constexpr float AcceptVolume     = 0.03f;

    std::shared_ptr<engine::AudioClip> ac_MoveCursor;
    std::shared_ptr<engine::AudioClip> ac_EndCursor;
    std::shared_ptr<engine::AudioClip> ac_Accept;

    static constexpr const char* s_MoveCursorClip = "Sounds/ui/move_cursor";
    static constexpr const char* s_EndCursorClip  = "Sounds/ui/end_cursor";
    static constexpr const char* s_AcceptClip     = "Sounds/ui/accept";

    void OnCreate() override;
    void PlayMoveCursor() const;
    void PlayEndCursor() const;
    void PlayAccept() const;
};
