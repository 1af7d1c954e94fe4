#include "audio/uisounds.h"

#include "audio/AUDIO.h"

void uisounds::PlayMoveCursor() const { AUDIO::PlayClip(ac_MoveCursor, false, MoveCursorVolume, 1.0f); }
void uisounds::PlayEndCursor() const { AUDIO::PlayClip(ac_EndCursor, false, EndCursorVolume, 1.0f); }
void uisounds::PlayAccept() const { AUDIO::PlayClip(ac_Accept, false, AcceptVolume, 1.0f); }
