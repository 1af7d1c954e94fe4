#include "engine/context/Context.h"

namespace engine {

namespace {
Context* gCurrent = nullptr;
std::size_t gSlotTypes = 0;
}  // namespace

Context::~Context() {
    Context* const before = gCurrent;
    gCurrent = this;
    while (!owned_.empty()) {
        std::unique_ptr<Slot> last = std::move(owned_.back());
        owned_.pop_back();
        byType_[last->index] = nullptr;
        last.reset();  // may ask for another slot again, which then goes in a later turn
    }
    gCurrent = before == this ? nullptr : before;
}

Context& Context::Current() {
    ENGINE_ASSERT("context", gCurrent != nullptr);
    return *gCurrent;
}

Context* Context::CurrentOrNull() { return gCurrent; }
void     Context::SetCurrent(Context* context) { gCurrent = context; }

std::size_t Context::NextSlotIndex() { return gSlotTypes++; }

}  // namespace engine
