#pragma once

#include "engine/resources/Asset.h"

#include <memory>
#include <string>

namespace engine {

// Decodes an Ogg Vorbis file (stb_vorbis) into an AudioClip: int16 at the file's own rate, mono and
// stereo as they are, more channels mixed down to stereo. Null when the file is missing or not Vorbis.
std::shared_ptr<AudioClip> LoadOggFile(const std::string& path);

}  // namespace engine
