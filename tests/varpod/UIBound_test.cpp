/*
 * Checks the components that tie UI elements to Varpods in both directions: some show a value as
 * text, colour, sprite, fill or enabled state, others write one from clicks, toggles, sliders,
 * typing or keys. A typical test builds an element on an inactive object, adds and configures the
 * member, and then activates it, so that the first read sees the finished setup. After that it
 * changes the Varpod or operates the element, and compares the element, the stored value and the
 * number of notifications. Signals sent to the shared user intent Varpod are collected in one
 * list, which loops clear before they reuse it.
 */
#include "varpod/BoundFixture.h"

#include "engine/core/Object.h"
#include "engine/resources/Asset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "varpod/VPAbstractions.h"
#include "varpod/VPActivation.h"
#include "varpod/VPColorize.h"
#include "varpod/VPImage.h"
#include "varpod/VPTextDisplay.h"
#include "varpod/VPUserIntent.h"

#include <functional>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Adds to the shared fixture a builder for inactive UI elements and a running record of what the
// user intent Varpod announces.
class UIBoundTest : public BoundTest {
protected:
    // An inactive object with a UI element E, ready for a member.
    template <class E> E* Element(const std::string& name = "Element", engine::Object* parent = nullptr) {
        // The object stays inactive so that a test can still set the member's fields before
        // activation makes it read them.
        return Inactive(name, parent)->AddComponent<E>();
    }
    void SetUp() override {
        BoundTest::SetUp();
        // Subscribes before the test body runs. Otherwise signals sent ahead of the first
        // Intents() call would be lost.
        Intents();
    }
    // Every notification of VPM.UserIntent, as texts (of the current registry's, after a clear).
    std::vector<std::string>& Intents() {
        // Subscribes only if the current intent Varpod is not the one already listened to.
        // Repeated calls therefore add no second listener, which would record a signal twice, and
        // a replaced Varpod is picked up on the next call. Texts gathered earlier stay in the list
        // until a test clears it.
        const std::shared_ptr<Varpod> intent = VPM::UserIntent();
        if (listened_.lock() != intent) intent->OnChanged.Add(&intents_, [this](Varpod& v) { intents_.push_back(v.Value()); });
        listened_ = intent;
        return intents_;
    }
    std::vector<std::string> intents_;
    // Weak, so the fixture does not keep a discarded Varpod alive. Once that one is gone, lock()
    // gives null, which differs from the current Varpod and leads to a new subscription.
    std::weak_ptr<Varpod>    listened_;
};

// ---- text family ----

TEST_F(UIBoundTest, TextMembersShowTheirViewOfTheValue) {
    using Make = std::function<VPTextDisplay*(engine::Object*)>;
    // The maker hides the concrete member type, so one loop can drive the different displays
    // through their common base. An empty format shows the member's plain view of the value.
    struct Case { const char* what; Make make; const char* value; const char* format; const char* shown; };
    // An index outside these two strings gives an empty item, but the format is still applied,
    // which is why index 5 shows "<>" and not an empty text.
    auto byIndex = [](engine::Object* o) {
        auto* m = o->AddComponent<VPTextDisplayStringByIndex>();
        m->OutputStrings = {"zero", "one"};
        return m;
    };
    // Float values may be stored as their bit pattern in hex, so 0x40200000 reads as 2.5. In a
    // format, doubled braces give a literal brace, a width of 5 pads on the left and -5 on the
    // right, and D4 pads the digits without counting the sign, so -42 becomes -0042.
    const Case cases[] = {
        {"select, default table", [](engine::Object* o) { return o->AddComponent<VPTextSelectInt>(); }, "1", "", "Option 1"},
        {"select past the table", [](engine::Object* o) { return o->AddComponent<VPTextSelectInt>(); }, "2", "", ""},
        {"select before the table", [](engine::Object* o) { return o->AddComponent<VPTextSelectInt>(); }, "-1", "", ""},
        {"by index", byIndex, "0", "<{0}>", "<zero>"},
        {"by index outside", byIndex, "5", "<{0}>", "<>"},
        {"string", [](engine::Object* o) { return o->AddComponent<VPTextDisplayString>(); }, "abc", "", "abc"},
        {"string, braces", [](engine::Object* o) { return o->AddComponent<VPTextDisplayString>(); }, "abc", "{{{0}}} {0,5}|{0,-5}|", "{abc}   abc|abc  |"},
        {"string, unreadable items stay", [](engine::Object* o) { return o->AddComponent<VPTextDisplayString>(); }, "abc", "{1} {0 {0}", "{1} {0 abc"},
        {"int", [](engine::Object* o) { return o->AddComponent<VPTextDisplayInt>(); }, "42", "", "42"},
        {"int, unreadable", [](engine::Object* o) { return o->AddComponent<VPTextDisplayInt>(); }, "4x", "", "0"},
        {"int, padded", [](engine::Object* o) { return o->AddComponent<VPTextDisplayInt>(); }, "-42", "Score {0:D4}", "Score -0042"},
        {"int, hex", [](engine::Object* o) { return o->AddComponent<VPTextDisplayInt>(); }, "255", "{0:X4}", "00FF"},
        {"float", [](engine::Object* o) { return o->AddComponent<VPTextDisplayFloat>(); }, "0x40200000", "", "2.5"},
        {"float, tenth", [](engine::Object* o) { return o->AddComponent<VPTextDisplayFloat>(); }, "0x3DCCCCCD", "", "0.1"},
        {"float, fixed", [](engine::Object* o) { return o->AddComponent<VPTextDisplayFloat>(); }, "2.5f", "{0:F2} s", "2.50 s"},
    };
    for (const Case& c : cases) {
        auto v = Var("Shown", c.value);
        auto* text = Element<engine::ui::Text>();
        VPTextDisplay* member = c.make(text->GetObject());
        member->varpod = v;
        member->FormatString = c.format;
        text->GetObject()->SetActive(true);
        EXPECT_EQ(text->text(), c.shown) << c.what << " on activation";
        // Overwriting the text proves that the next check sees a fresh write. The value set
        // afterwards is the same as before, so this also relies on an equal value still notifying.
        text->SetText("stale");
        v->SetValue(c.value);
        EXPECT_EQ(text->text(), c.shown) << c.what << " on a change";
        world().Clear();
    }
}

