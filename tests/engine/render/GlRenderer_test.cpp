/*
 * Draws small scenes with the real GL renderer in a window and judges them by reading the pixels
 * back. The fixture opens the window, creates the renderer on its context and sets up one camera
 * and one light; a test then adds objects, calls Render and looks at single pixels or the draw
 * call counts. Images are read with the first row at the top, while the camera's screen points
 * count from the bottom, so the helpers convert between the two. The last fixture repeats this
 * with a crowded scene to check batching and print the frame time.
 */
#include "engine/gui/GuiDrawList.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WritePng.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/resources/Asset.h"
#include "fixture/EngineFixture.h"
#include "fixture/TestGlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using engine::GlRenderer;
using engine::Material;
using engine::MeshRenderer;
using engine::Object;

namespace {

using Profile = TestGlWindow::Profile;

// Two RGBA ends of a range, from an opaque yellow to a more transparent red, used as the start
// colour of the explosions in the load test.
engine::ParticleColorRange ParticleColor() { return {{1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.1f, 0.6f}}; }

struct Rgb {
    int r, g, b;
};

std::shared_ptr<Material> ColorMaterial(const glm::vec4& color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
}

// Pixels are stored as four bytes each, row after row, so a texture of size 2 holds 16 bytes.
std::shared_ptr<engine::Texture> SolidTexture(glm::u8vec4 c, int size = 2) {
    auto t = std::make_shared<engine::Texture>();
    t->width = t->height = size;
    for (int i = 0; i < size * size; ++i) t->pixels.insert(t->pixels.end(), {c.r, c.g, c.b, c.a});
    return t;
}

// Appends one rectangle, given as x, y, width and height from the top left, together with a draw
// command of its own. Merging such commands is left to the renderer, which the load test relies
// on.
void AddGuiQuad(engine::GuiDrawList& list, const glm::vec4& rect, glm::u8vec4 color, const engine::Texture* texture = nullptr) {
    // Both counts are taken before anything is appended. For a second quad the base is 4 and the
    // offset 6, so its indices are 4, 5, 6, 4, 6, 7.
    const uint32_t base = static_cast<uint32_t>(list.vertices.size());
    const uint32_t offset = static_cast<uint32_t>(list.indices.size());
    list.vertices.push_back({{rect.x, rect.y}, {0, 0}, color});
    list.vertices.push_back({{rect.x + rect.z, rect.y}, {1, 0}, color});
    list.vertices.push_back({{rect.x + rect.z, rect.y + rect.w}, {1, 1}, color});
    list.vertices.push_back({{rect.x, rect.y + rect.w}, {0, 1}, color});
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    engine::GuiDrawCommand command;
    command.texture = texture;
    command.indexOffset = offset;
    command.indexCount = 6;
    list.commands.push_back(command);
}

// A camera, a light and a GL renderer on a fresh window; skips when no display or context is there.
class GlRendererTest : public EngineTest, public ::testing::WithParamInterface<Profile> {
protected:
    static constexpr int kWidth = 160, kHeight = 120;

    void SetUp() override {
        EngineTest::SetUp();
        // The render settings are static and would carry over from another test, such as its
        // skybox or ambient light, so they are reset here and again in TearDown.
        engine::RenderSettings::Reset();
        // Skipping returns from SetUp with no renderer. GoogleTest then leaves out the test body
        // but still calls TearDown, which has to cope with that.
        if (!window_.Open(width_, height_, GetParam())) GTEST_SKIP() << "no GL display: " << SDL_GetError();
        std::string error;
        // The window comes first because the loader fetches GL functions for the context it
        // opened.
        renderer_ = GlRenderer::Create(SDL_GL_GetProcAddress, window_.gles(), error);
        ASSERT_TRUE(renderer_) << error;
        // The camera works out its pixel rect from the platform's screen size. It has to match the
        // window, or PixelOf would look at the wrong pixels.
        dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(width_, height_);
        Object* camObject = engine::CreateObject("Main Camera");
        camObject->transform().SetPosition({0, 0, -4});
        camera_ = camObject->AddComponent<engine::Camera>();
        camera_->clearFlags = engine::CameraClearFlags::SolidColor;
        Object* lightObject = engine::CreateObject("Directional light");
        lightObject->transform().SetEulerAngles({30, 0, 0});  // down and away from the camera
        lightObject->AddComponent<engine::Light>();
    }
    void TearDown() override {
        // The renderer goes while the window is still open, as its GL objects can only be released
        // in a living context.
        renderer_.reset();
        engine::RenderSettings::Reset();
        EngineTest::TearDown();
    }

