/*
 * Checks a Varpod by itself, without an engine or a manager, together with the number formats it
 * stores. A Varpod keeps one optional text: the typed setters write into it and the typed views
 * parse it again on each read, so many tests are tables of texts and expected readings. The others
 * follow a change as it calls the lasting listeners, then the once-only ones, and finally sets the
 * static VPM::dirty if the Varpod is saved. Arrays live in the same text, split at semicolons.
 */
#include "varpod/VPM.h"
#include "varpod/Varpod.h"
#include "varpod/VarpodFormatting.h"
#include "varpod/ShippedVarpods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Comparing bits rather than values matters for the round trips: a NaN never equals itself, and
// -0.0 equals 0.0 although their bits differ.
uint32_t BitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

uint64_t BitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// A Varpod holding `text`, with a listener that counts notifications.
struct Probe {
    Varpod varpod;
    int    notified = 0;
    explicit Probe(std::optional<std::string> text, bool saved = false) {
        // Text and flag are set directly on the fields, not through a setter, so that the count
        // starts at 0 and VPM::dirty stays untouched.
        varpod.TheData = std::move(text);
        varpod.Save = saved;
        // The listener keeps the address of this Probe, so a Probe must stay where it was
        // constructed.
        varpod.OnChanged.Add(this, [this](Varpod&) { ++notified; });
    }
};

TEST(VarpodFormattingTest, WritersGiveTheBitPatternInUpperCaseHex) {
    EXPECT_EQ(VarpodFormatting::FloatToHexString(1.0f), "0x3F800000");
    EXPECT_EQ(VarpodFormatting::FloatToHexString(0.5f), "0x3F000000");
    // The sign is the top bit: 2.0f is 0x40000000, and with that bit set it becomes 0xC0000000.
    EXPECT_EQ(VarpodFormatting::FloatToHexString(-2.0f), "0xC0000000");
    EXPECT_EQ(VarpodFormatting::FloatToHexString(0.1f), "0x3DCCCCCD");
    EXPECT_EQ(VarpodFormatting::DoubleToHexString(1.0), "0x3FF0000000000000");
}

TEST(VarpodFormattingTest, EveryValueRoundTripsBitIdentically) {
    // These are values that a decimal text or a careless conversion could lose: a rounded
    // fraction, negative zero, the smallest denormal, the largest finite value, infinity and NaN.
    const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float f : floats)
        EXPECT_EQ(BitsOf(VarpodFormatting::FloatFromHexString(VarpodFormatting::FloatToHexString(f))), BitsOf(f)) << f;
    const double doubles[] = {0.1, -0.0, std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::max()};
    for (double d : doubles)
        EXPECT_EQ(BitsOf(VarpodFormatting::DoubleFromHexString(VarpodFormatting::DoubleToHexString(d))), BitsOf(d)) << d;
}

TEST(VarpodFormattingTest, FloatReaderAcceptsHexAndDecimalAndWarnsOnceOtherwise) {
    struct Case {
        std::optional<std::string> text;
        float value;
        bool  warns;
    };
    // 0x40200000 has exponent 128 and a fraction of 0.25, so it reads as 1.25 * 2 = 2.5. A decimal
    // may end in d, f or df where the table shows it, but not in ff. The hex prefix needs a small
    // x, and nine digits such as 0x1FFFFFFFF no longer fit 32 bits. No text and empty text give 0
    // without a warning; text that cannot be read gives 0 with one.
    const Case cases[] = {
        {std::nullopt, 0.0f, false}, {"", 0.0f, false},           {"0x40200000", 2.5f, false},
        {"0x3f800000", 1.0f, false}, {"0xC0000000", -2.0f, false}, {"2.5f", 2.5f, false},
        {"2.5", 2.5f, false},        {"2.5df", 2.5f, false},       {" -3.25 ", -3.25f, false},
        {"abc", 0.0f, true},         {"0x", 0.0f, true},           {"0x1FFFFFFFF", 0.0f, true},
        {"0xZZ", 0.0f, true},        {"0X3F800000", 0.0f, true},   {"2.5ff", 0.0f, true},
        {"1,5", 0.0f, true},
    };
    for (const Case& c : cases) {
        CaptureStderr();
        const float value = VarpodFormatting::FloatFromHexString(c.text);
        const std::string log = GetCapturedStderr();
        const std::string shown = c.text.value_or("<none>");
        EXPECT_EQ(value, c.value) << shown;
        // Counting the warning, not just finding it, catches a reader that warns once for the
        // failed hex attempt and again for the decimal one.
        EXPECT_EQ(CountOf(log, VarpodFormatting::s_FloatWarning), c.warns ? 1 : 0) << shown;
    }
}