TEST_F(UIBoundTest, FormattedTextFollowsBothVarpodsAndArraysOnlyTheirOwn) {
    auto value = Var("Value", "7"), format = Var("Format", "");
    auto* formatted = Element<engine::ui::Text>("Formatted");
    // The value Varpod goes in with AddComponent, while the formatting one is a field that has to
    // be set before activation.
    auto* m = formatted->GetObject()->AddComponent<VPTextDisplayStringFormatted>(value);
    m->formattingVarpod = format;
    formatted->GetObject()->SetActive(true);
    EXPECT_EQ(formatted->text(), "7") << "an empty format shows the plain value";
    format->SetValue("Wave {0}!");
    EXPECT_EQ(formatted->text(), "Wave 7!");
    value->SetValue("8");
    EXPECT_EQ(formatted->text(), "Wave 8!");

    auto list = Var("List", "a;b;c"), at = Var("At", "2");
    auto* fixed = Element<engine::ui::Text>("Fixed");
    // The list is split at semicolons and counted from zero, so index 1 of "a;b;c" is "b". The
    // second display takes its index from a Varpod instead, where 2 gives "c".
    fixed->GetObject()->AddComponent<VPTextDisplayStringArray>(list)->index = 1;
    auto* chosen = Element<engine::ui::Text>("Chosen");
    chosen->GetObject()->AddComponent<VPTextDisplayStringArray>(list)->indexVarpod = at;
    fixed->GetObject()->SetActive(true);
    chosen->GetObject()->SetActive(true);
    EXPECT_EQ(fixed->text(), "b");
    EXPECT_EQ(chosen->text(), "c");
    at->SetiValue(0);
    EXPECT_EQ(chosen->text(), "c") << "the index Varpod is not listened to";
    // A change of the list makes both displays read again, and only now does the index 0 set
    // earlier take effect.
    list->SetValue("x;y");
    EXPECT_EQ(chosen->text(), "x");
    EXPECT_EQ(fixed->text(), "y");
    at->SetiValue(9);
    // The poke notifies without changing the list, which is enough to make the display read its
    // index again. 9 lies past the two items, so the text becomes empty.
    list->Poke();
    EXPECT_EQ(chosen->text(), "");
}

