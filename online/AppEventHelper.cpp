#include "online/AppEventHelper.h"

std::string AppEventHelper::EventServiceAddress;

// The sender that posts to the service comes with the online services; until an address is configured
// an event has nowhere to go.
void AppEventHelper::ApplicationLaunched() {}
void AppEventHelper::LogEventSimple(const std::string&) {}
void AppEventHelper::HighScoresErasedAllLocalScores(const std::string&, int) {}
