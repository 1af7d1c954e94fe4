#pragma once

#include "engine/context/Context.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

// The movement control scheme of touch devices. Stored as an integer, so the numbers are fixed.
enum class MovementControlType : int {
    NOT_CHOSEN_YET         = 0,
    FOURBUTTONS            = 1,
    ANALOGBUTTON1          = 2,
    FOURBUTTONS_SOUTHPAW   = 3,
    ANALOGBUTTON1_SOUTHPAW = 4,
    MAXIMUM                = 5,
};

// The controls object and the control type as read: the run's (a slot of the current context).
struct MovementControlState {
    static MovementControlState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<MovementControlState, Member>;

    engine::ObjectRef goControls{};
    int cachedType_ = 0;  // 0 until first read
};

// The chosen scheme (persisted under "MovementControlType2") and the builder of its on-screen buttons,
// which live on one object, "GoControls", rebuilt from scratch on every change of scheme or screen size.
class MovementControlOptions {
public:
    static constexpr MovementControlType MovementControlType_FIRST   = MovementControlType::FOURBUTTONS;
    static constexpr MovementControlType MovementControlType_MAXIMUM = MovementControlType::MAXIMUM;  // exclusive
    static constexpr MovementControlType MovementControlType_DEFAULT = MovementControlType::ANALOGBUTTON1;
    static constexpr const char*         s_MovementControlType      = "MovementControlType2";
    static constexpr const char*         s_GoControlsName           = "GoControls";
    static constexpr std::array<const char*, 5> MovementControlTypeStrings = {
        "Not Chosen Yet", "Four-Button Arcade", "Analog with Thruster", "Four-Button Southpaw", "Analog Southpaw",
    };

    // Read from the store at first use and cached; a stored value outside the range becomes FOURBUTTONS
    // and is written back.
    static MovementControlType movementControlType();
    static void                SetMovementControlType(MovementControlType type);
    static void                SetMovementControlType(int type);

    static void        Advance();  // the next scheme (1, 2, 3, 4, 1, ...), then rebuild the buttons
    static bool        IsSouthpaw(MovementControlType type);
    static std::string GetMovementControlName(MovementControlType type);  // upper case; "Undefined" off the table
    static std::string GetMovementControlName(int type);
    static void        CreateAppropriateButtons();

    static constexpr MovementControlState::Field<&MovementControlState::goControls> goControls{};


private:
    static constexpr MovementControlState::Field<&MovementControlState::cachedType_> cachedType_{};  // 0 until first read
};