    // With SKARVERS_RENDER_TEST_PNG_DIR set, each frame is also saved there, for a look.
    void Render(const engine::GuiDrawList* gui = nullptr, const char* suffix = "") {
        renderer_->RenderScene(world(), width_, height_);
        if (gui) renderer_->DrawGui(*gui, width_, height_);
        // The picture is read after the GUI is drawn so that it holds both. A failure here ends
        // Render but not the test that called it.
        ASSERT_TRUE(renderer_->ReadPixels(width_, height_, pixels_));
        if (const char* dir = std::getenv("SKARVERS_RENDER_TEST_PNG_DIR")) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            // Names of parameterised tests contain a slash, as in "Name/Es30", which would be
            // taken for a folder in the path.
            std::replace(name.begin(), name.end(), '/', '_');
            engine::WritePng(std::string(dir) + "/" + name + suffix + ".png", width_, height_, pixels_);
        }
    }
    // x from the left, y from the top.
    Rgb PixelAt(int x, int y) const {
        // Four bytes per pixel, rows from the top: at width 160, pixel (3, 2) starts at (2 * 160 +
        // 3) * 4 = 1292.
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb PixelOf(const glm::vec3& world) const {
        const glm::vec3 s = camera_->WorldToScreenPoint(world);
        // Screen points have y from the bottom, so the row is flipped: at height 120, y = 60
        // becomes row 119 - 60 = 59.
        return PixelAt(static_cast<int>(s.x), height_ - 1 - static_cast<int>(s.y));
    }
    MeshRenderer* AddCube(const glm::vec3& position, const glm::vec4& color) {
        Object* o = engine::CreateObject("cube");
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Meshes::Cube();
        r->SetSharedMaterial(ColorMaterial(color));
        return r;
    }

    // These are variables, not the constants, so that a derived fixture can choose another size
    // before it calls this SetUp.
    int width_ = kWidth, height_ = kHeight;
    // Members are destroyed in reverse order, so keeping the window above the renderer means the
    // renderer goes first here too.
    TestGlWindow window_;
    std::unique_ptr<GlRenderer> renderer_;
    engine::Camera* camera_ = nullptr;
    std::vector<uint8_t> pixels_;
};

TEST_P(GlRendererTest, DrawsLitCubeParticlesLineAndGuiOverBlack) {
    AddCube({0, 0, 0}, {1.0f, 0.1f, 0.1f, 1.0f});

    auto* burst = engine::CreateObject("burst")->AddComponent<engine::ParticleSystem>();
    burst->GetObject()->transform().SetPosition({1.5f, 1.0f, 0});
    burst->playOnAwake = false;
    burst->shape = engine::ParticleShape::Sphere;
    // With radius and speed both 0 the 20 particles stay stacked on one point, so the pixel to
    // examine is known.
    burst->radius = 0.0f;
    burst->startSpeed = 0.0f;
    burst->startSize = 0.6f;
    burst->Emit(20);

    auto* line = engine::CreateObject("line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-2.2f, -1.2f, 0}, {2.2f, -1.2f, 0}});
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = {0, 1, 0, 1};

    engine::GuiDrawList gui;
    AddGuiQuad(gui, {4, 4, 30, 20}, {40, 80, 255, 255});
    RunFrames(1);
    Render(&gui);

    const Rgb cube = PixelAt(kWidth / 2, kHeight / 2);  // the face towards the camera, lit from the front
    EXPECT_GT(cube.r, 200);
    EXPECT_LT(cube.g, 60);
    EXPECT_LT(cube.b, 60);
    const Rgb sparks = PixelOf({1.5f, 1.0f, 0});
    EXPECT_GT(sparks.r, 150);
    EXPECT_GT(sparks.g, 150);
    EXPECT_GT(sparks.b, 150);
    const Rgb bolt = PixelOf({-1.5f, -1.2f, 0});
    EXPECT_GT(bolt.g, 150);
    EXPECT_LT(bolt.r, 40);
    // (19, 14) is the middle of the panel, which starts at (4, 4) and measures 30 x 20.
    const Rgb panel = PixelAt(19, 14);
    EXPECT_EQ(panel.b, 255);
    EXPECT_NEAR(panel.g, 80, 2);
    EXPECT_NEAR(panel.r, 40, 2);
    const Rgb corner = PixelAt(kWidth - 3, kHeight - 3);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);

    // The counts cover the scene and the GUI together. The 20 particles share one call with two
    // triangles each, so the total is 12 + 40 + 2 + 2 = 56.
    const GlRenderer::Stats stats = renderer_->lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 4);  // cube, one batch of particles, line, GUI
    EXPECT_EQ(stats.triangles, 12 + 20 * 2 + 2 + 2);
}

