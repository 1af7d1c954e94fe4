#pragma once

#include "engine/resources/Asset.h"

#include <memory>
#include <string>

namespace engine {

// Reads a RIFF WAVE file into an AudioClip: any format SDL reads becomes int16 at the file's own
// rate; mono and stereo stay as they are, more channels are mixed down to stereo. Null when the
// file is missing or not a WAV SDL understands.
std::shared_ptr<AudioClip> LoadWavFile(const std::string& path);

}  // namespace engine
