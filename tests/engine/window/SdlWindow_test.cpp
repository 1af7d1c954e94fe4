/*
 * Opens real SDL windows and checks what reaches the rest of the engine from them: the GL context,
 * the drawable size, focus, quit and fullscreen. Fixture tests follow one path: synthetic SDL
 * events go into SDL's queue, the window pumps them, and the results are read from the window, its
 * input or the global Platform. Window and Platform are shared state, so the fixture resets
 * Platform before and after each window. The later tests stand outside the fixture because they
 * control the window's lifetime or the environment variables read while it is created.
 */
#include "engine/window/SdlWindow.h"

#include "engine/platform/Platform.h"
#include "engine/window/SdlPlatform.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine {
namespace {

constexpr int    testWidth    = 320;
constexpr int    testHeight   = 240;
constexpr Uint32 windowWaitMs = 1000;  // for the display server's answer to a request

// The cast checks nothing, so the caller must spell out the exact signature of the GL entry point.
// A wrong one compiles and fails only when called.
template <typename Function>
Function Load(const char* name) {
    return reinterpret_cast<Function>(SdlWindow::GetProcAddress(name));
}

// Zero initialisation leaves the event's data fields at 0. The window ID matters: the focus test
// sends a foreign one and expects it to be ignored.
SDL_Event WindowEvent(Uint32 windowId, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type            = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event    = static_cast<Uint8>(id);
    return event;
}

// Only the scancode and modifiers are filled in. The keycode, repeat count and window ID stay 0,
// so the code under test has to recognise the key by its scancode.
SDL_Event KeyDown(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type                = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod      = modifiers;
    return event;
}

// The window ends only its own subsystems; SDL's shared state (its D-Bus connection) goes with
// SDL_Quit, which the application calls at exit. So does this test program.
class SdlQuitAtExit : public ::testing::Environment {
public:
    // GoogleTest calls this once, after the last test, when no fixture window is alive any more.
    void TearDown() override { SDL_Quit(); }
};

// The variable exists so that the registration runs during static initialisation, before main
// starts the tests. GoogleTest takes ownership of the environment and deletes it, so nothing here
// may.
const ::testing::Environment* const sdlQuitAtExit = ::testing::AddGlobalTestEnvironment(new SdlQuitAtExit);

// Needs a display: skips without one (run under xvfb-run to exercise it).
class SdlWindowTest : public ::testing::Test {
protected:
    // A skip here also skips the test body, but TearDown still runs, so it has to cope with a null
    // window.
    void SetUp() override {
        Platform::Reset();
        WindowOptions options;
        options.width  = testWidth;
        options.height = testHeight;
        options.vsync  = false;
        std::string error;
        window = SdlWindow::Create(options, error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        EXPECT_TRUE(error.empty()) << error;
    }
    void TearDown() override {
        // The window goes before the platform. An SdlPlatform installed by a test therefore
        // outlives its window for a moment, which KeepsWorkingAfterTheWindowIsGone checks it can
        // do.
        window.reset();
        Platform::Reset();
    }

    // Pumps until `done` or the wait is over; true when done.
    template <typename Condition>
    bool PumpUntil(Condition done) {
        // Unsigned subtraction gives the right elapsed time even when the tick counter wraps: from
        // 0xFFFFFFFF to 4 is 5 ms.
        const Uint32 start = SDL_GetTicks();
        while (!done() && SDL_GetTicks() - start < windowWaitMs) {
            window->PumpEvents();
            SDL_Delay(1);
        }
        // One more pump handles events still queued behind the one that met the condition, and
        // `done` is asked again so that a late answer counts. Running out of time fails nothing by
        // itself; callers check the outcome they need.
        window->PumpEvents();
        return done();
    }

    // SDL copies the event into its queue, so a local is enough. Pumping at once means the effect
    // can be checked as soon as this returns.
    void Push(SDL_Event event) {
        SDL_PushEvent(&event);
        window->PumpEvents();
    }

    // Null when no window could be made, and for a moment in the test that replaces it.
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, HasAnEs3OrCore33Context) {
    const GraphicsDescription& graphics = window->graphics();
    std::printf("[          ] context: %s\n", window->rendererDescription().c_str());
    RecordProperty("context", window->rendererDescription());
    int major = 0;
    int minor = 0;
    // An ES version string reads like "OpenGL ES 3.2 ...", a desktop one starts with the number
    // itself. Skipping the prefix lets one sscanf pattern read both.
    const char* version = graphics.version.c_str() + (window->IsGles() ? std::strlen("OpenGL ES ") : 0);
    ASSERT_EQ(std::sscanf(version, "%d.%d", &major, &minor), 2) << graphics.version;
    // Major and minor are folded into one number: 3.3 becomes 33 and passes on desktop, 3.2
    // becomes 32 and would fail there but passes for ES, which needs 30.
    EXPECT_GE(major * 10 + minor, window->IsGles() ? 30 : 33) << graphics.version;
    EXPECT_EQ(window->IsGles(), graphics.version.rfind("OpenGL ES", 0) == 0);
    EXPECT_FALSE(graphics.renderer.empty());
    EXPECT_NE(window->rendererDescription().find(graphics.renderer), std::string::npos);
}

// No platform is set here, so the sizes must already be right after Create alone.
TEST_F(SdlWindowTest, DrawableSizeIsThePlatformsScreenSize) {
    const glm::ivec2 drawable = window->drawableSize();
    EXPECT_GT(drawable.x, 0);
    EXPECT_GT(drawable.y, 0);
    EXPECT_GE(drawable.x, window->windowSize().x);  // high-DPI screens give more pixels than points
    EXPECT_EQ(Platform::Get().ScreenWidth(), drawable.x);
    EXPECT_EQ(Platform::Get().ScreenHeight(), drawable.y);
}

TEST_F(SdlWindowTest, ClearsAndReadsBackThroughTheLoader) {
    const auto clearColor = Load<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glClearColor");
    const auto clear      = Load<void (*)(GLbitfield)>("glClear");
    const auto readPixels = Load<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    const auto getError   = Load<GLenum (*)()>("glGetError");
    ASSERT_TRUE(clearColor && clear && readPixels && getError);
    clearColor(0.2f, 0.4f, 0.6f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    const glm::ivec2 drawable = window->drawableSize();
    // The pixel is read before SwapBuffers, because the back buffer's contents are undefined after
    // a swap.
    readPixels(drawable.x / 2, drawable.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(getError(), static_cast<GLenum>(GL_NO_ERROR));
    // The clear colour scaled to bytes: 0.2 x 255 = 51, 0.4 x 255 = 102, 0.6 x 255 = 153. The
    // margin of 2 allows for rounding in the framebuffer.
    EXPECT_NEAR(pixel[0], 51, 2);
    EXPECT_NEAR(pixel[1], 102, 2);
    EXPECT_NEAR(pixel[2], 153, 2);
    window->SwapBuffers();
}

TEST_F(SdlWindowTest, ResizeReachesThePlatformAndTheMouseScale) {
    Platform::Set(std::make_unique<SdlPlatform>(*window));
    SDL_SetWindowSize(SDL_GetWindowFromID(window->windowId()), 400, 300);
    PumpUntil([this] { return Platform::Get().ScreenWidth() == window->drawableSize().x; });
    // A window manager may grant another size than 400 by 300, so the checks below compare with
    // the drawable the window reports, not with the request.
    const glm::ivec2 drawable = window->drawableSize();
    ASSERT_NE(drawable.x, testWidth) << "the window was not resized";
    EXPECT_EQ(Platform::Get().ScreenWidth(), drawable.x);
    EXPECT_EQ(Platform::Get().ScreenHeight(), drawable.y);
    // The top-left corner of the window is the top of the new drawable.
    SDL_Event motion{};
    // The event's x and y stay 0, which is SDL's top-left corner.
    motion.type = SDL_MOUSEMOTION;
    Push(motion);
    InputState state;
    window->input().Poll(0, state);
    // SDL counts y downwards and the engine upwards, so SDL's y of 0 becomes the full drawable
    // height, 300 if the request was granted at one pixel per point.
    EXPECT_EQ(state.mousePosition, glm::vec2(0.0f, float(drawable.y)));
}

TEST_F(SdlWindowTest, QuitAndFocusReachThePlatform) {
    // The display server's own focus event comes when it likes: let it pass first.
    PumpUntil([this] { return (SDL_GetWindowFlags(SDL_GetWindowFromID(window->windowId())) & SDL_WINDOW_INPUT_FOCUS) != 0; });
    // Under a loaded display server that event may not have come yet: state the focus ourselves.
    Push(WindowEvent(window->windowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    std::vector<bool> focus;
    // Added only after the focus is known to be held, so the gain pushed above is not recorded and
    // the first entry must be the loss.
    Platform::AddFocusListener([&focus](bool focused) { focus.push_back(focused); });
    Push(WindowEvent(window->windowId(), SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(window->windowId(), SDL_WINDOWEVENT_FOCUS_LOST));  // told once
    Push(WindowEvent(window->windowId() + 1, SDL_WINDOWEVENT_FOCUS_GAINED));  // another window's
    Push(WindowEvent(window->windowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    // Of the four events two get through: the first loss gives false, the repeated loss changes
    // nothing, the other window's gain is ignored, and the last gain gives true.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Platform::Get().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(Platform::Get().QuitRequested());
}

// A capture window keeps its focus to itself: another window taking the display's focus must not
// pause the game it is taking a picture of.
TEST_F(SdlWindowTest, ACaptureWindowPassesNoFocusChangesOn) {
    WindowOptions options;
    options.width       = testWidth;
    options.height      = testHeight;
    options.vsync       = false;
    options.reportFocus = false;
    // The fixture's window reports focus, so it is replaced. It is destroyed before the new one is
    // created, keeping one window alive at a time.
    window.reset();
    Platform::Reset();
    std::string error;
    window = SdlWindow::Create(options, error);
    // An assertion rather than a skip: the fixture has just opened a window, so a display is
    // there.
    ASSERT_TRUE(window) << error;
    // Handles the events that came with the window's creation before the listener is added.
    window->PumpEvents();
    std::vector<bool> focus;
    Platform::AddFocusListener([&focus](bool focused) { focus.push_back(focused); });
    Push(WindowEvent(window->windowId(), SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(window->windowId(), SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(focus.empty());
}

TEST_F(SdlWindowTest, F11AndAltEnterToggleFullscreenAndAreNotGameInput) {
    ASSERT_FALSE(window->fullscreen());
    Push(KeyDown(SDL_SCANCODE_F11));
    EXPECT_TRUE(window->fullscreen());
    Push(KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT));
    EXPECT_FALSE(window->fullscreen());
    InputState state;
    window->input().Poll(0, state);
    // Both keys went down and were never released, so they would read as held here if the window
    // had passed them on to the input.
    EXPECT_FALSE(state.Held(KeyCode::F11));
    EXPECT_FALSE(state.Held(KeyCode::Return));
    Push(KeyDown(SDL_SCANCODE_RETURN));  // without Alt: game input
    EXPECT_FALSE(window->fullscreen());
    // The argument assigns a fresh state before Poll fills it, so what is held afterwards comes
    // from this poll and not from the previous one.
    window->input().Poll(1, state = InputState{});
    EXPECT_TRUE(state.Held(KeyCode::Return));
}

TEST_F(SdlWindowTest, PlatformDescribesTheMachineAndTheContext) {
    const SdlPlatform platform(*window);
    const DeviceDescription description = platform.Describe();
    EXPECT_EQ(platform.GraphicsDeviceName(), window->graphics().renderer);
    EXPECT_EQ(description.graphicsDeviceName, window->graphics().renderer);
    EXPECT_EQ(description.graphicsDeviceVersion, window->graphics().version);
    // Vendor, system, memory and processors differ from machine to machine, so they only have to
    // be present.
    EXPECT_FALSE(description.graphicsDeviceVendor.empty());
    EXPECT_FALSE(description.operatingSystem.empty());
    EXPECT_GT(description.systemMemorySize, 0);
    EXPECT_GT(description.processorCount, 0);
    EXPECT_GT(platform.ScreenDpi(), 0.0f);
    EXPECT_EQ(platform.ScreenWidth(), window->drawableSize().x);
}

TEST(SdlPlatformWithoutWindow, KeepsWorkingAfterTheWindowIsGone) {
    WindowOptions options;
    options.width  = testWidth;
    options.height = testHeight;
    std::string error;
    auto window = SdlWindow::Create(options, error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    // Built on the window but declared outside it, so it is still there to be asked after the
    // reset below.
    const SdlPlatform platform(*window);
    window.reset();
    EXPECT_FALSE(platform.HasFocus());
    EXPECT_EQ(platform.ScreenDpi(), SdlPlatform::fallbackDpi);
    Platform::Reset();
}

// The Radeon string mentions LLVM just as llvmpipe's does, so "LLVM" alone must not count as
// software. An empty name counts as hardware.
TEST(SoftwareRenderers, AreToldFromTheirRendererStrings) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [renderer, software] : cases) EXPECT_EQ(IsSoftwareRenderer(renderer), software) << renderer;
}

// The process's threads whose name starts with `prefix` (llvmpipe names its rasterisers llvmpipe-N).
int ThreadsNamed(const std::string& prefix) {
    // Linux lists each thread of the process as a directory here, with its name in the file
    // `comm`. A thread that ends between the listing and the read fails getline and is not
    // counted.
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

// A test-sized window asking a software rasteriser for two threads.
WindowOptions TwoRasterThreads() {
    WindowOptions options;
    options.width           = testWidth;
    options.height          = testHeight;
    options.softwareThreads = 2;
    return options;
}

// The count must be in place before the first context, when llvmpipe reads it; on a GPU nothing of it
// is left. Each test runs in a process of its own, so this window makes the process's first context.
TEST(SoftwareRasterThreads, SoftwareGlStartsWithTheAskedNumberAndAGpuWithoutIt) {
    // A count from outside would be indistinguishable from one the window put there.
    if (std::getenv("LP_NUM_THREADS") != nullptr) GTEST_SKIP() << "LP_NUM_THREADS is set by the user";
    Platform::Reset();
    std::string error;
    auto window = SdlWindow::Create(TwoRasterThreads(), error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (window->graphics().software) {
        ASSERT_NE(threads, nullptr);
        EXPECT_STREQ(threads, "2");
        // Other software renderers exist, softpipe for one, so the threads are counted only when
        // llvmpipe is the one running. The window must still be open for that.
        if (window->graphics().renderer.find("llvmpipe") != std::string::npos) {
            EXPECT_EQ(ThreadsNamed("llvmpipe-"), 2);
        }
    } else {
        EXPECT_EQ(threads, nullptr) << "left for a GPU: " << window->graphics().renderer;
    }
    window.reset();
    unsetenv("LP_NUM_THREADS");
    Platform::Reset();
}

TEST(SoftwareRasterThreads, TheUsersOwnCountIsKept) {
    if (std::getenv("LP_NUM_THREADS") != nullptr) GTEST_SKIP() << "LP_NUM_THREADS is set by the user";
    // Three differs from the two the window asks for, so the checks can tell whose number won.
    setenv("LP_NUM_THREADS", "3", 1);
    Platform::Reset();
    std::string error;
    auto window = SdlWindow::Create(TwoRasterThreads(), error);
    const char* threads = std::getenv("LP_NUM_THREADS");
    // Copied, because the pointer from getenv may no longer be valid once the variable is unset
    // below.
    const std::string kept = threads != nullptr ? threads : "";
    const bool llvmpipe = window && window->graphics().renderer.find("llvmpipe") != std::string::npos;
    // Counted before the window is closed, while its rasterisers are running.
    const int rasterisers = llvmpipe ? ThreadsNamed("llvmpipe-") : 0;
    window.reset();
    unsetenv("LP_NUM_THREADS");
    Platform::Reset();
    // The checks wait until the environment and Platform are cleaned up. The variable must survive
    // even when no window could be made, so this check does not depend on one.
    EXPECT_EQ(kept, "3");
    if (llvmpipe) {
        EXPECT_EQ(rasterisers, 3);
    }
}

// Runs everywhere: SDL would pick its offscreen driver without a display, and it must not be used.
TEST(SdlWindowDrivers, OffscreenDriverIsRefused) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied for the same reason: the setenv below may invalidate the pointer. Whether to restore
    // or unset is decided by `previous`, not by this copy.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = SdlWindow::Create(WindowOptions{}, error);
    if (previous != nullptr) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("offscreen"), std::string::npos) << error;
    Platform::Reset();
}

}  // namespace
}  // namespace engine
