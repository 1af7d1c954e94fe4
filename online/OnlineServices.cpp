#include "online/OnlineServices.h"

#include <cstdio>

bool OnlineServices::DevelopmentRun = false;

void OnlineServices::DevLog(const std::string& line) {
    if (DevelopmentRun) Log(line);
}

void OnlineServices::Log(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