// A scaled scene is drawn smaller and stretched over the framebuffer: the picture stays where it was,
// and the GUI drawn after it keeps its full-size edges.
TEST_P(GlRendererTest, AScaledSceneFillsTheFramebufferAndTheGuiStaysSharp) {
    AddCube({0, 0, 0}, {1.0f, 0.1f, 0.1f, 1.0f});
    engine::GuiDrawList gui;
    // The panel covers columns 5 to 35 and rows 5 to 25. Its odd edges would fall between pixels
    // at half size, so drawing it into the smaller picture would blur them.
    AddGuiQuad(gui, {5, 5, 31, 21}, {40, 80, 255, 255});
    RunFrames(1);
    Render();
    const std::vector<uint8_t> full = pixels_;

    renderer_->SetSceneScale(0.5f);
    EXPECT_EQ(renderer_->sceneScale(), 0.5f);
    Render(&gui, "_scaled");
    int differing = 0;  // the cube's outline moves by under a pixel of the smaller picture
    // Stepping by 4 compares the red channel alone. The panel is missing from the first picture,
    // but its red of 40 against black stays under the threshold of 64, so it is not counted.
    for (size_t i = 0; i < full.size(); i += 4) differing += std::abs(full[i] - pixels_[i]) > 64;
    // One pixel in twenty: 160 * 120 / 20 = 960.
    EXPECT_LT(differing, kWidth * kHeight / 20);
    const Rgb cube = PixelAt(kWidth / 2, kHeight / 2);
    EXPECT_GT(cube.r, 200);
    EXPECT_LT(cube.g, 60);
    EXPECT_EQ(PixelAt(5, 14).b, 255);  // first column of the panel
    EXPECT_EQ(PixelAt(4, 14).b, 0);    // the one before it: black, not a blend
    EXPECT_EQ(PixelAt(35, 25).b, 255);
    EXPECT_EQ(PixelAt(36, 25).b, 0);

    renderer_->SetSceneScale(0.05f);
    EXPECT_EQ(renderer_->sceneScale(), 0.25f) << "held at the smallest scale";
    renderer_->SetSceneScale(1.0f);
    Render();
    // An exact comparison, since any trace of the stretching step left at full size would alter
    // some pixels.
    EXPECT_EQ(pixels_, full) << "back at full size the framebuffer is drawn straight";
}

