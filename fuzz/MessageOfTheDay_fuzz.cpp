// A message file as a server sends it: parsed, then each message laid out as the menu wraps it.
#include "online/MOTDStrings.h"

#include "engine/Engine.h"
#include "engine/gui/Font.h"
#include "engine/gui/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Parsing reads the device kind, which lives on a scene object: a headless engine holds it.
engine::Engine& HeadlessEngine() {
    static engine::Engine* engine = [] {
        engine::Context::SetCurrent(new engine::Context);  // the process's one run, kept to the end
        engine::EngineConfig config;
        config.persistent = false;
        return new engine::Engine(config);
    }();
    return *engine;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessEngine();
    static const std::shared_ptr<engine::Font> font  = engine::Font::Load(SKARVERS_FUZZ_FONT);
    static const engine::FontAtlas*            atlas = font ? font->Atlas(12) : nullptr;
    std::vector<std::string> messages;
    MOTDStrings::Parse(std::string(reinterpret_cast<const char*>(data), size), messages);
    if (messages.size() > MOTDStrings::MaxMessages) __builtin_trap();
    engine::TextLayout layout;
    for (const std::string& message : messages) {
        if (message.size() > MOTDStrings::MaxMessageBytes) __builtin_trap();
        if (atlas) layout.Layout(message, *atlas, 200.0f);
    }
    return 0;
}
