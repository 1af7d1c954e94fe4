// The --keys list of scripted input.
#include "engine/input/ScriptedInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ScriptedInput script;
    std::string           error;
    // The explicit size keeps NUL bytes inside the text, and the outcome of the parse is not
    // checked.
    engine::ScriptedInput::Parse(std::string(reinterpret_cast<const char*>(data), size), script, error);
    return 0;
}
