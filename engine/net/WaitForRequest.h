#pragma once

#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"

#include <memory>

namespace engine {

// co_await WaitFor(request): a routine resumes on the first frame after the request is done.
inline RoutineAwait WaitFor(std::shared_ptr<WebRequest> request) {
    return WaitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace engine
