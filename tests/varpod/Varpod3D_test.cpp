/*
 * Plays left-button presses at screen points and checks which objects Varpod3DManager informs. A
 * press is cast from the main camera into the scene and reaches the touchable components of the
 * nearest object hit, unless a canvas element takes it first. Probes note their touch in a log
 * owned by the test, while sensors put a text into a varpod. The order matters: a manager must
 * exist, through Instance() or an active sensor, then input is scripted for the coming frames, and
 * only running those frames delivers it.
 */
#include "varpod/BoundFixture.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "varpod/Varpod3D.h"

#include <string>
#include <vector>

namespace {

// Records its touches in a shared log, so the order across components shows.
struct TouchProbe : engine::Component, IVarpodTouchable {
    // Borrowed from the test. It must be set before the first press, since Touched writes through
    // it directly.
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
        // The camera sits at z = -10, so a smaller z is nearer: -2 lies 8 units away and 3 lies
        // 13.
        engine::Object* o = engine::CreateObject(name);
        o->transform().SetPosition({x, 0, z});
        o->AddComponent<engine::SphereCollider>();
        return o;
    }
    // The mouse over a screen point (bottom-left origin), the left button held for `frames` frames
    // from the next one.
    void PressAt(glm::vec2 screen, int frames = 1) {
        // Position and button start in the same upcoming frame, so nothing is touched until the
        // caller runs frames.
        input_.SetMouse(NextFrame(), screen);
        Hold(engine::KeyCode::Mouse0, frames);
    }
    void PressAtCentre(int frames = 1) { PressAt({640.0f, 360.0f}, frames); }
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
    // Two frames more than the hold, so the log covers the press, all ten held frames and the
    // release.
    RunFrames(12);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"})) << "holding reports once, the far object not at all";
    input_.SetMouse(NextFrame(), {10.0f, 10.0f});
    Press(engine::KeyCode::Mouse0);
    RunFrames(2);
    EXPECT_EQ(log.size(), 2u) << "a press that hits nothing reports nothing";
}

TEST_F(Varpod3DTest, SensorsSignalTheirValueOrTheirObjectsName) {
    // An empty valueToSet makes the sensor send its object's name; without an own target the text
    // goes to VPM::UserIntent().
    struct Case { const char* valueToSet; bool ownTarget; const char* expected; };
    auto target = Var("Target");
    for (const Case c : {Case{"", false, "ButtonWarp"}, Case{"Go", false, "Go"}, Case{"", true, "ButtonWarp"}}) {
        engine::Object* ball = Ball("ButtonWarp", 0);
        // Switched off while the sensor is configured, so that it becomes active with its fields
        // already set.
        ball->SetActive(false);
        auto* sensor = ball->AddComponent<Varpod3DSensor>();
        sensor->ValueToSet = c.valueToSet;
        if (c.ownTarget) sensor->vpUI = target;
        ball->SetActive(true);
        EXPECT_NE(Find(Varpod3DManager::s_ObjectName), nullptr) << "an active sensor makes the manager";
        int heard = 0;
        // The address of the counter serves as the key for removing this listener, which must
        // happen before the counter goes out of scope at the end of the case.
        VPM::UserIntent()->OnChanged.Add(&heard, [&heard](Varpod&) { ++heard; });
        for (int press = 0; press < 2; ++press) {
            PressAtCentre();
            // One frame presses and the next releases, so the second round counts as a new press
            // and not as a longer hold.
            RunFrames(2);
        }
        const std::shared_ptr<Varpod> signalled = c.ownTarget ? target : VPM::UserIntent();
        EXPECT_EQ(signalled->Value(), c.expected);
        EXPECT_EQ(c.ownTarget ? Notified("Target") : heard, 2) << "the same text twice notifies twice";
        VPM::UserIntent()->OnChanged.Remove(&heard);
        // UserIntent is shared by the cases; clearing it keeps a text from one case from
        // satisfying the next.
        VPM::UserIntent()->Clear();
        engine::Destroy(ball);
        // Lets the destroyed ball disappear before the next case puts one with the same name in
        // the same place.
        RunFrames(1);
    }
}

// A canvas strip over the top of the screen, in front of a ball; a second ball lies below the strip.
// The canvas counts from the top left, the input from the bottom left: a flipped point would block
// the wrong ball.
TEST_F(Varpod3DTest, APressOverARaycastTargetOfACanvasTouchesNothingBehindIt) {
    struct Case { const char* name; bool raycastTarget; bool eventSystemOn; bool highTouched; };
    const Case cases[] = {
        {"a raycast target takes the press", true, true, false},
        {"an image that is no raycast target lets it through", false, true, true},
        {"a disabled event system hands out no presses", true, false, true},
    };
    Varpod3DManager::Instance();
    engine::Object* canvas = engine::CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Object* strip = engine::CreateObject("Strip");
    strip->SetParent(canvas, false);
    engine::ui::RectTransform& place = engine::ui::RectTransform::Of(*strip);
    // With anchors and pivot at zero the strip hangs from the top left corner of the canvas, so
    // its height reaches downwards.
    place.anchorMin = place.anchorMax = place.pivot = glm::vec2(0.0f);
    place.sizeDelta = {1280.0f, 200.0f};  // the top 200 pixels
    auto* image = strip->AddComponent<engine::ui::Image>();
    std::vector<std::string> log;
    const engine::Camera* camera = engine::Camera::Main();
    for (const auto& [name, y] : {std::pair<const char*, float>{"high", 4.5f}, {"low", -4.5f}}) {
        auto* p = Ball(name, 0)->AddComponent<TouchProbe>();
        // Ball only sets x and z, so the height is applied here. At 4.5 the ball must appear
        // within the strip's 200 pixels, and at -4.5 below them.
        p->GetObject()->transform().SetPosition({0, y, 0});
        p->log = &log;
        p->tag = name;
    }
    RunFrames(1);  // the canvas is laid out and its event system made
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->raycastTarget = c.raycastTarget;
        engine::ui::EventSystem::Existing()->SetEnabled(c.eventSystemOn);
        log.clear();
        for (const float y : {4.5f, -4.5f}) {
            // The point is projected through the same camera that casts the press, so it lands on
            // the ball whatever the field of view; the cast to two components drops the depth.
            PressAt(glm::vec2(camera->WorldToScreenPoint({0, y, 0})));
            RunFrames(2);
        }
        // The low ball is touched in every case, which shows that the strip blocks only the area
        // it covers and that presses still work.
        EXPECT_EQ(log, c.highTouched ? (std::vector<std::string>{"high", "low"}) : std::vector<std::string>{"low"});
    }
}

TEST_F(Varpod3DTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    Varpod3DManager& first = Varpod3DManager::Instance();
    engine::CreateObject("Placed")->AddComponent<Varpod3DManager>();
    RunFrames(1);
    // The duplicate removes its component but not its object, so Find still returns something to
    // ask.
    EXPECT_EQ(Find("Placed")->GetComponent<Varpod3DManager>(), nullptr);
    EXPECT_EQ(&Varpod3DManager::Instance(), &first);
    EXPECT_EQ(world().FindComponents<Varpod3DManager>().size(), 1u);
}

TEST_F(Varpod3DTest, AManagerMadeBeforeTheCameraUsesItOnceItIsThere) {
    // Removes the camera made in SetUp, so that the manager really starts without one.
    world().Clear();
    std::vector<std::string> log;
    // Made before the camera on purpose: a manager that looked for a camera only at its creation
    // would report no touch here.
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