TEST_P(GlRendererTest, LightingShadesFacetsAndEmissionGlows) {
    // A cube turned 45 degrees shows two faces; the light comes from the left, so the left face is
    // lit and the right one gets the ambient light only, unless its material glows.
    engine::Find("Directional light")->transform().SetEulerAngles({0, 90, 0});  // travels towards +x
    MeshRenderer* cube = AddCube({0, 0, 0}, {0.8f, 0.8f, 0.8f, 1.0f});
    cube->GetObject()->transform().SetEulerAngles({0, 45, 0});
    cube->GetObject()->transform().SetLocalScale(glm::vec3(2.0f));
    engine::RenderSettings::ambientLight = {0.25f, 0.25f, 0.25f, 1};
    Render();
    // The edge between the two faces runs down the middle of the picture, so 12 pixels to either
    // side lands on one face each.
    const Rgb left = PixelAt(kWidth / 2 - 12, kHeight / 2);
    const Rgb right = PixelAt(kWidth / 2 + 12, kHeight / 2);
    EXPECT_GT(left.r, 140);
    // Only the ambient light reaches this face: 0.8 * 0.25 * 255 = 51.
    EXPECT_NEAR(right.r, 0.8f * 0.25f * 255, 6);
    EXPECT_EQ(right.r, right.g);

    cube->material()->emission = {0, 0, 0.5f, 1};
    cube->material()->flatShaded = false;  // the cube's own face normals give the same facets
    Render();
    const Rgb glowing = PixelAt(kWidth / 2 + 12, kHeight / 2);
    EXPECT_NEAR(glowing.r, right.r, 3);
    // Emission is added on top of the lighting: 0.5 * 255 is about 127 more blue, while red stays
    // as it was.
    EXPECT_NEAR(glowing.b, right.b + 127, 6);
    EXPECT_GT(PixelAt(kWidth / 2 - 12, kHeight / 2).r, 140);
}

TEST_P(GlRendererTest, CullingMaskAndDisabledRenderersHideObjects) {
    MeshRenderer* cube = AddCube({0, 0, 0}, {1, 1, 1, 1});
    cube->GetObject()->SetLayer(5);
    // All bits but the fifth are set, so the camera draws every layer except the cube's.
    camera_->cullingMask = ~(1u << 5);
    Render();
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2).r, 0);
    camera_->cullingMask = 1u << 5;
    Render();
    EXPECT_GT(PixelAt(kWidth / 2, kHeight / 2).r, 100);
    cube->SetEnabled(false);
    Render();
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2).r, 0);
    // The count is 0 as well, so the hidden cube is not submitted at all, and clearing the
    // background is not counted as a draw call.
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 0);
}

TEST_P(GlRendererTest, SkyboxGradientAndCubeFacesFollowTheView) {
    auto sky = std::make_shared<Material>();
    sky->shader = "skybox";
    sky->skyTopColor = {0, 0, 1, 1};
    sky->skyBottomColor = {1, 0, 0, 1};
    engine::RenderSettings::skybox = sky;
    camera_->clearFlags = engine::CameraClearFlags::Skybox;
    Render();
    // The samples are taken near the top and bottom rows, where the view is tilted furthest up and
    // down and the gradient differs most.
    const Rgb top = PixelAt(kWidth / 2, 2), bottom = PixelAt(kWidth / 2, kHeight - 3);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(bottom.r, bottom.b);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);

    // One colour and no faces: the clear paints it, the background colour is not used.
    sky->skyTopColor = sky->skyBottomColor = {0, 0.5f, 0, 1};
    camera_->backgroundColor = {1, 0, 0, 1};
    Render();
    EXPECT_NEAR(PixelAt(3, 3).g, 128, 1);
    EXPECT_EQ(PixelAt(3, 3).r, 0);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 0);

    // Faces of one colour each: the view's centre shows the face it looks at.
    const glm::u8vec4 colors[6] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                   {255, 255, 0, 255}, {255, 255, 255, 255}, {255, 0, 255, 255}};
    for (int f = 0; f < 6; ++f) sky->skyFaces[f] = SolidTexture(colors[f], 4);
    // The gradient colours are set to zero so that whatever shows up has to come from the faces.
    sky->skyTopColor = sky->skyBottomColor = glm::vec4(0.0f);
    // The faces are expected at full strength with this tint, so one half is the neutral value for
    // them, not 1.
    sky->tintColor = glm::vec4(0.5f);
    // The views look along +x, -x, up, down, +z and -z, in the order of the faces. A positive
    // pitch looks down, which is why -90 shows face 2 and 90 shows face 3.
    const struct { glm::vec3 euler; int face; } views[] = {
        {{0, 90, 0}, 0}, {{0, 270, 0}, 1}, {{-90, 0, 0}, 2}, {{90, 0, 0}, 3}, {{0, 0, 0}, 4}, {{0, 180, 0}, 5}};
    for (const auto& v : views) {
        camera_->transform().SetEulerAngles(v.euler);
        Render();
        const Rgb c = PixelAt(kWidth / 2, kHeight / 2);
        const glm::u8vec4 want = colors[v.face];
        EXPECT_NEAR(c.r, want.r, 3) << "face " << v.face;
        EXPECT_NEAR(c.g, want.g, 3) << "face " << v.face;
        EXPECT_NEAR(c.b, want.b, 3) << "face " << v.face;
    }
}