TEST(VarpodFormattingTest, DoubleReaderTakesSixteenHexDigitsOrADecimal) {
    struct Case {
        std::string text;
        double value;
        bool   warns;
    };
    // Seventeen hex digits are one too many for 64 bits, so that text gives 0 and a warning
    // instead of a cut-off value.
    const Case cases[] = {
        {"0x3FF0000000000000", 1.0, false}, {"1.5d", 1.5, false}, {"-4", -4.0, false},
        {"0x10000000000000000", 0.0, true}, {"zz", 0.0, true},
    };
    for (const Case& c : cases) {
        CaptureStderr();
        EXPECT_EQ(VarpodFormatting::DoubleFromHexString(c.text), c.value) << c.text;
        EXPECT_EQ(CountOf(GetCapturedStderr(), VarpodFormatting::s_DoubleWarning), c.warns ? 1 : 0) << c.text;
    }
}

TEST(VarpodTest, IntegerAndBooleanViewsParseTheTextOnEveryRead) {
    struct Case {
        std::string text;
        int  i;
        bool b;
    };
    // The boolean view follows the integer one: anything that does not read as a whole number is 0
    // and therefore false, even "true". 2147483648 is one above the largest 32-bit int and gives 0
    // too, rather than wrapping.
    const Case cases[] = {{"42", 42, true},  {"-7", -7, true},   {"05", 5, true},         {" 7 ", 7, true},
                          {"0", 0, false},   {"", 0, false},     {"abc", 0, false},       {"true", 0, false},
                          {"5.0", 0, false}, {"0x10", 0, false}, {"2147483648", 0, false}};
    for (const Case& c : cases) {
        Varpod v;
        v.TheData = c.text;
        EXPECT_EQ(v.iValue(), c.i) << c.text;
        EXPECT_EQ(v.bValue(), c.b) << c.text;
    }
}

