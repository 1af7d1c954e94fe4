#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

class AppEventLogger;

// The event logger's address and instance: the run's (a slot of the current context).
struct AppEventLoggerState {
    static AppEventLoggerState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<AppEventLoggerState, Member>;

    std::string s_ServiceAddress{};  // "" = offline
    engine::Ref<AppEventLogger> ael{};
};

// Sends telemetry events: one persistent object whose routines post each event as a form to the
// event-logging service and ignore the answer. With no service address set nothing is created and
// nothing is sent; in a development run the posts are skipped.
class AppEventLogger : public engine::Component {
public:
    static constexpr const char* s_DailyTickDayOfYear = "DailyTickDayOfYear";
    static constexpr const char* s_ObjectName         = "AppEventLogger";
    static constexpr const char* s_Endpoint           = "/logevent";

    static constexpr AppEventLoggerState::Field<&AppEventLoggerState::s_ServiceAddress> s_ServiceAddress{};  // "" = offline
    static constexpr AppEventLoggerState::Field<&AppEventLoggerState::ael> ael{};

    static void SendAppEvent(const std::string& eventName, const std::string& gameID);
    static void SendAppEventGeneric(const std::string& eventName, const std::string& gameID) {
        SendAppEvent(eventName, gameID);
    }

    static int  DailyTickDayOfYear();  // -1 when never stored
    static void SetDailyTickDayOfYear(int day);
    static int  DayOfYear();  // today's local day of the year, 1 to 366
    // Replaces the calendar (tests); null restores the local clock.
    static void SetDayOfYearSource(std::function<int()> source);

    static std::string EndpointURL();  // the service address with s_Endpoint, no doubled '/'


    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnFocus(bool focused);

    int focusListener_ = 0;
};
