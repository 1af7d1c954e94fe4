/*
 * Checks that bound components carry a Varpod's value into cameras, objects, transforms,
 * materials, audio, particles and animators at the right moment. A test typically creates Varpods,
 * configures components on an inactive object and activates it, then changes a Varpod or runs
 * frames and compares the engine's state. When an effect is checked without running a frame, it
 * must have happened inside the call before it. Loops that build objects for each case destroy
 * them or clear the world before the next one.
 */
#include "varpod/BoundFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Asset.h"
#include "varpod/VPActivation.h"
#include "varpod/VPAnimator.h"
#include "varpod/VPAudio.h"
#include "varpod/VPParticles.h"
#include "varpod/VPRendering.h"
#include "varpod/VPTransform.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

using DisplayBoundTest = BoundTest;

float ZAngle(engine::Object* o) { return o->transform().localEulerAngles().z; }

TEST_F(DisplayBoundTest, MembersApplyAtTheirMomentsAndStopListeningWhenInactive) {
    // The flags tell whether the value must be in effect right after activation and after the
    // first frame.
    struct Case { const char* member; bool atEnable; bool atStart; };
    auto fov = Var("Fov", "30");
    auto orthoSize = Var("OrthoSize");
    orthoSize->SetfValue(7.0f);
    auto view = Var("View");
    view->SetrValue({0.25f, 0.5f, 0.5f, 0.5f});
    auto turn = Var("Turn", "0.25f");
    // "Enable" members (the camera's three settings), a "start" member (rotation) and an "event"
    // member (stop).
    const Case cases[] = {{"camera fov", true, true}, {"camera ortho size", true, true}, {"camera rect", true, true},
                          {"rotation", false, true}, {"stop", false, false}};
    for (const Case c : cases) {
        const std::string member = c.member;
        engine::Object* o = Inactive(member);
        auto* camera = o->AddComponent<engine::Camera>();
        auto* source = o->AddComponent<engine::AudioSource>();
        // The clip gives Play something to keep playing, so that silence can be put down to the
        // stop member.
        source->clip = std::make_shared<engine::AudioClip>();
        source->clip->samples.assign(44100, 1000);
        std::shared_ptr<Varpod> v;
        // The chained assignment also stores the Varpod in v, through which the rest of the loop
        // handles every member alike.
        if (member == "camera fov") o->AddComponent<VPCameraControl>()->VarpodFOV = v = fov;
        if (member == "camera ortho size") o->AddComponent<VPCameraControl>()->VarpodOrthoSize = v = orthoSize;
        if (member == "camera rect") o->AddComponent<VPCameraControl>()->VarpodRect = v = view;
        if (member == "rotation") o->AddComponent<VPRotationSetAxis>(v = turn);
        if (member == "stop") o->AddComponent<VPAudioStop>(v = turn);
        // Var has already added its counting listener, so the checks below compare with this
        // number and not with zero.
        const size_t listenersBefore = v->OnChanged.size();
        // Numbers that are copied are compared exactly; the angle gets a tolerance because it is
        // worked out from a rotation. For the stop member, applied means that the source is
        // silent.
        auto applied = [&] {
            if (member == "camera fov") return camera->fieldOfView == v->fValue();
            if (member == "camera ortho size") return camera->orthographicSize == v->fValue();
            if (member == "camera rect") return camera->rect == v->rValue();
            if (member == "rotation") return std::abs(ZAngle(o) - v->fValue() * 360.0f) < 1e-3f;
            return !source->isPlaying();
        };
        o->SetActive(true);
        // Playing after the activation keeps applied() false for the stop member until a change of
        // the Varpod silences the source.
        source->Play();
        EXPECT_EQ(applied(), c.atEnable) << member << " on enable";
        RunFrames(1);
        EXPECT_EQ(applied(), c.atStart) << member << " at start";
        EXPECT_EQ(v->OnChanged.size(), listenersBefore + 1) << member;

        // A rect Varpod changes its rect; the others their number.
        const auto change = [&](float f) {
            if (member == "camera rect") v->SetrValue({f, 0.0f, 0.5f, 1.0f});
            else v->SetfValue(f);
        };
        change(0.125f);
        EXPECT_TRUE(applied()) << member << " on a change";
        o->SetActive(false);
        EXPECT_EQ(v->OnChanged.size(), listenersBefore) << member << ": its listener is taken off";
        // This change falls while the member is not listening. The camera members must pick it up
        // on activation, while the rotation still shows 45 degrees from 0.125 where 0.5 would be
        // 180, so applied() is false as its atEnable asks.
        change(0.5f);
        source->Play();
        o->SetActive(true);
        // Started again after the activation, so the stop member is judged on whether it stays
        // quiet until the next event.
        source->Play();
        EXPECT_EQ(applied(), c.atEnable) << member << " on the second activation";
        engine::Destroy(o);
        RunFrames(1);
        EXPECT_EQ(v->OnChanged.size(), listenersBefore) << member << ": removed with its object";
    }
}

