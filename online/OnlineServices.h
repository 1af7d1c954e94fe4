#pragma once

#include "engine/context/Context.h"

#include <string>

// Whether this run is a development run (a slot of the current context).
struct OnlineSwitches {
    static OnlineSwitches& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<OnlineSwitches, Member>;

    bool DevelopmentRun = false;
};

// Process-wide switches shared by the online clients (telemetry, score service, message of the day).
class OnlineServices {
public:
    // A development run: nothing is posted, and the clients write what their fetches got to stderr.
    static constexpr OnlineSwitches::Field<&OnlineSwitches::DevelopmentRun> DevelopmentRun{};

    static void DevLog(const std::string& line);  // stderr, in a development run only
    static void Log(const std::string& line);     // stderr, always

};
