#pragma once

#include "app/Options.h"
#include "app/WindowStage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// The real window of a window benchmark; null, with the benchmark skipped and told why, when there is
// no display (run these under xvfb-run).
inline std::unique_ptr<app::WindowStage> OpenBenchWindow(benchmark::State& state, int width, int height) {
    app::Options options;
    options.windowWidth  = width;
    options.windowHeight = height;
    std::string error;
    auto window = app::WindowStage::Open(options, error);
    if (!window) state.SkipWithError(("no window: " + error).c_str());
    return window;
}