TEST_F(UIBoundTest, AbstractionsWithoutTheirElementLogAndGiveTheirDefaults) {
    engine::Object* bare = Inactive("Bare");
    // A toggle is neither text, colourable nor skinnable, so the calls below take the path for a
    // missing element.
    bare->AddComponent<engine::ui::Toggle>();
    auto* text = VPTextAbstraction::Attach(*bare->AddComponent<VPTextDisplayString>());
    EXPECT_EQ(VPTextAbstraction::Attach(*bare->GetComponent<VPTextDisplayString>()), text) << "one text abstraction per object";
    auto* colour = VPColorableAbstraction::Attach(*text);
    auto* skin = VPSkinnableAbstraction::Attach(*text);
    CaptureStderr();
    // The setters log and do nothing. The getters log too, but must still return something: an
    // empty text and magenta.
    text->SetText("x");
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(colour->GetColor(), VPColorableAbstraction::Magenta);
    colour->SetColor({1, 1, 1, 1});
    skin->SetSprite(nullptr);
    const std::string log = GetCapturedStderr();
    for (const char* line : {"Bare.VPTextAbstraction.SetText(): no suitable text object found.",
                             "Bare.VPTextAbstraction.GetText(): no suitable text object found.",
                             "Bare.VPColorableAbstraction.GetColor(): no suitable colorable object found.",
                             "Bare.VPColorableAbstraction.SetColor(): no suitable colorable object found.",
                             "Bare.VPSkinnableAbstraction.SetSprite(): no suitable skinnable object found."})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    engine::Destroy(bare);
    CaptureStderr();
    text->SetText("gone");
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(GetCapturedStderr(), "") << "an abstraction whose object is gone stays quiet";
}

// ---- colour family ----

TEST_F(UIBoundTest, ColourMembersColourTextAndImage) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // Halfway between red and blue this gives (0.5, 0, 0.5, 1), the colour the gradient row
    // expects for 0.5.
    engine::Gradient redToBlue({{red, 0.0f}, {blue, 1.0f}});
    using Make = std::function<void(engine::Object*, std::shared_ptr<Varpod>)>;
    struct Case { const char* what; const char* value; Make make; glm::vec4 expected; };
    // 0x3F800000 is 1.0 as float bits, so the first row reads as red. A text that is no colour
    // gives magenta, which stands out, while an index outside the table leaves the elements as
    // they were.
    const Case cases[] = {
        {"set colour", "0x3F800000,0x0,0x0", [](engine::Object* o, auto v) { o->AddComponent<VPColorizeSetColor>(v); }, red},
        {"set colour, unreadable", "red", [](engine::Object* o, auto v) { o->AddComponent<VPColorizeSetColor>(v); }, VPColorableAbstraction::Magenta},
        {"set alpha", "0.25f", [](engine::Object* o, auto v) { o->AddComponent<VPColorizeSetAlpha>(v); }, {0.5f, 0.5f, 0.5f, 0.25f}},
        {"gradient", "0.5f", [&](engine::Object* o, auto v) { o->AddComponent<VPColorizeLookupGradient>(v)->ColorLookup = redToBlue; }, {0.5f, 0, 0.5f, 1}},
        {"table", "2", [&](engine::Object* o, auto v) { o->AddComponent<VPColorizeLookupTable>(v)->ColorTable = {red, green, blue}; }, blue},
        {"table, outside", "3", [&](engine::Object* o, auto v) { o->AddComponent<VPColorizeLookupTable>(v)->ColorTable = {red, green, blue}; }, {0.5f, 0.5f, 0.5f, 1}},
        {"match", "4", [&](engine::Object* o, auto v) {
             // In match mode the value is compared, not used as an index: a value equal to
             // IndexValueToMatch picks the second entry. Here 4 equals 4 and gives green, although
             // the table has no entry 4.
             auto* m = o->AddComponent<VPColorizeLookupTable>(v);
             m->ColorTable = {red, green};
             m->MatchIndexValue = true;
             m->IndexValueToMatch = 4;
         }, green},
    };
    for (const Case& c : cases) {
        auto v = Var("Colour", c.value);
        engine::Object* o = Inactive("Label");
        auto* text = o->AddComponent<engine::ui::Text>();
        auto* image = o->AddComponent<engine::ui::Image>();
        // Grey is a start colour that no table or gradient here produces, so an untouched element
        // can be told from a coloured one. It also shows that setting alpha keeps the other three
        // components.
        text->SetColor({0.5f, 0.5f, 0.5f, 1});
        image->SetColor({0.5f, 0.5f, 0.5f, 1});
        c.make(o, v);
        // Some rows may log about their value. The output is captured and dropped, since this test
        // judges colours.
        CaptureStderr();
        o->SetActive(true);
        GetCapturedStderr();
        EXPECT_EQ(text->color(), c.expected) << c.what;
        EXPECT_EQ(image->color(), c.expected) << c.what;
        // A second activation must find the abstraction that is already on the object. Adding
        // another one would pile them up with each off and on.
        o->SetActive(false);
        o->SetActive(true);
        EXPECT_EQ(o->GetComponents<VPColorableAbstraction>().size(), 1u) << c.what << ": reactivation adds no abstraction";
        world().Clear();
    }
}