// Each Varpod that is set drives its own setting; the rest of the camera keeps its values.
TEST_F(DisplayBoundTest, CameraControlSetsOnlyWhatItsVarpodsAreSetFor) {
    struct Case { bool fov, orthoSize, rect; };
    auto fov = Var("Fov", "30");
    auto orthoSize = Var("OrthoSize");
    orthoSize->SetfValue(7.0f);
    auto view = Var("View");
    const engine::Rect rightHalf{0.5f, 0.0f, 0.5f, 1.0f};
    view->SetrValue(rightHalf);
    // Each Varpod is tried alone and then all three together.
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << ", ortho size " << c.orthoSize << ", rect " << c.rect);
        engine::Object* o = Inactive("Cam");
        auto* camera = o->AddComponent<engine::Camera>();
        // A camera of its own supplies the default values, so the test need not repeat them as
        // numbers.
        const engine::Camera defaults;
        auto* control = o->AddComponent<VPCameraControl>();
        if (c.fov) control->VarpodFOV = fov;
        if (c.orthoSize) control->VarpodOrthoSize = orthoSize;
        if (c.rect) control->VarpodRect = view;
        o->SetActive(true);
        EXPECT_EQ(camera->fieldOfView, c.fov ? 30.0f : defaults.fieldOfView);
        EXPECT_EQ(camera->orthographicSize, c.orthoSize ? 7.0f : defaults.orthographicSize);
        EXPECT_EQ(camera->rect, c.rect ? rightHalf : defaults.rect);
        EXPECT_FALSE(camera->orthographic) << "a size alone does not switch the projection";
        // A change of any listened Varpod applies all that are set.
        camera->fieldOfView = 90.0f;
        // Values that differ from both the Varpods' and the expected ones show whether the
        // notification below writes a setting or leaves it alone.
        camera->orthographicSize = 1.0f;
        camera->rect = {0, 0, 1, 1};
        // Picks a Varpod the case has set. With all three set it is the rect's, whose notification
        // must also bring the field of view back from 90 to 30 and the size from 1 to 7.
        const std::shared_ptr<Varpod>& changed = c.rect ? view : c.orthoSize ? orthoSize : fov;
        changed->SetValue(changed->Value());  // the same text, notified again
        EXPECT_EQ(camera->fieldOfView, c.fov ? 30.0f : 90.0f);
        EXPECT_EQ(camera->orthographicSize, c.orthoSize ? 7.0f : 1.0f);
        // The parentheses keep the commas in the braces from being taken as separators of macro
        // arguments.
        EXPECT_EQ(camera->rect, c.rect ? rightHalf : (engine::Rect{0, 0, 1, 1}));
        engine::Destroy(o);
        RunFrames(1);
    }
}

