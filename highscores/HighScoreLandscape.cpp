/*
 * Makes a new named object and returns the component added to it.
 */
#include "highscores/HighScoreLandscape.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

HighScoreLandscape* HighScoreLandscape::Create() {
    return engine::CreateObject(s_ObjectName)->AddComponent<HighScoreLandscape>();
}