TEST_F(UIBoundTest, MatchingTheSiblingIndexMarksTheOneCellAtTheValue) {
    auto v = Var("Cursor", "2");
    engine::Object* grid = engine::CreateObject("Grid");
    std::vector<engine::ui::Image*> cells;
    for (int k = 0; k < 4; ++k) {
        // The cells are created in order under one parent, so cell k also has sibling index k.
        auto* cell = Element<engine::ui::Image>("Cell" + std::to_string(k), grid);
        auto* m = cell->GetObject()->AddComponent<VPColorizeLookupTable>(v);
        // The red component tells the entries apart: 1 marks the matching cell and 0.2 the others.
        m->ColorTable = {{0.2f, 0.2f, 0.2f, 1}, {1, 1, 0.5f, 1}};
        m->MatchIndexValue = true;
        m->UseSiblingIndex = true;
        cell->GetObject()->SetActive(true);
        cells.push_back(cell);
    }
    // 2 and 0 move the mark from one cell to another, so the old cell has to lose it. 7 is beyond
    // the four cells and leaves none marked.
    for (int value : {2, 0, 7}) {
        v->SetiValue(value);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(cells[static_cast<size_t>(k)]->color().r == 1.0f, k == value) << value << " cell " << k;
    }
}

TEST_F(UIBoundTest, ImageColourMembersColourTheImageAlone) {
    auto i = Var("Index", "1"), f = Var("Level", "1.0f");
    auto* byInt = Element<engine::ui::Image>("ByInt");
    // The black text beside the image is there to stay black. The colorize members would colour it
    // as well, but this one may touch the image alone.
    byInt->GetObject()->AddComponent<engine::ui::Text>()->SetColor({0, 0, 0, 1});
    byInt->GetObject()->AddComponent<VPImageColorGetInt>(i);
    auto* byFloat = Element<engine::ui::Image>("ByFloat");
    byFloat->GetObject()->AddComponent<VPImageColorGetFloat>(f)->ColorLookup = engine::Gradient({{{0, 0, 0, 1}, 0}, {{1, 1, 1, 1}, 1}});
    byInt->GetObject()->SetActive(true);
    byFloat->GetObject()->SetActive(true);
    EXPECT_EQ(byInt->color(), glm::vec4(0, 1, 0, 1)) << "the default table: white, green";
    EXPECT_EQ(byInt->GetObject()->GetComponent<engine::ui::Text>()->color(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(byFloat->color(), glm::vec4(1)) << "white until it starts";
    RunFrames(1);
    EXPECT_EQ(byFloat->color(), glm::vec4(1, 1, 1, 1));
    // Level 0 takes the black end of the gradient, and the image follows at once, without another
    // frame.
    f->SetfValue(0.0f);
    EXPECT_EQ(byFloat->color(), glm::vec4(0, 0, 0, 1));
    i->SetiValue(0);
    EXPECT_EQ(byInt->color(), glm::vec4(1));
}

// ---- image family ----

TEST_F(UIBoundTest, FillAmountIsTheValueOverItsFulls) {
    // The fill is the value divided by Full and then by the full Varpod, capped at 1. The pattern
    // 0x40000000 is 2.0, so 50 / 100 / 2 gives 0.25. A divisor of zero or less is skipped: 0.75
    // with a Full of 0 stays 0.75, and a Varpod holding 0 or -1 leaves 50 / 100 at 0.5. 300 / 100
    // would be 3 and is held at 1.
    struct Case { float value; float full; const char* varpodFull; float fill; };
    for (const Case c : {Case{50, 100, nullptr, 0.5f}, Case{0.75f, 0, nullptr, 0.75f}, Case{50, 100, "0x40000000", 0.25f},
                         Case{50, 100, "0x0", 0.5f}, Case{50, 100, "-1", 0.5f}, Case{300, 100, nullptr, 1.0f}}) {
        auto v = Var("Fuel"), full = Var("Full", c.varpodFull ? c.varpodFull : "");
        v->SetfValue(c.value);
        auto* image = Element<engine::ui::Image>();
        auto* m = image->GetObject()->AddComponent<VPImageSetFilled>(v);
        m->Full = c.full;
        if (c.varpodFull) m->varpodFull = full;
        image->GetObject()->SetActive(true);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.fill) << c.value << " / " << c.full << " / " << (c.varpodFull ? c.varpodFull : "-");
        // The capped row has no full Varpod, so the rows that get here expect 50 / 100 / 4 =
        // 0.125. For the rows that began with 0 or -1 this also shows that a divisor once skipped
        // counts as soon as it is positive.
        if (c.varpodFull && c.fill < 1.0f) {
            full->SetfValue(4.0f);
            EXPECT_FLOAT_EQ(image->fillAmount(), c.value / c.full / 4.0f) << "it listens to the full Varpod too";
        }
        world().Clear();
    }
}

TEST_F(UIBoundTest, AGaugeMadeByCodeWithItsVarpodFollowsIt) {
    auto v = Var("Shields", "0x3F000000");
    engine::Object* gauge = engine::CreateObject("Gauge");
    auto* image = gauge->AddComponent<engine::ui::Image>();
    // This object is already active, so no later activation will trigger the first read. The
    // member must pick up its Varpod while it is being added, as the fill is checked before any
    // frame runs; the stored bits are 0.5.
    gauge->AddComponent<VPImageSetFilled>(v);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    v->SetfValue(0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
}

TEST_F(UIBoundTest, SpritesComeFromTheTableAndMissingOnesHideTheImage) {
    auto texture = engine::Texture::Blank("t", 4, 4);
    auto a = engine::ui::Sprite::Whole(texture), b = engine::ui::Sprite::Whole(texture);
    auto v = Var("Look", "1");
    auto* image = Element<engine::ui::Image>();
    image->GetObject()->AddComponent<VPImageSelectInt>(v)->SpriteTable = {a, b};
    image->GetObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(image->sprite(), b);
    CaptureStderr();
    // 2 is one past the end of the two-entry table. The capture keeps whatever the member logs
    // about it out of the test output.
    v->SetiValue(2);
    GetCapturedStderr();
    EXPECT_EQ(image->sprite(), b) << "outside the table the sprite stays";

    auto* skin = VPSkinnableAbstraction::Attach(*image);
    // The texture is wrapped in a sprite with its pivot in the centre. A null texture disables the
    // image instead of leaving it to draw without one.
    skin->SetTexture2D(texture);
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->texture, texture);
    EXPECT_EQ(image->sprite()->pivot, glm::vec2(0.5f));
    EXPECT_TRUE(image->enabled());
    skin->SetTexture2D(nullptr);
    EXPECT_FALSE(image->enabled());
}

// ---- UI activation ----

TEST_F(UIBoundTest, ElementsAndButtonsFollowTheBoolean) {
    // A text that is no boolean, such as "abc", reads as false, so inverting it switches the
    // elements on.
    struct Case { const char* value; bool inverted; bool on; };
    for (const Case c : {Case{"1", false, true}, Case{"0", false, false}, Case{"1", true, false}, Case{"abc", true, true}}) {
        auto v = Var("On", c.value);
        engine::Object* o = Inactive("Panel");
        auto* image = o->AddComponent<engine::ui::Image>();
        auto* text = o->AddComponent<engine::ui::Text>();
        auto* button = o->AddComponent<engine::ui::Button>();
        // Both members get the same inversion, so image, text and button have to agree on one
        // expected state.
        o->AddComponent<VPUIElementEnabled>(v)->Inverted = c.inverted;
        o->AddComponent<VPButtonSetInteractable>(v)->Inverted = c.inverted;
        o->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(image->enabled(), c.on) << c.value << c.inverted;
        EXPECT_EQ(text->enabled(), c.on);
        EXPECT_EQ(button->enabled(), c.on);
        // The members switch their neighbours off but must stay enabled themselves.
        EXPECT_TRUE(o->GetComponent<VPButtonSetInteractable>()->enabled());
        v->SetbValue(!v->bValue());
        EXPECT_EQ(image->enabled(), !c.on) << "re-enabled too";
        world().Clear();
    }
    CaptureStderr();
    // With no element beside it, the member names itself and its object in the log, so the
    // misplaced component can be found.
    Build<VPUIElementEnabled>("Nothing", [&](VPUIElementEnabled& m) { m.varpod = Var("On"); });
    EXPECT_NE(GetCapturedStderr().find("VPUIElementEnabled: no button, text or image element on 'Nothing'"), std::string::npos);
}

TEST_F(UIBoundTest, AnUninteractableButtonDoesNotSignal) {
    auto v = Var("Allowed", "0");
    auto* button = Element<engine::ui::Button>("ButtonPlay");
    button->GetObject()->AddComponent<VPButtonSetInteractable>(v);
    button->GetObject()->AddComponent<VPUserIntentButton>();
    button->GetObject()->SetActive(true);
    RunFrames(1);
    button->Press();
    EXPECT_TRUE(Intents().empty());
    // The member reacts to the change itself, so the very next press signals without a frame in
    // between. ValueToSet was left alone, and the object's name is sent.
    v->SetbValue(true);
    button->Press();
    EXPECT_EQ(Intents(), (std::vector<std::string>{"ButtonPlay"}));
}

// ---- user intent ----

TEST_F(UIBoundTest, ButtonsSignalTheirTextOnEveryClick) {
    // An empty ValueToSet means the object's name is sent. With a target of its own the button no
    // longer signals the shared intent Varpod, so that row expects to hear nothing there.
    struct Case { const char* valueToSet; bool ownTarget; std::vector<std::string> heard; };
    auto own = Var("Target");
    for (const Case& c : {Case{"", false, {"ButtonPlay", "ButtonPlay"}}, Case{"1x1_Button", false, {"1x1_Button", "1x1_Button"}},
                          Case{"", true, {}}}) {
        Intents().clear();
        // This Varpod lives through all rounds and its count is not cleared, hence the baseline.
        const int before = Notified("Target");
        auto* button = Element<engine::ui::Button>("ButtonPlay");
        auto* m = button->GetObject()->AddComponent<VPUserIntentButton>();
        m->ValueToSet = c.valueToSet;
        if (c.ownTarget) m->vpUI = own;
        button->GetObject()->SetActive(true);
        button->Press();
        // The second press sends the same text again and must be heard again: a click is an event,
        // even when the value does not change.
        button->Press();
        EXPECT_EQ(Intents(), c.heard) << c.valueToSet;
        if (c.ownTarget) {
            EXPECT_EQ(Notified("Target") - before, 2);
            EXPECT_EQ(own->Value(), "ButtonPlay");
        }
        button->GetObject()->SetActive(false);
        EXPECT_EQ(button->onClick.size(), 0u) << "its click listener leaves with it";
        world().Clear();
    }
}

// The count goes up by one and returns to 0 when it reaches the limit: with 3 it runs 1, 2, 0, 1.
// A limit of 0 or less means no wrapping, and a limit of 1 holds it at 0. A limit Varpod takes
// precedence over the number, so "2" beside 3 gives 1, 0, 1, 0.
TEST_F(UIBoundTest, IncrementCyclesBelowItsLimit) {
    struct Case { int limit; const char* limitVarpod; std::vector<int> seen; };
    for (const Case& c : {Case{3, nullptr, {1, 2, 0, 1}}, Case{0, nullptr, {1, 2, 3, 4}}, Case{-1, nullptr, {1, 2, 3, 4}},
                          Case{3, "2", {1, 0, 1, 0}}, Case{1, nullptr, {0, 0, 0, 0}}}) {
        auto v = Var("Count", "0"), limit = Var("Limit", c.limitVarpod ? c.limitVarpod : "");
        auto* button = Element<engine::ui::Button>();
        auto* m = button->GetObject()->AddComponent<VPButtonIncrement>(v);
        m->LimitValue = c.limit;
        if (c.limitVarpod) m->vpLimitValue = limit;
        button->GetObject()->SetActive(true);
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            button->Press();
            seen.push_back(v->iValue());
        }
        EXPECT_EQ(seen, c.seen) << c.limit;
        world().Clear();
    }
}