TEST_P(GlRendererTest, TexturesReuploadWhenTheirRevisionChanges) {
    auto texture = SolidTexture({255, 0, 0, 255});
    engine::GuiDrawList gui;
    AddGuiQuad(gui, {0, 0, kWidth, kHeight}, {255, 255, 255, 255}, texture.get());
    Render(&gui);
    EXPECT_EQ(PixelAt(10, 10).r, 255);
    // New pixels of the same size go into the same texture object, but its revision stays put, so
    // the renderer has no sign of the change.
    texture->pixels = SolidTexture({0, 255, 0, 255})->pixels;
    Render(&gui);
    EXPECT_EQ(PixelAt(10, 10).r, 255);  // unchanged revision: the uploaded copy stands
    // Anyone who edits a texture's pixels after it has been drawn must raise its revision, or the
    // old picture stays on the screen.
    texture->revision++;
    Render(&gui);
    EXPECT_EQ(PixelAt(10, 10).r, 0);
    EXPECT_EQ(PixelAt(10, 10).g, 255);

    // Font atlases: coverage in alpha, colour from the vertices.
    auto atlas = SolidTexture({0, 0, 0, 255});
    gui.Clear();
    AddGuiQuad(gui, {0, 0, kWidth, kHeight}, {10, 200, 30, 255}, atlas.get());
    gui.commands.back().alphaTexture = true;
    Render(&gui);
    // The atlas itself is black, so a green of 200 shows that its colour channels are ignored;
    // multiplied in, they would have turned the text black.
    EXPECT_NEAR(PixelAt(10, 10).g, 200, 1);
    EXPECT_NEAR(PixelAt(10, 10).r, 10, 1);
}

TEST_P(GlRendererTest, MeshUvsStartAtTheImageBottomLeftAndFollowTheTextureOffset) {
    // Quadrants of the image: red top left, green top right, blue bottom left, white bottom right.
    auto image = std::make_shared<engine::Texture>();
    image->width = image->height = 8;
    // Rows are added from the top of the image down, so y >= 4 is its lower half.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool right = x >= 4, bottom = y >= 4;
            const glm::u8vec4 c = bottom ? (right ? glm::u8vec4(255) : glm::u8vec4(0, 0, 255, 255))
                                         : (right ? glm::u8vec4(0, 255, 0, 255) : glm::u8vec4(255, 0, 0, 255));
            image->pixels.insert(image->pixels.end(), {c.r, c.g, c.b, c.a});
        }
    Object* o = engine::CreateObject("poster");
    // At twice its size the quad reaches from -1 to 1, which puts the centres of its quarters at
    // 0.5 either way.
    o->transform().SetLocalScale(glm::vec3(2.0f));  // a quad facing the camera, filling the middle
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = engine::Meshes::Quad();
    // Without lighting the texture's colours reach the screen unchanged, so the checks below can
    // ask for exact values.
    r->material()->lit = false;
    r->material()->mainTexture = image;
    const glm::vec3 quarter[4] = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};
    // Taking a reference to an array of four lets callers pass a braced list, and the compiler
    // rejects one with more than four entries.
    auto expect = [&](const Rgb (&want)[4]) {
        for (int i = 0; i < 4; ++i) {
            const Rgb c = PixelOf(quarter[i]);
            EXPECT_TRUE(c.r == want[i].r && c.g == want[i].g && c.b == want[i].b)
                << "quarter " << i << ": " << c.r << "," << c.g << "," << c.b;
        }
    };
    Render();
    expect({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
    // Half the width of the image is added to u, so the left half of the quad shows columns 4 to 7
    // and the right half wraps round to columns 0 to 3.
    r->material()->textureOffset = {0.5f, 0.0f};  // the image repeats: left and right change places
    Render();
    expect({{0, 255, 0}, {255, 0, 0}, {255, 255, 255}, {0, 0, 255}});
}

TEST_P(GlRendererTest, MeshesReuploadWhenTheirRevisionChanges) {
    MeshRenderer* cube = AddCube({0, 0, 0}, {1, 1, 1, 1});
    cube->material()->lit = false;
    // The test edits a copy, so the mesh handed out by Meshes::Cube() keeps its colours for other
    // users.
    auto mesh = std::make_shared<engine::Mesh>(*cube->mesh);
    mesh->colors.assign(mesh->positions.size(), glm::vec4(0, 0, 1, 1));
    cube->mesh = mesh;
    Render();
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2).b, 255);
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2).r, 0);
    mesh->colors.assign(mesh->positions.size(), glm::vec4(1, 0, 0, 1));
    Render();
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2).b, 255);  // same revision: the uploaded copy stands
    // Meshes follow the same rule as textures: changed vertex data is uploaded again once the
    // revision differs from the uploaded one.
    mesh->revision++;
    Render();
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2).r, 255);
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2).b, 0);
}

