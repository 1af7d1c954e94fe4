#pragma once

#include "engine/core/Listeners.h"

namespace engine::ui {

// A UI element's event (a button's click, a slider's new value): owner-keyed listeners.
template <class... Args>
using Event = engine::Listeners<Args...>;

}  // namespace engine::ui
