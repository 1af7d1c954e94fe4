/*
 * Builds a small scene that exercises the engine's drawing, and wraps it as a Game that Run can
 * boot. BuildDemo creates the objects once, when the scene is loaded; after that the components
 * move them, with Spinner and Orbiter advancing by the frame's time step and Bolt computing its
 * shape from the total time. DemoTitle draws its text in the GUI pass.
 */
#include "app/App.h"
#include "app/UiDemo.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Textures.h"
#include "engine/resources/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <cmath>

namespace app {

namespace {

constexpr glm::vec4 kRockColor{0.25f, 0.72f, 0.85f, 1.0f};
constexpr glm::vec4 kSparkColor{1.0f, 0.55f, 0.12f, 1.0f};
constexpr glm::vec4 kBoltColor{0.55f, 0.9f, 1.0f, 1.0f};

// Turns its object about a fixed axis.
class Spinner : public engine::Component {
public:
    explicit Spinner(glm::vec3 degreesPerSecond) : rate_(degreesPerSecond) {}
    // The rate is in degrees per second, so scaling by the frame time keeps the turning speed
    // independent of the frame rate.
    void Update() override { transform().Rotate(rate_ * engine::Time::DeltaTime()); }

private:
    glm::vec3 rate_;
};

// Circles the origin on the play plane.
class Orbiter : public engine::Component {
public:
    Orbiter(float radius, float phase, float speed) : radius_(radius), phase_(phase), speed_(speed) {}
    void Update() override {
        // The phase is in radians and speed_ in radians per second. Phase 0 puts the object at (0,
        // 0, radius), and a growing phase moves it towards positive x first.
        phase_ += speed_ * engine::Time::DeltaTime();
        transform().SetLocalPosition({radius_ * std::sin(phase_), 0.0f, radius_ * std::cos(phase_)});
    }

private:
    float radius_, phase_, speed_;
};

// A lightning bolt that jumps between two points every frame.
class Bolt : public engine::Component {
public:
    // Looks the renderer up once and keeps the pointer; Update does nothing if the object has
    // none.
    void Start() override { line_ = GetComponent<engine::LineRenderer>(); }
    void Update() override {
        if (!line_) return;
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        for (int i = 0; i < kPoints; ++i) {
            // Runs from 0 at the first point to 1 at the last, so x goes from -5 to 5; point 4 of
            // the 9 has f = 0.5 and sits at x = 0.
            const float f = static_cast<float>(i) / (kPoints - 1);
            // The two end points stay fixed while the inner ones swing by up to 0.35. The i * 2.7
            // term shifts neighbours against one another, which makes the line jagged.
            const float jitter = (i == 0 || i == kPoints - 1) ? 0.0f : 0.35f * std::sin(t * 23.0f + i * 2.7f);
            line_->SetPosition(i, {-5.0f + 10.0f * f, 0.0f, -3.2f + jitter});
        }
    }
    // Public because BuildDemo sizes the line with it; Update writes indices 0 to kPoints - 1, so
    // the two must agree.
    static constexpr int kPoints = 9;

private:
    engine::LineRenderer* line_ = nullptr;
};

// The title over the scene.
class DemoTitle : public engine::Component {
public:
    void OnGui() override {
        // Sizes follow the screen width, so the layout scales with the window: at 1280 pixels the
        // title's font size is 76 and the subtitle's 28, both cut to whole numbers.
        const float w = static_cast<float>(engine::Platform::Get().ScreenWidth());
        engine::GuiStyle title;
        title.fontSize = static_cast<int>(w * 0.06f);
        title.alignment = engine::TextAnchor::MiddleCenter;
        title.normal.textColor = glm::vec4(1.0f);
        engine::Gui::Label({0.0f, 0.0f, w, w * 0.1f}, "SKARVERS", &title);
        engine::GuiStyle sub = title;
        sub.fontSize = static_cast<int>(w * 0.022f);
        sub.normal.textColor = glm::vec4(0.7f, 1.0f, 1.0f, 1.0f);
        engine::Gui::Label({0.0f, w * 0.085f, w, w * 0.04f}, "engine demo: lit meshes, particles, lines, text", &sub);
    }
};

std::shared_ptr<engine::Mesh> RockMesh() {
    auto mesh = engine::Meshes::Icosphere(2);
    for (glm::vec3& p : mesh->positions) {
        // The factor stays between 0.72 and 1.28, as the two waves add at most 0.18 and 0.1 either
        // way. It is worked out from the point's old position before the point is scaled, so
        // points at the same position move together and the surface does not tear.
        const float bump = 1.0f + 0.18f * std::sin(p.x * 7.1f) * std::cos(p.y * 5.3f) + 0.1f * std::sin(p.z * 11.0f);
        p *= bump;
    }
    // Must follow the displacement, so that the shading fits the moved faces and not the smooth
    // sphere.
    engine::Meshes::FlatShade(*mesh);
    return mesh;
}

void BuildDemo() {
    engine::RenderSettings::ambientLight = glm::vec4(0.18f, 0.2f, 0.26f, 1.0f);
    auto sky = std::make_shared<engine::Material>();
    sky->shader = "skybox";
    sky->skyFaces = engine::Textures::StarField(256, 90, 7);
    sky->skyTopColor = glm::vec4(0.01f, 0.02f, 0.05f, 1.0f);
    sky->skyBottomColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    engine::RenderSettings::skybox = sky;

    engine::Object* camera = engine::CreateObject("Main Camera");
    camera->transform().SetPosition({0.0f, 9.0f, -12.5f});
    camera->transform().SetEulerAngles({33.0f, 0.0f, 0.0f});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 50.0f;
    cam->clearFlags = engine::CameraClearFlags::Skybox;

    engine::Object* light = engine::CreateObject("Directional light");
    light->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    light->AddComponent<engine::Light>()->intensity = 1.1f;

    engine::Object* rock = engine::CreateObject("Rock");
    rock->transform().SetPosition({-2.6f, 0.0f, 1.0f});
    rock->transform().SetLocalScale(glm::vec3(3.4f));
    auto* rockRenderer = rock->AddComponent<engine::MeshRenderer>();
    rockRenderer->mesh = RockMesh();
    rockRenderer->material()->color = kRockColor;
    rockRenderer->material()->emission = kRockColor * 0.08f;
    rock->AddComponent<Spinner>(glm::vec3(9.0f, 23.0f, 4.0f));

    engine::Object* sparks = engine::CreateObject("Sparks");
    sparks->transform().SetPosition({3.4f, 0.5f, 1.5f});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 0.4f;
    ps->startSpeed = engine::ParticleRange(1.5f, 4.0f);
    ps->startLifetime = engine::ParticleRange(0.6f, 1.4f);
    ps->startSize = engine::ParticleRange(0.25f, 0.6f);
    ps->startColor = engine::ParticleColorRange(kSparkColor, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
    ps->rateOverTime = 90.0f;
    // Adds 120 particles to the steady 90 a second. With lifetimes up to 1.4 s, about 126 of the
    // steady ones are alive at once, so the total stays well below maxParticles.
    ps->bursts.push_back({0.0f, 120});
    ps->duration = 1.5f;
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->colorOverLifetime.enabled = true;
    ps->maxParticles = 600;

    engine::Object* bolt = engine::CreateObject("Bolt");
    auto* line = bolt->AddComponent<engine::LineRenderer>();
    // The points must exist before Bolt's first Update sets them by index.
    line->SetPositionCount(Bolt::kPoints);
    line->startWidth = 0.35f;
    line->endWidth = 0.2f;
    line->startColor = kBoltColor;
    line->endColor = kBoltColor;
    bolt->AddComponent<Bolt>();

    constexpr int kCount = 10;
    // One mesh is shared by the ten cubes.
    auto cube = engine::Meshes::Cube();
    for (int i = 0; i < kCount; ++i) {
        engine::Object* o = engine::CreateObject("Spinner " + std::to_string(i));
        // Spaces the cubes evenly round the circle, 36 degrees apart at the start.
        const float phase = 6.2831853f * static_cast<float>(i) / kCount;
        // Radii cycle through 7.5, 8.5 and 9.5 and speeds from 0.25 to 0.37, so the even spacing
        // drifts apart as the scene runs.
        o->AddComponent<Orbiter>(7.5f + static_cast<float>(i % 3), phase, 0.25f + 0.04f * static_cast<float>(i % 4));
        o->AddComponent<Spinner>(glm::vec3(20.0f + 7.0f * static_cast<float>(i), 45.0f, 10.0f));
        o->transform().SetLocalScale(glm::vec3(0.45f));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = cube;
        r->material()->color = glm::vec4(0.85f, 0.8f, 0.7f, 1.0f);
    }

    engine::CreateObject("Title")->AddComponent<DemoTitle>();
}

}  // namespace

// Leaves the other hooks unset, so Run adds no extra summary figures and opens a --start scene by
// name. Both scenes are registered here, which is why --start uidemo passes BootGame's check.
Game DemoGame() {
    Game game;
    game.firstScene = "demo";
    game.registerAll = [](const Options&) {
        engine::SceneManager::Register("demo", BuildDemo);
        engine::SceneManager::Register("uidemo", BuildUiDemo);
    };
    return game;
}

}  // namespace app
