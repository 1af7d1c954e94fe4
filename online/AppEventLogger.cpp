/*
 * Posts events through a single component that is created by the first send made with a service
 * address set. That component also listens for focus changes and, when the stored day differs from
 * today, sends the launch events again through AppEventHelper. The address and the component live
 * in the current context, and the day is kept in Prefs.
 */
#include "online/AppEventLogger.h"
#include "engine/context/Context.h"

#include "online/AppEventHelper.h"
#include "online/OnlineServices.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/WaitForRequest.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routine.h"

#include <ctime>

AppEventLoggerState& AppEventLoggerState::Get() { return engine::Context::Current().Get<AppEventLoggerState>(); }


namespace {

// The slot is returned by reference so that SetDayOfYearSource can assign to it; an empty function
// means the local clock.
std::function<int()>& DaySource() {
    struct Slot {
        std::function<int()> source;
    };
    return engine::Context::Current().Get<Slot>().source;
}

// The form is taken by value so that it lives in the routine, which outlasts the SendAppEvent call
// that started it.
engine::Routine PostRoutine(engine::WebForm form) {
    auto request = engine::WebRequest::Post(AppEventLogger::EndpointURL(), form);
    co_await engine::WaitFor(request);
}

}  // namespace

void AppEventLogger::SendAppEvent(const std::string& eventName, const std::string& gameID) {
    if (s_ServiceAddress().empty()) return;
    if (!ael) {
        engine::Object* object = engine::CreateObject(s_ObjectName);
        // zeroscene sends its launch events and then loads the next scene at once, so the object
        // carrying the posts has to outlive the scene.
        engine::MarkSurviveSceneLoad(object);
        ael = object->AddComponent<AppEventLogger>();
        // Marks today as reported, so a focus gain later the same day does not send the launch
        // events again.
        SetDailyTickDayOfYear(DayOfYear());
    }
    engine::WebForm form = AppEventHelper::MakeForm(gameID, eventName);
    if (OnlineServices::DevelopmentRun) {
        OnlineServices::DevLog("AppEventLogger: development run, not sent: " + eventName);
        return;
    }
    ael->StartRoutine(PostRoutine(std::move(form)));
}

// The default of -1 lies outside 1 to 366, so it cannot equal a real day.
int AppEventLogger::DailyTickDayOfYear() { return engine::Prefs::GetInt(s_DailyTickDayOfYear, -1); }

void AppEventLogger::SetDailyTickDayOfYear(int day) { engine::Prefs::SetInt(s_DailyTickDayOfYear, day); }

int AppEventLogger::DayOfYear() {
    if (DaySource()) return DaySource()();
    const std::time_t now = std::time(nullptr);
    std::tm           local{};
    localtime_r(&now, &local);
    // tm_yday counts from 0, so 1 January gives 1 and 31 December of a leap year gives 366.
    return local.tm_yday + 1;
}

void AppEventLogger::SetDayOfYearSource(std::function<int()> source) { DaySource() = std::move(source); }

std::string AppEventLogger::EndpointURL() {
    std::string base = s_ServiceAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + s_Endpoint;
}

void AppEventLogger::OnCreate() {
    focusListener_ = engine::Platform::AddFocusListener([this](bool focused) { OnFocus(focused); });
}

// The listener captures this component, so it must not stay registered once the component is gone.
void AppEventLogger::OnDestroy() { engine::Platform::RemoveListener(focusListener_); }

// A game left open past midnight reports a launch when it next comes to the front.
void AppEventLogger::OnFocus(bool focused) {
    if (!focused) return;
    const int today = DayOfYear();
    if (today == DailyTickDayOfYear()) return;
    SetDailyTickDayOfYear(today);
    AppEventHelper::ApplicationLaunched();
}