TEST_F(UIBoundTest, ToggleMembersFollowAndSignalWithoutEcho) {
    auto v = Var("Sound", "1");
    auto* toggle = Element<engine::ui::Toggle>("ToggleSound");
    toggle->GetObject()->AddComponent<VPUserIntentToggle>(v);
    // Two members share this toggle: the first keeps the Varpod in step with it, the second only
    // signals the intent Varpod. Their effects are therefore counted separately, by Notified and
    // by Intents().
    auto* set = toggle->GetObject()->AddComponent<VPUserIntentToggleSet>();
    set->SignalOnFalse = true;
    set->ValueToSet = "";
    toggle->GetObject()->SetActive(true);
    EXPECT_TRUE(toggle->isOn()) << "the toggle takes bValue on activation";
    EXPECT_EQ(Notified("Sound"), 0) << "and writes nothing back";
    toggle->SetIsOn(false);
    EXPECT_EQ(v->Value(), "0");
    EXPECT_EQ(Notified("Sound"), 1) << "one write, no echo";
    EXPECT_EQ(Intents(), (std::vector<std::string>{"ToggleSound"}));
    // This notification is the second. It turns the toggle on, whose report writes the same value
    // back as the third. The toggle is then already on, so it reports nothing more and the loop
    // ends.
    v->SetbValue(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(Notified("Sound"), 3) << "the toggle's report writes the same value back once, then it ends";
    // Three signals have gone out by the end: the first switch off, the switch on made through the
    // Varpod, and the switch off below. The last switch on is silent because of this flag.
    set->SignalOnTrue = false;
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(Intents(), (std::vector<std::string>{"ToggleSound", "ToggleSound", "ToggleSound"}));
}

TEST_F(UIBoundTest, SliderWritesIntegersTowardZeroOrFloats) {
    struct Case { bool integers; float moved; const char* written; float shown; };
    // Integers are cut toward zero, not rounded down: 2.7 gives 2 and -1.5 gives -1. Without
    // ForceIntegers the value is stored as float bits, so 2.5 becomes 0x40200000.
    for (const Case c : {Case{true, 2.7f, "2", 2.0f}, Case{true, -1.5f, "-1", -1.0f}, Case{false, 2.5f, "0x40200000", 2.5f}}) {
        auto v = Var("Level", "3");
        auto* slider = Element<engine::ui::Slider>();
        // The range is set before activation so that the starting 3 and the moves to 2.7 and -1.5
        // lie inside it and are not clamped.
        slider->minValue = -5;
        slider->maxValue = 5;
        slider->GetObject()->AddComponent<VPUserIntentSlider>(v)->ForceIntegers = c.integers;
        slider->GetObject()->SetActive(true);
        EXPECT_FLOAT_EQ(slider->value(), 3.0f) << "the slider takes the Varpod on activation";
        slider->SetValue(c.moved);
        EXPECT_EQ(v->Value(), c.written) << c.moved;
        EXPECT_FLOAT_EQ(slider->value(), c.shown) << "the slider follows what was written";
        // The count has run since the round began, so it covers the activation and the move
        // together. A slider and Varpod that kept answering each other would push it past 2.
        EXPECT_LE(Notified("Level"), 2) << "the exchange ends";
        world().Clear();
        notified_.clear();
    }
}

TEST_F(UIBoundTest, InputFieldWritesThePayloadAndSignalsAtTheEnd) {
    struct Case { bool payloadAsSignal; const char* signal; };
    for (const Case c : {Case{false, "NameField"}, Case{true, "Ann"}}) {
        Intents().clear();
        auto payload = Var("Name", "Bo");
        auto* field = Element<engine::ui::InputField>("NameField");
        auto* m = field->GetObject()->AddComponent<VPUserIntentInputField>();
        m->varpodPayload = payload;
        // Chooses what the end of an edit signals: the typed text or the object's name. The
        // payload Varpod receives the text either way.
        m->SignalPayloadInsteadOfName = c.payloadAsSignal;
        field->GetObject()->SetActive(true);
        EXPECT_EQ(field->text(), "Bo");
        EXPECT_EQ(Notified("Name"), 1) << "setting the field writes the same text back once";
        field->SetText("Ann");
        EXPECT_EQ(payload->Value(), "Ann");
        EXPECT_TRUE(Intents().empty()) << "edits do not signal";
        // Activating and then deactivating the field stands for a finished edit, the one moment at
        // which it signals.
        field->ActivateInputField();
        field->DeactivateInputField();
        EXPECT_EQ(Intents(), (std::vector<std::string>{c.signal}));
        payload->SetValue("Cy");
        EXPECT_EQ(field->text(), "Cy");
        world().Clear();
        notified_.clear();
    }
}

TEST_F(UIBoundTest, ProxiesClickTheirButtonOnTheWatchedText) {
    auto* button = Element<engine::ui::Button>("ButtonPlay");
    int clicks = 0;
    // Counts clicks on the button itself, whatever caused them, independently of the two members
    // added below.
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });
    button->GetObject()->AddComponent<VPUserIntentButton>();  // signals "ButtonPlay" itself
    button->GetObject()->AddComponent<VPButtonProxy>()->ValueToWatchFor = "ButtonPlay";
    button->GetObject()->SetActive(true);
    VPM::UserIntent()->SetValue("Other");
    EXPECT_EQ(clicks, 0);
    // The proxy sees the text and clicks the button, whose intent member then sets the same text
    // again while the first notification is still being handled. If the proxy answered that one
    // too, the click would trigger itself without end.
    VPM::UserIntent()->SetValue("ButtonPlay");
    EXPECT_EQ(clicks, 1) << "its own signal of the same text does not click again";
    button->GetObject()->SetActive(false);
    // An inactive proxy no longer listens, so even the watched text leaves the count at 1.
    VPM::UserIntent()->SetValue("ButtonPlay");
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIBoundTest, KeyboardMembersWriteKeyNamesOrPressTheButton) {
    auto v = Var("Keys");
    // KeysToTrack keeps its default list here; the cases below rely on it holding Return ahead of
    // Space.
    auto* plain = Build<VPUserIntentKeyboard>("Keys", [&](VPUserIntentKeyboard& k) { k.varpod = v; });
    EXPECT_FALSE(plain->InvokeButtonOnClick) << "no button beside it";
    auto* button = Element<engine::ui::Button>("ButtonGo");
    int clicks = 0;
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });
    auto* pressing = button->GetObject()->AddComponent<VPUserIntentKeyboard>();
    EXPECT_TRUE(pressing->InvokeButtonOnClick) << "added beside a button";
    // Tracking G alone keeps this member from reacting to the Return and Space presses meant for
    // the other one.
    pressing->KeysToTrack = {engine::KeyCode::G};
    button->GetObject()->SetActive(true);

    struct Case { std::vector<engine::KeyCode> held; const char* output; bool objectName; const char* written; };
    const Case cases[] = {
        {{engine::KeyCode::Space}, "", false, "Space"},
        {{engine::KeyCode::Return, engine::KeyCode::Space}, "", false, "Return"},  // one key a frame, in list order
        {{engine::KeyCode::Return}, "Confirm", false, "Confirm"},
        {{engine::KeyCode::Return}, "Confirm", true, "Keys"},
    };
    for (const Case& c : cases) {
        // An empty Output writes the name of the key. A set Output replaces that name, and
        // SendObjectName overrides both, so the last row writes "Keys", the name of the object.
        plain->Output = c.output;
        plain->SendObjectName = c.objectName;
        const int before = Notified("Keys");
        for (engine::KeyCode key : c.held) Hold(key, 3);
        // Four frames cover the three held ones and the release, so a second write from holding or
        // letting go would show up in the count.
        RunFrames(4);
        EXPECT_EQ(Notified("Keys") - before, 1) << c.written << ": DOWN acts once per press";
        EXPECT_EQ(v->Value(), c.written);
    }
    Press(engine::KeyCode::G);
    RunFrames(2);
    EXPECT_EQ(clicks, 1);

    plain->Activity = VPUserIntentKeyboard::HOLD;
    // This baseline serves both the HOLD and the UP checks, so the counts below add up: three from
    // holding, then one from the release.
    const int before = Notified("Keys");
    Hold(engine::KeyCode::Space, 3);
    RunFrames(4);
    EXPECT_EQ(Notified("Keys") - before, 3) << "HOLD acts every frame";
    plain->Activity = VPUserIntentKeyboard::UP;
    Hold(engine::KeyCode::Space, 3);
    // The key is still down in these three frames, so UP adds nothing. The release falls in the
    // fourth.
    RunFrames(3);
    EXPECT_EQ(Notified("Keys") - before, 3);
    RunFrames(1);
    EXPECT_EQ(Notified("Keys") - before, 4) << "UP acts on the release";
}

TEST_F(UIBoundTest, UpDownWritesOnlyChanges) {
    auto v = Var("Axis", "0x0");
    Build<VPUserIntentKeyUpDown>("Axis", [&](VPUserIntentKeyUpDown& k) { k.varpod = v; });
    // With both keys down the result is -1, not a sum of 0. The two held frames give one write,
    // because the value is written only when it differs from the last.
    Hold(engine::KeyCode::UpArrow, 2);
    Hold(engine::KeyCode::DownArrow, 2);
    RunFrames(2);
    EXPECT_FLOAT_EQ(v->fValue(), -1.0f) << "negative wins";
    EXPECT_EQ(Notified("Axis"), 1);
    RunFrames(5);
    EXPECT_FLOAT_EQ(v->fValue(), 0.0f);
    EXPECT_EQ(Notified("Axis"), 2) << "released: 0 once, then nothing";
    // Up alone gives 1, which also shows that the idle frames before it left the member working.
    Hold(engine::KeyCode::UpArrow, 2);
    RunFrames(2);
    EXPECT_FLOAT_EQ(v->fValue(), 1.0f);
}

}  // namespace
