/*
 * Writes the online clients' log lines, with DevLog passing its line on only in a development run.
 */
#include "online/OnlineServices.h"

#include "engine/log/Log.h"

#include <cstdio>

OnlineSwitches& OnlineSwitches::Get() { return engine::Context::Current().Get<OnlineSwitches>(); }


void OnlineServices::DevLog(const std::string& line) {
    if (DevelopmentRun) Log(line);
}

void OnlineServices::Log(const std::string& line) { engine::Log::Info("", line); }
