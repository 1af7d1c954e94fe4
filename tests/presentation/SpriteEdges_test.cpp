// Draws every sprite the game's effects use as one large particle over a dark backdrop in a real GL
// window (under Xvfb in CI) and compares the pixels just inside the quad's border with the backdrop
// just outside: a sprite that does not fade to nothing at its edges shows its square.
#include "fixture/EngineFixture.h"
#include "fixture/TestGlWindow.h"

#include "presentation/Models.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WritePng.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every template that carries particle effects.
const char* const kEffectTemplates[] = {
    "Prefabs/expl_player", "Prefabs/expl_asteroid_compound", "Prefabs/expl_rockball_compound",
    "Prefabs/expl_alien_saucer", "Prefabs/ps_spawn1", "Prefabs/ps_phaze_out", "Prefabs/PlayerSmokeTrail_prefab",
    "Prefabs/PlayerShip2_bg17",
};

constexpr int kWidth = 200, kHeight = 200;
const glm::vec4 kBackdrop{3.0f / 255.0f, 1.0f / 255.0f, 5.0f / 255.0f, 1.0f};  // the chase view's night

void CollectSystems(engine::Object* o, std::vector<engine::ParticleSystem*>& into) {
    for (auto* s : o->GetComponents<engine::ParticleSystem>()) into.push_back(s);
    for (engine::Object* child : o->children()) CollectSystems(child, into);
}

class SpriteEdgesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterModels();
        engine::RenderSettings::Reset();
        if (!window_.Open(kWidth, kHeight, TestGlWindow::Profile::Es30)) GTEST_SKIP() << "no GL display: " << SDL_GetError();
        std::string error;
        renderer_ = engine::GlRenderer::Create(SDL_GL_GetProcAddress, window_.gles(), error);
        ASSERT_TRUE(renderer_) << error;
        dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(kWidth, kHeight);
        engine::Object* camObject = engine::CreateObject("Main Camera");
        camObject->transform().SetPosition({0, 0, -4});
        camera_ = camObject->AddComponent<engine::Camera>();
        camera_->clearFlags = engine::CameraClearFlags::SolidColor;
        camera_->backgroundColor = kBackdrop;
    }
    void TearDown() override {
        renderer_.reset();
        engine::RenderSettings::Reset();
        EngineTest::TearDown();
    }

    // The effect materials of every template, one per distinct sprite texture (the soft dot among them).
    std::vector<std::shared_ptr<engine::Material>> EffectMaterials() {
        std::vector<std::shared_ptr<engine::Material>> materials;
        std::set<const engine::Texture*> seen;
        for (const char* path : kEffectTemplates) {
            auto prefab = engine::Resources::Load<engine::Prefab>(path);
            EXPECT_TRUE(prefab) << path;
            if (!prefab) continue;
            engine::Object* o = prefab->Instantiate();
            std::vector<engine::ParticleSystem*> systems;
            CollectSystems(o, systems);
            for (engine::ParticleSystem* s : systems)
                if (s->material && s->material->mainTexture && seen.insert(s->material->mainTexture.get()).second)
                    materials.push_back(s->material);
            engine::Destroy(o);
        }
        RunFrames(1);
        return materials;
    }

    // The brightest channel sum found on the square ring `inset` pixels inside (negative: outside)
    // the screen rectangle of a quad.
    int BrightestOnRing(int x0, int y0, int x1, int y1, int inset) const {
        int brightest = 0;
        const int ax = x0 + inset, ay = y0 + inset, bx = x1 - inset, by = y1 - inset;
        auto at = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
            const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
            brightest = std::max(brightest, p[0] + p[1] + p[2]);
        };
        for (int x = ax; x <= bx; ++x) { at(x, ay); at(x, by); }
        for (int y = ay; y <= by; ++y) { at(ax, y); at(bx, y); }
        return brightest;
    }

    TestGlWindow window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    engine::Camera* camera_ = nullptr;
    std::vector<uint8_t> pixels_;
};

TEST_F(SpriteEdgesTest, EveryEffectSpriteFadesToTheBackdropBeforeItsQuadsBorder) {
    const auto materials = EffectMaterials();
    ASSERT_GE(materials.size(), 4u) << "the soft dot, ring, puff and flare at least";
    constexpr float kSize = 2.4f;  // world units, about 115 pixels across from 4 units away

    // The quad's corners on screen (it faces the camera, so its box is the square's).
    const glm::vec3 lo = camera_->WorldToScreenPoint({-kSize / 2, -kSize / 2, 0});
    const glm::vec3 hi = camera_->WorldToScreenPoint({kSize / 2, kSize / 2, 0});
    const int x0 = static_cast<int>(std::min(lo.x, hi.x)), x1 = static_cast<int>(std::max(lo.x, hi.x));
    const int y0 = kHeight - 1 - static_cast<int>(std::max(lo.y, hi.y)), y1 = kHeight - 1 - static_cast<int>(std::min(lo.y, hi.y));
    ASSERT_GT(x1 - x0, 80);

    for (const auto& shared : materials) {
        auto material = std::make_shared<engine::Material>(*shared);
        material->tintColor = glm::vec4(0.5f);  // colours pass unchanged: a white particle at full alpha
        auto* sprite = engine::CreateObject("sprite")->AddComponent<engine::ParticleSystem>();
        sprite->playOnAwake = false;
        sprite->shape = engine::ParticleShape::Sphere;
        sprite->radius = 0.0f;
        sprite->startSpeed = 0.0f;
        sprite->startSize = kSize;
        sprite->startLifetime = 100.0f;
        sprite->material = material;
        sprite->Emit(1);
        RunFrames(1);
        renderer_->RenderScene(world(), kWidth, kHeight);
        ASSERT_TRUE(renderer_->ReadPixels(kWidth, kHeight, pixels_));

        const std::string name = material->mainTexture->name();
        if (const char* dir = std::getenv("SKARVERS_RENDER_TEST_PNG_DIR"))
            engine::WritePng(std::string(dir) + "/sprite_" + name + ".png", kWidth, kHeight, pixels_);
        const int outside = BrightestOnRing(x0, y0, x1, y1, -3);
        const int inside = BrightestOnRing(x0, y0, x1, y1, 2);
        const int centre = BrightestOnRing(kWidth / 2 - 2, kHeight / 2 - 2, kWidth / 2 + 2, kHeight / 2 + 2, 0);
        EXPECT_LE(inside, outside + 6) << name << ": its square shows inside the quad's border";
        EXPECT_GT(centre, outside + 30) << name << ": drawn at all";
        engine::Destroy(sprite->GetObject());
        RunFrames(1);
    }
}

}  // namespace
