#pragma once

#include "engine/context/Context.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputBackend;

// Device-facing work that happens at fixed points of a frame: a window backend polls events before
// input is read, draws the cameras after movement, opens and closes the GUI pass and presents last.
// The headless engine has none. Each point calls every stage in the order they were added, so a stage
// added before the window's can prepare what the window draws in Render() and undo it in BeginGui().
class FrameStage {
public:
    virtual ~FrameStage() = default;
    virtual void PollPlatform() {}
    virtual void Render() {}
    virtual void BeginGui() {}
    // Inside the GUI pass, after the components' OnGui and the UI canvases' drawing, before the pass's
    // draw list is built: what a stage draws with Gui here lies over the game's screens (a viewer's
    // overlay). Gui's state is the last element's: set what the drawing needs.
    virtual void DrawGui() {}
    virtual void EndGui() {}
    virtual void Present() {}
};

struct EngineConfig {
    std::string appName    = "engine";       // names the default data folder and the device identifier
    std::string dataDir;                     // where the store lives; "" = the default data folder
    bool        persistent = true;           // false: the store stays in memory (benchmarks)
    uint64_t    seed       = 0;
    bool        seeded     = false;          // false: seed from the clock
    InputBackend* input    = nullptr;        // not owned; null = no input
};

// One engine per context: it is made in the current context (the run's, or a test's), keeps its state
// there and makes that context current again for each frame and at its end, so two engines in two
// contexts run side by side. Owns the world and drives a frame:
//   make its context current -> clock -> poll platform and input -> complete web requests -> the
//   store's due save -> start pending components -> Update -> resume routines -> LateUpdate ->
//   render -> GUI pass (UI canvases' layout and events, the components' OnGui, the canvases'
//   drawing, the stages' DrawGui) -> end of frame (removals, scene loads, input edges) -> the mixer's update -> present.
class Engine {
public:
    explicit Engine(const EngineConfig& config);
    ~Engine();  // saves the store and removes everything, calling the destroy hooks
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();  // the current context's

    void RunFrame(float realStep);  // one frame advanced by realStep seconds of real time
    void AddStage(FrameStage* stage);  // not owned; called in the order added
    void AddStageBefore(FrameStage* stage, FrameStage* next);  // called just before `next` (or last, if absent)
    void RemoveStage(FrameStage* stage);
    void SetInput(InputBackend* input);

    World&       world() { return world_; }
    Context&     context() { return context_; }
    bool         quitRequested() const;
    const std::string& dataDir() const { return dataDir_; }

private:
    Context&    context_;
    World       world_;
    std::string dataDir_;
    std::vector<FrameStage*> stages_;
};

}  // namespace engine