TEST_P(GlRendererTest, GuiClipRectsCutCommands) {
    engine::GuiDrawList gui;
    AddGuiQuad(gui, {0, 0, kWidth, kHeight}, {255, 255, 255, 255});
    // The rect covers columns 20 to 59 and rows 10 to 39. The checks take its last pixel, (59,
    // 39), and points just outside on the left, right and bottom.
    gui.commands.back().clipRect = {20, 10, 40, 30};  // x, y from the top left, width, height
    Render(&gui);
    EXPECT_EQ(PixelAt(25, 15).r, 255);
    EXPECT_EQ(PixelAt(59, 39).r, 255);
    EXPECT_EQ(PixelAt(61, 15).r, 0);
    EXPECT_EQ(PixelAt(25, 41).r, 0);
    EXPECT_EQ(PixelAt(19, 15).r, 0);
}

TEST_P(GlRendererTest, TransparentMeshesBlendOverOpaqueOnes) {
    AddCube({0, 0, 2}, {0, 0, 1, 1});
    MeshRenderer* glass = AddCube({0, 0, 0}, {1, 0, 0, 0.5f});
    // Blended meshes have to be drawn after the opaque ones, or the blue cube behind would not yet
    // be there to mix with.
    glass->material()->blend = engine::BlendMode::Transparent;
    glass->material()->lit = false;
    Render();
    const Rgb c = PixelAt(kWidth / 2, kHeight / 2);
    // Half of full red is 0.5 * 255 = 127.5, and the cube behind adds no red of its own.
    EXPECT_NEAR(c.r, 128, 4);
    EXPECT_GT(c.b, 20);  // the blue cube behind shows through
}

