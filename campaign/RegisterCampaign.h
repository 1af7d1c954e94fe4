#pragma once

// The campaign answers the rules: a finished game removes its controller, a ship lost with ships left
// opens the galaxy map; the autopilot learns where an open warp gate is. The app calls it once at boot.
void RegisterCampaignHooks();
