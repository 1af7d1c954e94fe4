/*
 * Loads three menu clips when the component is created and plays each once through
 * AUDIO::PlayClip, so they share its cache and effects level. A null clip plays nothing.
 */
#include "audio/uisounds.h"

#include "audio/AUDIO.h"

#include "engine/resources/Resources.h"

void uisounds::OnCreate() {
    ac_MoveCursor = engine::Resources::Load<engine::AudioClip>(s_MoveCursorClip);
    ac_EndCursor  = engine::Resources::Load<engine::AudioClip>(s_EndCursorClip);
    ac_Accept     = engine::Resources::Load<engine::AudioClip>(s_AcceptClip);
}

void uisounds::PlayMoveCursor() const { AUDIO::PlayClip(ac_MoveCursor, false, MoveCursorVolume, 1.0f); }
void uisounds::PlayEndCursor() const { AUDIO::PlayClip(ac_EndCursor, false, EndCursorVolume, 1.0f); }
void uisounds::PlayAccept() const { AUDIO::PlayClip(ac_Accept, false, AcceptVolume, 1.0f); }
