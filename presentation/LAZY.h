#pragma once

#include <memory>
#include <vector>

namespace engine {
class Texture;
}

// Textures shared by many screens, each loaded at first use and kept; one that could not be loaded is
// asked for again at the next use. A missing texture reads null and draws as nothing.
class LAZY {
public:
    using TexturePtr = std::shared_ptr<engine::Texture>;

    static constexpr int SpeakerCount = 4;  // one picture per sound level: OFF, LOW, MED, HIGH

    static TexturePtr t2d_white32x32();
    static TexturePtr t2d_alert_1();
    static TexturePtr t2d_button_blank();
    static TexturePtr t2d_back_arrow();
    static const std::vector<TexturePtr>& t2ds_speakers();

};