// The main camera draws into the left half over a backdrop camera that clears the whole screen blue:
// the right half must stay the backdrop's, and a cube must keep its square shape in the half's aspect.
TEST_P(GlRendererTest, ACameraDrawsOnlyIntoItsRectWithTheRectsAspect) {
    Object* backdrop = engine::CreateObject("Backdrop");
    auto* back = backdrop->AddComponent<engine::Camera>();
    // The lower depth makes this camera draw first. Drawn second, its clear would wipe out the
    // main camera's picture.
    back->depth = -1;
    // An empty mask leaves it no objects to draw, so all it contributes is its blue clear.
    back->cullingMask = 0;
    back->clearFlags = engine::CameraClearFlags::SolidColor;
    back->backgroundColor = {0, 0, 1, 1};
    camera_->rect = {0, 0, 0.5f, 1};
    camera_->backgroundColor = {0, 1, 0, 1};
    AddCube({0, 0, 0}, {1, 1, 1, 1})->material()->lit = false;
    const auto isWhite = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera_->orthographic = orthographic;
        camera_->orthographicSize = 2.0f;
        Render(nullptr, orthographic ? "_orthographic" : "_perspective");
        const glm::vec3 centre = camera_->WorldToScreenPoint({0, 0, 0});
        // The centre of the left half is at 160 / 4 = 40 pixels.
        EXPECT_NEAR(centre.x, kWidth / 4.0f, 0.5f);
        EXPECT_TRUE(isWhite(PixelAt(kWidth / 4, kHeight / 2)));
        const Rgb backdropColor{0, 0, 255}, clearColor{0, 255, 0};
        int foreign = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = kWidth / 2; x < kWidth; ++x) {
                const Rgb c = PixelAt(x, y);
                // The comparison adds 1 for each pixel that is not pure blue, which catches a
                // clear or a cube spilling over the middle.
                foreign += c.r != backdropColor.r || c.g != backdropColor.g || c.b != backdropColor.b;
            }
        EXPECT_EQ(foreign, 0) << "pixels of the right half drawn by the left half's camera";
        // This pixel lies inside the left half but away from the cube, so it shows that camera's
        // own green clear instead of the backdrop.
        const Rgb corner = PixelAt(2, 2);
        EXPECT_EQ(corner.g, clearColor.g);
        EXPECT_EQ(corner.b, 0);
        int across = 0, down = 0;
        for (int x = 0; x < kWidth; ++x) across += isWhite(PixelAt(x, kHeight / 2));
        for (int y = 0; y < kHeight; ++y) down += isWhite(PixelAt(kWidth / 4, y));
        // With the aspect of the whole screen, the orthographic cube would come out half as wide:
        // 15 pixels across against 30 down.
        EXPECT_NEAR(across, down, 2) << "the cube's face is square on the screen";
        if (orthographic) {
            // The view is 2 * 2 = 4 units high over 120 pixels, so the cube's one unit takes 30 of
            // them.
            EXPECT_NEAR(down, kHeight / (2 * camera_->orthographicSize), 1.5f) << "one unit of four in view";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, GlRendererTest, ::testing::Values(Profile::Es30, Profile::Desktop33),
                         [](const ::testing::TestParamInfo<Profile>& info) {
                             return info.param == Profile::Es30 ? std::string("Es30") : std::string("Desktop33");
                         });

// The benchmark scene at 960 x 540: 200 lit rocks, 2,000 particles and a screen of GUI glyph quads.
class GlRendererLoadTest : public GlRendererTest {
protected:
    void SetUp() override {
        // The size is set before the base SetUp runs, because that is where the window, platform
        // and camera take it from.
        width_ = 960;
        height_ = 540;
        GlRendererTest::SetUp();
    }
};

// A lumpy, faceted rock: an icosphere with its corners pushed in and out.
std::shared_ptr<engine::Mesh> Rock(int seed) {
    auto rock = engine::Meshes::Icosphere(1);
    for (glm::vec3& p : rock->positions) {
        // The product of sines and cosines lies between -1 and 1, so a corner moves to between
        // 0.65 and 1.35 of its distance. It depends on position and seed alone, so vertices
        // sharing a corner move together and no gaps open.
        const float bump = std::sin(p.x * 9.1f + seed) * std::cos(p.y * 7.3f - seed) * std::sin(p.z * 5.7f + 2.0f * seed);
        p *= 1.0f + 0.35f * bump;
    }
    return rock;
}