TEST(VarpodTest, UnreadableTextGivesTheNeutralValueOfEachView) {
    Varpod v;
    v.TheData = "abc";
    CaptureStderr();
    EXPECT_EQ(v.fValue(), 0.0f);
    EXPECT_EQ(CountOf(GetCapturedStderr(), VarpodFormatting::s_FloatWarning), 1);

    v.TheData = "0x3F800000";  // one part where two are needed
    // A vector with too few parts is neutral as a whole; the one readable part does not end up in
    // x.
    EXPECT_EQ(v.v2Value(), glm::vec2(0.0f));
    v.TheData = "";
    // The neutral color is opaque magenta, not black, and the neutral rotation is the identity,
    // with w = 1 first in the glm constructor.
    EXPECT_EQ(v.colorValue(), glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(v.qValue(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(v.rValue(), engine::Rect{});
    EXPECT_EQ(v.v3Value(), glm::vec3(0.0f));
    v.TheData = "1,2,3";  // decimal components are read too
    EXPECT_EQ(v.v3Value(), glm::vec3(1, 2, 3));
    // With three parts the color view fills in an alpha of 1, so the same text serves as a vector
    // and as a color.
    EXPECT_EQ(v.colorValue(), glm::vec4(1, 2, 3, 1));
}

TEST(VarpodTest, VectorSettersWriteCommaJoinedHexAndReadBack) {
    Varpod v;
    v.Setv2Value({1.0f, 2.0f});
    EXPECT_EQ(v.Value(), "0x3F800000,0x40000000");
    v.Setv3Value({0.5f, -2.0f, 1.0f});
    EXPECT_EQ(v.Value(), "0x3F000000,0xC0000000,0x3F800000");
    EXPECT_EQ(v.v3Value(), glm::vec3(0.5f, -2.0f, 1.0f));
    const glm::quat q(0.5f, 0.1f, 0.2f, 0.3f);  // w first in glm; x, y, z, w in the text
    v.SetqValue(q);
    // The part after the last comma is w, here 0.5, which shows that the text order differs from
    // the order of the constructor above.
    EXPECT_EQ(v.Value().substr(v.Value().rfind(',') + 1), "0x3F000000");
    EXPECT_EQ(v.qValue(), q);
    v.SetcolorValue({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(v.colorValue(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    v.SetrValue({1, 2, 3, 4});
    EXPECT_EQ(v.rValue(), (engine::Rect{1, 2, 3, 4}));
    v.SetfValue(0.1f);
    EXPECT_EQ(v.Value(), "0x3DCCCCCD");
    // The hex text keeps the exact bits, so 0.1f comes back unchanged, without decimal rounding.
    EXPECT_EQ(BitsOf(v.fValue()), BitsOf(0.1f));
    v.SetdValue(1.0);
    EXPECT_EQ(v.Value(), "0x3FF0000000000000");
    v.Set("text");  // a literal is text, not a bool
    EXPECT_EQ(v.GetString(), "text");
    v.Set(true);
    EXPECT_EQ(v.Value(), "1");
}

TEST(VarpodTest, ValueOfNothingStoredIsTheEmptyText) {
    Varpod v;
    // This check must come before Value(), because reading turns the missing text into a stored
    // empty one.
    EXPECT_FALSE(v.TheData.has_value());
    EXPECT_EQ(v.Value(), "");
    EXPECT_EQ(v.TheData, std::optional<std::string>(""));
}

TEST(VarpodTest, IfDifferentSettersCompareTheirOwnReading) {
    struct Case {
        std::optional<std::string> stored;
        std::function<void(Varpod&)> set;
        bool notifies;
        const char* what;
    };
    // Each setter compares in its own type. "05" reads as the integer 5, so setting 5 changes
    // nothing, while as text "05" and "5" differ. Likewise "3" already counts as true and "1.0" as
    // 1.0f. No text is not the same as empty text, so setting "" on it notifies.
    const Case cases[] = {
        {"5", [](Varpod& v) { v.SetiValueIfDifferent(5); }, false, "int 5 on 5"},
        {"05", [](Varpod& v) { v.SetiValueIfDifferent(5); }, false, "int 5 on 05"},
        {"05", [](Varpod& v) { v.SetValueIfDifferent("5"); }, true, "text 5 on 05"},
        {"", [](Varpod& v) { v.SetValueIfDifferent(""); }, false, "text empty on empty"},
        {std::nullopt, [](Varpod& v) { v.SetValueIfDifferent(""); }, true, "text empty on none"},
        {"3", [](Varpod& v) { v.SetbValueIfDifferent(true); }, false, "bool true on 3"},
        {"0", [](Varpod& v) { v.SetbValueIfDifferent(true); }, true, "bool true on 0"},
        {"1.0", [](Varpod& v) { v.SetfValueIfDifferent(1.0f); }, false, "float 1 on 1.0"},
        {"0x3F800000", [](Varpod& v) { v.SetfValueIfDifferent(2.0f); }, true, "float 2 on 1"},
    };
    for (const Case& c : cases) {
        Probe p(c.stored);
        c.set(p.varpod);
        EXPECT_EQ(p.notified, c.notifies ? 1 : 0) << c.what;
    }
}

TEST(VarpodTest, OneChangeNotifiesInOrderThenOnceOnlyThenMarksDirty) {
    Varpod v;
    v.Save = true;
    std::vector<std::string> calls;
    // The listener notes whether VPM::dirty is set while it runs, which makes the order of
    // notifying and marking visible.
    v.OnChanged.Add(&calls, [&](Varpod& p) { calls.push_back("first " + p.Value() + (VPM::dirty ? " dirty" : "")); });
    v.OnChanged.Add(nullptr, [&](Varpod&) { calls.push_back("second"); });
    v.OnChangedOnceOnly.Add(nullptr, [&](Varpod&) { calls.push_back("once"); });

    v.SetValue("a");
    // "first a" without "dirty" shows that the mark is set after the listeners have run.
    EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second", "once"}));
    EXPECT_TRUE(VPM::dirty);
    EXPECT_TRUE(v.OnChangedOnceOnly.empty());

    calls.clear();
    v.SetValue("b");
    // Nothing here clears the flag, so the second change already finds it set. The once-only
    // listener is gone after its single call.
    EXPECT_EQ(calls, (std::vector<std::string>{"first b dirty", "second"}));
}

TEST(VarpodTest, NestedChangesNotifyInsideTheOuterNotification) {
    Varpod a, b;
    std::vector<std::string> calls;
    a.OnChanged.Add(nullptr, [&](Varpod& p) {
        calls.push_back("a=" + p.Value());
        // Changing b here runs its listeners before SetValue returns, so "b=from a" lands between
        // the two entries of a. Notifications are nested, not queued.
        b.SetValue("from a");
        calls.push_back("a done");
    });
    b.OnChanged.Add(nullptr, [&](Varpod& p) { calls.push_back("b=" + p.Value()); });
    a.SetValue("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a=x", "b=from a", "a done"}));
}

TEST(VarpodTest, RemoveTakesOutTheOwnersLastListenerEvenDuringNotification) {
    Varpod v;
    std::vector<int> calls;
    int owner = 0, other = 0;
    v.OnChanged.Add(&owner, [&](Varpod&) { calls.push_back(1); });
    v.OnChanged.Add(&other, [&](Varpod& p) {
        calls.push_back(2);
        // Leaving from inside its own call must not upset the round in progress.
        p.OnChanged.Remove(&other);  // a listener leaving while it is being called
    });
    v.OnChanged.Add(&owner, [&](Varpod&) { calls.push_back(3); });
    // The owner has two listeners and Remove takes the later one, so 3 is never called and 1
    // stays.
    v.OnChanged.Remove(&owner);
    v.SetValue("x");
    v.SetValue("y");
    // "x" calls 1 and 2, and 2 then removes itself, so "y" calls only 1.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(VarpodTest, PokeNotifiesWithoutMarkingDirty) {
    // The Varpod is a saved one, so a normal setter would mark the manager dirty; that makes the
    // last check mean something.
    Probe p("1", true);
    p.varpod.Poke("7");
    EXPECT_EQ(p.varpod.Value(), "7");
    p.varpod.iPoke(8);
    // Poke without an argument keeps the text "8" and still notifies, which makes three calls in
    // all.
    p.varpod.Poke();
    EXPECT_EQ(p.varpod.Value(), "8");
    EXPECT_EQ(p.notified, 3);
    EXPECT_FALSE(VPM::dirty);
}

TEST(VarpodTest, OnlyPersistedVarpodsMarkTheManagerDirty) {
    // The unsaved case has to run first: VPM::dirty is static and nothing in the loop clears it.
    for (bool saved : {false, true}) {
        Probe p("0", saved);
        p.varpod.SetiValue(3);
        EXPECT_EQ(VPM::dirty, saved);
    }
}

TEST(VarpodTest, PushReplacesTheListenersAndPopRestoresThem) {
    Probe p("0");
    int pushed = 0;
    p.varpod.PopOnChanged();  // nothing pushed yet: no effect
    // The Probe's own listener is set aside here, so "1" reaches the pushed listener alone and "2"
    // the restored one alone. Both counts therefore end at 1.
    p.varpod.PushOnChanged(nullptr, [&](Varpod&) { ++pushed; });
    p.varpod.SetValue("1");
    p.varpod.PopOnChanged();
    p.varpod.PopOnChanged();  // one more than pushed: the listeners stay
    p.varpod.SetValue("2");
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(p.notified, 1);
}

TEST(VarpodTest, ResetRestoresTheInitialTextAndClearEmptiesIt) {
    Probe p("x");
    p.varpod.InitialValue = "init";
    p.varpod.Reset();
    EXPECT_EQ(p.varpod.Value(), "init");
    p.varpod.Clear();
    EXPECT_EQ(p.varpod.Value(), "");
    // The empty text left by Clear reads as false, so the first toggle gives "1".
    p.varpod.bToggle();
    EXPECT_EQ(p.varpod.Value(), "1");
    p.varpod.bToggle();
    EXPECT_EQ(p.varpod.Value(), "0");
    // One each for Reset, Clear and the two toggles.
    EXPECT_EQ(p.notified, 4);

    Probe runtime("x");  // made at run time: no initial text at all
    runtime.varpod.Reset();
    // With no initial text, Reset goes back to holding nothing rather than to an empty text.
    EXPECT_FALSE(runtime.varpod.TheData.has_value());
}

TEST(VarpodTest, ArraysSplitAtSemicolonsAndGrowOnWrite) {
    Probe p(std::nullopt);
    // Writing at index 2 of nothing first grows the array to three elements, two of them empty,
    // hence ";;x". It still counts as one change.
    p.varpod.SetArrayValue("x", 2);
    EXPECT_EQ(p.varpod.Value(), ";;x");
    EXPECT_EQ(p.notified, 1);
    EXPECT_EQ(p.varpod.GetArrayLength(), 3);
    EXPECT_EQ(p.varpod.GetArrayValue(2), "x");
    // Reading outside the array gives the empty text and does not grow it.
    EXPECT_EQ(p.varpod.GetArrayValue(5), "");
    EXPECT_EQ(p.varpod.GetArrayValue(-1), "");
    p.varpod.SetArrayValue("y", -1);
    // A write at a negative index is ignored: the listeners are not called again.
    EXPECT_EQ(p.notified, 1);
    p.varpod.SetArrayiValue(12, 0);
    EXPECT_EQ(p.varpod.Value(), "12;;x");
    EXPECT_EQ(p.varpod.GetArrayiValue(0), 12);
    // The element "x" is no number, so its integer view is 0.
    EXPECT_EQ(p.varpod.GetArrayiValue(2), 0);

    // Empty text splits into no elements rather than one empty element, so a write at index 0
    // gives "x" without a stray semicolon.
    Probe empty("");
    empty.varpod.SetArrayValue("x", 0);
    EXPECT_EQ(empty.varpod.Value(), "x");

    EXPECT_TRUE(Varpod::ArraySplit(std::nullopt).empty());
    EXPECT_TRUE(Varpod::ArraySplit("").empty());
    EXPECT_EQ(Varpod::ArraySplit("a;b;c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Varpod::ArrayJoin({"a", "", "c"}), "a;;c");
    EXPECT_EQ(Varpod::ArrayAppend("a;b", "c"), "a;b;c");
}

TEST(VarpodTest, SetArrayLengthPadsOrCutsQuietly) {
    // Saved on purpose, to show that changing the length neither notifies nor marks the manager
    // dirty.
    Probe p("a;b;c", true);
    p.varpod.SetArrayLength(2);
    EXPECT_EQ(p.varpod.Value(), "a;b");
    p.varpod.SetArrayLength(4);
    // Four elements need three semicolons, so the two added empty ones show up as the trailing
    // pair.
    EXPECT_EQ(p.varpod.Value(), "a;b;;");
    // A negative length counts as 0 and empties the text.
    p.varpod.SetArrayLength(-1);
    EXPECT_EQ(p.varpod.Value(), "");
    EXPECT_EQ(p.notified, 0);
    EXPECT_FALSE(VPM::dirty);
}

TEST(VarpodTest, ToStringShowsNameAndEveryView) {
    Varpod v;
    v.SetName("AudioSFX");
    v.FullName = "Settings/AudioSFX";
    v.TheData = "3";
    EXPECT_EQ(v.ToString(), "[Varpod: name=AudioSFX, FullName=Settings/AudioSFX, Value=3, iValue=3, fValue=3, bValue=True]");
    v.TheData = "0x40200000";
    // The same hex text reads differently in each view: the float view decodes it to 2.5, while
    // the integer view cannot read it and gives 0, which makes the boolean view False.
    EXPECT_EQ(v.ToString(),
              "[Varpod: name=AudioSFX, FullName=Settings/AudioSFX, Value=0x40200000, iValue=0, fValue=2.5, bValue=False]");
}

}  // namespace
