#include "presentation/LAZY.h"

#include "engine/context/Context.h"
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

// The pictures loaded so far: the run's (a slot of the current context), as its resources are.
struct Loaded {
    Cached white{"Textures/uibuttons/white32x32", nullptr};
    Cached alert{"Textures/HUD/alert_1", nullptr};
    Cached buttonBlank{"Textures/uibuttons/20130208_directional_blank", nullptr};
    Cached backArrow{"Textures/uibuttons/20141107_back_arrow", nullptr};
    std::vector<LAZY::TexturePtr> speakers;
};
Loaded& L() { return engine::Context::Current().Get<Loaded>(); }

constexpr const char* kSpeakerPrefix = "Textures/uibuttons/speaker_";

}  // namespace

LAZY::TexturePtr LAZY::t2d_white32x32() { return L().white.Get(); }
LAZY::TexturePtr LAZY::t2d_alert_1() { return L().alert.Get(); }
LAZY::TexturePtr LAZY::t2d_button_blank() { return L().buttonBlank.Get(); }
LAZY::TexturePtr LAZY::t2d_back_arrow() { return L().backArrow.Get(); }

const std::vector<LAZY::TexturePtr>& LAZY::t2ds_speakers() {
    // Loaded together once; a missing picture stays null in its slot.
    std::vector<TexturePtr>& speakers = L().speakers;
    if (speakers.empty())
        for (int level = 0; level < SpeakerCount; ++level)
            speakers.push_back(engine::Resources::Load<engine::Texture>(kSpeakerPrefix + std::to_string(level)));
    return speakers;
}