TEST_P(GlRendererLoadTest, BusySceneKeepsDrawCallsFew) {
    camera_->transform().SetPosition({0, 30, -22});
    camera_->transform().SetEulerAngles({55, 0, 0});
    camera_->clearFlags = engine::CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>();
    sky->shader = "skybox";
    sky->skyBottomColor = {0.03f, 0.0f, 0.06f, 1};
    engine::RenderSettings::skybox = sky;
    auto* stars = engine::CreateObject("stars")->AddComponent<engine::MeshRenderer>();
    stars->mesh = engine::Meshes::StarField(1500, 500, 7);
    stars->material()->lit = false;
    // All the rocks share these four meshes, 50 to each, so that they can be drawn with one call
    // per mesh.
    const std::shared_ptr<engine::Mesh> rocks[] = {Rock(1), Rock(2), Rock(3), Rock(4)};
    for (int i = 0; i < 200; ++i) {
        Object* o = engine::CreateObject("rock");
        // The rocks form a grid of 20 by 10, three units apart: x from -28.5 to 28.5 and z from
        // -14 to 13.
        o->transform().SetPosition({(i % 20) * 3.0f - 28.5f, 0, (i / 20) * 3.0f - 14.0f});
        o->transform().SetEulerAngles({i * 7.0f, i * 13.0f, 0});
        // The scale varies between 0.4 and 2, and the colour below varies too, so batching has to
        // cope with differing transforms and materials on the same mesh.
        o->transform().SetLocalScale(glm::vec3(1.2f + 0.8f * std::sin(i * 1.7f)));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = rocks[i % 4];
        r->material()->color = {0.55f + 0.1f * std::sin(i * 0.3f), 0.5f, 0.45f, 1};  // each its own copy
    }
    for (int s = 0; s < 4; ++s) {
        auto* ps = engine::CreateObject("explosion")->AddComponent<engine::ParticleSystem>();
        ps->GetObject()->transform().SetPosition({s * 12.0f - 18.0f, 1, 0});
        ps->playOnAwake = false;
        ps->shape = engine::ParticleShape::Sphere;
        ps->startSize = {0.3f, 0.9f};
        ps->startSpeed = 0.0f;
        ps->radius = 3.0f;
        ps->startColor = ParticleColor();
        // Four systems of 500 make the 2,000 particles. They share the same settings apart from
        // their position, which is what allows them to be joined into one call.
        ps->Emit(500);
    }
    auto* bolt = engine::CreateObject("bolt")->AddComponent<engine::LineRenderer>();
    bolt->SetPositions({{-20, 1, -6}, {-10, 1, -4}, {0, 1, -7}, {10, 1, -3}, {20, 1, -6}});
    bolt->startWidth = bolt->endWidth = 0.5f;
    bolt->startColor = bolt->endColor = {0.5f, 0.7f, 1, 1};
    // One texture serves all the text, since a change of texture would break up the batch.
    auto glyphs = SolidTexture({255, 255, 255, 255}, 64);
    engine::GuiDrawList gui;
    // This makes 30 * 80 = 2400 quads, each with its own command, that must be merged into a
    // single draw call.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            AddGuiQuad(gui, {x * 12.0f, y * 18.0f, 8, 12}, {255, 255, 255, 200}, glyphs.get());
            gui.commands.back().alphaTexture = true;
        }
    RunFrames(1);
    Render(nullptr, "_scene");
    Render(&gui);
    // The figures come from the second Render, which includes the GUI. The limit adds up to 2 + 4
    // + 1 + 1 + 1 = 9 calls.
    const GlRenderer::Stats stats = renderer_->lastFrameStats();
    // The sky and its stars, a call per rock mesh, one for the four look-alike particle systems, the
    // line, one for all the text.
    EXPECT_LE(stats.drawCalls, 2 + 4 + 1 + 1 + 1);

    // GL calls may return before the work is done. Waiting for glFinish each frame makes the time
    // cover the drawing, not just the handing over of commands.
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    // llvmpipe compiles shader variants on first use: those frames are not counted.
    constexpr int kWarmUp = 10, kFrames = 40;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        // The clock starts again once the 10 warm-up frames are over, so the total is divided by
        // the 40 measured frames alone.
        if (i == kWarmUp) start = std::chrono::steady_clock::now();
        // The renderer is called directly here because the Render helper would add reading back
        // pixels, and perhaps saving a picture, to the measured time.
        renderer_->RenderScene(world(), width_, height_);
        renderer_->DrawGui(gui, width_, height_);
        finish();
    }
    // The time is printed and not checked against a limit, since it depends on the machine.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    std::printf("[ render ] %s, %d x %d: %.2f ms per frame, %d draw calls, %d triangles\n", renderer_->deviceName().c_str(),
                width_, height_, ms, stats.drawCalls, stats.triangles);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GlRendererLoadTest, ::testing::Values(Profile::Es30));

}  // namespace
