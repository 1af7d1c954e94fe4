/*
 * Fetches the hook values held by the current engine context.
 */
#include "replay/ReplayHooks.h"

ReplayHookValues& ReplayHookValues::Get() { return engine::Context::Current().Get<ReplayHookValues>(); }
