#pragma once

// A headless play world for the game-rule tests: the shipped observable values, every procedural
// template, the game's scenes and every static of the game reset as at process start.

#include "audio/AUDIO.h"
#include "game/AlienFactory.h"
#include "game/AsteroidController.h"
#include "game/AsteroidFactory.h"
#include "game/CounterSet.h"
#include "game/GoodFactory.h"
#include "game/InteractionManager.h"
#include "presentation/Models.h"
#include "game/PlaneOfActionManager.h"
#include "game/PlayerController1.h"
#include "menus/RegisterGame.h"
#include "game/STATE.h"
#include "game/ShotTypeBasicController.h"
#include "highscores/HighScoreLocal.h"
#include "input/MovementControlOptions.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "input/uibuttonsUpperAreaSensor.h"
#include "presentation/LAZY.h"
#include "game/SceneHelper.h"
#include "presentation/CameraColorController.h"
#include "presentation/CameraMovementController.h"
#include "presentation/OurStyles.h"
#include "presentation/SlidingMessage.h"
#include "settings/PersistentSingleton.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "fixture/EngineFixture.h"
#include "varpod/ShippedVarpods.h"

#include <functional>
#include <string>
#include <vector>

// Runs a function in every frame's update, ahead of what is made after it: a pilot for the ship.
class TestDriver : public engine::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class WorldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedVarpods();
        RegisterModels();
        RegisterGame();
        UseDevice("");
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    }

    // "" is a touch device, "pc" a desktop, "tv" a television box.
    static void UseDevice(const std::string& kind) {
        engine::Resources::Register(configure::s_ResourceName,
                                    [kind] { return std::make_shared<engine::TextAsset>(kind); });
        engine::Resources::Unload(configure::s_ResourceName);
        PersistentSingleton<configure>::Forget();  // read again at the next use
    }
    static void UseCampaign() {
        ProductConfiguration::EnableSkarvers = true;
        SETTINGS::SetzunnGameMode(ZunnGameMode::SKARVERS);
    }

    // A camera over the origin, the play-plane manager it brings and a world manager; one frame run,
    // so the lists exist and the visible region is known. No ship yet.
    void BuildBareWorld() {
        engine::Camera* camera = engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
        CameraMovementController::Attach(camera, SETTINGS::IsThirdPersonCameraMode());
        camera->GetObject()->AddComponent<CameraColorController>();
        InteractionManager::Create();
        RunFrames(1);
    }
    // A ship at a place of our choosing, started (one frame run).
    PlayerController1* BringInShip(const glm::vec3& at = glm::vec3(0.0f)) {
        PlayerController1::PlayersLastKnownLocation = at;
        STATE::pc1 = PlayerController1::Create();
        RunFrames(1);
        return STATE::pc1().Get();
    }
    // A whole game through its start scene; the play scene has been built when this returns.
    void StartGame() {
        LoadScene("initgame");
        RunFrames(1);  // initgame starts the game and asks for the play scene
        RunFrames(1);  // the play scene builds itself
    }

    static engine::Object* MakeRock(AsteroidFactory::AsteroidSizeClass size, const glm::vec3& at,
                                    const glm::vec3& velocity = glm::vec3(0.0f)) {
        engine::Object* rock = AsteroidFactory::Create(size);
        rock->transform().SetPosition(at);
        rock->GetComponent<AsteroidController>()->velocity = velocity;
        return rock;
    }
    static ShotController* MakeShot(const glm::vec3& at, const glm::vec3& velocity = glm::vec3(0.0f)) {
        return ShotTypeBasicController::Create(at, velocity);
    }
    static PlayerController1* Ship() { return STATE::pc1().Get(); }
    static glm::vec3 ShipPosition() { return Ship()->transform().position(); }

    static int Count(const std::optional<InteractionManager::ObjectList>& list) {
        int n = 0;
        if (list)
            for (const auto& ref : *list)
                if (ref && !ref->IsDestroyed()) ++n;
        return n;
    }
    static std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (SlidingMessage* m : engine::FindComponents<SlidingMessage>())
            if (!m->GetObject()->IsDestroyed()) texts.push_back(m->s);
        return texts;
    }
    static SlidingMessage* FindMessage(const std::string& text) {
        for (SlidingMessage* m : engine::FindComponents<SlidingMessage>())
            if (m->s == text && !m->GetObject()->IsDestroyed()) return m;
        return nullptr;
    }
    static bool SoundWasAskedFor(const std::string& name) { return AUDIO::sounds().count(name) > 0; }

    TestDriver* Drive(std::function<void()> onUpdate) {
        TestDriver* driver = engine::CreateObject("TestDriver")->AddComponent<TestDriver>();
        driver->onUpdate = std::move(onUpdate);
        return driver;
    }
    // Runs frames one by one with the commands set before each, as the input layer would.
    void Fly(int frames, const std::function<void()>& commands) {
        for (int i = 0; i < frames; ++i) {
            commands();
            RunFrames(1);
        }
    }
    // A far stand-in for a rock: keeps the wave going without anything to collide with.
    static void KeepWaveGoingFromAfar() {
        engine::Object* placeholder = engine::CreateObject("far rock");
        placeholder->transform().SetPosition({0.0f, 0.0f, -1.0e6f});
        InteractionManager::asteroids->push_back(placeholder);
    }
    // Frames until the condition holds, at most `limit`; -1 when it never does.
    int FramesUntil(const std::function<bool()>& condition, int limit) {
        for (int i = 1; i <= limit; ++i) {
            RunFrames(1);
            if (condition()) return i;
        }
        return -1;
    }
};
