#pragma once

// Telemetry answers the rules: the event texts they raise are posted to the telemetry service. The app
// calls it once at boot.
void RegisterOnlineHooks();
