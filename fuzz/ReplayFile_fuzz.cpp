// A replay file: what a player's disk or a post to the score server may hold.
#include "replay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    replay::Replay replay;
    std::string    error;
    if (replay::Decode(bytes, replay, error)) {
        // What reads back must write out to the same bytes' meaning again.
        replay::Replay again;
        if (!replay::Decode(replay::Encode(replay), again, error)) __builtin_trap();
        if (again.frames.size() != replay.frames.size() || !(again.result == replay.result)) __builtin_trap();
    }
    // The score server's field decoding, on the same bytes.
    std::string decoded;
    replay::DecodeBase64Url(std::string(reinterpret_cast<const char*>(data), size), decoded);
    return 0;
}
