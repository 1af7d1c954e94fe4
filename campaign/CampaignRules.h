#pragma once

// The numbers that make the galaxy a game, in one place: what an enemy sector holds, what a starbase
// gives, what the campaign scores and when it is won.
//
// An enemy sector holds a task force of saucers, SaucersPerForceUnit for each unit of its force size,
// SaucersAtOnce of them in play at a time; a saucer that leaves without being shot comes back. The
// sector's gate stays shut until the force is destroyed. A starbase sector fills the shields on every
// visit and gives StarbaseShips ships on the campaign's first visit to a starbase and on the first visit
// after each force destroyed since, so ships are earned by fighting, not by flying to and fro. The shields carry from one sector to the next; a new ship (the
// campaign's first, or one after a loss) starts with NewShipShields. Destroying a force scores
// ClearedPointsPerForceUnit per unit of its size, and the fuel left when leaving that sector scores
// FuelPointsPerUnit a unit; destroying all the galaxy's forces wins with VictoryBonus.
struct CampaignRules {
    static constexpr int   SaucersPerForceUnit       = 2;
    static constexpr int   SaucersAtOnce             = 2;
    static constexpr float SaucerInterval            = 2.5f;   // seconds of game time between arrivals
    static constexpr float FirstSaucerDelay          = 2.0f;   // after the sector begins
    static constexpr int   StarbaseShips             = 1;
    static constexpr float NewShipShields            = 1.0f;   // of STATE::MaxShields
    static constexpr int   ClearedPointsPerForceUnit = 1000;
    static constexpr int   FuelPointsPerUnit         = 10;     // per unit of fuel, a full tank is 100
    static constexpr int   VictoryBonus              = 25000;
    static constexpr float VictoryScreenSeconds      = 6.0f;   // real time before the campaign ends
    static constexpr int   CoastHintGates            = 3;      // the first gates tell how to use them
    static constexpr float LowFuelShare              = 0.25f;  // of the tank: the low-fuel warning

    // The autopilot's map choice: weak, it looks for a starbase.
    static constexpr float PilotWeakShields = 0.4f;

    // The lines of the sliding messages (counted from the top).
    // (clear of the pause hint at the top, the powerups' line 3 between them).
    static constexpr int LineForGate    = 4;
    static constexpr int LineForHint    = 5;
    static constexpr int LineForSector  = 6;
    static constexpr int LineForWarning = 7;
};