TEST_F(DisplayBoundTest, ObjectControlSelectsChildrenByPositionOrName) {
    struct Case {
        VPObjectControl::SelectionStrategy strategy;
        const char* value;
        bool inverted;
        std::vector<bool> active;
    };
    // Positions count from 0, so "1" with less-than-or-equal selects c0 and c1, and inverted it
    // selects c2 and c3. "9" lies past the last child and selects none. The last case matches the
    // child's name instead of its position.
    const Case cases[] = {
        {VPObjectControl::SELECT_LESS_THAN_OR_EQUAL, "1", false, {true, true, false, false}},
        {VPObjectControl::SELECT_LESS_THAN_OR_EQUAL, "1", true, {false, false, true, true}},
        {VPObjectControl::SELECT_LESS_THAN, "1", false, {true, false, false, false}},
        {VPObjectControl::SELECT_EXACTLY_ONE, "2", false, {false, false, true, false}},
        {VPObjectControl::SELECT_EXACTLY_ONE, "9", false, {false, false, false, false}},
        {VPObjectControl::SELECT_BY_OBJECT_NAME, "c3", false, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        auto v = Var("Select", c.value);
        engine::Object* panel = Inactive("Panel");
        for (const char* name : {"c0", "c1", "c2", "c3"}) engine::CreateObject(name)->SetParent(panel, false);
        auto* control = panel->AddComponent<VPObjectControl>(v);
        control->OperateOnChildren = true;
        control->selectionStrategy = c.strategy;
        control->InvertSelectionStrategy = c.inverted;
        panel->SetActive(true);
        // No frame has run yet, so the selection must be complete when SetActive returns.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(panel->children()[k]->activeSelf(), c.active[k]) << c.value << " strategy " << c.strategy << " child " << k;
        engine::Destroy(panel);
        RunFrames(1);
    }
}

// Var stores its text before adding the counting listener, so the single notification counted here
// comes from the control's activation. The null entry in ToEnable must be passed over.
TEST_F(DisplayBoundTest, ObjectControlActivationRenotifiesEveryListener) {
    auto v = Var("Flag", "1");
    engine::Object* on = engine::CreateObject("On");
    engine::Object* off = engine::CreateObject("Off");
    Build<VPObjectControl>("Control", [&](VPObjectControl& c) {
        c.varpod = v;
        c.ToEnable = {on, nullptr};
        c.ToDisable = {off};
    });
    EXPECT_EQ(Notified("Flag"), 1) << "the other listeners hear the re-notification too";
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // A false value swaps the two lists: what was enabled goes off and what was disabled comes on.
    v->SetbValue(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
}

TEST_F(DisplayBoundTest, ActivationMembersFollowTheBoolean) {
    // targetActive is expected of the target, destroyed of the separate object that carries
    // VPDestroyOnTrue.
    struct Case { const char* text; bool inverted; bool targetActive; bool destroyed; };
    for (const Case c : {Case{"1", false, true, false}, Case{"0", false, false, true}, Case{"-3", true, false, true},
                         Case{"", true, true, false}}) {
        auto v = Var("B", c.text);
        engine::Object* target = engine::CreateObject("Target");
        // The camera merely serves as a component that can be disabled; it is expected to be
        // enabled exactly while the boolean is false.
        engine::Component* script = target->AddComponent<engine::Camera>();
        Build<VPActiveGetBool>("Active", [&](VPActiveGetBool& m) { m.varpod = v; m.Targets = {target}; m.Inverted = c.inverted; });
        Build<VPScriptControl>("Scripts", [&](VPScriptControl& m) { m.varpod = v; m.ToDisable = {script, nullptr}; });
        // With the opposite inversion this object goes in the cases where the target is switched
        // off. "-3" reads as true, so the inverted target is off and this one, not inverted, is
        // destroyed.
        auto* doomed = Build<VPDestroyOnTrue>("Doomed", [&](VPDestroyOnTrue& m) { m.varpod = v; m.Inverted = !c.inverted; });
        // The doomed pointer may dangle after the frames below, so the check uses a reference
        // whose Get() turns null.
        const engine::ObjectRef doomedRef = doomed->GetObject();
        RunFrames(2);
        EXPECT_EQ(target->activeSelf(), c.targetActive) << c.text;
        EXPECT_EQ(script->enabled(), !v->bValue()) << c.text;
        EXPECT_EQ(doomedRef.Get() == nullptr, c.destroyed) << c.text;
        world().Clear();
    }
}

TEST_F(DisplayBoundTest, SelectivelyStayActiveLooksOnceAtStart) {
    auto v = Var("Mode", "2");
    // The target value 2 matches the Varpod's "2", so this object stays; the one below keeps the
    // default target and must switch itself off.
    auto* stay = Build<VPSelectivelyStayActive>("Stay", [&](VPSelectivelyStayActive& m) { m.varpod = v; m.TargetValue = 2; });
    auto* leave = Build<VPSelectivelyStayActive>("Leave", [&](VPSelectivelyStayActive& m) { m.varpod = v; });
    RunFrames(1);
    EXPECT_TRUE(stay->GetObject()->activeSelf());
    EXPECT_FALSE(leave->GetObject()->activeSelf());
    // 5 no longer matches the target, so a component that listened would switch its object off
    // here.
    v->SetiValue(5);
    EXPECT_TRUE(stay->GetObject()->activeSelf()) << "it never listens";
}

TEST_F(DisplayBoundTest, RotationAndScaleFollowTheirAxes) {
    struct Case { VPAxis axis; glm::vec3 euler; glm::vec3 flipped; };
    // A single axis turns by the base plus the value in full turns: 10 + 0.25 * 360 = 100 degrees.
    // Combined axes and NONE give no rotation, not even the base, while the scale flips every axis
    // named.
    const Case cases[] = {
        {VPAxis::X, {100, 0, 0}, {-1, 1, 1}},  {VPAxis::Y, {0, 100, 0}, {1, -1, 1}}, {VPAxis::Z, {0, 0, 100}, {1, 1, -1}},
        {VPAxis::XZ, {0, 0, 0}, {-1, 1, -1}}, {VPAxis::XYZ, {0, 0, 0}, {-1, -1, -1}}, {VPAxis::NONE, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto turn = Var("Turn", "0.25f");
        auto flip = Var("Flip", "1");
        engine::Object* parent = engine::CreateObject("Parent");
        parent->transform().SetLocalEulerAngles({0, 30, 0});
        auto* r = Build<VPRotationSetAxis>("Rot", [&](VPRotationSetAxis& m) { m.varpod = turn; m.Axis = c.axis; m.BaseValue = 10; m.LocalCoordinates = true; }, parent);
        // The component sits on an object of its own and acts on the parent through its target
        // list, so the parent's scale is the one checked.
        auto* s = Build<VPScaleInvertAxis>("Scale", [&](VPScaleInvertAxis& m) { m.varpod = flip; m.AxisToFlip = c.axis; m.TargetsToControl = {parent}; });
        RunFrames(1);
        const glm::quat expected = engine::Transform::Euler(c.euler);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(r->transform().localRotation(), expected)), 1.0f, 1e-5f) << static_cast<int>(c.axis);
        EXPECT_EQ(parent->transform().localScale(), c.flipped) << static_cast<int>(c.axis);
        // False must undo the flip on every axis and bring the scale back to one.
        flip->SetbValue(false);
        EXPECT_EQ(parent->transform().localScale(), glm::vec3(1.0f));
        (void)s;
        world().Clear();
    }
}

TEST_F(DisplayBoundTest, WorldRotationAndQuaternionsIgnoreTheParentsTurn) {
    auto q = Var("Q");
    q->SetqValue(engine::Transform::Euler({0, 90, 0}));
    engine::Object* parent = engine::CreateObject("Parent");
    parent->transform().SetLocalEulerAngles({0, 30, 0});
    // Inside this test the local variable hides the fixture's world() function.
    auto* world = Build<VPRotationSetQuaternion>("World", [&](VPRotationSetQuaternion& m) { m.varpod = q; }, parent);
    auto* local = Build<VPRotationSetQuaternion>("Local", [&](VPRotationSetQuaternion& m) { m.varpod = q; m.LocalCoordinates = true; }, parent);
    RunFrames(1);
    // The parent is turned by 30 degrees. Set in world space the object reads 90 regardless; set
    // in local space it reads 30 + 90 = 120.
    EXPECT_NEAR(world->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(local->transform().eulerAngles().y, 120.0f, 1e-3f);
    q->SetValue("0x0,0x0,0x0,0x0");
    // A w of 1 or -1 is the identity rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(world->transform().rotation().w), 1.0f, 1e-6f) << "a zero quaternion reads as no rotation";
}

TEST_F(DisplayBoundTest, MaterialTableOutsideItsRangeLeavesTheMaterial) {
    auto v = Var("Skin", "1");
    // Both renderers start with own, which is not in the table, so a lookup that did nothing would
    // show.
    auto a = std::make_shared<engine::Material>(), b = std::make_shared<engine::Material>(), own = std::make_shared<engine::Material>();
    engine::Object* root = Inactive("Ship");
    root->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(own);
    engine::Object* child = engine::CreateObject("Wing");
    child->SetParent(root, false);
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(own);
    auto* m = root->AddComponent<VPMaterialLookupTable>(v);
    // The index counts from 0, so "1" picks b, and AllChildRenderers extends that to the wing.
    m->MaterialTable = {a, b};
    m->AllChildRenderers = true;
    root->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(root->GetComponent<engine::MeshRenderer>()->sharedMaterial(), b);
    EXPECT_EQ(child->GetComponent<engine::MeshRenderer>()->sharedMaterial(), b);
    // One past the end and one before the start of a table of two. The material must stay b, and
    // the log must name the object, the component and the index.
    for (const char* outside : {"2", "-1"}) {
        // Only one stderr capture may be open at a time, so it is closed again within each pass.
        CaptureStderr();
        v->SetValue(outside);
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(root->GetComponent<engine::MeshRenderer>()->sharedMaterial(), b) << outside;
        EXPECT_NE(log.find("Ship.VPMaterialLookupTable: index " + std::string(outside)), std::string::npos) << log;
    }
}

TEST_F(DisplayBoundTest, TextureOffsetAndScaleFollowTheirOwnVarpods) {
    auto offset = Var("Offset"), scale = Var("Scale");
    offset->Setv2Value({0.5f, 0.25f});
    engine::Object* o = Inactive("Screen");
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    o->AddComponent<VPRendererTextureControl>()->vpMainTextureOffset = offset;
    // Fetches the component added in the line above, so one instance holds both Varpods before the
    // activation.
    o->GetComponent<VPRendererTextureControl>()->vpMainTextureScale = scale;
    o->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(renderer->material()->textureOffset, glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(renderer->material()->textureScale, glm::vec2(0.0f)) << "a one-part text is the zero vector";
    scale->Setv2Value({2, 3});
    EXPECT_EQ(renderer->material()->textureScale, glm::vec2(2, 3));
}

// sources[0] sits on the root itself and the others on its children. The pointers own nothing and
// are valid only as long as the root's objects are.
struct AudioRig {
    engine::Object* root;
    std::vector<engine::AudioSource*> sources;
};

AudioRig MakeSources(int n, float volume = 1.0f) {
    AudioRig rig{engine::CreateObject("Speakers"), {}};
    // The rig is handed back inactive so that a test can add and configure bound components before
    // activating it.
    rig.root->SetActive(false);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.assign(44100, 1000);
    for (int k = 0; k < n; ++k) {
        engine::Object* o = k == 0 ? rig.root : engine::CreateObject("Speaker" + std::to_string(k));
        if (k > 0) o->SetParent(rig.root, false);
        auto* s = o->AddComponent<engine::AudioSource>();
        s->clip = clip;
        // Every source gets its own level, so scaling can be told from overwriting: two sources at
        // 0.4 have 0.4 and 0.8.
        s->volume = volume * static_cast<float>(k + 1);
        rig.sources.push_back(s);
    }
    return rig;
}

// Returns the indices of the playing sources and then stops them all, so each trigger is judged
// afresh. A second call in a row would return nothing.
std::vector<int> Playing(const AudioRig& rig) {
    std::vector<int> playing;
    for (size_t k = 0; k < rig.sources.size(); ++k)
        if (rig.sources[k]->isPlaying()) playing.push_back(static_cast<int>(k));
    for (engine::AudioSource* s : rig.sources) s->Stop();
    return playing;
}

TEST_F(DisplayBoundTest, AudioPlayStrategies) {
    auto v = Var("Play");
    {
        AudioRig rig = MakeSources(3);
        rig.root->AddComponent<VPAudioPlay>(v)->Strategy = VPAudioPlay::SEQUENCE;
        rig.root->SetActive(true);
        std::vector<int> order;
        // Four triggers for three sources show that the sequence wraps round to the first.
        for (int i = 0; i < 4; ++i) {
            v->Poke();
            for (int k : Playing(rig)) order.push_back(k);
        }
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
        engine::Destroy(rig.root);
    }
    {
        AudioRig rig = MakeSources(3);
        rig.root->AddComponent<VPAudioPlay>(v)->Strategy = VPAudioPlay::ALLATONCE;
        rig.root->SetActive(true);
        v->Poke();
        EXPECT_EQ(Playing(rig), (std::vector<int>{0, 1, 2}));
        engine::Destroy(rig.root);
    }
    for (auto strategy : {VPAudioPlay::SHUFFLE, VPAudioPlay::RANDOM}) {
        AudioRig rig = MakeSources(4);
        rig.root->AddComponent<VPAudioPlay>(v)->Strategy = strategy;
        rig.root->SetActive(true);
        // Counts how often each of the four sources was picked over 400 triggers.
        std::vector<int> counts(4, 0);
        for (int i = 0; i < 400; ++i) {
            v->Poke();
            const std::vector<int> p = Playing(rig);
            // Must be fatal, since the next line reads the first element.
            ASSERT_EQ(p.size(), 1u);
            counts[static_cast<size_t>(p[0])]++;
            // Every fourth trigger completes a round: after i = 3 each count must be 1, after i =
            // 7 it must be 2.
            if (strategy == VPAudioPlay::SHUFFLE && i % 4 == 3) {
                for (int c : counts) ASSERT_EQ(c, (i + 1) / 4) << "each round plays every source once";
            }
        }
        // Shuffle gives exactly 100 each. Even random picks average 100 with a spread of about 9,
        // so 60 leaves room for chance and still catches a source that is neglected.
        for (int c : counts) EXPECT_GT(c, 60) << strategy;
        engine::Destroy(rig.root);
    }
}

TEST_F(DisplayBoundTest, AudioSettingsScaleTheVolumesAtActivation) {
    auto v = Var("Level", "0.5f");
    // The sources start at 0.4 and 0.8, which 0.5 scales to 0.2 and 0.4.
    AudioRig rig = MakeSources(2, 0.4f);
    rig.root->AddComponent<VPAudioVolume>(v);
    rig.root->AddComponent<VPAudioPitch>(v);
    rig.root->AddComponent<VPAudioSetLoop>(Var("Loop", "1"));
    rig.root->SetActive(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(rig.sources[0]->volume, 0.2f);
    EXPECT_FLOAT_EQ(rig.sources[1]->volume, 0.4f);
    EXPECT_FLOAT_EQ(rig.sources[1]->pitch, 0.5f);
    EXPECT_TRUE(rig.sources[1]->loop);
    rig.root->SetActive(false);
    rig.root->SetActive(true);
    // At full level the second source must return to its own 0.8. Had the second activation taken
    // the scaled 0.4 as the base, it would stop there.
    v->SetfValue(1.0f);
    EXPECT_FLOAT_EQ(rig.sources[1]->volume, 0.8f) << "a second activation keeps the sources' own levels";
    rig.root->GetComponent<VPAudioVolume>()->DisregardInitialVolume = true;
    // With the initial volume disregarded the result is 0.3 itself and not 0.8 * 0.3 = 0.24.
    v->SetfValue(0.3f);
    EXPECT_FLOAT_EQ(rig.sources[1]->volume, 0.3f);
}

TEST_F(DisplayBoundTest, VolumeOverTimeFadesAtItsRates) {
    struct Case { float from, to, upRate, downRate; int frames; float expected; };
    // Frames count as sixtieths of a second. Fading down at 2 per second, 15 frames take off 0.5;
    // fading up at 1 per second, 30 frames add 0.5. A rate of 0 means a jump.
    const Case cases[] = {
        {1, 0, 0, 2, 15, 0.5f},   // a quarter second at 2 per second
        {1, 0, 0, 2, 30, 0.0f},   // gone in half a second
        {1, 0, 0, 2, 60, 0.0f},   // and stays there
        {0, 1, 0, 2, 1, 1.0f},    // no up rate: at once
        {0, 1, 1, 2, 30, 0.5f},
        {1, 0, 0, 0, 1, 0.0f},    // no down rate: at once
    };
    for (const Case& c : cases) {
        auto v = Var("Fade", "0");
        v->SetfValue(c.from);
        AudioRig rig = MakeSources(1, 0.5f);
        auto* fade = rig.root->AddComponent<VPAudioVolumeOverTime>(v);
        fade->FadeUpRate = c.upRate;
        fade->FadeDownRate = c.downRate;
        rig.root->SetActive(true);
        // The first frame runs the start, which takes the value over without fading; only the
        // later change is faded.
        RunFrames(1);
        EXPECT_FLOAT_EQ(rig.sources[0]->volume, 0.5f * c.from) << "start jumps to the value";
        v->SetfValue(c.to);
        RunFrames(c.frames);
        // current() is the fade level alone. The source's volume is that level times its own 0.5,
        // so a level of 0.5 gives 0.25.
        EXPECT_NEAR(fade->current(), c.expected, 1e-4f) << c.from << "->" << c.to << " after " << c.frames;
        EXPECT_NEAR(rig.sources[0]->volume, 0.5f * c.expected, 1e-4f);
        world().Clear();
    }
}

TEST_F(DisplayBoundTest, ParticlesEmitCountsAndScaleTheRate) {
    auto count = Var("Burst", "0"), rate = Var("Rate", "0.5f");
    engine::Object* o = Inactive("Sparks");
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    // Keeps the system from playing by itself, so the particles counted below come from the burst
    // member.
    ps->playOnAwake = false;
    ps->rateOverTime = 40.0f;
    o->AddComponent<VPPSEmitCount>(count);
    o->AddComponent<VPPSEmitOverTime>(rate);
    o->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 0) << "an event member does not emit by itself";
    EXPECT_FLOAT_EQ(ps->rateOverTime, 20.0f);
    // No frame runs between the checks from here on, so the count is exact. The negative number
    // must neither emit nor remove particles.
    count->SetiValue(7);
    EXPECT_EQ(ps->particleCount(), 7);
    count->SetiValue(-2);
    EXPECT_EQ(ps->particleCount(), 7);
    rate->SetfValue(2.0f);
    // 40 * 2 = 80. Scaling the already reduced 20 would give 40.
    EXPECT_FLOAT_EQ(ps->rateOverTime, 80.0f) << "the base rate is the one at start";
}

TEST_F(DisplayBoundTest, AnimatorControlSetsEachParameterType) {
    // The fields after the text are what each getter must return; those of the other types stay at
    // zero or false.
    struct Case { VPAnimatorPropertyType type; const char* text; float f; int i; bool b; bool trigger; };
    // The hexadecimal text holds the bits of a single-precision number, here 2.5. "3" shows that a
    // nonzero number counts as true, and a trigger is set by "1" but not by "0".
    const Case cases[] = {
        {VPAnimatorPropertyType::FLOAT, "0x40200000", 2.5f, 0, false, false},
        {VPAnimatorPropertyType::INT, "-4", 0, -4, false, false},
        {VPAnimatorPropertyType::BOOL, "3", 0, 0, true, false},
        {VPAnimatorPropertyType::TRIGGER, "1", 0, 0, false, true},
        {VPAnimatorPropertyType::TRIGGER, "0", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        auto v = Var("Anim");
        engine::Object* o = Inactive("Door");
        auto* animator = o->AddComponent<engine::Animator>();
        // The cast requires both enums to number their types alike.
        animator->AddParameter("p", static_cast<engine::AnimatorParameterType>(c.type));
        auto* control = o->AddComponent<VPAnimatorControl>(v);
        control->propertyType = c.type;
        control->propertyName = "p";
        o->SetActive(true);
        // Set after the activation, so the parameter is driven by the change notification.
        v->SetValue(c.text);
        EXPECT_EQ(animator->GetFloat("p"), c.f);
        EXPECT_EQ(animator->GetInteger("p"), c.i);
        EXPECT_EQ(animator->GetBool("p"), c.b);
        EXPECT_EQ(animator->IsTriggerSet("p"), c.trigger) << c.text;
        world().Clear();
    }
    auto v = Var("Anim");
    Build<VPAnimatorControl>("Odd", [&](VPAnimatorControl& m) {
        m.varpod = v;
        // 7 is meant to match none of the property types, so the control has to report it,
        // followed by the number.
        m.propertyType = static_cast<VPAnimatorPropertyType>(7);
        m.animator = m.GetObject()->AddComponent<engine::Animator>();
    });
    // Capturing starts after the build, so the message must come from the notification itself.
    CaptureStderr();
    v->Poke();
    EXPECT_NE(GetCapturedStderr().find(std::string(VPAnimatorControl::s_UnknownTypeError) + "7"), std::string::npos);
}

}  // namespace
