/*
 * Keeps shared textures in file-level caches that start empty and fill on request, so nothing is
 * loaded during static initialisation. Single textures go through Cached::Get, while the speaker
 * pictures are loaded as one set into a vector.
 */
#include "presentation/LAZY.h"

#include "engine/resources/Resources.h"

#include <string>

namespace {

struct Cached {
    const char* path;
    LAZY::TexturePtr texture;

    // A failed load leaves the pointer null, which is also the mark for not loaded yet, so the
    // next call tries again.
    const LAZY::TexturePtr& Get() {
        if (!texture) texture = engine::Resources::Load<engine::Texture>(path);
        return texture;
    }
};

Cached gWhite{"Textures/uibuttons/white32x32", nullptr};
Cached gAlert{"Textures/HUD/alert_1", nullptr};
Cached gButtonBlank{"Textures/uibuttons/20130208_directional_blank", nullptr};
Cached gBackArrow{"Textures/uibuttons/20141107_back_arrow", nullptr};

constexpr const char* kSpeakerPrefix = "Textures/uibuttons/speaker_";
std::vector<LAZY::TexturePtr> gSpeakers;

}  // namespace

LAZY::TexturePtr LAZY::t2d_white32x32() { return gWhite.Get(); }
LAZY::TexturePtr LAZY::t2d_alert_1() { return gAlert.Get(); }
LAZY::TexturePtr LAZY::t2d_button_blank() { return gButtonBlank.Get(); }
LAZY::TexturePtr LAZY::t2d_back_arrow() { return gBackArrow.Get(); }

const std::vector<LAZY::TexturePtr>& LAZY::t2ds_speakers() {
    // Loaded together once; a missing picture stays null in its slot.
    if (gSpeakers.empty())
        for (int level = 0; level < SpeakerCount; ++level)
            gSpeakers.push_back(engine::Resources::Load<engine::Texture>(kSpeakerPrefix + std::to_string(level)));
    return gSpeakers;
}

// Drops only the caches' own references; a texture pointer already handed out stays valid.
void LAZY::ResetForTests() {
    for (Cached* c : {&gWhite, &gAlert, &gButtonBlank, &gBackArrow}) c->texture.reset();
    gSpeakers.clear();
}
