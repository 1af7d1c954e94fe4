#include "app/App.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <cmath>

namespace app {

namespace {

// Turns its object about a fixed axis.
class Spinner : public engine::Component {
public:
    explicit Spinner(glm::vec3 degreesPerSecond) : rate_(degreesPerSecond) {}
    void Update() override { transform().Rotate(rate_ * engine::Time::DeltaTime()); }

private:
    glm::vec3 rate_;
};

// Circles the origin on the play plane.
class Orbiter : public engine::Component {
public:
    Orbiter(float radius, float phase, float speed) : radius_(radius), phase_(phase), speed_(speed) {}
    void Update() override {
        phase_ += speed_ * engine::Time::DeltaTime();
        transform().SetLocalPosition({radius_ * std::sin(phase_), 0.0f, radius_ * std::cos(phase_)});
    }

private:
    float radius_, phase_, speed_;
};

void BuildDemo() {
    engine::Object* camera = engine::CreateObject("Main Camera");
    camera->transform().SetPosition({0.0f, 30.0f, -12.0f});
    camera->transform().SetEulerAngles({68.0f, 0.0f, 0.0f});
    engine::Object* light = engine::CreateObject("Directional light");
    light->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});

    constexpr int kCount = 12;
    for (int i = 0; i < kCount; ++i) {
        engine::Object* o = engine::CreateObject("Spinner " + std::to_string(i));
        const float phase = 6.2831853f * static_cast<float>(i) / kCount;
        o->AddComponent<Orbiter>(8.0f + static_cast<float>(i % 3) * 2.0f, phase, 0.3f + 0.05f * static_cast<float>(i % 4));
        o->AddComponent<Spinner>(glm::vec3(20.0f + 7.0f * static_cast<float>(i), 45.0f, 10.0f));
    }
}

}  // namespace

Game DemoGame() {
    Game game;
    game.firstScene = "demo";
    game.registerAll = [](const Options&) { engine::SceneManager::Register("demo", BuildDemo); };
    return game;
}

}  // namespace app
