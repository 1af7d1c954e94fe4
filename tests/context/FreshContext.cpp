// Every test starts in a context of its own and leaves nothing behind for the next: the context is
// made before the test's fixture and dropped after it, with everything the engine and the game kept.
#include "engine/context/Context.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FreshContext : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        context_ = std::make_unique<engine::Context>();
        engine::Context::SetCurrent(context_.get());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::Context::SetCurrent(nullptr);
        context_.reset();
    }

private:
    std::unique_ptr<engine::Context> context_;
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContext);
    return true;
}();

}  // namespace
