/*
 * Checks that a context owns one slot per type, made on demand, and that static-looking fields and
 * events act on whichever context is current. Small types made for the test stand in for game
 * state, and their destructors write to a record kept outside any context. Use switches the
 * current context for a scope, and nested scopes show that the one before comes back.
 */
#include "engine/context/Context.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Dropped() {
    static std::vector<std::string> dropped;  // the test's own record, across contexts
    return dropped;
}

struct First {
    ~First() { Dropped().push_back("first"); }
    int value = 1;
};
struct Second {
    // Asks for First while being dropped itself, which gives 7 only if the older slot is still
    // there and its own context answers. By then the Use in the test has already ended, as it was
    // declared after the context, so the context has to be current again during its own teardown.
    // Another context would answer with a new First and "second 1".
    ~Second() { Dropped().push_back("second " + std::to_string(engine::Context::Current().Get<First>().value)); }
};

struct Counters {
    static Counters& Get() { return engine::Context::Current().Get<Counters>(); }
    int         score = 0;
    std::string name  = "none";
};
// These constants hold no state themselves: each access goes to the Counters, or the listeners, of
// the current context.
struct Names {
    static constexpr engine::ContextField<Counters, &Counters::score> score{};
    static constexpr engine::ContextField<Counters, &Counters::name>  name{};
    static constexpr engine::ContextEvent<int>                         Scored{};
};

TEST(ContextTest, SlotsAreMadeAtFirstUseAndDroppedNewestFirstWhileOlderOnesStillAnswer) {
    Dropped().clear();
    {
        engine::Context context;
        const engine::Context::Use use(context);
        // Find only looks: it returns null and makes no slot, while Get below makes one.
        EXPECT_EQ(context.Find<First>(), nullptr);
        context.Get<First>().value = 7;
        context.Get<Second>();
        EXPECT_EQ(&context.Get<First>(), context.Find<First>()) << "one slot per type";
        EXPECT_EQ(context.SlotCount(), 2u);
    }
    EXPECT_EQ(Dropped(), (std::vector<std::string>{"second 7", "first"}));
}

TEST(ContextTest, UsePutsBackTheContextBeforeIt) {
    engine::Context* const outer = engine::Context::CurrentOrNull();
    ASSERT_NE(outer, nullptr) << "each test starts in a fresh context";
    {
        engine::Context inner;
        const engine::Context::Use use(inner);
        EXPECT_EQ(engine::Context::CurrentOrNull(), &inner);
    }
    EXPECT_EQ(engine::Context::CurrentOrNull(), outer);
}

TEST(ContextTest, FieldsAndHooksAreTheCurrentContextsOwn) {
    engine::Context a, b;
    std::vector<std::string> heard;
    {
        const engine::Context::Use use(a);
        Names::score += 10;
        ++Names::score;
        Names::name = "a";
        Names::Scored.Listen("test", [&](int points) { heard.push_back("a " + std::to_string(points)); });
    }
    {
        const engine::Context::Use use(b);
        EXPECT_EQ(Names::score, 0);
        EXPECT_EQ(Names::name, "none");
        EXPECT_FALSE(Names::Scored.HasListeners());
        // Nobody listens in b, so this 5 must not reach the listener that was added under a.
        Names::Scored.Raise(5);
        Names::score = 3;
    }
    const engine::Context::Use use(a);
    // 10 and then 1 were added under a; the 3 set under b has not touched it.
    EXPECT_EQ(Names::score, 11);
    EXPECT_EQ(Names::name().size(), 1u) << "a member of the value, through a call";
    Names::Scored.Raise(2);
    EXPECT_EQ(heard, std::vector<std::string>{"a 2"});
}

#if !defined(NDEBUG) || defined(SKARVERS_ASSERTS)
// The statement runs in a child process, so clearing the current context there does not affect
// this one. The case is built only where assertions are on, since one of them has to stop the
// program.
TEST(ContextDeathTest, StateAskedForWithNoContextStopsTheProgram) {
    EXPECT_DEATH(
        {
            engine::Context::SetCurrent(nullptr);
            Names::score += 1;
        },
        "context");
}
#endif

}  // namespace
