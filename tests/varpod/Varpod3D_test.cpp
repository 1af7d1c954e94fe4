#include "varpod/BoundFixture.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "varpod/Varpod3D.h"

#include <string>
#include <vector>

namespace {

// Records its touches in a shared log, so the order across components shows.
struct TouchProbe : engine::Component, IVarpodTouchable {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Touched() override { log->push_back(tag); }
};

class Varpod3DTest : public BoundTest {
protected:
    void SetUp() override {
        BoundTest::SetUp();
        engine::Object* cam = engine::CreateObject("Main Camera");
        cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0, 0, -10});  // looking along +z at the origin
    }
    // A touchable sphere at x, in front of the camera.
    engine::Object* Ball(const std::string& name, float x, float z = 0.0f) {
        engine::Object* o = engine::CreateObject(name);
        o->transform().SetPosition({x, 0, z});
        o->AddComponent<engine::SphereCollider>();
        return o;
    }
    // The mouse over the screen's centre, the left button held for `frames` frames from the next one.
    void PressAtCentre(int frames = 1) {
        input_.SetMouse(NextFrame(), {640.0f, 360.0f});
        Hold(engine::KeyCode::Mouse0, frames);
    }
};

TEST_F(Varpod3DTest, APressTellsEveryTouchableOfTheNearestObjectInOrder) {
    std::vector<std::string> log;
    engine::Object* near = Ball("Near", 0, -2);
    engine::Object* far = Ball("Far", 0, 3);
    for (const char* tag : {"first", "second"}) {
        auto* p = near->AddComponent<TouchProbe>();
        p->log = &log;
        p->tag = tag;
    }
    auto* hidden = far->AddComponent<TouchProbe>();
    hidden->log = &log;
    hidden->tag = "far";
    Varpod3DManager::Instance();
    PressAtCentre(10);
    RunFrames(12);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"})) << "holding reports once, the far object not at all";
    input_.SetMouse(NextFrame(), {10.0f, 10.0f});
    Press(engine::KeyCode::Mouse0);
    RunFrames(2);
    EXPECT_EQ(log.size(), 2u) << "a press that hits nothing reports nothing";
}

TEST_F(Varpod3DTest, SensorsSignalTheirValueOrTheirObjectsName) {
    struct Case { const char* valueToSet; bool ownTarget; const char* expected; };
    auto target = Var("Target");
    for (const Case c : {Case{"", false, "ButtonWarp"}, Case{"Go", false, "Go"}, Case{"", true, "ButtonWarp"}}) {
        engine::Object* ball = Ball("ButtonWarp", 0);
        ball->SetActive(false);
        auto* sensor = ball->AddComponent<Varpod3DSensor>();
        sensor->ValueToSet = c.valueToSet;
        if (c.ownTarget) sensor->vpUI = target;
        ball->SetActive(true);
        EXPECT_NE(Find(Varpod3DManager::s_ObjectName), nullptr) << "an active sensor makes the manager";
        int heard = 0;
        VPM::UserIntent()->OnChanged.Add(&heard, [&heard](Varpod&) { ++heard; });
        for (int press = 0; press < 2; ++press) {
            PressAtCentre();
            RunFrames(2);
        }
        const std::shared_ptr<Varpod> signalled = c.ownTarget ? target : VPM::UserIntent();
        EXPECT_EQ(signalled->Value(), c.expected);
        EXPECT_EQ(c.ownTarget ? Notified("Target") : heard, 2) << "the same text twice notifies twice";
        VPM::UserIntent()->OnChanged.Remove(&heard);
        VPM::UserIntent()->Clear();
        engine::Destroy(ball);
        RunFrames(1);
    }
}

TEST_F(Varpod3DTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    Varpod3DManager& first = Varpod3DManager::Instance();
    engine::CreateObject("Placed")->AddComponent<Varpod3DManager>();
    RunFrames(1);
    EXPECT_EQ(Find("Placed")->GetComponent<Varpod3DManager>(), nullptr);
    EXPECT_EQ(&Varpod3DManager::Instance(), &first);
    EXPECT_EQ(world().FindComponents<Varpod3DManager>().size(), 1u);
}

TEST_F(Varpod3DTest, AManagerMadeBeforeTheCameraUsesItOnceItIsThere) {
    world().Clear();
    std::vector<std::string> log;
    Varpod3DManager::Instance();
    engine::Object* cam = engine::CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    auto* p = Ball("Late", 0)->AddComponent<TouchProbe>();
    p->log = &log;
    p->tag = "late";
    PressAtCentre();
    RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

}  // namespace
